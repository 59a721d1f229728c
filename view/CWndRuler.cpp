#include "view/CWndRuler.h"

#include "view/CViewFrame.h"
#include "view/CViewServices.h"
#include "widgets/CUnitTable.h"
#include "drawing/DocUnits.h"
#include "document/CGuideLine.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/gdi/SysColors.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/WinInput.h"
#include "platform/win/ZqMenu.h"
#include "platform/win/UiNumbers.h"
#include "resources/CursorIds.h"
#include "undo/CGuideLineTasks.h"
#include "view/CTavixView.h"
#include "view/tools/CSelectTool.h"

#include <QApplication>
#include <QStyle>
#include <cmath>

IMPLEMENT_DYNAMIC(CWndRuler, CWnd)

BEGIN_MESSAGE_MAP(CWndRuler, CWnd)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONUP()
    ON_COMMAND_RANGE(ID_SHARE_PAGE, ID_LOCK_GUIDES, OnRulerCommand)
END_MESSAGE_MAP()

namespace {
// The cursor table's guide cursors: new horizontal guide, new vertical guide.
} // namespace

BOOL CWndRuler::CreateForView(CTavixView* pView, int nOrientation, CWnd* pParent)
{
    m_pView = pView;
    m_nOrientation = nOrientation;
    // A double-click opens the guide dialog or renames a page.
    SetClassStyle("WndRuler", CS_DBLCLKS);
    if (!Create("WndRuler", nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), pParent, 0))
        return FALSE;
    m_bCreated = TRUE;
    RecalcLayout();
    return TRUE;
}

void CWndRuler::RecalcLayout()
{
    CWnd* parent = GetParent();
    if (!m_bCreated || !parent)
        return;
    CRect rc;
    parent->GetClientRect(&rc);
    const int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (m_nOrientation == 0)
        MoveWindow(0, 0, rc.right - bar, kThickness);
    else
        MoveWindow(0, kThickness, LeftWidth(), rc.bottom - bar - kThickness);
}

void CWndRuler::Redraw() { Invalidate(FALSE); }

int CWndRuler::LeftWidth()
{
    CViewServices* app = ViewServices();
    if (!app)
        return kThickness;
    CString sample = FormatUiNumber(app->UnitTable().GetCurrentValueFormat(), -88.0);
    sample.Trim();
    // The scale's font, as DrawScale makes it.
    CDC dc;
    dc.CreateScreenIC();
    CFont font;
    font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_TT_ALWAYS, PROOF_QUALITY,
                    0, "Arial");
    CFont* old = dc.SelectObject(&font);
    const int textWidth = dc.GetTextExtent(sample).cx;
    dc.SelectObject(old);
    // The labels end two pixels left of the short ticks, with one spare.
    return std::max(int(kThickness), textWidth + kLabelMargin + 1);
}

// --- Painting ------------------------------------------------------------------------

void CWndRuler::OnPaint()
{
    CPaintDC dc(this);
    if (!m_pView || !m_pView->GetCurrentPage())
        return;
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    DrawScale(&dc);
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&black);
    if (m_nOrientation == 0) {
        dc.MoveTo(0, kThickness);
        dc.LineTo(LeftWidth(), kThickness);
    } else {
        dc.MoveTo(0, 0);
        dc.LineTo(LeftWidth(), 0);
    }
    dc.SelectObject(old);
    // The repainted part lost its share of the mark from the XOR mask.
    if (!m_bFirstMark)
        DrawMark(&dc);
}

double CWndRuler::ScaleStep(double u, double zoom)
{
    static const double kMultiples[] = {1.0 / 500, 1.0 / 100, 1.0 / 50, 1.0 / 20, 1.0 / 10, 1.0 / 5, 1.0 / 2, 1,
                                        2,         5,         10,        20,        50,        100,      500};
    for (double m : kMultiples)
        if (u * m * zoom >= 4)
            return u * m;
    return 0;
}

std::vector<CWndRuler::Tick> CWndRuler::ScaleTicks() const
{
    std::vector<Tick> ticks;
    CViewServices* app = ViewServices();
    const CPage* page = m_pView ? m_pView->GetCurrentPage() : nullptr;
    if (!app || !page)
        return ticks;
    const double u = 1.0 / app->UnitTable().GetCurrentFactor();
    const double zoom = m_pView->m_zoom;
    const double step = ScaleStep(u, zoom);
    if (step <= 0)
        return ticks;
    const CPoint scroll = m_pView->m_scrollOrigin;
    const int origin = m_nOrientation == 0
                           ? DocToDevice(double(page->m_ptPosition.x) - scroll.x, zoom) + LeftWidth()
                           : DocToDevice(double(page->m_ptPosition.y) - scroll.y, zoom);
    AddTicks(ticks, origin, step * zoom, step / u, 1);
    AddTicks(ticks, origin, step * zoom, step / u, -1);
    return ticks;
}

