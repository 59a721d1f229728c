// The page record of the document archive: writing, reading for every
// format version, and the repairs of pages that older versions wrote.
#include "document/CPage.h"

#include "document/CAppState.h"
#include "data/CGridItemArray.h"
#include "document/CUserServices.h"
#include "document/CGuideLine.h"
#include "document/CTavixDoc.h"
#include "document/ReadRepairs.h"
#include "pictures/CBackBmp.h"
#include "pictures/CForeBmp.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CodePage.h"
#include "platform/win/CWaitCursor.h"
#include "tables/CTableBD.h"
#include "text/CTextRect.h"
#include "undo/CMultiTask.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// The resolution of the pictures that stand in for objects the 3.x format
// cannot hold.
constexpr int kOlderSavePictureDpi = 150;

// Moves a position read from a file back by the first version's origin;
// a damaged position at the edge of the int range stays there.
int MovedBack(int position, int by)
{
    const long long moved = static_cast<long long>(position) - by;
    return int(std::clamp<long long>(moved, INT_MIN, INT_MAX));
}

// Lengths of a sheet and its label layout: 5 metres, so that the work area
// (2.5 sheets) and the layout's sums stay document lengths.
constexpr int kMaxPageLength = 500000000;
// Columns and rows of a label layout.
constexpr int kMaxLabelsPerLine = 10000;
// The fixed origin of the first format version, portrait sheet.
constexpr int kFirstOriginX = 34250000;
constexpr int kFirstOriginY = 27725000;

int ScaledTrunc(int value, double factor) { return int(std::trunc(value * factor)); }

void WritePoint(CArchive& ar, const POINT& pt) { ar << LONG(pt.x) << LONG(pt.y); }

CPoint ReadPoint(CArchive& ar)
{
    LONG x = 0, y = 0;
    ar >> x >> y;
    return CPoint(x, y);
}

int ReadLong(CArchive& ar)
{
    LONG value = 0;
    ar >> value;
    return value;
}

// Appends the elements of a stored list, each a new object of the class: a
// reference to an object read before would be owned twice. The count is
// not trusted: the list grows as it reads.
void ReadObjectList(CArchive& ar, CObList& list, const CRuntimeClass* pClass)
{
    const DWORD count = ar.ReadCount();
    for (DWORD i = 0; i < count; ++i)
        list.AddTail(ar.ReadUnsharedObject(pClass));
}

// Pages being read: a page is never stored inside another one.
thread_local int t_pagesLoading = 0;

// The system's letter test of the ANSI code page.
bool IsAnsiLetter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if ((u | 0x20) >= 'a' && (u | 0x20) <= 'z')
        return true;
    return u >= 0x80 && (CodePage::ToUpper(c) != CodePage::ToLower(c) || u == 0xAA ||
                         u == 0xBA || u == 0xDF);
}

// Catalogue values of the page's label grid; null without one.
const CGridItem* CatalogueGrid(int id)
{
    const CGridItemArray* pGrids = AppState().GetGridItems();
    return pGrids && id != -1 ? pGrids->FindById(id) : nullptr;
}

int ToWholeMm(int value) { return int(std::trunc(value / 100000.0 + 0.5)); }

} // namespace

void CPage::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StorePage(ar);
    else
        LoadPage(ar);
    m_ptPosition = CPoint(ScaledTrunc(m_pageSize.cx, 0.75), ScaledTrunc(m_pageSize.cy, 0.75));
}

// -- Writing --

