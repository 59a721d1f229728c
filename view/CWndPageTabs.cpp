/*
 * Draws a strip of page tabs with four scroll buttons below a view and turns mouse, key and menu
 * input into page operations. The pages belong to the document: the strip measures and paints them
 * afresh from their names and keeps only the first visible tab, a fallback current index and the
 * gesture under way. A press starts a button hold, a tab drag or a page change; the release
 * finishes the first two. m_nTarget carries the tab a drag or command acts on, and -2 means none,
 * because -1 is a valid drop place before the first page.
 */
#include "view/CWndPageTabs.h"

#include "view/dialogs/CDlgAskName.h"
#include "view/CViewServices.h"
#include "platform/win/CFrameWnd.h"
#include "view/CViewChildFrame.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/gdi/SysColors.h"
#include "platform/win/WinInput.h"
#include "platform/win/ZqMenu.h"
#include "resources/StringIds.h"
#include "view/CTavixView.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <cstring>

IMPLEMENT_DYNAMIC(CWndPageTabs, CWnd)

BEGIN_MESSAGE_MAP(CWndPageTabs, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_COMMAND_RANGE(ID_PAGE_ADD, ID_PAGE_DUPLICATE, OnPageCommand)
END_MESSAGE_MAP()

namespace {

constexpr int kNameLimit = 45; // a copy's name keeps this much before " (2)"

// The length test comes first because the lengths are unsigned: for a name shorter than the mark,
// n - m would wrap round. A name that is nothing but the mark also counts.
bool EndsWithMaster(const char* name)
{
    const size_t n = std::strlen(name), m = std::strlen(kMasterMark);
    return n >= m && std::strcmp(name + n - m, kMasterMark) == 0;
}

void ShowPageCursor(UINT resource)
{
    if (HCURSOR cursor = LoadCursor(HINSTANCE(1), MAKEINTRESOURCE(int(resource))))
        SetCursor(cursor);
}

} // namespace

// --- Creation and placement -----------------------------------------------------

BOOL CWndPageTabs::CreateForView(CTavixView* pView, CWnd* pParent)
{
    m_pView = pView;
    // A double-click opens the guide dialog or renames a page.
    SetClassStyle("WndPageTabs", CS_DBLCLKS);
    if (!Create("WndPageTabs", nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), pParent, 0))
        return FALSE;
    // Reposition() does nothing until this is set, so it must come before the call below that
    // gives the 1 by 1 window its real size.
    m_bCreated = TRUE;
    {
        // One less than the average character width serves as the estimate for TabWidth(): an
        // average of 7 gives 6. When the metrics fail or the average is 1 or less, the member
        // keeps the value it had.
        CClientDC dc(this);
        TEXTMETRIC tm;
        if (dc.GetTextMetrics(&tm) && tm.tmAveCharWidth > 1)
            m_nCharWidth = tm.tmAveCharWidth - 1;
    }
    // The bars are children of the parent window, not of the strip, since they lie outside the
    // strip's rectangle. Qt deletes them with that parent.
    m_pHorz = new QScrollBar(Qt::Horizontal, pParent->m_hWnd);
    m_pVert = new QScrollBar(Qt::Vertical, pParent->m_hWnd);
    m_wndHorz.AttachBar(m_pHorz, pView);
    m_wndVert.AttachBar(m_pVert, pView);
    for (CScrollBar* bar : {&m_wndHorz, &m_wndVert}) {
        // The position starts in the middle of the range, which leaves equal room to scroll either
        // way.
        bar->SetScrollInfo(0, 10000, 0, FALSE);
        bar->SetScrollPos(5000, TRUE);
    }
    if (pView)
        pView->SetScrollBars(&m_wndHorz, &m_wndVert);
    m_pHorz->show();
    m_pVert->show();
    m_nFirstVisible = 0;
    m_nPressed = 0;
    m_bDragging = FALSE;
    Reposition();
    return TRUE;
}

