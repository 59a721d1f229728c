/*
 * Sets up a page's paper, work area and label grid, and keeps its selection, background and
 * margins. The constructor takes the format from the application's settings and derives the work
 * area and grid from the sheet size, at 100000 document units a millimetre. The selection group
 * only refers to objects the page owns, and m_ptSelectionOffset is set along with it because the
 * members' offsets are relative to that point. ShowBackground and RemoveBackground end in
 * RepaintSheet, which needs a view of the document and does nothing without one.
 */
#include "document/CPage.h"

#include "document/CAppState.h"
#include "data/CGridItemArray.h"
#include "document/CPaperSizeTable.h"
#include "document/CUserServices.h"
#include "drawing/DocUnits.h"
#include "data/CPaperInfo.h"
#include "document/CGuideLine.h"
#include "document/CTavixDoc.h"
#include "pictures/CBackBmp.h"
#include "platform/gdi/DefaultPrinter.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CWaitCursor.h"
#include "document/CPageViewLink.h"
#include "resources/StringIds.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <set>

// VERSIONABLE_SCHEMA lets records with other schema numbers reach the loading code, which can then
// branch on the version; without it a record not numbered 10 would be rejected as a bad schema.
IMPLEMENT_SERIAL(CPage, CComplexDraw, VERSIONABLE_SCHEMA | 10)