void CWndRuler::AddTicks(std::vector<Tick>& ticks, int origin, double stepPixels, double stepUnits, int sign) const
{
    CRect rc;
    GetClientRect(&rc);
    const int extent = m_nOrientation == 0 ? rc.right : rc.bottom;
    const int start = m_nOrientation == 0 ? LeftWidth() : 0;
    const CString format = ViewServices()->UnitTable().GetCurrentValueFormat();
    // Ticks are counted from the origin in both directions, so that every
    // tenth is labelled on either side; a far origin skips to the ruler.
    long long k = sign > 0 ? 0 : 1;
    const double first = sign > 0 ? (start - origin) / stepPixels : (origin - extent) / stepPixels;
    if (first > double(k))
        k = static_cast<long long>(std::floor(first));
    for (;; ++k) {
        const int pos = origin + sign * int(std::trunc(double(k) * stepPixels));
        if (sign > 0 ? pos >= extent : pos < start)
            break;
        if (pos < start || pos >= extent)
            continue;
        Tick tick;
        tick.pos = pos;
        tick.down = sign > 0;
        tick.kind = k % 10 == 0 ? 0 : k % 10 == 5 ? 1 : 2;
        if (tick.kind == 0) {
            // The unit's format pads for the status bar; the user reads
            // the number in his own notation, as there.
            tick.label = FormatUiNumber(format, double(sign * k) * stepUnits);
            tick.label.Trim();
        }
        ticks.push_back(tick);
    }
}

void CWndRuler::DrawScale(CDC* pDC)
{
    CViewServices* app = ViewServices();
    const std::vector<Tick> ticks = ScaleTicks();
    if (!app || ticks.empty())
        return;
    CFont font;
    font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_TT_ALWAYS, PROOF_QUALITY,
                    0, "Arial");
    CFont* oldFont = pDC->SelectObject(&font);
    pDC->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    pDC->SetBkMode(TRANSPARENT);
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&black);
    CRect rc;
    GetClientRect(&rc);
    if (m_nOrientation == 0) {
        pDC->MoveTo(0, rc.bottom - 1);
        pDC->LineTo(rc.right, rc.bottom - 1);
        pDC->SetTextAlign(TA_CENTER | TA_BASELINE);
        pDC->TextOut(LeftWidth() / 2, 20, app->UnitTable().GetCurrentUnitName());
    } else {
        pDC->MoveTo(rc.right - 1, 0);
        pDC->LineTo(rc.right - 1, rc.bottom);
    }
    pDC->SetTextAlign(m_nOrientation == 0 ? TA_CENTER | TA_BASELINE : TA_RIGHT | TA_BASELINE);
    const int width = LeftWidth();
    for (const Tick& tick : ticks) {
        // Above the origin the left ruler's long ticks reach further.
        const bool up = m_nOrientation == 1 && !tick.down;
        const int from = tick.kind == 0 ? (up ? 10 : 12) : tick.kind == 1 ? (up ? 15 : 16) : 20;
        if (m_nOrientation == 0) {
            pDC->MoveTo(tick.pos, from);
            pDC->LineTo(tick.pos, kThickness);
            if (tick.kind == 0)
                pDC->TextOut(tick.pos, 10, tick.label);
        } else {
            pDC->MoveTo(from + width - kThickness, tick.pos);
            pDC->LineTo(width, tick.pos);
            if (tick.kind == 0)
                pDC->TextOut(width - kLabelMargin, tick.pos - 3, tick.label);
        }
    }
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldFont);
}

void CWndRuler::DrawMark(CDC* pDC) const
{
    CPen dotted(PS_DOT, 1, RGB(0, 0, 0));
    CPen* old = pDC->SelectObject(&dotted);
    const int rop = pDC->SetROP2(R2_NOTXORPEN);
    if (m_nOrientation == 0) {
        pDC->MoveTo(m_ptLast.x + LeftWidth(), 0);
        pDC->LineTo(m_ptLast.x + LeftWidth(), kThickness);
    } else {
        pDC->MoveTo(0, m_ptLast.y);
        pDC->LineTo(LeftWidth(), m_ptLast.y);
    }
    pDC->SetROP2(rop);
    pDC->SelectObject(old);
}