void CWndPageTabs::Reposition()
{
    CWnd* parent = GetParent();
    if (!m_bCreated || !parent)
        return;
    CRect rc;
    parent->GetClientRect(&rc);
    const int cx = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int cy = cx;
    CViewServices* app = ViewServices();
    // In full screen the strip shrinks to no height at the bottom edge. The scroll bars are not
    // moved here; ShowWithScrollBars() can hide them.
    if (app && app->FullScreen()) {
        MoveWindow(0, rc.bottom, rc.right, 0);
        return;
    }
    // The strip takes two thirds of the bottom row and the horizontal bar the rest. In a 900 by
    // 600 client area with an extent of 16, the strip is 600 wide at y 584, the horizontal bar
    // runs from 600 to 900, and the vertical bar is 584 high, ending just above it.
    const int split = rc.right * 2 / 3;
    MoveWindow(0, rc.bottom - cy, split, cx);
    m_pHorz->setGeometry(split, rc.bottom - cy, rc.right - split, cy);
    m_pVert->setGeometry(rc.right - cx, rc.top, cx, rc.bottom - cy - rc.top);
}

void CWndPageTabs::ShowWithScrollBars(BOOL bShow)
{
    ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    m_pHorz->setVisible(bShow);
    m_pVert->setVisible(bShow);
}

// --- Pages and geometry ------------------------------------------------------------

CTavixDoc* CWndPageTabs::Document() const { return m_pView ? m_pView->GetTavixDocument() : nullptr; }

int CWndPageTabs::PageCount() const
{
    const CTavixDoc* doc = Document();
    return doc ? doc->GetPageCount() : 0;
}

CPage* CWndPageTabs::GetCurrentPage() const { return m_pView ? m_pView->GetCurrentPage() : nullptr; }

// The document's page numbers start at 1, the strip's indices at 0. The page the view shows
// decides; m_nCurrentPage answers only when the document gives no number for that page.
int CWndPageTabs::CurrentIndex() const
{
    const CTavixDoc* doc = Document();
    const int number = doc ? doc->GetPageNumber(GetCurrentPage()) : -1;
    return number > 0 ? number - 1 : m_nCurrentPage;
}

bool CWndPageTabs::IsMaster(int i) const
{
    const CTavixDoc* doc = Document();
    return doc && i >= 0 && i < doc->GetPageCount() && EndsWithMaster(doc->GetPageName(i));
}

int CWndPageTabs::ClientWidth() const
{
    CRect rc;
    GetClientRect(&rc);
    return rc.right;
}

// An estimate from the name's length, not a measurement of the drawn text. Layout, hit tests and
// painting must share it, or clicks would miss the tabs drawn. With m_nCharWidth 6, "Page 1" takes
// 6 * 6 + 16 = 52 pixels.
int CWndPageTabs::TabWidth(int i) const
{
    const CTavixDoc* doc = Document();
    if (!doc || i < 0 || i >= doc->GetPageCount())
        return 0;
    return int(std::strlen(doc->GetPageName(i))) * m_nCharWidth + 16;
}

// Right edge of tab i, or -1 when it is not wholly visible: either scrolled off to the left or
// past the strip's right edge. The sum starts at the first visible tab, so the result changes with
// scrolling.
int CWndPageTabs::TabRight(int i) const
{
    const int width = ClientWidth();
    int right = kTabsStart;
    for (int j = m_nFirstVisible; j < PageCount(); ++j) {
        right += TabWidth(j);
        if (right > width)
            return -1;
        if (j == i)
            return right;
    }
    return -1;
}

// Hit test over upright cells, left edge included and right edge excluded, so the slanted overlap
// of two tabs still belongs to one of them. A tab cut off at the right is not painted and cannot
// be hit.
int CWndPageTabs::TabAt(CPoint point) const
{
    if (point.x <= kButtonsEnd)
        return -1;
    const int width = ClientWidth();
    int right = kTabsStart;
    for (int j = m_nFirstVisible; j < PageCount(); ++j) {
        const int w = TabWidth(j);
        right += w;
        if (right > width)
            break;
        if (point.x >= right - w && point.x < right)
            return j;
    }
    return -1;
}

// True when the last tab is visible from the present scroll position, even if earlier tabs are
// scrolled off. The buttons use it to tell that there is nothing more to scroll to on the right.
bool CWndPageTabs::AllFit() const
{
    const int count = PageCount();
    return count == 0 || TabRight(count - 1) >= 0;
}

