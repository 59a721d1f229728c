#include "platform/win/CSliderCtrl.h"

#include <QSlider>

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
