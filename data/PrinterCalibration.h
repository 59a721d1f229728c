#pragma once
// The printer calibration records: per printer, the offsets that move printed
// output onto the paper where the user measured it, the zoom that corrects
// its scale, and where a page narrower than the paper sits. One profile
// string a printer, section "Devices", key the printer's name.
#include "platform/afx/CRect.h"
#include "platform/afx/CString.h"

struct PrinterCalibration {
    // Offsets in document units (1/100000 mm), zooms in percent.
    int landscapeX = 0, portraitX = 0, landscapeY = 0, portraitY = 0;
    double landscapeZoom = 100, portraitZoom = 100;
    int alignment = 1; // a page narrower than the paper: 0 left, 1 centre, 2 right

    static constexpr double kMinZoom = 50, kMaxZoom = 500;
    static constexpr int kMaxOffset = 500 * 100000; // 500 mm either way
};

// A stored record, read as outside input: a number missing or unreadable
// takes its default, zooms are kept within 50–500 %, offsets within
// ±500 mm, an unknown alignment centres.
PrinterCalibration ParsePrinterCalibration(const CString& record);
// "%d %d %d %d %5.2f %5.2f %d", with a point whatever the locale.
CString FormatPrinterCalibration(const PrinterCalibration& calibration);

// The printer's record from the profile; the defaults without one.
PrinterCalibration ReadPrinterCalibration(const CString& printerName);
BOOL WritePrinterCalibration(const CString& printerName, const PrinterCalibration& calibration);

// The offset of one orientation in document units before the zoom, so that
// the printed shift equals the stored offset once the zoom applies.
CPoint CalibrationOffset(const PrinterCalibration& calibration, BOOL bPortrait);
CPoint GetPrinterCalibrationOffset(const CString& printerName, BOOL bPortrait);
// The zoom in percent of that orientation and the alignment.
void GetPrinterCalibrationScale(const CString& printerName, BOOL bPortrait, double& zoom, int& alignment);