// Leaves the buttons out and paints at once, so that a drag or a held button shows its progress
// without waiting for the message queue.
void CWndPageTabs::RepaintTabs()
{
    CRect rc;
    GetClientRect(&rc);
    rc.left = kButtonsEnd;
    InvalidateRect(&rc, TRUE);
    UpdateWindow();
}

// --- Current page -------------------------------------------------------------------

void CWndPageTabs::ShowActiveTab(int index)
{
    m_nCurrentPage = index;
    if (!m_hWnd)
        return;
    Invalidate(TRUE);
    UpdateWindow();
}

// nPage counts from 1. Nothing happens only if the strip and the view both stand on that page
// already; if either differs, SelectPage() brings them together.
void CWndPageTabs::SetActivePage(int nPage)
{
    const CTavixDoc* doc = Document();
    if (doc && nPage - 1 == m_nCurrentPage && GetCurrentPage() == doc->GetPage(nPage - 1))
        return;
    SelectPage(nPage - 1);
}

void CWndPageTabs::SelectPage(int i)
{
    if (i < 0 || i >= PageCount())
        return;
    if (i < m_nFirstVisible)
        m_nFirstVisible = i;
    // With tabs 52 wide, 170 pixels of room after kTabsStart and i = 4, the loop takes in tabs 3
    // and 2 (156 pixels) and stops before tab 1 (208), so tab 2 becomes the first visible. A tab
    // too wide for the strip ends up first.
    if (TabRight(i) < 0) {
        // The most tabs ending with tab i that fit, tab i itself at least.
        const int width = ClientWidth();
        int first = i;
        int right = kTabsStart + TabWidth(i);
        while (first > 0 && right + TabWidth(first - 1) <= width)
            right += TabWidth(--first);
        m_nFirstVisible = first;
    }
    m_nCurrentPage = i;
    // The view's page first: the strip paints the page the view shows.
    ActivatePage(m_pView, i + 1);
    RepaintTabs();
}

// Works from pView alone and paints nothing; the caller repaints. A number without a page leaves
// view, document and strip as they were.
void CWndPageTabs::ActivatePage(CTavixView* pView, int nPage)
{
    auto* pDoc = pView ? dynamic_cast<CTavixDoc*>(pView->GetDocument()) : nullptr;
    CPage* pPage = pDoc ? pDoc->GetPage(nPage - 1) : nullptr;
    if (!pPage)
        return;
    // Set before the document moves, so whatever asks the view during GoToPage() already gets the
    // new page. The document is left alone when it stands there already.
    pView->m_pCurrentPage = pPage;
    if (pPage != pDoc->m_pCurrentPage)
        pDoc->GoToPage(nPage - 1);
    if (CWndPageTabs* pTabs = FromView(pView); pTabs && pTabs->m_hWnd)
        pTabs->m_nCurrentPage = nPage - 1;
}

CWndPageTabs* CWndPageTabs::FromView(CTavixView* pView)
{
    // CViewChildFrame is an interface beside the window classes, so only a dynamic cast can reach
    // it from the parent frame. A frame that does not implement it yields null.
    auto* pFrame = pView ? dynamic_cast<CViewChildFrame*>(pView->GetParentFrame()) : nullptr;
    return pFrame ? &pFrame->PageTabs() : nullptr;
}

// --- Painting ---------------------------------------------------------------------

void CWndPageTabs::OnPaint()
{
    // Constructed before the early return on purpose: it validates the update region, and without
    // it Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!m_pView || !GetCurrentPage())
        return;
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    for (int n = 1; n <= 4; ++n)
        DrawNavButton(&dc, n, rc.bottom);
    // The edges are gathered left to right first because the drawing below runs the other way.
    std::vector<int> rights;
    int right = kTabsStart;
    for (int j = m_nFirstVisible; j < PageCount(); ++j) {
        right += TabWidth(j);
        if (right > rc.right)
            break;
        rights.push_back(right);
    }
    // From the last to the first, so that each overlaps the next; the
    // current one lies on top of all.
    for (int k = int(rights.size()) - 1; k >= 0; --k)
        DrawTab(&dc, m_nFirstVisible + k, rights[size_t(k)], rc.bottom);
    // The current tab is painted a second time to cover its neighbours' slants, and skipped when
    // it is scrolled out of sight.
    const int current = CurrentIndex() - m_nFirstVisible;
    if (current >= 0 && current < int(rights.size()))
        DrawTab(&dc, CurrentIndex(), rights[size_t(current)], rc.bottom);
}

