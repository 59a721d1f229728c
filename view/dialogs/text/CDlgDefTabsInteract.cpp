#include "view/dialogs/text/CDlgDefTabsInteract.h"

#include "view/CViewServices.h"
#include "widgets/CUnitTable.h"
#include "platform/afx/Utf8Text.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/gdi/SysColors.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CursorImages.h"
#include "platform/win/CWndWidget.h"
#include "platform/win/UiNumbers.h"
#include "platform/win/WinInput.h"
#include "view/dialogs/text/CDlgDefTabs.h"

#include <QBoxLayout>
#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdlib>

namespace {

constexpr UINT kRulerFirstLineCursor = 570, kRulerMoveCursor = 611;

const bool registeredTabsInteract = CDialogTemplate::Register(IDD_DEF_TABS_INTERACT, [](CDialogTemplate& t) {
    using D = CDlgDefTabsInteract;
    t.SetCaption("");
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(4, 2, 4, 2);
    top->addWidget(t.Button(IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP));
    top->addWidget(t.Button(IDCANCEL, "Annuler"));
    top->addWidget(t.Button(D::IDC_EDIT, "&Editer"));
    top->addStretch();
    QLabel* position = t.Static(D::IDC_POSITION, "");
    position->setMinimumWidth(60);
    top->addWidget(position);
    column->addLayout(top);
    // The ruler is placed over the frame by the dialog itself, outside the layout.
    CWndWidget* ruler = t.Custom(D::IDC_RULER, "WndRefPt", "", 0);
    ruler->resize(100, CMiniRuler::kHeight);
    column->addStretch();
    column->addSpacing(CMiniRuler::kHeight);
    t.SetLayout(column);
});

int RulerRound(double v) { return int(v + 0.5); }

} // namespace

// --- CMiniRuler ---------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMiniRuler, CWnd)

BEGIN_MESSAGE_MAP(CMiniRuler, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

void CMiniRuler::SetScale(double z, double f)
{
    zoom = z > 0 ? z : 1.0;
    unitFactor = f > 0 ? f : 0.01;
    static const double kSteps[] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 500};
    tickStep = 500 / unitFactor;
    for (double step : kSteps)
        if (zoom * step / unitFactor >= 4.0) {
            tickStep = step / unitFactor;
            break;
        }
    tickPixels = std::max(1, RulerRound(zoom * tickStep));
}

int CMiniRuler::XOf(int length) const { return int(length * zoom / 1000.0 + 0.5) - leftCut; }

int CMiniRuler::LengthOf(int x) const { return int(std::lround((x + leftCut) * 1000.0 / zoom)); }

void CMiniRuler::SetValues(const CRect& rect, int cut, const Vector<CTab>& stops, unsigned count, int defTab,
                           int firstLine, int left, int right, int width)
{
    m_width = rect.Width();
    tabs = stops;
    tabCount = std::min(count, stops.GetSize());
    defaultTab = defTab;
    leftCut = cut;
    frameWidth = width;
    firstLineX = XOf(firstLine + left);
    leftX = XOf(left);
    rightX = right == 0 ? m_width : XOf(width - right);
    state = 0;
}

void CMiniRuler::GetValues(unsigned& count, Vector<CTab>& stops, int& defTab, int& firstLine, int& left,
                           int& right) const
{
    count = tabCount;
    stops = tabs;
    defTab = defaultTab;
    if (state & kFirstLineChanged)
        firstLine = int(std::lround((firstLineX - leftX) * 1000.0 / zoom));
    if (state & kLeftChanged)
        left = std::max(0, LengthOf(leftX));
    if (state & kRightChanged)
        right = std::max(0, frameWidth - LengthOf(rightX));
}

void CMiniRuler::SetTabs(unsigned count, const Vector<CTab>& stops, int defTab)
{
    tabs = stops;
    tabCount = std::min(count, stops.GetSize());
    defaultTab = defTab;
    if (GetSafeHwnd()) {
        Invalidate();
        UpdateWindow();
    }
}

int CMiniRuler::StopNear(int x, int distance) const
{
    for (int i = int(tabCount) - 1; i >= 0; --i)
        if (std::abs(XOf(tabs[unsigned(i)].m_position) - x) <= distance)
            return i;
    return -1;
}

