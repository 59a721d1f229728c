/*
 * Lists the objects of the view's page with a lock box each, and writes the changed locks back on
 * OK. OnInitDialog collects the objects and makes a hidden pair of controls for each, so
 * m_objects, m_names and m_checks run in step, one index per row. LayoutRows then shows the rows
 * that start at the scroll position, and a click on a row leads through OnRowClicked to Preview
 * and SelectRow. Ticking boxes changes only the controls; OnOK reads each object's lock level
 * again and compares it with its box.
 */
#include "view/dialogs/CDlgVerrouille.h"

#include "view/CViewServices.h"
#include "document/CAppState.h"
#include "platform/afx/Utf8Text.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"
#include "undo/CDeverrouilleTask.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"
#include "view/dialogs/RowScrolling.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace {

// Bounds both the collecting loop and the range of the message map, so every row made has an id
// that OnRowClicked receives: 2090 for row 0, 4089 for the last one possible.
constexpr int kMaxRows = 2000; // ids 2090 up to the next range of the program's
constexpr COLORREF kRowWhite = 0xFFFFFF;

// Registration is a side effect of initialising this constant, so the layout is tied to
// IDD_LOCKED_OBJECTS without a call from the class.
const bool registeredLockedObjects = CDialogTemplate::Register(IDD_LOCKED_OBJECTS, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Objets verrouillés"));
    auto* column = new QVBoxLayout;
    QLabel* preview = t.Static(CDlgVerrouille::IDC_PREVIEW, "", SS_LEFT | SS_SUNKEN);
    t.SetSizeDU(preview, 127, 68);
    column->addWidget(preview);
    // The rows are made when the dialog opens and laid out eight at a time
    // in this area, the bar over its right edge.
    auto* area = new QWidget(t.Window());
    // OnInitDialog and LayoutRows find the area and its bar again by these names and use the
    // result without a null check, so a name must change in all places at once.
    area->setObjectName("pavo.rows");
    area->setFixedSize(t.DialogUnits(127, 102));
    column->addWidget(area);
    auto* bar = new QScrollBar(Qt::Vertical, area);
    bar->setObjectName("pavo.rowsBar");
    bar->hide();
    auto* all = new QHBoxLayout;
    all->addWidget(t.Button(CDlgVerrouille::IDC_UNLOCK_ALL, Utf8("&Déverrouiller tout")));
    all->addWidget(t.Button(CDlgVerrouille::IDC_LOCK_ALL, "&Verrouiller tout"));
    column->addLayout(all);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(t.Button(ID_HELP, "&Aide"));
    buttons->addWidget(t.Button(IDCANCEL, "Annuler"));
    buttons->addWidget(t.Button(IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP));
    column->addLayout(buttons);
    t.SetLayout(column);
});

// Clones are left out in both modes; hidden objects are left out only outside advanced mode.
bool Listed(CDraw* pObject, bool advanced)
{
    return !pObject->IsClone() && (advanced || pObject->GetListedLockLevel() != kLockHidden);
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgVerrouille, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_FIRST_ROW, IDC_FIRST_ROW + kMaxRows - 1, OnRowClicked)
    ON_BN_CLICKED(IDC_LOCK_ALL, OnLockAll)
    ON_BN_CLICKED(IDC_UNLOCK_ALL, OnUnlockAll)
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CDlgVerrouille::CDlgVerrouille(CTavixView* pView) : CDialog(IDD_LOCKED_OBJECTS, pView), m_pView(pView) {}

CDlgVerrouille::~CDlgVerrouille() = default;