void CWndRuler::DrawTrackingMark(int x, int y)
{
    if (!m_hWnd)
        return;
    CClientDC dc(this);
    if (!m_bFirstMark)
        DrawMark(&dc);
    m_ptLast = CPoint(x, y);
    m_bFirstMark = 0;
    DrawMark(&dc);
}

// --- Mouse -----------------------------------------------------------------------------

BOOL CWndRuler::InSelectionMode() const
{
    CViewServices* app = ViewServices();
    return app && app->Mode() == EditMode::Selection;
}

void CWndRuler::OnMouseMove(UINT, CPoint point)
{
    if (!m_pView)
        return;
    m_pView->TrackRulerMouse(point.x - LeftWidth(), m_nOrientation == 0 ? point.y - kThickness : point.y);
    CViewServices* app = ViewServices();
    if (InSelectionMode() && m_pView->GuidesShown()) {
        SetCursor(app->Cursor(m_nOrientation == 0 ? kCursorHorzGuide : kCursorVertGuide));
        CString text;
        text.LoadString(IDS_PROMPT_NEW_GUIDE);
        if (CViewFrame* frame = app->MainFrame())
            frame->SetMessageText(text);
    } else {
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
    }
}

void CWndRuler::OnLButtonDown(UINT, CPoint)
{
    if (!m_pView || !InSelectionMode() || !m_pView->HasMouseState())
        return;
    if (!m_pView->GuidesShown())
        return;
    // The view follows the drag, makes the guide where it ends and returns
    // to the state it had before the press.
    m_pView->Tool<CSelectTool>().BeginRulerGuide(m_nOrientation);
    m_pView->SetCapture();
}

void CWndRuler::OnLButtonUp(UINT, CPoint)
{
    if (!m_pView || !InSelectionMode())
        return;
    m_pView->Tool<CSelectTool>().EndRulerGuide();
}

void CWndRuler::OnLButtonDblClk(UINT, CPoint) { OnRulerCommand(ID_EDIT_GUIDES); }

void CWndRuler::OnRButtonUp(UINT, CPoint point)
{
    if (!m_pView)
        return;
    ZqMenu menu;
    if (!menu.LoadMenu(IDR_MENU_RULER))
        return;
    CMenu popup = menu.GetPopup();
    popup.EnableMenuItem(ID_DELETE_GUIDES, MF_BYCOMMAND | (CanDeleteGuides() ? MF_ENABLED : MF_GRAYED));
    const CPage* page = m_pView->GetCurrentPage();
    popup.CheckMenuItem(ID_LOCK_GUIDES, MF_BYCOMMAND | (page && page->m_bGuidesLocked ? MF_CHECKED : 0u));
    const UINT toolBar = 620;
    menu.SetToolBars(&toolBar, 1);
    ClientToScreen(&point);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

// --- Commands ----------------------------------------------------------------------

BOOL CWndRuler::CanDeleteGuides() const
{
    const CPage* page = m_pView ? m_pView->GetCurrentPage() : nullptr;
    return page && (page->GetFirstHorzGuidePosition() || page->GetFirstVertGuidePosition());
}

void CWndRuler::OnRulerCommand(UINT nID)
{
    if (!m_pView)
        return;
    switch (nID) {
    case ID_SHARE_PAGE: m_pView->OnSharePage(); break;
    case ID_GRID_PAGE: m_pView->OnGridPage(); break;
    case ID_EDIT_GUIDES:
        if (!InSelectionMode())
            return;
        if (m_pView->HasMouseState())
            m_pView->Tool<CSelectTool>().EndRulerGuide();
        if (!m_pView->GuidesShown())
            m_pView->ToggleGuides();
        m_pView->EditGuides();
        break;
    case ID_DELETE_GUIDES: DeleteGuides(); break;
    case ID_LOCK_GUIDES: ToggleGuidesLock(); break;
    default: break;
    }
}

void CWndRuler::DeleteGuides()
{
    CTavixDoc* doc = m_pView->GetTavixDocument();
    CPage* page = m_pView->GetCurrentPage();
    if (!doc || !page || !CanDeleteGuides())
        return;
    doc->m_taskStack.AddTask(new CDeleteGuideLinesTask(doc));
}

void CWndRuler::ToggleGuidesLock()
{
    if (CPage* page = m_pView->GetCurrentPage())
        page->m_bGuidesLocked = !page->m_bGuidesLocked;
}
