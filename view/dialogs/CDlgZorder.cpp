/*
 * Runs the object manager window, which lists the current page's objects in page order and keeps
 * its selection in step with the page's. Populate reads the page afresh, while Refresh carries
 * over smaller changes from the selection and the marks left on the objects. m_objects and m_rows
 * share one index, m_selected holds such indexes, and GetRow makes a row's window only when it is
 * first needed. LayoutRows places the visible rows and fits the window around them. Moves,
 * deletions and locks go out as commands to the view or as undo tasks.
 */
#include "view/dialogs/CDlgZorder.h"

#include "platform/afx/Utf8Text.h"
#include "widgets/ControlMessages.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CDraw.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/AfxReportException.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWndWidget.h"
#include "platform/win/WinInput.h"
#include "resources/CommandIds.h"
#include "resources/DialogIds.h"
#include "undo/CChangeZorderTask.h"
#include "undo/CDeleteObjectTask.h"
#include "undo/CTaskStack.h"
#include "undo/CVerrouilleTask.h"
#include "view/CTavixView.h"
#include "view/dialogs/RowScrolling.h"
#include "view/dialogs/CCtrlZorder.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace {

constexpr int kRowSpacing = 2;
// A row's window id is 3000 plus its index at the time it was made. Refresh can later move the row
// to another index, so rows are looked up by pointer and not by id.
constexpr int kFirstRowId = 3000;
constexpr int kLockAllScopePage = 1;

// Places a control of the template in dialog units.
void PlaceDU(const CDialogTemplate& t, QWidget* w, int x, int y, int cx, int cy)
{
    const QSize at = t.DialogUnits(x, y), extent = t.DialogUnits(cx, cy);
    w->setGeometry(at.width(), at.height(), extent.width(), extent.height());
}

// Registration is a side effect of initialising this constant. Positions are dialog units;
// LayoutRows later moves the buttons and the toggle to follow the rows.
const bool registeredZorder = CDialogTemplate::Register(IDD_ZORDER, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Gestion des objets"));
    QWidget* window = t.Window();
    QFont small(QStringLiteral("Liberation Sans"));
    small.setPixelSize(9);
    window->setFont(small);
    window->resize(t.DialogUnits(179, 293));
    // This label is never shown. Its rectangle tells LayoutRows where the rows start and OnRowDrag
    // where scrolling begins.
    QLabel* area = t.Static(CDlgZorder::IDC_LIST_AREA, "");
    PlaceDU(t, area, 6, 4, 150, 266);
    area->hide();
    auto* bar = new QScrollBar(Qt::Vertical, window);
    bar->setObjectName(QStringLiteral("pavo.rowsBar"));
    PlaceDU(t, bar, 157, 4, 10, 266);
    bar->hide();
    struct {
        int id;
        const char* text;
        QStyle::StandardPixmap picture;
        int x, y;
    } const buttons[] = {
        {CDlgZorder::IDC_MOVE_DOWN, "Descendre", QStyle::SP_ArrowDown, 6, 277},
        {CDlgZorder::IDC_MOVE_UP, "Monter", QStyle::SP_ArrowUp, 33, 277},
        {CDlgZorder::IDC_LOCK_ALL, "Tout\n&verrouiller", QStyle::SP_CustomBase, 60, 278},
        {CDlgZorder::IDC_UNLOCK_ALL, "Tout\n&déverrouiller", QStyle::SP_CustomBase, 80, 278},
    };
    for (const auto& b : buttons) {
        QPushButton* button = t.Button(b.id, Utf8(b.text));
        PlaceDU(t, button, b.x, b.y, 19, 14);
        // The tooltip is made from the button's text, so it has to be set before the text is
        // cleared for the icon: "Tout\n&verrouiller" becomes "Tout verrouiller".
        button->setToolTip(button->text().remove(QLatin1Char('&')).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        button->setText(QString());
        // SP_CustomBase only marks the two lock buttons in the table, whose pictures come from
        // CCtrlZorder.
        button->setIcon(b.picture == QStyle::SP_CustomBase
                            ? CCtrlZorder::LockPicture(b.id == CDlgZorder::IDC_LOCK_ALL)
                            : window->style()->standardIcon(b.picture));
    }
    PlaceDU(t, t.Button(IDOK, "Fermer", BS_DEFPUSHBUTTON | WS_TABSTOP), 108, 278, 48, 14);
    CWndWidget* toggle = t.Custom(CDlgZorder::IDC_COLLAPSE, "WndHidePanel", "&Fermeture");
    PlaceDU(t, toggle, 170, 128, 7, 15);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgZorder, CDialog)
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_BN_CLICKED(IDC_MOVE_UP, OnMoveUp)
    ON_BN_CLICKED(IDC_MOVE_DOWN, OnMoveDown)
    ON_BN_CLICKED(IDC_LOCK_ALL, OnLockAll)
    ON_BN_CLICKED(IDC_UNLOCK_ALL, OnUnlockAll)
    ON_MESSAGE(WM_HIDEPANELTOGGLED, OnTogglePanel)
END_MESSAGE_MAP()

CDlgZorder::CDlgZorder(CTavixView* pView) : CDialog(IDD_ZORDER, nullptr), m_pView(pView) {}

// Harmless after DestroyWindow, since DestroyRows leaves the lists empty.
CDlgZorder::~CDlgZorder() { DestroyRows(); }

BOOL CDlgZorder::Create() { return CDialog::Create(IDD_ZORDER, m_pView); }

BOOL CDlgZorder::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Taken before LayoutRows first resizes the window, which needs the template's height to work
    // out the margin below the rows.
    m_nInitialHeight = m_hWnd->height();
    m_collapse.SubclassDlgItem(IDC_COLLAPSE, this);
    m_collapse.m_bHorizontal = TRUE;
    m_scroll.AttachBar(m_hWnd->findChild<QScrollBar*>(QStringLiteral("pavo.rowsBar")), this);
    m_bDragFeedback = false;
    // Until this is set, OnSelectRow and OnRowDrag ignore calls from the rows.
    m_bReady = true;
    return TRUE;
}