void CPage::StorePage(CArchive& ar)
{
    // Only a save by the user removes the empty texts, undoably; other
    // writers (recovery files) leave the document as it is.
    CTavixDoc* pDoc = CTavixDoc::FromArchive(ar);
    if (pDoc && pDoc->m_bCleanUpOnSave && GetView()) {
        auto pTask = std::make_unique<CMultiTask>(pDoc);
        DeleteEmptyTexts(pTask.get());
        if (pTask->GetCount() > 0)
            pDoc->m_taskStack.AddTask(pTask.release());
    }
    const int level = OldFormatLevel(ar);

    ar << LONG(GetChildCount());
    for (POSITION pos = Seek(m_records.GetTailPosition(), false, Part::Child); pos;) {
        const ChildRecord& r = Step(&pos, false, Part::Child);
        // What the 3.x format cannot hold goes out as a stand-in, the page
        // keeping the object: a parametric line shape as a figure of its
        // outline, anything else as a picture of it.
        std::unique_ptr<CDraw> pConverted;
        if (level == 3 && r.pChild->GetRequiredFormatLevel() > 7) {
            if (r.pChild->IsLine()) {
                pConverted.reset(r.pChild->ConvertToFigure());
            } else {
                auto pPicture = std::make_unique<CForeBmp>();
                if (pPicture->RenderFromObject(r.pChild, kOlderSavePictureDpi))
                    pConverted = std::move(pPicture);
            }
        }
        if (pConverted) {
            ar.WriteUnsharedObject(pConverted.get());
        } else {
            // Measured as the reader will measure it: drawing flattens
            // outlines anew at each zoom (the preview's among them) and
            // leaves the bounds of the zoom before.
            r.pChild->RecalcBounds(0, 0, TRUE);
            ar.WriteObject(r.pChild);
        }
        WritePoint(ar, r.current);
        WritePoint(ar, r.untransformed);
    }
    ar << LONG(m_nTopMargin) << LONG(m_nBottomMargin) << LONG(m_nLeftMargin)
       << LONG(m_nRightMargin);
    ar << LONG(m_nPaperIndex) << BYTE(m_bPortrait);
    WritePoint(ar, CPoint(m_pageSize.cx, m_pageSize.cy));
    WritePoint(ar, CPoint(ScaledTrunc(m_pageSize.cx, 2.5), ScaledTrunc(m_pageSize.cy, 2.5)));
    ar << CString(m_szName);
    ar << LONG(m_nGridId);
    const BYTE flags = BYTE((m_nGridId == -1 && m_grid.m_nOptionA == -1 ? 2 : 0) +
                            (m_bShowBackground ? 1 : 0));
    ar << flags << BYTE(m_bHasBackground);
    ar << m_strPaperRef << BYTE(m_nPaperKind);
    ar << m_strPaperName << m_strPaperPicture << m_strPaperRange;
    ar << LONG(m_nCurrentPart) << LONG(m_bHalfTurn);
    // The older formats' page has no fit flag (their pages carry a lower
    // schema, so that this program reads them back right).
    if (level < 2)
        ar << LONG(m_bFit);
    if (m_bHasBackground && m_strPaperRef.IsEmpty())
        ar.WriteObject(m_pBackground);
    WriteObjectList(ar, m_horzGuides);
    WriteObjectList(ar, m_vertGuides);
    m_grid.SerializeVersioned(ar, 10);
    WriteObjectList(ar, m_editZones);
}

// -- Reading --

void CPage::LoadPage(CArchive& ar)
{
    if (t_pagesLoading > 0)
        AfxThrowArchiveException(CArchiveException::badClass,
                                 ar.GetFile() ? ar.GetFile()->GetFilePath() : CString());
    struct Loading {
        Loading() { ++t_pagesLoading; }
        ~Loading() { --t_pagesLoading; }
    } loading;
    ReadVersion(ar);
    const int v = m_nFormatVersion;
    LoadObjects(ar);
    BYTE flags = 0;
    LoadFormat(ar, v, flags);
    ReadObjectList(ar, m_horzGuides, RUNTIME_CLASS(CGuideLine));
    ReadObjectList(ar, m_vertGuides, RUNTIME_CLASS(CGuideLine));

    // Old CD documents and ring labels keep the catalogue grid's layout.
    const CTavixDoc* pDoc = CTavixDoc::FromArchive(ar);
    if ((pDoc && pDoc->m_nSmallProductKind == 2) || m_grid.m_nOptionA < -1) {
        CPageGrid scratch;
        scratch.SerializeVersioned(ar, v);
    } else {
        m_grid.SerializeVersioned(ar, v);
    }
    CheckLayout(ar);
    if (!m_strPaperRef.IsEmpty())
        LoadCataloguePaper(v, flags);
    ReadObjectList(ar, m_editZones, RUNTIME_CLASS(CPrefEdZone));
    m_ptPosition = CPoint(ScaledTrunc(m_pageSize.cx, 0.75), ScaledTrunc(m_pageSize.cy, 0.75));
    if (v < 1)
        MoveFromFirstVersionOrigin();
    RepairObjects(v);
    DrawEditZones(nullptr, 1.0, 0, 0);
}