void CWndPageTabs::DrawNavButton(CDC* pDC, int n, int h)
{
    const int x = (n - 1) * kButtonWidth;
    CPen black(PS_SOLID, 1, RGB(0, 0, 0)), shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)),
        light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    CBrush face(GetSysColor(COLOR_BTNFACE)), blackBrush(RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&black);
    CBrush* oldBrush = pDC->SelectObject(&face);
    pDC->Rectangle(x, 0, x + kButtonWidth, h);
    auto line = [&](CPen* pen, int x1, int y1, int x2, int y2) {
        pDC->SelectObject(pen);
        pDC->MoveTo(x1, y1);
        pDC->LineTo(x2, y2);
    };
    // A pressed button has its shadow at the top left and looks sunken; a raised one has light
    // there and the shadow at the bottom right.
    if (n == m_nPressed) {
        line(&shadow, x + 1, h - 2, x + 1, 1);
        line(&shadow, x + 1, 1, x + kButtonWidth - 1, 1);
    } else {
        line(&light, x + 1, h - 2, x + 1, 1);
        line(&light, x + 1, 1, x + kButtonWidth - 1, 1);
        line(&shadow, x + kButtonWidth - 2, 1, x + kButtonWidth - 2, h - 2);
        line(&shadow, x + 1, h - 2, x + kButtonWidth - 1, h - 2);
    }
    // Triangles pointing left for first and previous, right for next and last.
    static const int kTip[] = {4, 20, 42, 58}, kBase[] = {11, 27, 35, 51};
    // The tables hold x positions in the strip, not offsets within a button, so they must change
    // together with kButtonWidth.
    const POINT triangle[3] = {{kTip[n - 1], h / 2}, {kBase[n - 1], 4}, {kBase[n - 1], h - 4}};
    pDC->SelectObject(&black);
    pDC->SelectObject(&blackBrush);
    pDC->Polygon(triangle, 3);
    // The bar at the tip marks the buttons that go all the way to the first or last tab. LineTo
    // leaves out its end point, so the bar spans the same height as the triangle's base.
    if (n == 1)
        line(&black, 4, 4, 4, h - 3);
    else if (n == 4)
        line(&black, 59, 4, 59, h - 3);
    // The old objects go back before the local pens and brushes are destroyed, since GDI objects
    // must not be deleted while selected.
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void CWndPageTabs::DrawTab(CDC* pDC, int i, int right, int h)
{
    const CTavixDoc* doc = Document();
    const int w = TabWidth(i);
    const bool current = i == CurrentIndex();
    // A trapezoid hanging from the view, wide at the top. With right = 200, w = 52 and h = 16 its
    // corners are (144,0), (152,15), (196,15) and (204,0); the next tab begins at 196, so the two
    // overlap by 8 pixels at the top.
    const POINT shape[4] = {{right - w - 4, 0}, {right - w + 4, h - 1}, {right - 4, h - 1}, {right + 4, 0}};
    CPen black(PS_SOLID, 1, RGB(0, 0, 0)), shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)),
        light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT)), white(PS_SOLID, 1, RGB(255, 255, 255)),
        mark(PS_SOLID, 3, RGB(255, 255, 255));
    CBrush fill(current ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNFACE));
    CPen* oldPen = pDC->SelectObject(&black);
    CBrush* oldBrush = pDC->SelectObject(&fill);
    pDC->Polygon(shape, 4);
    auto line = [&](CPen* pen, POINT a, POINT b, int dx) {
        pDC->SelectObject(pen);
        pDC->MoveTo(a.x + dx, a.y);
        pDC->LineTo(b.x + dx, b.y);
    };
    line(&shadow, {shape[1].x + 1, h - 2}, {shape[2].x, h - 2}, 0);
    line(&shadow, {shape[2].x - 1, h - 2}, {shape[3].x - 1, 0}, 0);
    if (current) {
        line(&shadow, {shape[2].x - 2, h - 2}, {shape[3].x - 2, 0}, 0);
        line(&white, shape[0], shape[3], 0); // joins the view above
    } else {
        line(&light, {shape[0].x + 1, 0}, {shape[1].x + 1, h - 1}, 0);
        // The mark lies on the right slant of the tab after which the page would land. The current
        // tab does not carry one.
        if (m_bDragging && i == m_nTarget && ShowsInsertionMark())
            line(&mark, shape[2], shape[3], 0);
    }
    CFont font;
    font.CreateFont(14, 0, 0, 0, current ? FW_EXTRABOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, "Arial");
    CFont* oldFont = pDC->SelectObject(&font);
    const bool master = IsMaster(i);
    CString text = doc->GetPageName(i);
    // Only the text shown is replaced; the stored name keeps the mark by which IsMaster() knows
    // the page.
    if (master)
        text.LoadString(IDS_MASTER_PAGE);
    pDC->SetTextColor(master ? RGB(255, 0, 0) : GetSysColor(COLOR_BTNTEXT));
    pDC->SetBkMode(TRANSPARENT);
    CRect box(right - w, 0, right, h - 2);
    pDC->DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    pDC->SelectObject(oldFont);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