BOOL CDlgZorder::DestroyWindow()
{
    // The rows are deleted while their parent window still exists.
    DestroyRows();
    return CDialog::DestroyWindow();
}

// "Fermer" and the close box hide the window; the view keeps it.
void CDlgZorder::OnOK() { ShowWindow(SW_HIDE); }
void CDlgZorder::OnCancel() { ShowWindow(SW_HIDE); }

// The dialog owns the row windows, but the objects belong to the page and are only forgotten.
// m_selected is left alone, so its indexes are stale until the caller resets it.
void CDlgZorder::DestroyRows()
{
    for (CCtrlZorder* row : m_rows)
        delete row;
    m_rows.clear();
    m_objects.clear();
}

// Makes the row on first use and keeps it in its slot. The index must be in range, as it is not
// checked. When the window cannot be created the slot stays null, the caller gets null, and the
// next call tries again.
CCtrlZorder* CDlgZorder::GetRow(int row) const
{
    CCtrlZorder*& made = m_rows[size_t(row)];
    if (made)
        return made;
    auto* created = new CCtrlZorder(m_objects[size_t(row)], const_cast<CDlgZorder*>(this));
    created->m_bCompact = m_bCompact ? 1 : 0;
    if (!created->Create(const_cast<CDlgZorder*>(this), UINT(kFirstRowId + row))) {
        delete created;
        return nullptr;
    }
    // A new row stays hidden until LayoutRows has given it a place.
    created->ShowWindow(SW_HIDE);
    made = created;
    return made;
}

// Asking for the text makes the row if it does not exist yet, even one out of sight.
CString CDlgZorder::GetRowText(int row) const
{
    if (row < 0 || row >= GetRowCount())
        return CString();
    CCtrlZorder* made = GetRow(row);
    return made ? made->GetLabel() : CString();
}

bool CDlgZorder::IsRowSelected(int index) const
{
    return std::find(m_selected.begin(), m_selected.end(), index) != m_selected.end();
}

// The window shows the first selected row: scrolled to it when it lies
// above, so that it is the last visible one when it lies below.
int CDlgZorder::FirstSelectedScrollPos(int from) const
{
    if (m_selected.empty())
        return from;
    const int first = m_selected.front();
    if (first < from)
        return first;
    // With ten visible rows, a first selected row of 12 and a window starting at 0 give 12 - 9 =
    // 3, so rows 3 to 12 show. The result is not limited here; callers clamp it.
    if (first >= from + kVisibleRows)
        return first - (kVisibleRows - 1);
    return from;
}

