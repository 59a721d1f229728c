/*
 * Answers questions about the default printer, either from the newest live CFakePrinter or from
 * Qt's print support. Each query looks at the global fake pointer first and asks the system only
 * when it is null. Fakes form a stack through their previous pointers: construction pushes,
 * destruction pops.
 */
#include "platform/gdi/DefaultPrinter.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

CFakePrinter* g_fakePrinter = nullptr;

// The system's default printer; none before the application object exists
// (the print-support plug-ins need it).
QPrinterInfo SystemDefaultPrinter()
{
    return QGuiApplication::instance() ? QPrinterInfo::defaultPrinter() : QPrinterInfo();
}

} // namespace

CFakePrinter::CFakePrinter(const PrinterSettings& settings, const PrinterCaps& caps)
    : m_bExists(true), m_settings(settings), m_caps(caps), m_previous(g_fakePrinter)
{
    g_fakePrinter = this;
}

CFakePrinter::CFakePrinter() : m_bExists(false), m_previous(g_fakePrinter) { g_fakePrinter = this; }

// Restoring the saved pointer keeps the chain right only when fakes are destroyed in the reverse
// order of their creation.
CFakePrinter::~CFakePrinter() { g_fakePrinter = m_previous; }

CFakePrinter* CFakePrinter::Active() { return g_fakePrinter; }

BOOL GetDefaultPrinterSettings(PrinterSettings& settings)
{
    // On FALSE the caller's settings stay as they were, for a fake without a printer and for a
    // missing system printer alike.
    if (g_fakePrinter) {
        if (g_fakePrinter->m_bExists)
            settings = g_fakePrinter->m_settings;
        return g_fakePrinter->m_bExists;
    }
    const QPrinterInfo info = SystemDefaultPrinter();
    if (info.isNull())
        return FALSE;
    const QPageSize size = info.defaultPageSize();
    settings.dmPaperSize = short(size.isValid() ? size.windowsId() : 0);
    QPrinter printer(info);
    settings.dmOrientation = printer.pageLayout().orientation() == QPageLayout::Landscape
                                 ? DMORIENT_LANDSCAPE
                                 : DMORIENT_PORTRAIT;
    return TRUE;
}

BOOL GetDefaultPrinterCaps(double widthMm, double heightMm, BOOL bPortrait, PrinterCaps& caps)
{
    if (g_fakePrinter) {
        if (g_fakePrinter->m_bExists) {
            caps = g_fakePrinter->m_caps;
            ++g_fakePrinter->m_nCapsQueries;
        }
        return g_fakePrinter->m_bExists;
    }
    const QPrinterInfo info = SystemDefaultPrinter();
    if (info.isNull())
        return FALSE;
    QPrinter printer(info, QPrinter::HighResolution);
    // Both measures must be positive to replace the paper; otherwise the printer's own page size
    // stays.
    if (widthMm > 0 && heightMm > 0)
        printer.setPageSize(QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter));
    printer.setPageOrientation(bPortrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    QPageLayout layout = printer.pageLayout();
    // With the margins at the printer's minimum, the paint rectangle is the printable area. For
    // 8.5 by 11 inches at 600 dpi and quarter-inch minimum margins, the full page is 5100 by 6600
    // pixels, the offsets are 150 and the printable area is 4800 by 6300.
    layout.setMargins(layout.minimumMargins());
    const int dpi = printer.resolution();
    const QRect full = layout.fullRectPixels(dpi);
    const QRect paint = layout.paintRectPixels(dpi);
    caps.logPixelsX = caps.logPixelsY = dpi;
    caps.physicalWidth = full.width();
    caps.physicalHeight = full.height();
    caps.physicalOffsetX = paint.left() - full.left();
    caps.physicalOffsetY = paint.top() - full.top();
    caps.horzRes = paint.width();
    caps.vertRes = paint.height();
    return TRUE;
}

std::vector<CString> GetInstalledPrinterNames(CString& defaultName)
{
    std::vector<CString> names;
    // Cleared first, so an early return leaves no old name behind.
    defaultName = CString();
    if (!QGuiApplication::instance())
        return names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(CString::FromQString(name));
    defaultName = CString::FromQString(QPrinterInfo::defaultPrinterName());
    return names;
}