// --- Navigation buttons -----------------------------------------------------------------

void CWndPageTabs::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTimerScroll || !m_nPressed)
        return;
    // The button comes from the last pointer position, not from m_nPressed: sliding from button 2
    // to button 3 while holding reverses the scrolling, and moving off both pauses it.
    const int n = m_ptLast.x / kButtonWidth + 1;
    if (n == 2 && m_nFirstVisible != 0)
        --m_nFirstVisible;
    else if (n == 3 && !AllFit())
        ++m_nFirstVisible;
    RepaintTabs();
}

void CWndPageTabs::ReleaseNavButton(CPoint point)
{
    ReleaseCapture();
    KillTimer(kTimerScroll);
    const int before = m_nFirstVisible;
    // The release counts only over the button that was pressed. Capture can deliver negative
    // positions, and since division rounds toward zero, a point just left of the strip would
    // otherwise pass for button 1.
    if (point.x >= 0 && point.x < kButtonsEnd && point.x / kButtonWidth + 1 == m_nPressed) {
        switch (m_nPressed) {
        case 1: m_nFirstVisible = 0; break;
        case 2: m_nFirstVisible = std::max(0, m_nFirstVisible - 1); break;
        case 3:
            if (!AllFit())
                ++m_nFirstVisible;
            break;
        case 4:
            if (!AllFit()) {
                // Takes widths off from the last tab backwards until the room is used up. With ten
                // tabs of 52 and 170 pixels after kTabsStart, tabs 9, 8 and 7 leave 14, tab 6 does
                // not fit, and 7 becomes the first visible.
                int rest = ClientWidth();
                int j = PageCount() - 1;
                for (; j >= 0; --j) {
                    rest -= TabWidth(j);
                    if (rest <= kTabsStart)
                        break;
                }
                // If even the last tab is too wide, j + 1 equals the page count; the minimum keeps
                // the index on an existing page.
                m_nFirstVisible = std::min(j + 1, PageCount() - 1);
            }
            break;
        default: break;
        }
    }
    // Cleared before the repaint, so that the button is drawn raised again.
    m_nPressed = 0;
    if (m_nFirstVisible != before)
        RepaintTabs();
    Invalidate(TRUE);
}

// --- Mouse -----------------------------------------------------------------------------

