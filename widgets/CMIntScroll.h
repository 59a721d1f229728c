#pragma once
// CMIntScroll: an integer edit with two small spin buttons at its right, in
// its parent. A press steps the value once; held, the button repeats after
// 400 ms and then every 50 ms, five steps at a time from the 11th repeat
// and ten from the 21st. A step that would pass a bound is not made.
#include "platform/win/CBitmapButton.h"
#include "widgets/CIntEdit.h"

class CMIntScroll;

enum REPEAT { REPEAT_NONE = 0, REPEAT_UP = 1, REPEAT_DOWN = 2 };

class PAVOUIO_EXPORT CIntScrollButton : public CBitmapButton {
    DECLARE_DYNAMIC(CIntScrollButton)
public:
    explicit CIntScrollButton(CMIntScroll* pOwner);
    ~CIntScrollButton() override;

    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg LRESULT OnCancelModeMessage(WPARAM wParam, LPARAM lParam);

protected:
    // The press: capture, the first timer, one step at once.
    void Press(REPEAT direction);

    CMIntScroll* m_pOwner;

    DECLARE_MESSAGE_MAP()
};

class PAVOUIO_EXPORT CIntScrollUpButton : public CIntScrollButton {
    DECLARE_DYNAMIC(CIntScrollUpButton)
public:
    explicit CIntScrollUpButton(CMIntScroll* pOwner);
    ~CIntScrollUpButton() override;
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class PAVOUIO_EXPORT CIntScrollDownButton : public CIntScrollButton {
    DECLARE_DYNAMIC(CIntScrollDownButton)
public:
    explicit CIntScrollDownButton(CMIntScroll* pOwner);
    ~CIntScrollDownButton() override;
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class PAVOUIO_EXPORT CMIntScroll : public CIntEdit {
    DECLARE_DYNAMIC(CMIntScroll)
public:
    static constexpr UINT_PTR kRepeatTimer = 35000; // every 50 ms
    static constexpr UINT_PTR kFirstTimer = 35001;  // 400 ms after the press

    CMIntScroll();
    ~CMIntScroll() override;

    // For an edit window that exists (subclassed by the caller): bounds,
    // value, step, and the buttons nID (up) and nID + 1 (down) in pParent.
    BOOL Create(int nMin, int nMax, int nVal, int nStep, UINT nID, CWnd* pParent);
    // Deletes the buttons; the owner calls it before the control goes.
    void Destroy();
    BOOL EnableWindow(BOOL bEnable = TRUE);
    int GetControlWidth() const override;

    int GetStep() const { return m_nStep; }
    REPEAT GetRepeat() const { return m_repeat; }
    void SetRepeat(REPEAT repeat) { m_repeat = repeat; }
    int GetnCount() const { return m_nCount; }
    void SetnCount(int nCount) { m_nCount = nCount; }
    CIntScrollButton* GetUpButton() const { return m_pUp; }
    CIntScrollButton* GetDownButton() const { return m_pDown; }

    afx_msg void OnTimer(UINT_PTR nIDEvent);

    // One step up or down now (the press), kept within the bounds.
    void Step(REPEAT direction, int amount);
    // Stops the timers (a release).
    void StopRepeat();

private:
    int m_nStep = 1;
    UINT m_nID = 0;
    REPEAT m_repeat = REPEAT_NONE;
    int m_nCount = 0;
    CIntScrollButton* m_pUp = nullptr;
    CIntScrollButton* m_pDown = nullptr;

    DECLARE_MESSAGE_MAP()
};