BOOL CDlgVerrouille::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_preview.SubclassDlgItem(IDC_PREVIEW, this);
    m_preview.m_nBackBrush = WHITE_BRUSH;
    const bool advanced = AppState().IsAdvancedMode() != FALSE;
    CPage* pPage = m_pView ? m_pView->GetCurrentPage() : nullptr;
    if (pPage) {
        POSITION pos = pPage->GetFirstChildPosition(nullptr);
        while (pos && int(m_objects.size()) < kMaxRows)
            if (CDraw* pObject = pPage->GetNextChild(&pos); pObject && Listed(pObject, advanced))
                m_objects.push_back(pObject);
    }
    auto* area = m_hWnd->findChild<QWidget*>("pavo.rows");
    auto* bar = m_hWnd->findChild<QScrollBar*>("pavo.rowsBar");
    const QStyle* style = QApplication::style();
    // The 45 pixels are nine gaps of 5: LayoutRows leaves one above each of the eight rows and one
    // remains below the last. An area 205 pixels high gives rows of (205 - 45) / 8 = 20.
    m_nRowHeight = (area->height() - 45) / kVisibleRows;
    m_nCheckSize = style->pixelMetric(QStyle::PM_IndicatorWidth);
    m_nRightMargin = m_nCheckSize + 6;
    const int n = int(m_objects.size());
    m_scroll.AttachBar(bar, this);
    if (n > kVisibleRows) {
        const int barWidth = style->pixelMetric(QStyle::PM_ScrollBarExtent);
        bar->setGeometry(area->width() - barWidth, 0, barWidth, area->height());
        bar->show();
        m_scroll.SetScrollInfo(0, n - 1, kVisibleRows);
        m_scroll.SetScrollPos(0);
        // The boxes are placed from the right edge by this margin, so it grows by the bar's width
        // to keep them clear of it.
        m_nRightMargin += barWidth;
    }
    CDialogTemplate t(area);
    for (int i = 0; i < n; ++i) {
        CString name;
        m_objects[i]->GetTypeName(name);
        // Box and name button share one id, so a click on either reaches OnRowClicked with the
        // same row.
        QCheckBox* check = t.CheckBox(IDC_FIRST_ROW + i, "", advanced ? BS_AUTO3STATE : BS_AUTOCHECKBOX);
        QPushButton* nameButton = t.Button(IDC_FIRST_ROW + i, name);
        // The pressed state is the highlight: SelectRow sets it and LayoutRows reads it back.
        nameButton->setCheckable(true);
        nameButton->setFlat(true);
        nameButton->setFont(m_hWnd->font());
        check->hide();
        nameButton->hide();
        m_names.push_back(std::make_unique<CButton>());
        m_names.back()->SubclassWindow(nameButton);
        m_checks.push_back(std::make_unique<CButton>());
        m_checks.back()->SubclassWindow(check);
        const int level = m_objects[i]->GetListedLockLevel();
        // Any non-zero level below kLockHidden shows as a plain tick; from kLockHidden up the box
        // takes its third state.
        m_checks.back()->SetCheck(level >= kLockHidden ? BST_INDETERMINATE : level ? BST_CHECKED : BST_UNCHECKED);
    }
    // Must come after the loop: it uses both controls of each row it shows, and it previews the
    // first row since nothing is highlighted yet.
    LayoutRows();
    return TRUE;
}

// Only places and shows the rows of the current window. Rows that left it must have been hidden by
// the caller.
void CDlgVerrouille::LayoutRows()
{
    const int n = int(m_objects.size());
    const int first = m_scroll.GetScrollPos();
    auto* area = m_hWnd->findChild<QWidget*>("pavo.rows");
    const int right = area->width();
    int y = 5;
    bool highlighted = false;
    for (int i = first; i < std::min(first + kVisibleRows, n); ++i) {
        // With an area 200 wide and a margin of 19, the box starts at 181 and the name runs from 6
        // to 175, which leaves 6 pixels between them.
        m_names[i]->MoveWindow(6, y - 1, right - m_nRightMargin - 6 - 6, m_nRowHeight + 2);
        m_checks[i]->MoveWindow(right - m_nRightMargin, y, m_nCheckSize, m_nCheckSize);
        m_names[i]->ShowWindow(SW_SHOW);
        m_checks[i]->ShowWindow(SW_SHOW);
        highlighted = highlighted || m_names[i]->GetCheck() == BST_CHECKED;
        y += m_nRowHeight + 5;
    }
    // The highlight never stays out of sight: the first visible row takes it.
    if (!highlighted && first < n)
        OnRowClicked(IDC_FIRST_ROW + first);
}

// Rows outside the list are ignored, so a window reaching past the last row does no harm.
void CDlgVerrouille::HideRow(int row)
{
    if (row < 0 || row >= int(m_objects.size()))
        return;
    m_names[row]->ShowWindow(SW_HIDE);
    m_checks[row]->ShowWindow(SW_HIDE);
}

// Positions stay within [0, max(0, n - 8)], also with fewer rows than shown.
void CDlgVerrouille::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    const int n = int(m_objects.size());
    const int p = m_scroll.GetScrollPos();
    // The thumb is followed once released.
    const int to = nSBCode == SB_THUMBTRACK ? p : ScrolledFirstRow(nSBCode, nPos, p, n, kVisibleRows);
    if (to == p)
        return;
    HideRowsLeft(p, to, n, kVisibleRows, [this](int i) { HideRow(i); });
    m_scroll.SetScrollPos(to);
    LayoutRows();
}

BOOL CDlgVerrouille::OnMouseWheel(UINT, short zDelta, CPoint)
{
    OnVScroll(WheelScrollCode(zDelta), 0, nullptr);
    return TRUE;
}