int& ObjectsLeftOutWhileReading()
{
    thread_local int count = 0;
    return count;
}

void CPage::LoadObjects(CArchive& ar)
{
    const int n = ReadLong(ar);
    if (n < 0)
        ThrowArchiveBadFormat(ar);
    std::optional<CWaitCursor> wait;
    if (CTavixDoc::FromArchive(ar))
        wait.emplace();
    struct HideProgress {
        ~HideProgress() { UserServices().HideProgress(); }
    } hide;

    for (int i = 0; i < n; ++i) {
        UserServices().SetProgressPos(int(100LL * i / n));
        CDraw* pRead = nullptr;
        ar >> pRead;
        // An object that belongs somewhere already (read a second time by
        // reference) or a page (by reference: a new one refuses to be read
        // here) or one still reading itself is damage; none is this page's
        // to delete.
        if (pRead && (pRead->GetParent() || pRead->IsPage() || ar.IsBeingRead(pRead)))
            ThrowArchiveBadFormat(ar);
        if (CTextRect* pFrame = AsTextFrame(pRead))
            pFrame->TakeFromStory();
        std::unique_ptr<CDraw> pObject(pRead);
        const CPoint offset = ReadPoint(ar);
        const CPoint reference = ReadPoint(ar);
        if (!pObject) { // an entry without object adds nothing
            ++ObjectsLeftOutWhileReading();
            continue;
        }
        pObject->RecalcBounds(0, 0, TRUE);
        if (pObject->IsWWBlock()) {
            pObject->SetParent(this);
            pObject = std::make_unique<CTextRect>(pObject.get());
        } else if (auto* pTable = dynamic_cast<CTableBD*>(pObject.get()); pTable && !pTable->GetSource()) {
            // A vodevise table without its records stays as the plain table of its cells.
            pObject.reset(pTable->CTableau::Clone());
        }
        AddUntransformedOffsetHead(&reference);
        AddOffsetHead(&offset);
        CDraw* pAdded = pObject.release();
        InsertObject(offset.x, offset.y, pAdded, FALSE);
        pAdded->SetParent(this);
    }
}

void CPage::LoadFormat(CArchive& ar, int v, BYTE& flags)
{
    m_nTopMargin = ReadLong(ar);
    m_nBottomMargin = ReadLong(ar);
    m_nLeftMargin = ReadLong(ar);
    m_nRightMargin = ReadLong(ar);
    m_nPaperIndex = ReadLong(ar);
    BYTE portrait = 1;
    ar >> portrait;
    m_bPortrait = portrait;
    const CPoint size = ReadPoint(ar);
    if (size.x <= 0 || size.y <= 0 || size.x > kMaxPageLength || size.y > kMaxPageLength)
        ThrowArchiveBadFormat(ar);
    m_pageSize = CSize(size.x, size.y);
    const CPoint work = ReadPoint(ar);
    m_workSize = v < 1 ? CSize(ScaledTrunc(size.x, 2.5), ScaledTrunc(size.y, 2.5)) : CSize(work.x, work.y);
    CString name;
    ar >> name;
    SetName(name);
    // A grid that the list does not hold is no grid.
    const int gridId = ReadLong(ar);
    SetGridIndex(gridId != -1 && CatalogueGrid(gridId) ? gridId : -1);
    BYTE hasBackground = 0, kind = 0;
    ar >> flags >> hasBackground;
    m_bShowBackground = flags & 1;
    m_bHasBackground = hasBackground;
    ar >> m_strPaperRef >> kind;
    m_nPaperKind = kind;
    if (v > 3) {
        ar >> m_strPaperName >> m_strPaperPicture >> m_strPaperRange;
        m_strPaperPicture.MakeLower();
        if (m_strPaperPicture.Right(4) == ".bmp")
            m_strPaperPicture.Replace(".bmp", ".png");
    }
    m_nCurrentPart = v > 4 ? ReadLong(ar) : 0;
    m_bHalfTurn = v > 4 ? ReadLong(ar) : 0;
    if (v > 9)
        m_bFit = ReadLong(ar);
    if (m_bHasBackground && m_strPaperRef.IsEmpty()) {
        CBackBmp* pBackground = nullptr;
        ar >> pBackground;
        delete m_pBackground;
        m_pBackground = pBackground;
    }
}