// Drops all rows and reads the page again. Used when the number of objects or the form of the rows
// changes, or when several selected objects moved.
void CDlgZorder::Populate()
{
    DestroyRows();
    m_selected.clear();
    CPage* page = m_pView ? m_pView->GetCurrentPage() : nullptr;
    if (!page || !m_hWnd)
        return;
    for (POSITION pos = page->GetFirstChildPosition(nullptr); pos;) {
        CDraw* object = page->GetNextChild(&pos);
        // The index is taken before the object is added, so the list's size is the index it is
        // about to get.
        if (object->IsSelected() == 1)
            m_selected.push_back(int(m_objects.size()));
        m_objects.push_back(object);
    }
    const int n = GetRowCount();
    m_scroll.SetScrollInfo(0, std::max(0, n - 1), kVisibleRows);
    // The old scroll position is the starting point, so a rebuild moves the list no further than
    // the selection or the new length demands.
    m_scroll.SetScrollPos(std::clamp(FirstSelectedScrollPos(m_scroll.GetScrollPos()), 0, std::max(0, n - kVisibleRows)));
    // Slots only: LayoutRows creates the rows it shows, and the others wait until they are
    // scrolled to.
    m_rows.assign(size_t(n), nullptr);
    LayoutRows();
    ShowMoveButtons();
}

void CDlgZorder::LayoutRows()
{
    if (m_objects.empty() || !m_hWnd)
        return;
    const int n = GetRowCount();
    const int p = m_scroll.GetScrollPos();
    CRect area;
    GetDlgItem(IDC_LIST_AREA)->GetWindowRect(&area);
    ScreenToClient(&area);
    // The first visible row gives the size of them all, so compact rows narrow the window without
    // a separate case.
    CCtrlZorder* first = GetRow(p);
    if (!first)
        return;
    CRect rowRect;
    first->GetClientRect(&rowRect);
    int rowWidth = rowRect.Width();
    const int rowHeight = rowRect.Height();
    int y = area.top + kRowSpacing;
    for (int i = p; i < std::min(p + kVisibleRows, n); ++i) {
        CCtrlZorder* row = GetRow(i);
        if (!row)
            continue;
        row->MoveWindow(area.left, y, rowWidth, rowHeight);
        row->SetSelected(IsRowSelected(i));
        row->ShowWindow(SW_SHOW);
        y += rowHeight + kRowSpacing;
    }
    // From here on bottom is the lower edge of the list, gap included; the bar, the toggle and the
    // buttons are all placed from it.
    const int bottom = y;
    if (n > kVisibleRows) {
        const int barWidth = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        m_scroll.MoveWindow(area.left + rowWidth, area.top + kRowSpacing, barWidth, bottom - area.top - kRowSpacing);
        m_scroll.ShowWindow(SW_SHOW);
        rowWidth += barWidth;
    } else {
        m_scroll.ShowWindow(SW_HIDE);
    }
    CRect toggle;
    m_collapse.GetWindowRect(&toggle);
    const int toggleLeft = area.left + rowWidth + 3;
    m_collapse.MoveWindow(toggleLeft, area.top + (bottom - area.top - toggle.Height()) / 2, toggle.Width(),
                          toggle.Height());
    // Only the height of the buttons' place changes; their left edges stay as the template set
    // them.
    for (int id : {IDC_MOVE_DOWN, IDC_MOVE_UP, IDC_LOCK_ALL, IDC_UNLOCK_ALL, IDOK}) {
        CWnd* button = GetDlgItem(id);
        CRect r;
        button->GetWindowRect(&r);
        ScreenToClient(&r);
        button->MoveWindow(r.left, bottom, r.Width(), r.Height());
    }
    // The window ends as far below the last row as it did below the list
    // area: fewer than ten rows take less room, rows taller than the area's
    // share keep the buttons in sight.
    int height = bottom - kRowSpacing + (m_nInitialHeight - area.bottom);
    // With an initial height of 600, an area ending at 550 and a bottom of 302, a short list gives
    // 300 + 50 = 350. A full window of rows never goes below the initial height.
    if (n >= kVisibleRows)
        height = std::max(height, m_nInitialHeight);
    m_hWnd->resize(toggleLeft + toggle.Width() + 9, height);
    // Computed after the resize, as it follows the new width; the insertion line is drawn between
    // its left and right edges.
    m_dragArea = CRect(4, 0, m_hWnd->width() - 4, m_hWnd->height());
}

