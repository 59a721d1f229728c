#pragma once
// Conversions into whole document units (1/100000 mm), with the one rounding
// rule of the program: halves go away from zero.
#include "platform/afx/CRect.h"

// value * 1000 / scale, rounded. With the view's zoom as scale it turns a
// device length into document units; with 0.01 it turns millimetres.
int DeviceToDoc(double value, double scale);

// Converts x and y with DeviceToDoc into pt and returns pt.
CPoint& DeviceToDocPoint(CPoint& pt, int x, int y, double scale);

// value / divisor, rounded.
int DivideRound(double value, double divisor);
