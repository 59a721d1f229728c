#pragma once
// The printer calibration records: per printer, the offsets that move printed
// output onto the paper where the user measured it.
#include "platform/afx/CRect.h"
#include "platform/afx/CString.h"

// The calibration offset for that printer and orientation, in document
// units before the zoom; (0, 0) for a printer without a record.
CPoint GetPrinterCalibrationOffset(const CString& printerName, BOOL bPortrait);