// Label counts and the shown part are used as loop bounds and factors: a
// layout that would give absurd ones is damage.
void CPage::CheckLayout(CArchive& ar)
{
    const CPageGrid& g = m_grid;
    for (int length : {g.m_step.x, g.m_step.y, g.m_size.cx, g.m_size.cy, g.m_origin.x,
                       g.m_origin.y})
        if (length < -kMaxPageLength || length > kMaxPageLength)
            ThrowArchiveBadFormat(ar);
    int columns = 0, rows = 0;
    g.GetCounts(m_pageSize, columns, rows);
    if (std::abs(columns) > kMaxLabelsPerLine || std::abs(rows) > kMaxLabelsPerLine ||
        g.m_nColumns < 0 || g.m_nRows < 0 || g.m_nColumns > kMaxLabelsPerLine ||
        g.m_nRows > kMaxLabelsPerLine)
        ThrowArchiveBadFormat(ar);
    if (m_nCurrentPart < 0 || m_nCurrentPart > std::max(1, columns * rows))
        ThrowArchiveBadFormat(ar);
}

void CPage::LoadCataloguePaper(int v, BYTE flags)
{
    bool ask = true;
    if (v <= 3) {
        m_strPaperName = m_strPaperPicture = m_strPaperRange = m_strPaperRef;
        int k = 0;
        while (k < m_strPaperRange.GetLength() && IsAnsiLetter(m_strPaperRange[k]))
            ++k;
        m_strPaperRange = m_strPaperRange.Left(k);
        m_strPaperName = m_strPaperRange + "-" + m_strPaperRef.Right(m_strPaperRef.GetLength() - k);
    } else {
        ask = !m_strPaperPicture.IsEmpty() && !m_strPaperRange.IsEmpty() &&
              m_strPaperPicture[0] != '_';
    }
    if (ask) {
        m_bHasBackground = 0;
        delete m_pBackground;
        m_pBackground = nullptr;
        // A picture that cannot be had is marked, so later loads do not ask.
        if (!FindPaperPicture(m_strPaperPicture, m_strPaperRange, m_strPaperRef, m_strPaperName))
            m_strPaperPicture = "_" + m_strPaperPicture;
    }
    const CGridItem* pGrid = CatalogueGrid(m_nGridId);
    if (m_nGridId != -1)
        m_grid.m_nOptionA = pGrid ? pGrid->m_optionA : 0;
    else
        m_grid.m_nOptionA = (flags & 2) ? -1 : 0;
    const int b = pGrid ? pGrid->m_optionB : 0;
    if (b == 0) {
        m_grid.m_nOptionB = 0;
    } else if (b == CPageGrid::kInsertSheet) {
        m_nCurrentPart = 0;
    } else {
        const bool same = ToWholeMm(pGrid->m_labelWidth) == ToWholeMm(m_grid.m_size.cx) &&
                          ToWholeMm(pGrid->m_labelHeight) == ToWholeMm(m_grid.m_size.cy);
        m_grid.m_nOptionB = same ? b : -b;
    }
}

