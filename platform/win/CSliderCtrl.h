#pragma once
// The trackbar: a thumb on a range of positions over a QSlider. Releasing
// the thumb, or a key or click that moves it, tells the parent with
// WM_HSCROLL and SB_ENDSCROLL (the position in the high word).
#include "platform/win/CWnd.h"

class QSlider;

inline constexpr const char* WC_TRACKBAR = "msctls_trackbar32";

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    void SetPos(int nPos);
    int GetPos() const;

private:
    QSlider* Slider() const;
};

// The template's slider widget with its notification wired (CDialogTemplate::Slider).
void ConnectSliderNotifications(QSlider* slider);