// Reads the slot directly instead of through GetRow, which would create a window just to hide it.
void CDlgZorder::HideRow(int index)
{
    if (index >= 0 && index < GetRowCount() && m_rows[size_t(index)])
        m_rows[size_t(index)]->ShowWindow(SW_HIDE);
}

// Moving needs exactly one selected row, and each button disappears at the end of the list where
// it has nowhere to go.
void CDlgZorder::ShowMoveButtons()
{
    const bool one = m_selected.size() == 1;
    const int index = one ? m_selected.front() : -1;
    GetDlgItem(IDC_MOVE_DOWN)->ShowWindow(one && index != GetRowCount() - 1 ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_MOVE_UP)->ShowWindow(one && index != 0 ? SW_SHOW : SW_HIDE);
}

void CDlgZorder::Refresh()
{
    CPage* page = m_pView ? m_pView->GetCurrentPage() : nullptr;
    if (!page || !m_hWnd)
        return;
    // A different count means objects were added or removed, and the indexes can no longer be
    // matched.
    if (page->GetChildCount() != GetRowCount()) {
        Populate();
        return;
    }
    const std::vector<int> before = m_selected;
    m_selected.clear();
    bool changed = false;
    int index = 0;
    for (POSITION pos = page->GetFirstChildPosition(nullptr); pos; ++index) {
        CDraw* object = page->GetNextChild(&pos);
        if (object->IsSelected() == 1)
            m_selected.push_back(index);
        const BYTE mark = object->GetManagerMark();
        if (mark == 0)
            continue;
        // The row of this index may still show another object: its row is
        // found by object.
        for (CCtrlZorder* row : m_rows)
            if (row && row->GetObject() == object) {
                // Mark 2 stands for a changed lock level, as CDlgVerrouille::OnOK sets it; any
                // other non-zero mark makes the row read its values again.
                if (mark == 2)
                    row->SetLocked(object->GetListedLockLevel());
                else
                    row->UpdateValues();
            }
        // Cleared once handled, or each later refresh would update the row again.
        object->SetManagerMark(0);
        changed = true;
    }
    // With the selection unchanged, the rows are laid out again only if one of them was updated.
    if (m_selected == before) {
        if (changed)
            LayoutRows();
        return;
    }
    m_scroll.SetScrollPos(std::clamp(FirstSelectedScrollPos(m_scroll.GetScrollPos()), 0,
                                     std::max(0, GetRowCount() - kVisibleRows)));
    ShowMoveButtons();
    // The same objects selected at other places moved in the stacking order.
    bool moved = before.size() == m_selected.size();
    // m_objects still has the old order here, so the old indexes name the objects that were
    // selected before. If all of them are in the page's selection group, they have moved rather
    // than been replaced by others.
    for (size_t i = 0; moved && i < before.size(); ++i)
        moved = before[i] < GetRowCount() && page->GetSelectionGroup()->Contains(m_objects[size_t(before[i])]);
    if (moved && m_selected.size() == 1) {
        // One moved object is followed without a rebuild: its row and its object go to the new
        // index together. With A B C D and a move from 3 to 1, taking out D and putting it in at 1
        // gives A D B C. All rows are hidden first, because the window may now show others.
        for (int i = 0; i < GetRowCount(); ++i)
            HideRow(i);
        CCtrlZorder* row = m_rows[size_t(before.front())];
        CDraw* object = m_objects[size_t(before.front())];
        m_rows.erase(m_rows.begin() + before.front());
        m_rows.insert(m_rows.begin() + m_selected.front(), row);
        m_objects.erase(m_objects.begin() + before.front());
        m_objects.insert(m_objects.begin() + m_selected.front(), object);
    } else if (moved) {
        // Several objects moved at once cannot be followed by one such step, so the list is
        // rebuilt.
        Populate();
        return;
    }
    for (int i = 0; i < GetRowCount(); ++i)
        HideRow(i);
    LayoutRows();
}