void CMiniRuler::InsertStop(int position, int kind)
{
    unsigned i = 0;
    while (i < tabCount && tabs[i].m_position < position)
        ++i;
    if (i < tabCount && tabs[i].m_position == position) {
        tabs[i].m_kind = kind; // no two stops share a position
        return;
    }
    if (tabCount >= tabs.GetSize())
        tabs.SetSize(std::max(tabs.GetSize() * 3 / 2, tabCount + 1));
    for (unsigned k = tabCount; k > i; --k)
        tabs[k] = tabs[k - 1];
    tabs[i].m_position = position;
    tabs[i].m_kind = kind;
    ++tabCount;
}

void CMiniRuler::ShowPosition(int x)
{
    if (!m_pPosition || !m_pPosition->GetSafeHwnd())
        return;
    const double value = (x + leftCut) * unitFactor / zoom;
    m_pPosition->SetWindowText(value > 0 ? FormatUiNumber("%2.2f", value) : CString());
}

void CMiniRuler::Repaint(int x)
{
    if (!GetSafeHwnd())
        return;
    const int band = tickPixels + 6;
    const CRect old(lastMouseX - band, 0, lastMouseX + band, kHeight), now(x - band, 0, x + band, kHeight);
    InvalidateRect(&old, FALSE);
    InvalidateRect(&now, FALSE);
}

void CMiniRuler::EndDrags()
{
    state &= ~(kDragging | kFirstLineCursor | kDragLeft | kDragRight | kDragFirstLine | kDragTab);
    m_bPressed = FALSE;
    if (GetCapture() == this)
        ReleaseCapture();
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    if (GetSafeHwnd())
        Invalidate();
}

void CMiniRuler::OnLButtonDown(UINT, CPoint point)
{
    const int x = point.x, y = point.y;
    if (std::abs(leftX - x) < 3 && y >= 5 && y <= 15) {
        state |= kDragging | kDragLeft | kLeftChanged;
    } else if (std::abs(rightX - x) < 3 && y >= 5 && y <= 15) {
        state |= kDragging | kDragRight | kRightChanged;
    } else if (std::abs(firstLineX - x) < 3 && y < 5) {
        state |= kDragging | kDragFirstLine | kFirstLineChanged;
    } else if (y > 9) {
        const int i = StopNear(x, 2);
        if (i >= 0) {
            dragTabAlign = TabAlignment(tabs[unsigned(i)].m_kind);
            dragTabLeader = tabs[unsigned(i)].m_kind & ~0xFFFF;
            for (unsigned k = unsigned(i); k + 1 < tabCount; ++k)
                tabs[k] = tabs[k + 1];
            --tabCount;
            state |= kDragTab;
            dragTabX = x;
        }
    }
    if (GetSafeHwnd()) {
        SetCapture();
        Invalidate();
    }
    pressX = x;
    lastMouseX = x;
    m_bPressed = TRUE;
}

void CMiniRuler::OnMouseMove(UINT, CPoint point)
{
    const int x = point.x, y = point.y;
    const bool outside = x < 0 || x >= m_width || y < 0 || y >= kHeight;
    const bool firstLineLeavingVertically = (state & kDragFirstLine) && x >= 0 && x < m_width;
    if (outside && !firstLineLeavingVertically) {
        if (m_pPosition && m_pPosition->GetSafeHwnd())
            m_pPosition->SetWindowText("");
        // A stop dragged off the ruler is gone.
        if (state & (kDragging | kDragTab))
            EndDrags();
        return;
    }
    if (!(state & (kDragging | kDragTab))) {
        if ((std::abs(leftX - x) < 3 || std::abs(rightX - x) < 3) && y >= 5 && y <= 15) {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        } else if (std::abs(firstLineX - x) < 3 && y < 3) {
            state |= kFirstLineCursor;
            ::SetCursor(LoadProgramCursor(kRulerFirstLineCursor));
        } else if (state & kFirstLineCursor) {
            state &= ~kFirstLineCursor;
            ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        }
    } else {
        if ((state & kDragLeft) && leftX < rightX)
            leftX = x;
        else if ((state & kDragRight) && rightX > leftX)
            rightX = x;
        else if (state & kDragFirstLine)
            firstLineX = x;
        else if (state & kDragTab)
            dragTabX = x;
        Repaint(x);
    }
    lastMouseX = x;
    ShowPosition(x);
}

void CMiniRuler::OnLButtonUp(UINT nFlags, CPoint point)
{
    const int x = point.x;
    const bool tabDragged = (state & kDragTab) != 0;
    if (!m_bPressed || x < 0 || x >= m_width) {
        // no press of ours, or off the ruler: nothing is placed
    } else if (tabDragged && std::abs(x - pressX) <= 2) {
        // a click on a stop removes it
    } else if (!(state & kDragging)) {
        int kind;
        if (tabDragged) {
            kind = dragTabLeader | (dragTabAlign & 0xFFFF);
        } else {
            const UINT keys = nFlags & (MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL | MK_MBUTTON);
            const UINT others = keys & ~MK_LBUTTON;
            kind = others == MK_RBUTTON ? 3 : others == MK_SHIFT ? 1 : others == MK_CONTROL ? 2 : 0;
        }
        InsertStop(LengthOf(x), kind);
    }
    EndDrags();
}

