#pragma once
// CGuideLine: a guide line of a page: orientation 0 horizontal at a y
// position, 1 vertical at an x position (document units).
#include "platform/afx/CObject.h"

class CGuideLine : public CObject {
public:
    CGuideLine(int orientation = 0, int position = 0)
        : m_nOrientation(orientation), m_nPosition(position)
    {
    }

    int m_nOrientation;
    int m_nPosition;
};
