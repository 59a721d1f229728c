/*
 * Turns the user's actions on a QScrollBar into scroll messages and gives the bar Win32-style
 * range and position calls. AttachBar wires the signals to Notify, which sends to the receiving
 * window; that window answers through SetScrollPos. The setters raise m_bSetting so that their own
 * changes send nothing.
 */
#include "platform/win/CScrollBar.h"

#include <QApplication>
#include <algorithm>
#include <QScrollBar>

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BOOL CScrollBar::AttachBar(QScrollBar* pBar, CWnd* pNotify)
{
    if (!pBar || !Attach(pBar))
        return FALSE;
    m_pNotify = pNotify;
    // The position changes when the view answers, not while the thumb moves.
    pBar->setTracking(false);
    QObject::connect(pBar, &QAbstractSlider::actionTriggered, pBar, [this](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: Notify(SB_LINEUP, 0); break;
        case QAbstractSlider::SliderSingleStepAdd: Notify(SB_LINEDOWN, 0); break;
        case QAbstractSlider::SliderPageStepSub: Notify(SB_PAGEUP, 0); break;
        case QAbstractSlider::SliderPageStepAdd: Notify(SB_PAGEDOWN, 0); break;
        // A thumb drag is reported by sliderMoved below, not from here.
        default: break;
        }
    });
    // The bar's own step would be undone by the view's answer: keep the
    // position until the handler sets it.
    QObject::connect(pBar, &QAbstractSlider::sliderMoved, pBar,
                     [this](int pos) { Notify(SB_THUMBTRACK, pos); });
    QObject::connect(pBar, &QAbstractSlider::sliderReleased, pBar,
                     [this] { Notify(SB_THUMBPOSITION, Bar()->sliderPosition()); });
    return TRUE;
}

QScrollBar* CScrollBar::Bar() const { return qobject_cast<QScrollBar*>(m_hWnd); }

void CScrollBar::Notify(UINT nCode, int nPos)
{
    QScrollBar* bar = Bar();
    if (!m_pNotify || !bar || m_bSetting)
        return;
    const UINT message = bar->orientation() == Qt::Horizontal ? WM_HSCROLL : WM_VSCROLL;
    m_pNotify->SendMessage(message, MAKEWPARAM(WORD(nCode), WORD(nPos)), LPARAM(bar));
}

void CScrollBar::SetScrollInfo(int nMin, int nMax, int nPage, BOOL)
{
    QScrollBar* bar = Bar();
    if (!bar)
        return;
    m_bSetting = true;
    // Qt's range is that of the thumb's top, the page excluded.
    const int page = std::max(1, nPage);
    bar->setRange(nMin, std::max(nMin, nMax - page + 1));
    bar->setPageStep(page);
    bar->setSingleStep(std::max(1, page / 10));
    m_bSetting = false;
}

int CScrollBar::SetScrollPos(int nPos, BOOL)
{
    QScrollBar* bar = Bar();
    if (!bar)
        return 0;
    const int old = bar->value();
    m_bSetting = true;
    // During a drag, with tracking off, this moves the thumb but leaves value() alone; setValue
    // then brings the two together. Moving a held thumb also emits sliderMoved, which m_bSetting
    // keeps from becoming a new scroll request.
    bar->setSliderPosition(nPos);
    bar->setValue(nPos);
    m_bSetting = false;
    return old;
}

int CScrollBar::GetScrollPos() const
{
    QScrollBar* bar = Bar();
    return bar ? bar->value() : 0;
}

void CScrollBar::GetScrollRange(int* lpMinPos, int* lpMaxPos) const
{
    QScrollBar* bar = Bar();
    if (lpMinPos)
        *lpMinPos = bar ? bar->minimum() : 0;
    // Undoes the reduction made in SetScrollInfo: 80 + 20 - 1 gives 99 again.
    if (lpMaxPos)
        *lpMaxPos = bar ? bar->maximum() + bar->pageStep() - 1 : 0;
}

int GetWheelScrollLines()
{
    const int lines = QApplication::wheelScrollLines();
    return lines > 0 ? lines : 3;
}
