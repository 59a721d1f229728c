#pragma once
// The system colours the program's controls draw with, read by the
// application object at start-up (from the Qt palette, through GetSysColor).
#include "widgets/PavoUIO.h"
#include "platform/afx/CObject.h"

class PAVOUIO_EXPORT CWindowsEnvironnment : public CObject {
public:
    COLORREF m_crWindowFrame = 0;
    COLORREF m_crBtnShadow = 0;
    COLORREF m_crBtnHighlight = 0;
    COLORREF m_crBtnFace = 0;
    int m_bWin9x = 0;
};

// The application object's record, installed by it (nullptr takes it back);
// without one, a copy read at first use.
PAVOUIO_EXPORT void InstallWindowsEnvironnment(const CWindowsEnvironnment* environment);
PAVOUIO_EXPORT const CWindowsEnvironnment& GetWindowsEnvironnment();
// Reads the four colours; there is no Windows 95 family here.
PAVOUIO_EXPORT void ReadWindowsEnvironnment(CWindowsEnvironnment& environment);
