/*
 * Reads the primary screen's logical resolution from Qt anew on each call. Both functions ask for
 * a screen only when a QGuiApplication exists, and otherwise reckon with 96 dots per inch.
 */
#include "platform/gdi/ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

double ScreenPixelsPerHundredthMm()
{
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    // An inch is 2540 hundredths of a millimetre, so 96 dots per inch give about 0.0378 pixels.
    const double dpiX = screen ? screen->logicalDotsPerInchX() : 96.0;
    const double dpiY = screen ? screen->logicalDotsPerInchY() : 96.0;
    // The smaller of the two, as the horizontal and vertical ratios are.
    return std::min(dpiX, dpiY) / 2540.0;
}

int ScreenLogPixelsY()
{
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return screen ? int(screen->logicalDotsPerInchY() + 0.5) : 96;
}