void CWndPageTabs::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Stored before the timer starts, because OnTimer() may read it before the mouse has moved at
    // all.
    m_ptLast = point;
    if (point.x < kButtonsEnd) {
        SetCapture();
        m_nPressed = point.x / kButtonWidth + 1;
        Invalidate(TRUE);
        if (m_nPressed == 2 || m_nPressed == 3)
            SetTimer(kTimerScroll, 200);
        return;
    }
    const int i = TabAt(point);
    if (i < 0 || !m_pView)
        return;
    // Only the current tab can be dragged; a press on another one just changes the page. The focus
    // is taken so that Ctrl reaches OnKeyDown() and OnKeyUp(), and the target starts as the page
    // itself, so a release without movement changes nothing.
    if (i == CurrentIndex()) {
        SetCapture();
        m_bDragging = TRUE;
        SetFocus();
        ShowPageCursor(nFlags & MK_CONTROL ? kCursorCopyPage : kCursorMovePage);
        m_nTarget = i;
        return;
    }
    // A page picked here ends what the user was doing on the other one.
    m_pView->GoToPageFromTabs(i);
    SelectPage(i);
}

// Returns the index of the tab after which the page would land. The left half of a tab means
// before it, the right half after it: with tabs 52 wide from page 0, 10 pixels in gives -1, 30
// gives 0, 60 still 0 and 80 gives 1. Past the last whole tab the answer is that tab.
int CWndPageTabs::DropTargetAt(CPoint point) const
{
    const int width = ClientWidth();
    int right = kTabsStart;
    int last = m_nFirstVisible - 1;
    for (int j = m_nFirstVisible; j < PageCount(); ++j) {
        const int w = TabWidth(j);
        if (right + w > width)
            break;
        right += w;
        last = j;
        if (point.x < right)
            return point.x >= right - w / 2 ? j : j - 1;
    }
    return last;
}

bool CWndPageTabs::ShowsInsertionMark() const
{
    const int current = CurrentIndex();
    const bool copy = GetKeyState(VK_CONTROL) < 0;
    // Dropping page 3 after page 2 or after itself leaves the order as it is, so no mark shows for
    // a move. A copy makes sense at any place.
    return copy || (m_nTarget != current && m_nTarget != current - 1);
}

void CWndPageTabs::OnMouseMove(UINT, CPoint point)
{
    m_ptLast = point;
    if (!m_bDragging)
        return;
    const int target = DropTargetAt(point);
    // Repainting only when the target changes keeps the strip from flickering at every mouse move.
    if (target != m_nTarget) {
        m_nTarget = target;
        RepaintTabs();
    }
}

void CWndPageTabs::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (m_bDragging && nChar == VK_CONTROL) {
        ShowPageCursor(kCursorCopyPage);
        // The mark depends on Ctrl as well as on the pointer, so the key alone calls for a
        // repaint.
        RepaintTabs();
    }
}

void CWndPageTabs::OnKeyUp(UINT nChar, UINT, UINT)
{
    if (m_bDragging && nChar == VK_CONTROL) {
        ShowPageCursor(kCursorMovePage);
        RepaintTabs();
    }
}

void CWndPageTabs::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_nPressed) {
        ReleaseNavButton(point);
        return;
    }
    if (m_bDragging)
        EndTabDrag(nFlags);
}

void CWndPageTabs::EndTabDrag(UINT nFlags)
{
    ReleaseCapture();
    m_bDragging = FALSE;
    SetFocus();
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    const int current = CurrentIndex();
    // The target is read before the reset, and m_bDragging is already off, so the repaints below
    // draw no insertion mark.
    const int target = m_nTarget;
    m_nTarget = -2;
    const bool copy = (nFlags & MK_CONTROL) != 0;
    // Ctrl at the moment of release decides between copy and move. A move needs a real place, -1
    // included, that changes the order; anything else just removes the mark.
    if (!m_pView || !(copy || (target >= -1 && target != current && target != current - 1))) {
        RepaintTabs();
        return;
    }
    CTavixDoc* doc = Document();
    // The master page is not duplicated by a drag; with Ctrl held it still goes to MovePage().
    if (copy && !IsMaster(current)) {
        const int count = PageCount();
        // Name and count are taken before the call, since the copy may shift the indices. A count
        // grown by exactly one is the sign that the page was made; it then stands at target + 1.
        const CString source = doc->GetPageName(current);
        m_pView->DuplicatePage(this, target, current);
        if (PageCount() == count + 1) {
            NameCopy(target + 1, source);
            SelectPage(target + 1);
        }
    } else {
        m_pView->MovePage(this, current, target);
    }
    RepaintTabs();
}