void CPage::MoveFromFirstVersionOrigin()
{
    const int horz = m_bPortrait ? kFirstOriginY : kFirstOriginX;
    const int vert = m_bPortrait ? kFirstOriginX : kFirstOriginY;
    for (POSITION pos = GetFirstHorzGuidePosition(); pos;) {
        CGuideLine* pGuide = GetNextHorzGuide(pos);
        pGuide->m_nPosition = MovedBack(pGuide->m_nPosition, horz);
    }
    for (POSITION pos = GetFirstVertGuidePosition(); pos;) {
        CGuideLine* pGuide = GetNextVertGuide(pos);
        pGuide->m_nPosition = MovedBack(pGuide->m_nPosition, vert);
    }
    for (POSITION pos = GetFirstEditZonePosition(); pos;) {
        CPrefEdZone* pZone = GetNextEditZone(pos);
        pZone->m_position.x = MovedBack(pZone->m_position.x, vert);
        pZone->m_position.y = MovedBack(pZone->m_position.y, horz);
    }
}

void CPage::RepairObjects(int v)
{
    // The walk is over a copy: removals may take clones out of the list.
    // Records are found through a map, made again after any removal, so
    // that a page of many objects is not searched once per object.
    std::vector<CDraw*> objects;
    for (POSITION pos = Seek(m_records.GetHeadPosition(), true, Part::Child); pos;)
        objects.push_back(Step(&pos, true, Part::Child).pChild);
    std::unordered_map<const CDraw*, POSITION> records;
    int mapped = -1;
    for (CDraw* pObject : objects) {
        if (mapped != m_nChildCount) {
            records.clear();
            for (POSITION at = m_records.GetHeadPosition(); at;) {
                const POSITION here = at;
                if (const CDraw* pChild = m_records.GetNext(at).pChild)
                    records.emplace(pChild, here);
            }
            mapped = m_nChildCount;
        }
        const auto found = records.find(pObject);
        if (found == records.end())
            continue; // removed with its source
        POSITION pos = found->second;
        pObject->SetParent(this);
        CRect rc;
        pObject->GetRect(&rc);
        // Edges compared, not subtracted: damaged coordinates may be anything.
        if (!pObject->IsClone() && (rc.left == rc.right || rc.top == rc.bottom)) {
            RemoveChild(pObject, 1);
            ++ObjectsLeftOutWhileReading();
            continue;
        }
        if (v < 1) {
            ChildRecord& r = Record(pos);
            r.current.x = MovedBack(r.current.x, m_bPortrait ? kFirstOriginX : kFirstOriginY);
            r.current.y = MovedBack(r.current.y, m_bPortrait ? kFirstOriginY : kFirstOriginX);
            pObject->AttachClonesToPage(this, m_bPortrait);
        }
        // A table of one cell or a one-entry tree is an object of its own,
        // not a group left with one member.
        CComplexDraw* pGroup = AsComplex(pObject);
        if (pGroup && pGroup->GetChildCount() == 1 && !pObject->IsTextRect() &&
            !pObject->IsLine() && !pObject->IsTag() && pObject->GetTableKind() == 0 &&
            !pObject->IsTreeDiagram())
            DissolveGroup(pos, pGroup);
    }
}

// Puts the only object of a group in the group's place, at the group's
// offset plus its own, and deletes the group.
void CPage::DissolveGroup(POSITION pos, CComplexDraw* pGroup)
{
    POSITION inner = pGroup->GetFirstChildPosition(nullptr);
    CDraw* pChild = pGroup->GetNextChild(&inner);
    POINT childOffset;
    pGroup->GetDirectChildOffset(&childOffset, pChild);
    pGroup->RemoveChild(pChild, 0);

    ChildRecord& r = Record(pos);
    const CPoint offset(r.current.x + childOffset.x, r.current.y + childOffset.y);
    CountWrapping(pGroup, -1);
    r.pChild = pChild;
    r.current = r.untransformed = offset;
    CountWrapping(pChild, +1);
    ForgetReshapeChild(pGroup);
    delete pGroup; // still the page's: its clones leave the page with it
    pChild->SetParent(this);
}
