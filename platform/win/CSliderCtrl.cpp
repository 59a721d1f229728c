#include "platform/win/CSliderCtrl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QSlider>

namespace {

// Waits on the slider for the release of the press it was handed, then
// tells the parent that the trackbar let the mouse go.
class ReleaseWatch : public QObject {
public:
    explicit ReleaseWatch(QSlider* slider) : QObject(slider), m_slider(slider) { slider->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_slider || event->type() != QEvent::MouseButtonRelease)
            return false;
        // After the slider has taken the release itself.
        QPointer<QSlider> slider = m_slider;
        deleteLater();
        QMetaObject::invokeMethod(
            slider,
            [slider] {
                if (slider && QWidget::mouseGrabber() == slider)
                    slider->releaseMouse();
                CWnd* wnd = slider ? CWnd::FromHandle(slider) : nullptr;
                CWnd* parent = wnd ? wnd->GetParent() : nullptr;
                if (!parent)
                    return;
                NMHDR nm;
                nm.hwndFrom = slider;
                nm.idFrom = UINT_PTR(wnd->GetDlgCtrlID());
                nm.code = NM_RELEASEDCAPTURE;
                parent->SendMessage(WM_NOTIFY, nm.idFrom, LPARAM(&nm));
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    QSlider* m_slider;
};

} // namespace

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

QSlider* CSliderCtrl::Slider() const { return qobject_cast<QSlider*>(m_hWnd); }

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL)
{
    if (QSlider* s = Slider())
        s->setRange(nMin, nMax);
}

void CSliderCtrl::SetPos(int nPos)
{
    if (QSlider* s = Slider()) {
        const QSignalBlocker block(s);
        s->setValue(nPos);
    }
}

int CSliderCtrl::GetPos() const
{
    const QSlider* s = Slider();
    return s ? s->value() : 0;
}

void CSliderCtrl::TakePress(CPoint client)
{
    QSlider* s = Slider();
    if (!s || !s->isEnabled())
        return;
    new ReleaseWatch(s);
    const QPointF local(client.x, client.y);
    QMouseEvent press(QEvent::MouseButtonPress, local, s->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(s, &press);
    // The slider holds the mouse until the button comes up, as a press of its own would.
    if (s->isVisible())
        s->grabMouse();
}

void ConnectSliderNotifications(QSlider* slider)
{
    auto notify = [slider] {
        CWnd* wnd = CWnd::FromHandle(slider);
        CWnd* parent = wnd ? wnd->GetParent() : nullptr;
        if (parent && parent->m_nNotifyLockout == 0)
            parent->SendMessage(WM_HSCROLL, MAKEWPARAM(WORD(SB_ENDSCROLL), WORD(slider->value())),
                                LPARAM(slider));
    };
    QObject::connect(slider, &QSlider::sliderReleased, slider, notify);
    // A key or a click on the groove moves it without a drag.
    QObject::connect(slider, &QSlider::valueChanged, slider, [slider, notify] {
        if (!slider->isSliderDown())
            notify();
    });
}
