/*
 * Gives the view's caret, double-click and panning timers their distinct identifiers.
 */
#pragma once
// The view's timers.
#include "platform/afx/AfxTypes.h"

enum ViewTimer : UINT {
    kTimerCaret = 35000,
    kTimerDoubleClick = 35001,
    kTimerPan = 35002,
};
