/*
 * Puts self-drawn widgets in place of template controls and carries painting from Qt to the window
 * object. PaintImage fills the background, then sends WM_PAINT to the CWnd attached to the widget;
 * the CWnd constructors of the device contexts find the same widget again through its overlay base
 * class.
 */
#include "platform/win/CWndWidget.h"

#include "platform/gdi/SysColors.h"
#include "platform/win/CWnd.h"

#include <QLayout>
#include <QVariant>

CWndWidget::CWndWidget(QWidget* parent) : COverlayWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

namespace {

QLayout* LayoutHolding(QWidget* control)
{
    // This is the parent's top layout only; the control may sit in a layout nested inside it.
    QWidget* parent = control->parentWidget();
    return parent ? parent->layout() : nullptr;
}

} // namespace

CWndWidget* CWndWidget::ReplaceControl(QWidget* control)
{
    auto* w = new CWndWidget(control->parentWidget());
    for (const char* name : {"pavo.id", "pavo.class", "pavo.style", "pavo.order", "pavo.window"})
        w->setProperty(name, control->property(name));
    CString text;
    // The text is read through the window object, as each kind of control keeps its text
    // elsewhere.
    CWnd::FromHandle(control)->GetWindowText(text);
    w->setWindowTitle(text.ToQString());
    w->setGeometry(control->geometry());
    w->setSizePolicy(control->sizePolicy());
    w->setMinimumSize(control->minimumSize());
    w->setMaximumSize(control->maximumSize());
    w->setFocusPolicy(control->focusPolicy());
    w->setEnabled(control->isEnabled());
    w->setToolTip(control->toolTip());
    if (QLayout* layout = LayoutHolding(control)) {
        // The search goes into nested layouts. replaceWidget hands back the old layout item, which
        // the caller owns, hence the delete.
        delete layout->replaceWidget(control, w, Qt::FindChildrenRecursively);
    }
    QWidget* before = control->previousInFocusChain();
    // Without this the new widget would stay at the end of the tab chain, where Qt puts new
    // widgets.
    if (before && before != control)
        QWidget::setTabOrder(before, w);
    // isHidden tells an explicit hide; isVisible would also be false for each control of a dialog
    // not shown yet.
    w->setVisible(!control->isHidden());
    // Last, since everything above reads from the old control. Pointers to it are dead from here
    // on.
    delete control;
    return w;
}

void CWndWidget::PaintImage(CDC& dc)
{
    const RECT all{0, 0, width(), height()};
    dc.FillSolidRect(&all, GetSysColor(COLOR_BTNFACE));
    // The handler paints through a context of its own.
    dc.GetImage();
    if (CWnd* wnd = CWnd::FromHandlePermanent(this))
        wnd->SendMessage(WM_PAINT);
}

// Device contexts of a window object: those of its self-drawn widget.
namespace {
COverlayWidget* OverlayOf(CWnd* wnd) { return wnd ? dynamic_cast<COverlayWidget*>(wnd->m_hWnd) : nullptr; }
} // namespace

CPaintDC::CPaintDC(CWnd* window) : CPaintDC(OverlayOf(window)) {}

CClientDC::CClientDC(CWnd* window) : CClientDC(OverlayOf(window)) {}
