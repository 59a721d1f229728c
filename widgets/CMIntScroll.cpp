/*
 * Spins the integer of an edit through two buttons that are siblings of the edit, not its
 * children. A button's Press makes one step and starts a timer on the edit; OnTimer then keeps
 * stepping in the stored direction until StopRepeat. Releasing the button, leaving it or
 * WM_CANCELMODE leads there. Create needs an edit that already has its window, and the buttons
 * keep a plain pointer to it.
 */
#include "widgets/CMIntScroll.h"

#include "widgets/ControlPlace.h"

IMPLEMENT_DYNAMIC(CIntScrollButton, CBitmapButton)
IMPLEMENT_DYNAMIC(CIntScrollUpButton, CIntScrollButton)
IMPLEMENT_DYNAMIC(CIntScrollDownButton, CIntScrollButton)
IMPLEMENT_DYNAMIC(CMIntScroll, CIntEdit)

BEGIN_MESSAGE_MAP(CIntScrollButton, CBitmapButton)
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_CANCELMODE, OnCancelModeMessage)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CIntScrollUpButton, CIntScrollButton)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CIntScrollDownButton, CIntScrollButton)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMIntScroll, CIntEdit)
    ON_WM_TIMER()
END_MESSAGE_MAP()

// --- The buttons -------------------------------------------------------------------

CIntScrollButton::CIntScrollButton(CMIntScroll* pOwner) : m_pOwner(pOwner) {}
CIntScrollButton::~CIntScrollButton() = default;
CIntScrollUpButton::CIntScrollUpButton(CMIntScroll* pOwner) : CIntScrollButton(pOwner) {}
CIntScrollUpButton::~CIntScrollUpButton() = default;
CIntScrollDownButton::CIntScrollDownButton(CMIntScroll* pOwner) : CIntScrollButton(pOwner) {}
CIntScrollDownButton::~CIntScrollDownButton() = default;

void CIntScrollButton::Press(REPEAT direction)
{
    // The count restarts with each press, so acceleration does not carry over from the previous
    // one.
    m_pOwner->SetnCount(0);
    SetCapture();
    // The timer belongs to the edit, whose OnTimer handles it, not to the button.
    m_pOwner->SetTimer(CMIntScroll::kFirstTimer, 400);
    m_pOwner->SetRepeat(direction);
    Default();
    m_pOwner->Step(direction, m_pOwner->GetStep());
}

void CIntScrollButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    CBitmapButton::OnLButtonUp(nFlags, point);
    // Comes after the base handler because StopRepeat also releases the capture, which the button
    // uses to finish its click.
    m_pOwner->StopRepeat();
}

// Leaving the button ends the repeat, as letting it go does.
void CIntScrollButton::OnMouseMove(UINT nFlags, CPoint point)
{
    CBitmapButton::OnMouseMove(nFlags, point);
    CRect client;
    GetClientRect(&client);
    // The capture taken in Press keeps moves coming from outside the button, so leaving it can be
    // noticed here. Without a running repeat the capture is left alone.
    if (!client.PtInRect(point) && m_pOwner->GetRepeat() != REPEAT_NONE)
        m_pOwner->StopRepeat();
}

void CIntScrollButton::OnCancelMode() { m_pOwner->StopRepeat(); }

LRESULT CIntScrollButton::OnCancelModeMessage(WPARAM, LPARAM)
{
    OnCancelMode();
    return 0;
}

void CIntScrollUpButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags, (void)point;
    Press(REPEAT_UP);
}

void CIntScrollDownButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags, (void)point;
    Press(REPEAT_DOWN);
}

// --- The control -------------------------------------------------------------------

CMIntScroll::CMIntScroll() = default;

CMIntScroll::~CMIntScroll() = default;

BOOL CMIntScroll::Create(int nMin, int nMax, int nVal, int nStep, UINT nID, CWnd* pParent)
{
    if (!m_hWnd || !pParent || !pParent->m_hWnd)
        return FALSE;
    // The order counts: Init first, so that SetVal's notification reaches the parent, and
    // SetBoundings before SetVal, because it resets the value to 0. On a first Create that
    // notification arrives before the buttons exist.
    Init(pParent);
    SetBoundings(nMin, nMax);
    m_nStep = nStep;
    m_nID = nID;
    SetVal(nVal, TRUE);
    const CRect rect = RectInParent(*this, *pParent);
    // Removes the buttons of an earlier Create, which would otherwise be lost when the pointers
    // are overwritten.
    Destroy();
    m_pUp = new CIntScrollUpButton(this);
    m_pDown = new CIntScrollDownButton(this);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_GROUP | BS_OWNERDRAW;
    m_pUp->Create(nullptr, style, CRect(rect.right, rect.top, rect.right + 12, rect.top + 10), pParent, nID);
    m_pDown->Create(nullptr, style, CRect(rect.right, rect.top + 11, rect.right + 12, rect.top + 21), pParent, nID + 1);
    m_pUp->LoadBitmaps("B1U", "B1D", "B1F", "B1X");
    m_pDown->LoadBitmaps("B2U", "B2D", "B2F", "B2X");
    return TRUE;
}

void CMIntScroll::Destroy()
{
    delete m_pUp;
    delete m_pDown;
    m_pUp = m_pDown = nullptr;
}

BOOL CMIntScroll::EnableWindow(BOOL bEnable)
{
    // The buttons are children of the parent, so disabling the edit alone would leave them
    // working.
    if (m_pUp)
        m_pUp->EnableWindow(bEnable);
    if (m_pDown)
        m_pDown->EnableWindow(bEnable);
    return CIntEdit::EnableWindow(bEnable);
}

int CMIntScroll::GetControlWidth() const { return WidthWithButton(*this, m_pDown); }

void CMIntScroll::Step(REPEAT direction, int amount)
{
    int value = GetVal();
    // A step that does not fit is dropped, not shortened: at 98 with maximum 100, a step of 5
    // leaves 98. SetVal still runs and notifies.
    if (direction == REPEAT_UP && value + amount <= GetMax())
        value += amount;
    else if (direction == REPEAT_DOWN && value - amount >= GetMin())
        value -= amount;
    SetVal(value, TRUE);
}

void CMIntScroll::OnTimer(UINT_PTR nIDEvent)
{
    ++m_nCount;
    // With a step of 2, ticks 1 to 10 move by 2, ticks 11 to 20 by 10, and later ones by 20. The
    // first timer's tick counts as number 1.
    const int amount = m_nCount > 20 ? m_nStep * 10 : m_nCount > 10 ? m_nStep * 5 : m_nStep;
    if (nIDEvent == kFirstTimer) {
        KillTimer(kFirstTimer);
        SetTimer(kRepeatTimer, 50);
    }
    Step(m_repeat, amount);
}

void CMIntScroll::StopRepeat()
{
    KillTimer(kFirstTimer);
    KillTimer(kRepeatTimer);
    ReleaseCapture();
    // A timer message still waiting in the queue then moves nothing, since Step matches neither
    // direction.
    m_repeat = REPEAT_NONE;
}