void CDlgZorder::OnSelectRow(UINT nFlags, CCtrlZorder* pRow)
{
    if (!m_bReady || !pRow)
        return;
    // Without Ctrl the click replaces the selection. With Ctrl it adds the row; a row already
    // selected stays so.
    if (!(nFlags & MK_CONTROL))
        m_selected.clear();
    const auto found = std::find(m_rows.begin(), m_rows.end(), pRow);
    if (found == m_rows.end()) {
        Invalidate(TRUE);
        return;
    }
    const int index = int(found - m_rows.begin());
    if (!IsRowSelected(index))
        m_selected.push_back(index);
    for (int i = 0; i < GetRowCount(); ++i)
        if (m_rows[size_t(i)])
            m_rows[size_t(i)]->SetSelected(IsRowSelected(i));
    // The page selection follows; locked objects stay out of it.
    const std::vector<int> rows = m_selected;
    bool first = true;
    for (int i = 0; i < GetRowCount(); ++i) {
        if (std::find(rows.begin(), rows.end(), i) == rows.end())
            continue;
        // The first call replaces the page's selection and the following ones add to it. They run
        // in list order, not in the order of the clicks.
        m_pView->SelectObjectInView(m_objects[size_t(i)], 1, first ? FALSE : TRUE);
        first = false;
    }
    // The calls above can lead to Refresh, which rebuilds m_selected from the page and so loses
    // the rows of locked objects; the copy restores them.
    m_selected = rows;
    ShowMoveButtons();
    Invalidate(TRUE);
}

// The keys act only with exactly one row selected. TRUE means the key is used up; FALSE lets it go
// on to the control that has the focus.
BOOL CDlgZorder::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN || m_selected.size() != 1)
        return CDialog::PreTranslateMessage(pMsg);
    const UINT key = UINT(pMsg->wParam);
    if (key == VK_DELETE || key == VK_BACK) {
        // Typing in a value field deletes characters, not the object.
        if (qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            return FALSE;
        CTavixDoc* doc = m_pView->GetTavixDocument();
        if (doc && !m_pView->NothingSelected()) {
            try {
                doc->m_taskStack.AddTask(new CDeleteObjectTask(doc, TRUE));
            } catch (const CException&) {
                AfxReportCurrentException();
            }
        }
        // The key is used up even when nothing was deleted.
        return TRUE;
    }
    if (key != VK_UP && key != VK_DOWN)
        return CDialog::PreTranslateMessage(pMsg);
    int index = m_selected.front();
    // Read from the slot, as a selected row out of sight may not have a window yet.
    if (m_rows[size_t(index)])
        m_rows[size_t(index)]->SetSelected(false);
    if (key == VK_UP && index > 0)
        --index;
    else if (key == VK_DOWN && index < GetRowCount() - 1)
        ++index;
    m_selected = {index};
    if (CCtrlZorder* row = GetRow(index))
        row->SetSelected(true);
    m_pView->SelectObjectInView(m_objects[size_t(index)], 1, FALSE);
    m_selected = {index}; // the view's refresh may have read a locked object's row as unselected
    ShowMoveButtons();
    // Read after the selection call, because a refresh set off by it may have scrolled the list
    // already. OnVScroll lays out the rows itself when the position changes, hence the separate
    // call for the case without scrolling.
    const int p = m_scroll.GetScrollPos();
    if (index < p)
        OnVScroll(SB_LINEUP, 0, nullptr);
    else if (index > p + kVisibleRows - 1)
        OnVScroll(SB_LINEDOWN, 0, nullptr);
    else
        LayoutRows();
    return TRUE;
}

// Positions stay within [0, max(0, n - 10)], also with fewer rows than shown.
void CDlgZorder::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    const int n = GetRowCount();
    const int p = m_scroll.GetScrollPos();
    // Unlike the locked-objects dialog, this one follows the thumb while it is dragged.
    const int to = ScrolledFirstRow(nSBCode, nPos, p, n, kVisibleRows);
    if (to == p)
        return;
    // LayoutRows only shows rows, so those leaving the window are hidden first.
    HideRowsLeft(p, to, n, kVisibleRows, [this](int i) { HideRow(i); });
    m_scroll.SetScrollPos(to);
    LayoutRows();
}

BOOL CDlgZorder::OnMouseWheel(UINT, short zDelta, CPoint)
{
    OnVScroll(WheelScrollCode(zDelta), 0, nullptr);
    return TRUE;
}