void CMiniRuler::OnRButtonUp(UINT, CPoint point)
{
    const int i = StopNear(point.x, 3);
    if (i < 0)
        return;
    CTab& tab = tabs[unsigned(i)];
    tab.m_kind = (tab.m_kind & ~0xFFFF) | ((TabAlignment(tab.m_kind) + 1) % 4);
    if (GetSafeHwnd())
        Invalidate();
}

void CMiniRuler::OnPaint()
{
    CPaintDC dc(this);
    Draw(&dc);
}

void CMiniRuler::Draw(CDC* pDC) const
{
    CRect client;
    GetClientRect(&client);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    pDC->FillSolidRect(&client, RGB(255, 255, 255));
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&black);
    if (leftX > 0)
        pDC->FillSolidRect(0, 0, leftX, client.Height(), shadow);
    if (rightX < client.Width())
        pDC->FillSolidRect(rightX, 0, client.Width() - rightX, client.Height(), shadow);
    pDC->MoveTo(0, 0);
    pDC->LineTo(client.right - 1, 0);
    pDC->LineTo(client.right - 1, client.bottom - 1);
    pDC->LineTo(0, client.bottom - 1);
    pDC->LineTo(0, 0);
    for (int x : {leftX, rightX}) {
        pDC->MoveTo(x, 0);
        pDC->LineTo(x, client.bottom);
    }

    // First-line marker.
    CBrush shadowBrush(shadow);
    CBrush* oldBrush = pDC->SelectObject(&shadowBrush);
    const int fx = firstLineX;
    const POINT marker[5] = {{fx, 8}, {fx + 5, 3}, {fx + 5, 0}, {fx - 5, 0}, {fx - 5, 3}};
    pDC->Polygon(marker, 5);
    pDC->SelectObject(oldBrush);
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    pDC->SelectObject(&white);
    pDC->MoveTo(fx + 3, 1);
    pDC->LineTo(fx - 4, 1);
    pDC->LineTo(fx - 4, 3);
    pDC->LineTo(fx, 7);
    pDC->SelectObject(&black);

    // Graduations.
    CFont font;
    font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                    PROOF_QUALITY, DEFAULT_PITCH, "Arial");
    CFont* oldFont = pDC->SelectObject(&font);
    pDC->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    pDC->SetTextAlign(TA_BASELINE | TA_CENTER);
    pDC->SetBkMode(TRANSPARENT);
    const int first = int(std::ceil(leftCut / zoom / tickStep - 1e-9));
    for (int k = std::max(0, first);; ++k) {
        const int x = RulerRound(zoom * k * tickStep) - leftCut;
        if (x > client.Width())
            break;
        int top = 18;
        if (k % 10 == 0) {
            const CString label = FormatUiNumber("%g", k * tickStep * unitFactor);
            if (x > 4) {
                top = 12;
                pDC->TextOut(x, 10, label, label.GetLength());
            } else if (k * tickStep <= 4) {
                pDC->TextOut(x + 4, 10, label, label.GetLength());
                continue;
            }
        } else if (k % 10 == 5) {
            top = 14;
        }
        pDC->MoveTo(x, top);
        pDC->LineTo(x, client.bottom);
    }
    pDC->SelectObject(oldFont);

    // The stops, then the default ones after the last.
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    pDC->SelectObject(&red);
    int lastStop = 0;
    for (unsigned i = 0; i < tabCount; ++i) {
        const int x = XOf(tabs[i].m_position);
        if (x < leftX)
            continue;
        if (x > rightX)
            break;
        lastStop = tabs[i].m_position;
        const int align = TabAlignment(tabs[i].m_kind);
        if (align == 3) {
            pDC->MoveTo(x - 1, 7);
            pDC->LineTo(x - 1, 11);
            pDC->MoveTo(x, 7);
            pDC->LineTo(x, 12);
            pDC->MoveTo(x + 1, 7);
            pDC->LineTo(x + 1, 11);
            continue;
        }
        for (int dx : {0, 1}) {
            pDC->MoveTo(x + dx, 12);
            pDC->LineTo(x + dx, 22);
        }
        for (int y : {12, 13}) {
            if (align == 0 || align == 2) {
                pDC->MoveTo(x - 3, y);
                pDC->LineTo(x, y);
            }
            if (align == 1 || align == 2) {
                pDC->MoveTo(x + 2, y);
                pDC->LineTo(x + 5, y);
            }
        }
    }
    if (defaultTab > 0) {
        long long d = lastStop > 0 ? (lastStop + (long long)defaultTab - 1) / defaultTab * defaultTab : defaultTab;
        for (;; d += defaultTab) {
            const int x = XOf(int(std::min<long long>(d, INT_MAX)));
            if (x > client.Width() || x > rightX)
                break;
            if (x < leftX)
                continue;
            pDC->MoveTo(x, 16);
            pDC->LineTo(x, 24);
        }
    }
    if (state & kDragTab) {
        CPen green(PS_SOLID, 1, RGB(0, 255, 0));
        pDC->SelectObject(&green);
        pDC->MoveTo(dragTabX, 12);
        pDC->LineTo(dragTabX, 21);
    }
    pDC->SelectObject(oldPen);
}

