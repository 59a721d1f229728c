#pragma once
// CGridItem: a named label grid, the layout of identical labels on a sheet.
// Lengths are document units; user grids have ids from 1000.
#include "platform/afx/CString.h"

class CGridItem {
public:
    int m_stepX = 0;
    int m_stepY = 0;
    int m_labelWidth = 0;
    int m_labelHeight = 0;
    int m_sheetWidth = 0;
    int m_sheetHeight = 0;
    int m_originX = 0;
    int m_originY = 0;
    int m_flag = 1;    // the card flag
    int m_optionA = 0; // label shape
    CString m_name;
    int m_id = -1;
    int m_optionB = 0; // fold code
    int m_columns = 0; // 0: computed from the sheet
    int m_rows = 0;
};
