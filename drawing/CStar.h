#pragma once
// CStar: a closed line whose points alternate between outer and inner
// points, so n points make n / 2 branches. Its percentage travels with it
// through copies and the archive; its geometry does not use it.
#include "drawing/CLine.h"

class CStar : public CLine {
    DECLARE_SERIAL(CStar)

public:
    CStar() = default;
    // Level k gives the percentage (k + 1) * 10.
    explicit CStar(int level) : m_nPercentage((level + 1) * 10) {}

    void Serialize(CArchive& ar) override;
    CDraw* Clone() override;
    void GetTypeName(CString& name) override;

    int GetPercentage() const { return m_nPercentage; }

protected:
    int m_nPercentage = 50;
};
