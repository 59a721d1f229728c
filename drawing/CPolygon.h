#pragma once
// CPolygon: a closed line that documents carry under its own class name.
// Its copies are plain lines.
#include "drawing/CLine.h"

class CPolygon : public CLine {
    DECLARE_SERIAL(CPolygon)

public:
    CPolygon() = default;

    void Serialize(CArchive& ar) override;
};
