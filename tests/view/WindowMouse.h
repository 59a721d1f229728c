#pragma once
// Mouse gestures sent to a window as Qt events, as the window system
// delivers them: the pointer hovers before the left button goes down, and
// the keyboard modifiers stay held throughout.
#include "platform/afx/CRect.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace view_test {

// The Qt point of a device point.
inline QPoint Q(CPoint p) { return QPoint(p.x, p.y); }

// One mouse event; presses and releases are the left button's.
inline void SendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers keys = {})
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, keys);
    QApplication::sendEvent(w, &event);
}

inline void ClickOn(QWidget* w, QPoint p, Qt::KeyboardModifiers keys = {})
{
    SendMouse(w, QEvent::MouseMove, p, Qt::NoButton, keys);
    SendMouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, keys);
    SendMouse(w, QEvent::MouseButtonRelease, p, Qt::NoButton, keys);
}

// A click, then the second press as a double click and its release.
inline void DoubleClickOn(QWidget* w, QPoint p)
{
    ClickOn(w, p);
    SendMouse(w, QEvent::MouseButtonDblClick, p, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, p, Qt::NoButton);
}

// A press at `from`, `steps` even moves to `to` and the release there.
inline void DragOn(QWidget* w, QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}, int steps = 8)
{
    SendMouse(w, QEvent::MouseMove, from, Qt::NoButton, keys);
    SendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, keys);
    for (int i = 1; i <= steps; ++i)
        SendMouse(w, QEvent::MouseMove, from + (to - from) * i / steps, Qt::LeftButton, keys);
    SendMouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton, keys);
}

} // namespace view_test