// Also called directly by LayoutRows, not only for clicks. Nothing is done until the preview
// control is attached.
void CDlgVerrouille::OnRowClicked(UINT nID)
{
    const int row = int(nID) - IDC_FIRST_ROW;
    if (row < 0 || row >= int(m_objects.size()) || !m_preview.GetSafeHwnd())
        return;
    Preview(row);
}

// An object of no size cannot be previewed: the highlight stays.
void CDlgVerrouille::Preview(int row)
{
    CDraw* pObject = m_objects[row];
    pObject->RecalcBounds(0, 0, 1);
    CRect r;
    pObject->GetRect(&r);
    if (r.IsRectEmpty()) {
        // The click has already pressed this row's button, so it is released again, unless the row
        // is the highlighted one.
        if (row != m_nHighlighted && m_names[row])
            m_names[row]->SetCheck(BST_UNCHECKED);
        return;
    }
    CRect client;
    m_preview.GetClientRect(&client);
    const int w = std::max(1, client.Width());
    // The picture takes the full preview width and the height follows in proportion, rounded and
    // at least 1: an object of 400 by 100 in a width of 250 gives 62.5, so 63. The empty rectangle
    // was turned away above, so the width divided by is not zero.
    const int h = std::max(1, int(double(r.Height()) * w / r.Width() + 0.5));
    struct_LEAD_Bitmap bitmap;
    if (pObject->RenderToBitmap(&bitmap, w, h, kRowWhite))
        m_preview.SetBitmap(&bitmap);
    L_FreeBitmap(&bitmap);
    SelectRow(row);
}

void CDlgVerrouille::SelectRow(int row)
{
    if (m_nHighlighted >= 0 && m_nHighlighted != row)
        m_names[m_nHighlighted]->SetCheck(BST_UNCHECKED);
    m_nHighlighted = row;
    // Set even when the row was highlighted already, because a second click on its button would
    // otherwise leave it released.
    m_names[row]->SetCheck(BST_CHECKED);
}

// Reaches rows scrolled out of sight too, and replaces the third state: after "Verrouiller tout" a
// hidden object's box is ticked, and OK makes it visible and locked.
void CDlgVerrouille::SetAllChecks(int state)
{
    for (auto& check : m_checks)
        check->SetCheck(state);
}

// The objects whose box differs from their lock are toggled: one undo
// step, or directly while the view is taken over (no undo there). Hiding
// and showing again are direct, as the row buttons of the manager do, and
// leave the document modified.
void CDlgVerrouille::OnOK()
{
    auto* pGroup = new CTmpGroup;
    const POINT none{0, 0};
    bool hiddenChanged = false;
    for (int i = 0; i < int(m_objects.size()); ++i) {
        CDraw* pObject = m_objects[i];
        const int level = pObject->GetListedLockLevel();
        const int check = m_checks[i]->GetCheck();
        // Taken when hiding is involved on either side. A hidden object with a ticked box becomes
        // locked, with an empty box free; a visible one with the third state becomes hidden.
        if (check == BST_INDETERMINATE || level >= kLockHidden) {
            const int wanted = check == BST_INDETERMINATE ? kLockHidden : check == BST_CHECKED ? kLockLocked : kLockFree;
            if (wanted != level) {
                pObject->SetLockLevel(wanted);
                // Mark 2 tells CDlgZorder::Refresh that the lock level changed, so that its row is
                // updated.
                pObject->SetManagerMark(2);
                hiddenChanged = true;
            }
        } else if (check != (level ? 1 : 0)) {
            // Offsets and children are added in pairs so that both lists stay equally long; the
            // offset is zero as nothing moves.
            pGroup->AddOffsetsHead(&none);
            pGroup->AddChildHead(0, 0, pObject);
        }
    }
    CTavixDoc* pDoc = m_pView ? m_pView->GetTavixDocument() : nullptr;
    if (pDoc && hiddenChanged) {
        pDoc->SetModifiedFlag();
        m_pView->Invalidate();
    }
    const bool changed = pGroup->GetFirstChildPosition(nullptr) != nullptr;
    // The task takes over the group here; on the other branch the group is deleted.
    if (pDoc && changed && !AppViewSuspended()) {
        pDoc->m_taskStack.AddTask(new CDeverrouilleTask(pDoc, pGroup));
    } else {
        if (changed && AppViewSuspended())
            for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;) {
                CDraw* pObject = pGroup->GetNextChild(&pos);
                pObject->SetLockLevel(pObject->GetLockLevel() ? 0 : 1);
            }
        // The children are the page's own objects, so the group is emptied before it goes.
        pGroup->EmptyLists();
        delete pGroup;
    }
    CDialog::OnOK();
}