// --- CDlgDefTabsInteract ------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgDefTabsInteract, CDialog)

BEGIN_MESSAGE_MAP(CDlgDefTabsInteract, CDialog)
    ON_BN_CLICKED(CDlgDefTabsInteract::IDC_EDIT, OnEdit)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CDlgDefTabsInteract::CDlgDefTabsInteract(CWnd* pParent) : CDialog(IDD_DEF_TABS_INTERACT, pParent) {}

void CDlgDefTabsInteract::SetValues(const CRect& frame, int leftCut, double zoom, const Vector<CTab>& tabs,
                                    unsigned tabCount, int defaultTab, int firstLine, int left, int right,
                                    int frameWidth)
{
    m_frame = frame;
    m_defaultTab = defaultTab;
    CViewServices* app = ViewServices();
    m_ruler.SetScale(zoom, app ? app->UnitTable().GetCurrentFactor() : 0.01);
    m_ruler.SetValues(CRect(frame.left, 0, frame.right, CMiniRuler::kHeight), leftCut, tabs, tabCount, defaultTab,
                      firstLine, left, right, frameWidth);
}

BOOL CDlgDefTabsInteract::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_ruler.SubclassDlgItem(IDC_RULER, this);
    m_ruler.SetPositionStatic(GetDlgItem(IDC_POSITION));
    CRect own;
    GetWindowRect(&own);
    const int width = std::max(own.Width(), m_frame.Width() + 10);
    MoveWindow(m_frame.left - 5, m_frame.top - 64, width, 64);
    CRect client;
    GetClientRect(&client);
    m_ruler.MoveWindow(5, client.bottom - CMiniRuler::kHeight, m_frame.Width(), CMiniRuler::kHeight);
    if (CWnd* position = GetDlgItem(IDC_POSITION)) {
        CRect r;
        position->GetWindowRect(&r);
        position->MoveWindow(client.right - 5 - r.Width(), 2, r.Width(), r.Height());
    }
    return TRUE;
}

void CDlgDefTabsInteract::OnEdit()
{
    unsigned count = 0;
    Vector<CTab> tabs;
    int defaultTab = 0, first = 0, left = 0, right = 0;
    m_ruler.GetValues(count, tabs, defaultTab, first, left, right);
    CDlgDefTabs dialog(this);
    dialog.SetValues(count, defaultTab, tabs);
    dialog.SetFrameWidth(m_ruler.frameWidth);
    if (dialog.DoModal() != IDOK)
        return;
    dialog.GetValues(count, defaultTab, tabs);
    m_ruler.SetTabs(count, tabs, defaultTab);
}

void CDlgDefTabsInteract::OnLButtonDown(UINT, CPoint point)
{
    m_bMoving = TRUE;
    m_moveY = point.y;
    SetCapture();
    ::SetCursor(LoadProgramCursor(kRulerMoveCursor));
}

void CDlgDefTabsInteract::OnMouseMove(UINT, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    if (!m_bMoving) {
        if (CWnd* position = GetDlgItem(IDC_POSITION))
            position->SetWindowText("");
        return;
    }
    if (!client.PtInRect(point))
        return;
    CRect r;
    GetWindowRect(&r);
    MoveWindow(r.left, r.top + point.y - m_moveY, r.Width(), r.Height());
}

void CDlgDefTabsInteract::OnLButtonUp(UINT, CPoint)
{
    if (!m_bMoving)
        return;
    m_bMoving = FALSE;
    ReleaseCapture();
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}
