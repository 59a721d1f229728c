#pragma once
// The trackbar: a thumb on a range of positions over a QSlider. Releasing
// the thumb, or a key or click that moves it, tells the parent with
// WM_HSCROLL and SB_ENDSCROLL (the position in the high word).
#include "platform/win/CWnd.h"

class QSlider;

inline constexpr const char* WC_TRACKBAR = "msctls_trackbar32";
// The trackbar gave back the mouse it held for a press (WM_NOTIFY).
inline constexpr UINT NM_RELEASEDCAPTURE = UINT(-16);

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    void SetPos(int nPos);
    int GetPos() const;
    // A press another window took while it held the mouse, at a point of
    // the trackbar's client area: the trackbar handles it as its own and
    // holds the mouse until the button comes up, then tells its parent
    // NM_RELEASEDCAPTURE.
    void TakePress(CPoint client);

private:
    QSlider* Slider() const;
};

// The template's slider widget with its notification wired (CDialogTemplate::Slider).
void ConnectSliderNotifications(QSlider* slider);
