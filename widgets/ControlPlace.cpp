/*
 * Small helpers that measure controls by their window rectangles and attach click handlers.
 */
#include "widgets/ControlPlace.h"

#include "platform/win/CWnd.h"

#include <QAbstractButton>

CRect RectInParent(const CWnd& control, const CWnd& parent)
{
    CRect rect;
    control.GetWindowRect(&rect);
    parent.ScreenToClient(&rect);
    return rect;
}

int WidthWithButton(const CWnd& control, const CWnd* button)
{
    CRect rect;
    control.GetWindowRect(&rect);
    int width = rect.Width();
    // A button object whose window does not exist yet adds no width.
    if (button && button->m_hWnd) {
        button->GetWindowRect(&rect);
        width += rect.Width();
    }
    return width;
}

void ConnectClick(CWnd& button, std::function<void()> handler)
{
    // Anything but a QAbstractButton is left unconnected. The widget is also the context object,
    // so the connection ends with it.
    if (auto* widget = qobject_cast<QAbstractButton*>(button.m_hWnd))
        QObject::connect(widget, &QAbstractButton::clicked, widget, std::move(handler));
}
