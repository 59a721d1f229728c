#pragma once
// Scanner sources through SANE: the devices the system offers, the
// chooser, and the source chosen last, which scanning uses.
#include "platform/win/WinTypes.h"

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
// The source chosen last; empty for SANE's first device.
QString L_GetSelectedScanSource();
void L_SetSelectedScanSource(const QString& name);
