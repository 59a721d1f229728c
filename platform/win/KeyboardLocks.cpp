/*
 * Answers whether a lock key is on, from an installed source if there is one, else from the X
 * server's keyboard indicators. Each step that cannot tell yields an empty optional, which callers
 * must keep apart from "off".
 */
#include "platform/win/KeyboardLocks.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

// Last: the X headers define macros (None, Bool, Status) that Qt's use.
#include <X11/XKBlib.h>

namespace {

std::function<std::optional<bool>(UINT)>& Source()
{
    // Local to the function, so it is constructed at its first use, even from another file's
    // static initialiser.
    static std::function<std::optional<bool>(UINT)> source;
    return source;
}

const char* IndicatorName(UINT nVirtKey)
{
    switch (nVirtKey) {
    case VK_CAPITAL: return "Caps Lock";
    case VK_NUMLOCK: return "Num Lock";
    case VK_SCROLL: return "Scroll Lock";
    default: return nullptr;
    }
}

std::optional<bool> FromXServer(UINT nVirtKey)
{
    const char* name = IndicatorName(nVirtKey);
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!name || !display)
        return std::nullopt;
    // The server's own indicator names; a keymap without one cannot tell.
    const Atom atom = XInternAtom(display, name, True);
    Bool on = False;
    // With True above, XInternAtom creates nothing and gives 0 for a name the server does not
    // know.
    if (atom == 0 || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return std::nullopt;
    return on != False;
}

} // namespace

std::optional<bool> KeyboardLockState(UINT nVirtKey)
{
    // An installed source replaces the server entirely: its empty answer is final and is not
    // retried there.
    if (Source())
        return Source()(nVirtKey);
    return FromXServer(nVirtKey);
}

void SetKeyboardLockSource(std::function<std::optional<bool>(UINT)> source) { Source() = std::move(source); }