namespace {

// The application's paper sizes; a table of its own when no application
// exists (tools and tests that make pages alone).
const CPaperSizeTable& PaperSizes()
{
    return AppState().GetPaperSizes();
}

int Scaled(int value, double factor) { return TruncLength(value * factor); }

void DeleteAll(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

} // namespace

CPage::CPage()
{
    m_nComplexType = kComplexPage;
    m_selectionGroup.SetParent(this);
    int paperIndex = 1;
    int portrait = 1;
    double customWidth = 21000000, customHeight = 29700000;
    if (const std::optional<ModelSettings> settings = AppState().GetSettings()) {
        paperIndex = settings->pageSize;
        portrait = settings->portrait;
        customWidth = settings->pageWidth;
        customHeight = settings->pageHeight;
    }
    const CPaperSizeTable& sizes = PaperSizes();
    // A paper index that the table does not hold is taken as A4.
    if (paperIndex < 0 || paperIndex >= sizes.GetCount())
        paperIndex = 1;
    m_nPaperIndex = paperIndex;
    m_bPortrait = portrait;
    // The last table entry is the custom size. Its width and height are used as the settings give
    // them; only the listed sizes are stored upright and turned for landscape.
    if (paperIndex == sizes.GetCount() - 1) {
        m_pageSize = CSize(TruncLength(customWidth), TruncLength(customHeight));
    } else {
        const CSize entry = sizes.GetAt(paperIndex);
        m_pageSize = portrait ? entry : CSize(entry.cy, entry.cx);
    }
    // Leaves 0.75 of the sheet free on every side, since 0.75 + 1 + 0.75 = 2.5. A4 portrait,
    // 21000000 by 29700000, gets a work area of 52500000 by 74250000 with the sheet's corner at
    // (15750000, 22275000).
    m_workSize = CSize(Scaled(m_pageSize.cx, 2.5), Scaled(m_pageSize.cy, 2.5));
    m_ptPosition = CPoint(Scaled(m_pageSize.cx, 0.75), Scaled(m_pageSize.cy, 0.75));
    m_nSelected = 1;

    // The grid whose step is the sheet: A4 portrait is grid 7 when the list
    // holds it; otherwise the last such entry.
    m_nGridId = -1;
    if (const CGridItemArray* pGrids = AppState().GetGridItems()) {
        const CGridItemArray& grids = *pGrids;
        if (m_pageSize == CSize(21000000, 29700000) && grids.FindById(7)) {
            m_nGridId = 7;
        } else {
            for (INT_PTR i = grids.GetSize() - 1; i >= 0; --i) {
                const CGridItem* p = grids.GetAt(i);
                if (CSize(p->m_stepX, p->m_stepY) == m_pageSize) {
                    m_nGridId = p->m_id;
                    break;
                }
            }
        }
    }
    // One label that covers the sheet: step and size equal the page, the origin is zero, and there
    // is one column and one row.
    m_grid.SetValues(CPoint(m_pageSize), m_pageSize, CPoint(), 0, 0, 1, 1);
}

CPage::~CPage()
{
    delete m_pBackground;
    m_pBackground = nullptr;
    DeleteAll(m_horzGuides);
    DeleteAll(m_vertGuides);
    DeleteAll(m_editZones);
    for (INT_PTR i = 0; i < m_metafileObjects.GetSize(); ++i)
        delete m_metafileObjects.GetAt(i);
    m_metafileObjects.RemoveAll();
    // Emptied explicitly because the members belong to the page's child list, not to the group.
    m_selectionGroup.EmptyLists();
}

void CPage::RecalcBounds(int, int, int) {}
CPage* CPage::GetPage() { return this; }
BOOL CPage::IsPage() { return TRUE; }
BOOL CPage::HasSeveralChildren() { return FALSE; }

CPageViewLink* CPage::GetView()
{
    return m_pDocument ? AppState().FindDocumentView(m_pDocument) : nullptr;
}

void CPage::SelectObject(CDraw* pObject, BOOL bAdd)
{
    CTmpGroup& selection = m_selectionGroup;
    // The old members are deselected while the group still lists them; emptying it first would
    // leave nothing to tell which objects were selected.
    if (!bAdd && selection.GetChildCount() > 0) {
        Deselect(0, 0, TRUE);
        selection.EmptyLists();
    }
    pObject->Select(1, 0, 0, nullptr, 1.0, 0, 0, TRUE);
    GetChildOffset(&m_ptSelectionOffset, pObject);
    // An object is a member once.
    if (!selection.Contains(pObject)) {
        // The offset record goes in together with the child, as the group keeps a place for each
        // member. It is zero because m_ptSelectionOffset already holds the object's own place.
        const POINT origin{0, 0};
        selection.AddOffsetsHead(&origin);
        selection.AddChildHead(0, 0, pObject);
    }
    selection.Select(1, 0, 0, nullptr, 1.0, 0, 0, FALSE);
    selection.UpdateOffsets();
}

void CPage::Unselect(CDraw* pObject)
{
    if (m_selectionGroup.Contains(pObject))
        m_selectionGroup.RemoveChild(pObject, 0);
}

// The marks are the label repetition's copies over the grid's cells, one
// cell a label part. A page of one part has no grid and an object not
// directly on this page is elsewhere: either keeps its object as it is.
void CPage::PlaceCalendarObject(CDraw* pObject, int first, int count, int vertical, int skipped, int kept)
{
    int columns = 0, rows = 0;
    if (GetPartCount(columns, rows) < 2)
        return;
    // The arguments change their names here: first is the number of cells to skip, vertical the
    // filling order, skipped the gap and kept the copies. The object may be replaced by its clones
    // and deleted, so callers must not use the pointer afterwards.
    RepeatOnParts(pObject, first, count, vertical ? 1 : 0, skipped, kept);
}

void CPage::InsertObject(int x, int y, CDraw* pObject, BOOL bSelect)
{
    AddChildHead(x, y, pObject);
    if (!bSelect)
        return;
    // The object's place becomes the selection origin, so its offset inside the group is zero.
    m_ptSelectionOffset = m_ptLastMember = CPoint(x, y);
    m_selectionGroup.EmptyLists();
    const POINT origin{0, 0};
    m_selectionGroup.AddOffsetsHead(&origin);
    m_selectionGroup.AddChildHead(0, 0, pObject);
}

PageSetup CPage::GetPageSetup() const
{
    PageSetup s;
    s.size = m_pageSize;
    s.halfTurn = m_bHalfTurn;
    s.paperIndex = m_nPaperIndex;
    s.portrait = m_bPortrait;
    s.top = m_nTopMargin;
    s.bottom = m_nBottomMargin;
    s.left = m_nLeftMargin;
    s.right = m_nRightMargin;
    return s;
}

void CPage::GetGridSettings(CPoint& step, CSize& labelSize, CPoint& origin, int& optionA,
                            int& optionB, int& columns, int& rows, int& gridId) const
{
    step = m_grid.m_step;
    labelSize = m_grid.m_size;
    origin = m_grid.m_origin;
    optionA = m_grid.m_nOptionA;
    optionB = m_grid.m_nOptionB;
    columns = m_grid.m_nColumns;
    rows = m_grid.m_nRows;
    gridId = m_nGridId;
}

CSize CPage::GetPageSize() const { return m_nCurrentPart >= 1 ? m_grid.m_size : m_pageSize; }

// No metafile is read: every conversion answers 0, and the caller says so.

BOOL CPage::IsPenultimateKind(int index) const
{
    // The printer's own entry and the custom size are the last two of the table, so both tests
    // count from its end. A new standard size must be inserted before them.
    return (index == -1 ? m_nPaperIndex : index) == PaperSizes().GetCount() - 2;
}

BOOL CPage::IsLastKind(int index) const
{
    return (index == -1 ? m_nPaperIndex : index) == PaperSizes().GetCount() - 1;
}

void CPage::CopyMarginsTo(CPage* pPage) const
{
    pPage->m_nTopMargin = m_nTopMargin;
    pPage->m_nBottomMargin = m_nBottomMargin;
    pPage->m_nLeftMargin = m_nLeftMargin;
    pPage->m_nRightMargin = m_nRightMargin;
}

void CPage::TakePaperOf(const CPage& previous)
{
    CPaperInfo paper;
    previous.GetPaperInfo(paper);
    if (!paper.m_strReference.IsEmpty()) {
        // A catalogue paper brings its own grid, guides and zones, so nothing more is copied; the
        // final 0 keeps the objects from following the change of grid.
        ApplyPaperLayout(paper, previous.m_bHalfTurn, 0);
        return;
    }
    if (!previous.m_bPortrait && m_bPortrait)
        RotateFormat(90);
    // Comes after the turn, because RotateFormat(90) does not keep the label layout. Flag 2 makes
    // ApplyGrid take the values as they are, since they already suit the previous page's
    // orientation.
    const CPageGrid& g = previous.m_grid;
    ApplyGrid(g.m_step.x, g.m_step.y, g.m_size.cx, g.m_size.cy, g.m_origin.x, g.m_origin.y, g.m_nOptionA,
              g.m_nOptionB, g.m_nColumns, g.m_nRows, previous.m_nGridId, 2);
}

void CPage::ApplyPrinterSetup()
{
    FitMarginsToPrinter(m_nTopMargin, m_nBottomMargin, m_nLeftMargin, m_nRightMargin,
                        m_nPaperIndex, m_bPortrait, 1);
}

void CPage::SetGridIndex(int id)
{
    // With -1 only the id changes and m_grid keeps its present layout.
    m_nGridId = id;
    if (id == -1)
        return;
    if (const CGridItemArray* pGrids = AppState().GetGridItems())
        m_grid.LoadFromGrid(*pGrids, id);
}

void CPage::GetMetafileMapping(int& a, int& b, int& c, CPoint& offset) const
{
    // The second extent comes out first, so the order of the arguments matters to callers.
    a = m_mfExtent2;
    b = m_mfExtent1;
    c = m_mfScale;
    offset = m_mfOffset;
}

BYTE CPage::GetFreeColorMark()
{
    std::set<int> used;
    POSITION pos = GetFirstChildPosition(nullptr);
    while (pos)
        if (const BYTE mark = GetNextChild(&pos)->GetColorMark())
            used.insert(mark);
    // The set is ascending and free of duplicates, so the first mismatch is the lowest gap. With
    // marks 1, 2 and 4 in use, expected rises to 3, meets 4 and 3 is returned. Objects with mark 0
    // were left out above.
    int expected = 1;
    for (int mark : used) {
        if (mark != expected)
            break;
        ++expected;
    }
    return BYTE(expected); // 256 wraps to 0
}

BOOL CPage::UpdateFields()
{
    BOOL changed = FALSE;
    POSITION pos = GetFirstChildPosition(nullptr);
    // Runs through all children even after a change is found, because each must refresh its own
    // fields.
    while (pos) {
        CDraw* pObject = GetNextChild(&pos);
        if (!pObject->UpdateFields())
            continue;
        changed = TRUE;
        if (!pObject->IsTextRect())
            pObject->InvalidateInView(FALSE);
    }
    return changed;
}

void CPage::RepaintSheet()
{
    if (CPageViewLink* pView = GetView()) {
        // The sheet's place in work-area coordinates, not from zero.
        const CRect sheet(m_ptPosition.x, m_ptPosition.y, m_ptPosition.x + m_pageSize.cx,
                          m_ptPosition.y + m_pageSize.cy);
        pView->InvalidateDocRect(sheet, TRUE, 1);
    }
}

void CPage::ShowBackground(BOOL bShown)
{
    m_bShowBackground = bShown;
    RepaintSheet();
}

void CPage::RemoveBackground()
{
    // Flags, pointer and strings are cleared before the repaint, so that drawing finds no trace of
    // the deleted picture. The null pointer also keeps the destructor from deleting it again.
    m_bShowBackground = 0;
    m_bHasBackground = 0;
    delete m_pBackground;
    m_pBackground = nullptr;
    m_strPaperRef.Empty();
    m_strPaperName.Empty();
    m_strPaperPicture.Empty();
    RepaintSheet();
}

void CPage::EnsureBackgroundFile() const
{
    if (!m_pBackground || m_strPaperPicture.IsEmpty() || m_strPaperRange.IsEmpty())
        return;
    AppState().FetchPaperPicture(m_strPaperPicture, m_strPaperRange);
}

void CPage::GetPaperSummary(CPaperInfo& info) const
{
    info.m_strReference = m_strPaperRef;
    info.m_strFormattedReference = m_strPaperName;
    // The stored value packs two facts: 2 is added for two-sided paper. A stored 3 gives two-sided
    // with kind 1, a stored 1 gives one-sided with kind 1.
    info.m_nTwoSided = m_nPaperKind >= 2;
    info.m_nKind = m_nPaperKind >= 2 ? m_nPaperKind - 2 : m_nPaperKind;
    info.m_strPicture = m_strPaperPicture;
    info.m_strPrefix = m_strPaperRange;
    info.m_nWidth = DocToDevice(m_pageSize.cx, 0.01);
    info.m_nHeight = DocToDevice(m_pageSize.cy, 0.01);
    info.m_nGridId = m_nGridId;
    // A record used before may still hold lists, which this summary must not pass on.
    info.m_zones.clear();
    info.m_guides.clear();
}

int CPage::GetMergeFieldCount()
{
    int count = 0;
    POSITION pos = GetFirstChildPosition(nullptr);
    while (pos)
        count += GetNextChild(&pos)->HasFields();
    return count;
}

void CPage::SetName(const char* name)
{
    // strncpy writes no terminator when the name fills all 49 characters, hence the zero set by
    // hand. A null name becomes an empty one.
    std::strncpy(m_szName, name ? name : "", kNameSize - 1);
    m_szName[kNameSize - 1] = '\0';
}

void FitMarginsToPrinter(int& top, int& bottom, int& left, int& right, int paperIndex,
                         int portrait, int bSilent)
{
    CWaitCursor wait;
    // The standard sizes set the paper; the printer's own entry and the
    // custom size keep the printer's paper.
    double widthMm = 0, heightMm = 0;
    // Sizes are passed in millimetres: A4's 21000000 gives 210.
    if (paperIndex >= 0 && paperIndex < CPaperSizeTable::kCount - 2) {
        const CSize size = PaperSizes().GetAt(paperIndex);
        widthMm = size.cx / 100000.0;
        heightMm = size.cy / 100000.0;
    }
    PrinterCaps caps;
    if (!GetDefaultPrinterCaps(widthMm, heightMm, portrait, caps))
        return;
    // Both resolutions are divisors below.
    if (caps.logPixelsX <= 0 || caps.logPixelsY <= 0)
        return;
    // An inch is 2540000 units, so 100 pixels at 600 per inch give 423333, about 4.2 mm. The
    // product needs 64 bits: it outgrows a 32-bit int from 846 pixels on.
    const auto toDoc = [](long long pixels, int ppi) { return int(pixels * 2540000LL / ppi); };
    const int minTop = toDoc(caps.physicalOffsetY, caps.logPixelsY);
    const int minLeft = toDoc(caps.physicalOffsetX, caps.logPixelsX);
    // What remains of the paper after the left border and the printable width. For 4960 pixels
    // with 4760 printable and an offset of 100, the right border is 100.
    const int minRight =
        toDoc(caps.physicalWidth - caps.horzRes - caps.physicalOffsetX, caps.logPixelsX);
    const int minBottom =
        toDoc(caps.physicalHeight - caps.vertRes - caps.physicalOffsetY, caps.logPixelsY);
    if (top >= minTop && bottom >= minBottom && left >= minLeft && right >= minRight)
        return;
    // Reached only when some margin is too small, so no question appears for margins that fit. Any
    // bSilent other than 1 asks, and No leaves all four unchanged.
    if (bSilent != 1 && UserServices().ShowMessage(IDS_FIT_MARGINS, MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    // Margins are only ever raised; one already wider than the printer's border stays as it is.
    top = std::max(top, minTop);
    bottom = std::max(bottom, minBottom);
    left = std::max(left, minLeft);
    right = std::max(right, minRight);
}
