#pragma once
// The default printer: its settings (paper code and orientation, as the
// Windows DEVMODE gives them) and its device capabilities for a page of a
// given paper. Without a default printer (or before the Qt application
// object exists) every query answers FALSE. Tests put a fixed printer in
// place with CFakePrinter.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;

struct PrinterSettings {
    short dmPaperSize = 0; // Windows paper code, 0 for a form without one
    short dmOrientation = DMORIENT_PORTRAIT;
};

// The capabilities that GetDeviceCaps answers on a printer context.
struct PrinterCaps {
    int physicalOffsetX = 0; // PHYSICALOFFSETX, pixels
    int physicalOffsetY = 0;
    int logPixelsX = 0; // LOGPIXELSX
    int logPixelsY = 0;
    int physicalWidth = 0; // PHYSICALWIDTH
    int physicalHeight = 0;
    int horzRes = 0; // HORZRES: the printable width
    int vertRes = 0;
};

// The default printer's paper and orientation.
BOOL GetDefaultPrinterSettings(PrinterSettings& settings);
// The default printer's capabilities once set to a paper of that size
// (millimetres, portrait measures; 0 keeps the printer's paper) in that
// orientation.
BOOL GetDefaultPrinterCaps(double widthMm, double heightMm, BOOL bPortrait, PrinterCaps& caps);

// Test hook: while an object lives (the newest when several do), the
// functions above describe it instead of the system's default printer; its
// capabilities do not depend on the paper asked for.
class CFakePrinter {
public:
    CFakePrinter(const PrinterSettings& settings, const PrinterCaps& caps);
    // No default printer at all.
    CFakePrinter();
    ~CFakePrinter();
    CFakePrinter(const CFakePrinter&) = delete;
    CFakePrinter& operator=(const CFakePrinter&) = delete;

    static CFakePrinter* Active();
    bool m_bExists;
    PrinterSettings m_settings;
    PrinterCaps m_caps;
    int m_nCapsQueries = 0; // capability queries answered

private:
    CFakePrinter* m_previous = nullptr;
};

// The installed printers' names, and the default printer's (empty without
// one).
std::vector<CString> GetInstalledPrinterNames(CString& defaultName);