// Only sends the command to the view; the list is not reordered here but in Refresh. Up means
// towards the front, since the front-most object is row 0.
void CDlgZorder::OnMoveUp()
{
    if (m_selected.size() == 1 && m_selected.front() != 0)
        m_pView->SendMessage(WM_COMMAND, ID_FORWARD_ONE, 0);
}

void CDlgZorder::OnMoveDown()
{
    if (m_selected.size() == 1 && m_selected.front() != GetRowCount() - 1)
        m_pView->SendMessage(WM_COMMAND, ID_BACKWARD_ONE, 0);
}

// Hidden objects keep their level.
void CDlgZorder::LockAll(int level)
{
    CTavixDoc* doc = m_pView->GetTavixDocument();
    if (!doc)
        return;
    // A single selected object is remembered, because the selection is cleared before the task
    // runs, and is selected again afterwards. A selection of several is not restored.
    CDraw* single = m_pView->GetSingleSelection();
    m_pView->SelectObjectInView(nullptr, 1, FALSE);
    try {
        doc->m_taskStack.AddTask(new CVerrouilleTask(doc, level, kLockAllScopePage));
    } catch (const CException&) {
        AfxReportCurrentException();
    }
    if (single)
        m_pView->SelectObjectInView(single, 1, FALSE);
    // Brings the rows up to date from the marks left on the objects.
    Refresh();
    Invalidate(TRUE);
}

LRESULT CDlgZorder::OnTogglePanel(WPARAM, LPARAM)
{
    m_bCompact = !m_bCompact;
    for (int id : {IDC_LOCK_ALL, IDC_UNLOCK_ALL, IDOK})
        GetDlgItem(id)->ShowWindow(m_bCompact ? SW_HIDE : SW_SHOW);
    // GetRow passes the compact setting on only when it makes a row, so the rows have to be made
    // anew.
    Populate();
    return 0;
}

// --- Dragging rows --------------------------------------------------------------------

void CDlgZorder::SetDragFeedback(bool bOn)
{
    m_bDragFeedback = bOn;
    // Both starting and ending a drag clear the line, so none is left over from the last one.
    m_insertLine.SetRectEmpty();
    DrawInsertionLine();
    if (bOn) {
        GetClientRect(&m_dragArea);
        m_dragArea.DeflateRect(4, 0);
    }
}