void CWndPageTabs::NameCopy(int index, const CString& source)
{
    // A copy of the master page is an ordinary page.
    CString name = source;
    // Without this cut the copy's name could still end with the mark and IsMaster() would take it
    // for a master page.
    if (EndsWithMaster(name))
        name = name.Left(name.GetLength() - int(std::strlen(kMasterMark)));
    // At most 45 + 4 = 49 characters. The suffix is not counted up: a copy of "Page 1 (2)" becomes
    // "Page 1 (2) (2)".
    m_pView->SetPageName(index, name.Left(kNameLimit) + " (2)");
}

void CWndPageTabs::OnLButtonDblClk(UINT, CPoint point)
{
    if (point.x <= kButtonsEnd)
        return;
    const int i = TabAt(point);
    if (i < 0) {
        m_nTarget = -2;
        return;
    }
    // The mark at the end of the name is what makes a page the master, so a new name could take
    // that role away.
    if (IsMaster(i))
        return;
    m_nTarget = i;
    OnRename();
    m_nTarget = -2;
}

void CWndPageTabs::OnRButtonDown(UINT, CPoint point)
{
    const int i = TabAt(point);
    if (i < 0) {
        m_nTarget = -2;
        return;
    }
    // The command arrives separately through OnPageCommand(), which finds the clicked tab here.
    // The current page does not change.
    m_nTarget = i;
    ZqMenu menu;
    if (!menu.LoadMenu(IDR_MENU_PAGES))
        return;
    if (IsMaster(i)) {
        menu.DeleteItem(ID_PAGE_RENAME);
        menu.DeleteItem(ID_PAGE_DUPLICATE);
    }
    const UINT toolBar = 620;
    menu.SetToolBars(&toolBar, 1);
    ClientToScreen(&point);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

// --- Page commands ----------------------------------------------------------------------

void CWndPageTabs::OnMenuCommand(UINT nID)
{
    // A command from outside the strip has no clicked tab, so it applies to the current page.
    m_nTarget = CurrentIndex();
    OnPageCommand(nID);
}

void CWndPageTabs::OnPageCommand(UINT nID)
{
    // The handlers use m_pView and m_nTarget unchecked and rely on this test.
    if (m_nTarget >= 0 && m_pView) {
        switch (nID) {
        case ID_PAGE_ADD: OnAddPage(); break;
        case ID_PAGE_DELETE: OnDeletePage(); break;
        case ID_PAGE_RENAME: OnRename(); break;
        case ID_PAGE_DUPLICATE: OnDuplicatePage(); break;
        default: break;
        }
    }
    // Forgotten after each command, since adding or deleting pages can make the index stand for
    // another page.
    m_nTarget = -2;
}

void CWndPageTabs::OnAddPage() { m_pView->AddPage(this, m_nTarget); }

void CWndPageTabs::OnDeletePage()
{
    // The last page stays.
    if (PageCount() >= 2)
        m_pView->DeletePage(this, m_nTarget);
}

// Names the copy as a drag with Ctrl does, expecting it right after the original, but does not
// select it here.
void CWndPageTabs::OnDuplicatePage()
{
    const int count = PageCount();
    const CString source = Document()->GetPageName(m_nTarget);
    m_pView->DuplicatePage(this, m_nTarget, -1);
    if (PageCount() == count + 1)
        NameCopy(m_nTarget + 1, source);
    RepaintTabs();
}

void CWndPageTabs::OnRename()
{
    CDlgAskName dlg(this);
    CString label;
    label.LoadString(IDS_PAGE_NAME);
    dlg.SetTexts(label, Document()->GetPageName(m_nTarget));
    // Saved before the dialog runs, because its message loop can let other handlers change
    // m_nTarget. Cancelling leaves the name as it was.
    const int target = m_nTarget;
    if (dlg.DoModal() != IDOK)
        return;
    m_pView->SetPageName(target, dlg.GetName());
    RepaintTabs();
}
