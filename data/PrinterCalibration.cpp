/*
 * Converts between a printer's profile string, seven numbers separated by spaces, and the
 * calibration values, and derives the page shift and zoom for one orientation. Reads go through
 * ParsePrinterCalibration, which bounds the numbers, so the getters work on usable values even
 * without a stored record. Writing stores the structure as given; its limits are applied at the
 * next read.
 */
#include "data/PrinterCalibration.h"

#include "platform/win/CWinApp.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kCalibrationSection = "Devices";

// The number at index i, or fallback when absent or not a number.
long long CalibrationIntAt(const QStringList& parts, int i, long long fallback)
{
    // ok stays false for an index past the end, so a missing number and an unreadable one take the
    // same fallback.
    bool ok = false;
    const long long v = i < parts.size() ? parts[i].toLongLong(&ok) : 0;
    return ok ? v : fallback;
}

double CalibrationRealAt(const QStringList& parts, int i, double fallback)
{
    bool ok = false;
    const double v = i < parts.size() ? parts[i].toDouble(&ok) : 0;
    return ok && std::isfinite(v) ? v : fallback;
}

int CalibrationOffsetAt(const QStringList& parts, int i)
{
    // Clamped while still 64-bit: 3000000000 becomes 50000000 instead of wrapping when narrowed to
    // int.
    return int(std::clamp<long long>(CalibrationIntAt(parts, i, 0), -PrinterCalibration::kMaxOffset,
                                     PrinterCalibration::kMaxOffset));
}

double CalibrationZoomAt(const QStringList& parts, int i)
{
    return std::clamp(CalibrationRealAt(parts, i, 100), PrinterCalibration::kMinZoom, PrinterCalibration::kMaxZoom);
}

} // namespace

PrinterCalibration ParsePrinterCalibration(const CString& record)
{
    const QStringList parts = record.ToQString().simplified().split(' ', Qt::SkipEmptyParts);
    PrinterCalibration c;
    c.landscapeX = CalibrationOffsetAt(parts, 0);
    c.portraitX = CalibrationOffsetAt(parts, 1);
    c.landscapeY = CalibrationOffsetAt(parts, 2);
    c.portraitY = CalibrationOffsetAt(parts, 3);
    c.landscapeZoom = CalibrationZoomAt(parts, 4);
    c.portraitZoom = CalibrationZoomAt(parts, 5);
    const long long alignment = CalibrationIntAt(parts, 6, 1);
    c.alignment = alignment >= 0 && alignment <= 2 ? int(alignment) : 1;
    return c;
}

CString FormatPrinterCalibration(const PrinterCalibration& c)
{
    // The order must match the indexes in ParsePrinterCalibration. Zooms keep two decimals, so
    // 98.456 is stored as 98.46.
    const QString text = QString("%1 %2 %3 %4 %5 %6 %7")
                             .arg(c.landscapeX)
                             .arg(c.portraitX)
                             .arg(c.landscapeY)
                             .arg(c.portraitY)
                             .arg(c.landscapeZoom, 5, 'f', 2)
                             .arg(c.portraitZoom, 5, 'f', 2)
                             .arg(c.alignment);
    return CString::FromQString(text);
}

PrinterCalibration ReadPrinterCalibration(const CString& printerName)
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp || printerName.IsEmpty())
        return PrinterCalibration();
    return ParsePrinterCalibration(pApp->GetProfileString(kCalibrationSection, printerName, ""));
}

BOOL WritePrinterCalibration(const CString& printerName, const PrinterCalibration& calibration)
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp || printerName.IsEmpty())
        return FALSE;
    return pApp->WriteProfileString(kCalibrationSection, printerName, FormatPrinterCalibration(calibration));
}

CPoint CalibrationOffset(const PrinterCalibration& c, BOOL bPortrait)
{
    // The zoom must not be 0; a parsed record has at least 50. A stored offset of 100000 at 50 %
    // gives 200000, which the zoom brings back to 100000 on paper.
    const double scale = (bPortrait ? c.portraitZoom : c.landscapeZoom) / 100;
    const int x = bPortrait ? c.portraitX : c.landscapeX, y = bPortrait ? c.portraitY : c.landscapeY;
    return CPoint(int(std::trunc(x / scale)), int(std::trunc(y / scale)));
}

CPoint GetPrinterCalibrationOffset(const CString& printerName, BOOL bPortrait)
{
    return CalibrationOffset(ReadPrinterCalibration(printerName), bPortrait);
}

void GetPrinterCalibrationScale(const CString& printerName, BOOL bPortrait, double& zoom, int& alignment)
{
    const PrinterCalibration c = ReadPrinterCalibration(printerName);
    zoom = bPortrait ? c.portraitZoom : c.landscapeZoom;
    alignment = c.alignment;
}
