/*
 * Answers Win32 colour indexes from the application's current palette, which is fetched on every
 * call, so a changed palette shows at the next one. Several indexes share a palette role.
 */
#include "platform/gdi/SysColors.h"

#include <QGuiApplication>
#include <QPalette>

DWORD GetSysColor(int index)
{
    const QPalette pal = QGuiApplication::palette();
    QColor c;
    switch (index) {
    case COLOR_SCROLLBAR:
    case COLOR_BTNFACE:
    case COLOR_MENU: c = pal.color(QPalette::Button); break;
    case COLOR_WINDOW: c = pal.color(QPalette::Base); break;
    case COLOR_WINDOWTEXT:
    case COLOR_MENUTEXT: c = pal.color(QPalette::Text); break;
    case COLOR_BTNTEXT: c = pal.color(QPalette::ButtonText); break;
    case COLOR_HIGHLIGHT:
    case COLOR_ACTIVECAPTION: c = pal.color(QPalette::Highlight); break;
    case COLOR_HIGHLIGHTTEXT:
    case COLOR_CAPTIONTEXT: c = pal.color(QPalette::HighlightedText); break;
    case COLOR_BTNSHADOW: c = pal.color(QPalette::Dark); break;
    case COLOR_3DDKSHADOW: c = pal.color(QPalette::Shadow); break;
    case COLOR_BTNHIGHLIGHT: c = pal.color(QPalette::Light); break;
    case COLOR_3DLIGHT: c = pal.color(QPalette::Midlight); break;
    // The one colour taken from the disabled group instead of the palette's current one.
    case COLOR_GRAYTEXT: c = pal.color(QPalette::Disabled, QPalette::Text); break;
    case COLOR_INFOTEXT: c = pal.color(QPalette::ToolTipText); break;
    case COLOR_INFOBK: c = pal.color(QPalette::ToolTipBase); break;
    case COLOR_WINDOWFRAME: c = pal.color(QPalette::WindowText); break;
    // COLOR_BACKGROUND, COLOR_INACTIVECAPTION and unknown indexes end here, so no index fails.
    default: c = pal.color(QPalette::Window); break;
    }
    // Packed as a COLORREF, red in the lowest byte, unlike a QRgb; alpha is dropped.
    return RGB(c.red(), c.green(), c.blue());
}
