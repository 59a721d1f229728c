#include "data/PrinterCalibration.h"

// No calibration record is kept: every printer prints unshifted.
CPoint GetPrinterCalibrationOffset(const CString&, BOOL) { return CPoint(0, 0); }
