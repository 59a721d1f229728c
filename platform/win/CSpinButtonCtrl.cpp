/*
 * Implements the up-down control in two parts: CSpinButtonCtrl reads and writes the fields of the
 * attached CUpDownWidget, and the widget draws the arrows and does the stepping. A press or a
 * timer tick calls Step, which asks the parent, moves the position within the range, updates the
 * buddy if the style says so and reports the move. Letting go stops the timer and sends
 * SB_ENDSCROLL. With no widget attached, the setters change nothing and the getters answer 0 or
 * null.
 */
#include "platform/win/CSpinButtonCtrl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

namespace {
CUpDownWidget* UpDown(HWND w) { return qobject_cast<CUpDownWidget*>(w); }
} // namespace

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper)
{
    // The position is not adjusted to the new range here; a later SetPos clamps it.
    if (CUpDownWidget* w = UpDown(m_hWnd)) {
        w->lower = nLower;
        w->upper = nUpper;
    }
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const
{
    CUpDownWidget* w = UpDown(m_hWnd);
    lower = w ? w->lower : 0;
    upper = w ? w->upper : 0;
}

int CSpinButtonCtrl::SetPos(int nPos)
{
    CUpDownWidget* w = UpDown(m_hWnd);
    if (!w)
        return 0;
    const int previous = w->pos;
    // The range may run either way, while std::clamp needs its low end first. With the default 100
    // to 0, SetPos(120) stores 100.
    w->pos = std::clamp(nPos, std::min(w->lower, w->upper), std::max(w->lower, w->upper));
    return previous;
}

int CSpinButtonCtrl::GetPos() const
{
    CUpDownWidget* w = UpDown(m_hWnd);
    return w ? w->pos : 0;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy)
{
    CUpDownWidget* w = UpDown(m_hWnd);
    if (!w)
        return nullptr;
    CWnd* previous = FromHandle(w->buddy.data());
    w->buddy = pWndBuddy ? pWndBuddy->m_hWnd : nullptr;
    return previous;
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    CUpDownWidget* w = UpDown(m_hWnd);
    return w ? FromHandle(w->buddy.data()) : nullptr;
}

CUpDownWidget::CUpDownWidget(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Its arrows need no more width: a layout with room to spare must not
    // widen them away from their field.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_repeat.setSingleShot(false);
    connect(&m_repeat, &QTimer::timeout, this, &CUpDownWidget::Repeat);
}

void CUpDownWidget::Step(int direction, int increment)
{
    NMUPDOWN nm;
    nm.hdr.hwndFrom = this;
    nm.hdr.idFrom = UINT_PTR(WndProps::Id(this));
    nm.hdr.code = UDN_DELTAPOS;
    // A buddy's number as typed is where the arrows start from.
    if ((WndProps::Style(this) & UDS_SETBUDDYINT) && buddy) {
        bool ok = false;
        // Spaces go first so that "1 000" reads as 1000. Text that is no number leaves pos as it
        // was.
        const int typed = buddy->property("text").toString().remove(' ').toInt(&ok);
        if (ok)
            pos = typed;
    }
    nm.iPos = pos;
    // In a range of 0 to 100 the up arrow gives +1; in the default 100 to 0 it gives -1, so 50
    // becomes 49.
    nm.iDelta = (lower <= upper ? direction : -direction) * increment;
    // The parent's handler runs inside SendMessage and may destroy this widget, so self is tested
    // before the members are used again.
    QPointer<CUpDownWidget> self(this);
    CWnd* parent = CWnd::FromHandle(this)->GetParent();
    if (parent && parent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, LPARAM(&nm)) != 0)
        return;
    if (!self)
        return;
    const int lo = std::min(lower, upper);
    const int hi = std::max(lower, upper);
    // Taken from nm and not from pos, because the parent may have changed either field: with iPos
    // 50 and iDelta set to 10, the result is 60.
    int next = nm.iPos + nm.iDelta;
    if (next < lo || next > hi) {
        // In a range of 0 to 100, 98 plus 5 gives 103. With UDS_WRAP that lands on 0, the far end
        // itself and not 2 or 3 past it; without the style it stops at 100.
        if (WndProps::Style(this) & UDS_WRAP)
            next = next < lo ? hi : lo;
        else
            next = std::clamp(next, lo, hi);
    }
    pos = next;
    if ((WndProps::Style(this) & UDS_SETBUDDYINT) && buddy) {
        CString text;
        text.Format("%d", pos);
        CWnd::FromHandle(buddy.data())->SetWindowText(text);
    }
    if (parent)
        parent->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, WORD(pos)), LPARAM(this));
}

void CUpDownWidget::Repeat()
{
    if (!m_pressed) {
        m_repeat.stop();
        return;
    }
    // The first tick comes 400 ms after the press, later ones every 50 ms. After 3 seconds each
    // tick moves 5 positions.
    m_repeat.setInterval(50);
    const qint64 held = m_held.elapsed();
    Step(m_pressed, held >= 5000 ? 20 : held >= 2000 ? 5 : 1);
}

void CUpDownWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    m_pressed = event->position().y() < height() / 2.0 ? 1 : -1;
    m_held.start();
    update();
    Step(m_pressed);
    // The press has already made one step; the longer first wait keeps a short click to that
    // single step.
    m_repeat.start(400);
}

void CUpDownWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = 0;
    m_repeat.stop();
    update();
    if (CWnd* parent = CWnd::FromHandle(this)->GetParent())
        parent->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, WORD(pos)), LPARAM(this));
}

void CUpDownWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int half = height() / 2;
    // The lower half takes the odd pixel: a height of 23 splits into 11 and 12.
    const QRect rects[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = rects[i];
        const bool down = (i == 0 && m_pressed > 0) || (i == 1 && m_pressed < 0);
        button.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &p, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = rects[i].adjusted(3, 2, -3, -2);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                               &arrow, &p, this);
    }
}
