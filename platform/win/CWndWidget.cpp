#include "platform/win/CWndWidget.h"

#include "platform/win/CWnd.h"

#include <QLayout>
#include <QPainter>
#include <QVariant>

CWndWidget::CWndWidget(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

namespace {

QLayout* LayoutHolding(QWidget* control)
{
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
        delete layout->replaceWidget(control, w, Qt::FindChildrenRecursively);
    }
    QWidget* before = control->previousInFocusChain();
    if (before && before != control)
        QWidget::setTabOrder(before, w);
    w->setVisible(!control->isHidden());
    delete control;
    return w;
}

void CWndWidget::InvalidateRect(const RECT* rect, bool)
{
    if (rect)
        update(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    else
        update();
}

void CWndWidget::UpdateWindow() { repaint(); }

void CWndWidget::DefaultPaint() {}

void CWndWidget::paintEvent(QPaintEvent*)
{
    if (CWnd* wnd = CWnd::FromHandlePermanent(this))
        wnd->SendMessage(WM_PAINT);
}
