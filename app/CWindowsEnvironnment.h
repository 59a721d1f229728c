#pragma once
// The system colours the program's controls draw with, read by the
// application object at start-up (from the Qt palette, through GetSysColor).
#include "platform/afx/CObject.h"

class CWindowsEnvironnment : public CObject {
public:
    COLORREF m_crWindowFrame = 0;
    COLORREF m_crBtnShadow = 0;
    COLORREF m_crBtnHighlight = 0;
    COLORREF m_crBtnFace = 0;
    int m_bWin9x = 0;
};

// The application object's record; without one, a copy read at first use.
const CWindowsEnvironnment& GetWindowsEnvironnment();
// Reads the four colours; there is no Windows 95 family here.
void ReadWindowsEnvironnment(CWindowsEnvironnment& environment);
