#pragma once
// Conversions between whole document units (1/100000 mm) and device pixels,
// with the one rounding rule of the program: halves go away from zero.
#include "platform/afx/CRect.h"

// value * 1000 / scale, rounded. With the view's zoom as scale it turns a
// device length into document units; with 0.01 it turns millimetres.
int DeviceToDoc(double value, double scale);

// Converts x and y with DeviceToDoc into pt and returns pt.
CPoint& DeviceToDocPoint(CPoint& pt, int x, int y, double scale);

// value / divisor, rounded, halves away from zero; 0 for a zero divisor.
// The one rounding division of document units and drawing tools alike.
int DivideRound(double value, double divisor);

// The nearest integer, halves away from zero (2.5 gives 3, -2.5 gives -3).
int RoundToInt(double value);
// Truncated towards zero into the int range (NaN gives 0).
int TruncLength(double value);

// length / 1000 * zoom, rounded: a document length in pixels at the view's
// zoom (pixels per 1/100 mm). Callers subtract the scroll origin first.
int DocToDevice(double length, double zoom);

// Converts x and y with DocToDevice into pt and returns pt.
CPoint& DocToDevicePoint(CPoint& pt, int x, int y, double zoom);

// Converts the four edges with DocToDevice into rc and returns rc.
CRect& DocToDeviceRect(CRect& rc, int left, int top, int right, int bottom, double zoom);

// The four edges of a device rectangle converted with DeviceToDoc.
CRect DeviceToDocRect(const RECT& rc, double zoom);

// a - b as a point.
inline CPoint PointDiff(CPoint a, CPoint b) { return CPoint(a.x - b.x, a.y - b.y); }
// a + b and a - b per coordinate, held within the int range: for geometry
// built from coordinates and widths a damaged file may set to anything.
CPoint ClampedSum(POINT a, POINT b);
CPoint ClampedDiff(POINT a, POINT b);