// The line is a frame of its own over the rows: hiding it leaves nothing
// behind.
void CDlgZorder::DrawInsertionLine()
{
    // The frame is made on first use, then found again by its name. It lets mouse events through,
    // so it does not get in the way of the drag beneath it.
    auto* line = m_hWnd->findChild<QFrame*>(QStringLiteral("pavo.insertLine"), Qt::FindDirectChildrenOnly);
    if (!line) {
        line = new QFrame(m_hWnd);
        line->setObjectName(QStringLiteral("pavo.insertLine"));
        line->setFrameShape(QFrame::Box);
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (m_insertLine.IsRectEmpty()) {
        line->hide();
        return;
    }
    line->setGeometry(m_insertLine.left, m_insertLine.top, m_insertLine.Width(), m_insertLine.Height());
    // Rows made since the last time lie above the frame, so it is raised again each time it is
    // shown.
    line->raise();
    line->show();
}

// Called with no row while the mouse moves, to scroll and show the insertion line, and with the
// dragged row when it is dropped.
void CDlgZorder::OnRowDrag(CPoint screenPoint, CCtrlZorder* pDropped)
{
    if (!m_bReady)
        return;
    if (pDropped) {
        const auto found = std::find(m_rows.begin(), m_rows.end(), pDropped);
        // GetDropIndex takes the single selected row as the dragged one, so the dropped row is
        // made that first.
        if (found != m_rows.end())
            m_selected = {int(found - m_rows.begin())};
        CDraw* behind = nullptr;
        if (GetDropIndex(&behind, screenPoint.x, screenPoint.y) != -1) {
            if (CTavixDoc* doc = m_pView->GetTavixDocument()) {
                try {
                    // behind is the object just in front of the gap, or null when the drop is at
                    // the very front.
                    doc->m_taskStack.AddTask(new CChangeZorderTask(doc, behind));
                } catch (const CException&) {
                    AfxReportCurrentException();
                }
            }
        }
        Invalidate(TRUE);
        return;
    }
    if (!m_bDragFeedback)
        return;
    m_insertLine.SetRectEmpty();
    CRect area;
    GetDlgItem(IDC_LIST_AREA)->GetWindowRect(&area);
    // Scrolling starts 5 pixels beyond the list and comes before the drop index is worked out, as
    // it changes which rows lie under the mouse.
    if (screenPoint.y < area.top - 5)
        OnVScroll(SB_LINEUP, 0, nullptr);
    else if (screenPoint.y > area.bottom + 5)
        OnVScroll(SB_LINEDOWN, 0, nullptr);
    CDraw* behind = nullptr;
    const int index = GetDropIndex(&behind, screenPoint.x, screenPoint.y);
    const int p = m_scroll.GetScrollPos();
    const int lastVisible = std::min(p + kVisibleRows, GetRowCount()) - 1;
    // The index may be one past the last visible row; the line then goes under that row instead of
    // above the next, which is not on screen.
    if (index != -1 && index - 1 <= lastVisible) {
        CRect r;
        if (index > lastVisible) {
            GetRow(index - 1)->GetWindowRect(&r);
            ScreenToClient(&r);
            r.top = r.bottom;
        } else {
            GetRow(index)->GetWindowRect(&r);
            ScreenToClient(&r);
        }
        // Two pixels high, centred on the edge between the rows.
        m_insertLine = CRect(m_dragArea.left, r.top - 1, m_dragArea.right, r.top + 1);
    }
    DrawInsertionLine();
}

// Returns the index of the row the object would be dropped before, or -1 when the drop would
// change nothing or misses the rows. *ppBehind gets the object in front of that gap, null at the
// top; it is left untouched when there is no single selected row.
int CDlgZorder::GetDropIndex(CDraw** ppBehind, int x, int y) const
{
    if (m_selected.size() != 1 || m_objects.empty())
        return -1;
    *ppBehind = nullptr;
    const int dragged = m_selected.front();
    const int p = m_scroll.GetScrollPos();
    CRect first;
    GetRow(p)->GetClientRect(&first);
    const int half = first.Height() / 2;
    const int end = std::min(p + kVisibleRows, GetRowCount());
    for (int i = p; i < end; ++i) {
        // The dragged row has no zone of its own: a point there lies above the zone of the next
        // row and gives -1.
        if (i == dragged)
            continue;
        CRect r;
        GetRow(i)->GetWindowRect(&r);
        // Moving each zone up by half a row centres it on the row's upper edge. A row from 100 to
        // 120 answers for 90 to 110, so its lower half counts for the gap after it.
        r.OffsetRect(0, -half);
        if (y < r.top)
            return -1;
        if (r.PtInRect(CPoint(x, y))) {
            if (i == 0)
                return 0;
            // The gap right after the dragged row is where it already stands.
            if (i - 1 == dragged)
                return -1;
            *ppBehind = m_objects[size_t(i - 1)];
            return i;
        }
        // Below the middle of the last visible row no further zone follows, so the drop goes after
        // it.
        if (i == end - 1 && y >= r.bottom) {
            *ppBehind = m_objects[size_t(i)];
            return i + 1;
        }
    }
    return -1;
}

// Looks at the visible rows only. They run downwards, so a point above the current row's top lies
// in a gap or above the list and the search can stop.
CDraw* CDlgZorder::FindRowObject(CPoint screenPoint, const CCtrlZorder* pExcept) const
{
    const int p = m_scroll.GetScrollPos();
    for (int i = p; i < std::min(p + kVisibleRows, GetRowCount()); ++i) {
        CCtrlZorder* row = GetRow(i);
        if (row == pExcept)
            continue;
        CRect r;
        row->GetWindowRect(&r);
        if (screenPoint.y < r.top)
            return nullptr;
        if (r.PtInRect(screenPoint))
            return row->GetObject();
    }
    return nullptr;
}

// An object whose row is scrolled out of sight or not made yet is passed over.
void CDlgZorder::RepaintRowOf(CDraw* pObject)
{
    const int p = m_scroll.GetScrollPos();
    for (int i = p; i < std::min(p + kVisibleRows, GetRowCount()); ++i)
        if (m_objects[size_t(i)] == pObject && m_rows[size_t(i)])
            m_rows[size_t(i)]->UpdateMark();
}
