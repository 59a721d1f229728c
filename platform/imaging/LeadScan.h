#pragma once
// Scanner sources through SANE: the devices the system offers, the
// chooser, and the source chosen last, which scanning uses.
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/WinTypes.h"

#include <functional>

#include <QString>
#include <vector>

struct ScanSource {
    QString name;        // SANE's device name, e.g. "test:0"
    QString description; // maker and model, for the chooser
};

// The devices SANE finds now (local and network backends); empty when
// SANE cannot start.
std::vector<ScanSource> L_GetScanSources();
// Shows the chooser over the window; the choice (when confirmed) becomes
// the selected source. Answers TRUE when one was chosen.
BOOL L_SelectScanSource(HWND parent);
// Whether SANE offers a device now. Probing backends can take seconds:
// callers keep the answer.
BOOL L_IsScanAvailable();
// The source chosen last; empty for SANE's first device.
QString L_GetSelectedScanSource();
void L_SetSelectedScanSource(const QString& name);

// Scanning. SANE has no dialog of its own: L_AcquireScan shows ours (the
// selected source, its mode and resolution), then reads the picture in
// chunks under a progress box whose Cancel stops the device.
enum { SCAN_COLOUR = 0, SCAN_GREY = 1, SCAN_LINEART = 2 };
struct ScanSettings {
    QString device; // empty: SANE's first device
    int mode = SCAN_COLOUR;
    int resolution = 150; // dots per inch
};
constexpr int ERROR_SCAN_CANCELLED = -20;
constexpr int ERROR_SCAN_DEVICE = -21; // no device, or it failed
// Reads one picture into bitmap (24-bit colour, 8-bit grey or 1-bit). The
// size the device announces passes the kit's limits before any
// allocation. progress(bytes read, bytes expected or -1) answers false to
// cancel. bitmap stays unallocated on failure.
int L_ScanBitmap(const ScanSettings& settings, struct_LEAD_Bitmap* bitmap,
                 const std::function<bool(qint64, qint64)>& progress = {});
// The dialog, then the scan; SUCCESS, ERROR_SCAN_CANCELLED or the failure.
int L_AcquireScan(HWND parent, struct_LEAD_Bitmap* bitmap);
