/*
 * Supplies the default behaviour and shared state of a drawing object: its rectangle, settings,
 * selection, text wrap, lock level and marks. The kind queries answer no or 0, so a derived class
 * needs to answer only for what it is. An object does not store its place on the page; repainting
 * climbs the parent chain to the page, asks it for the offset and passes the moved rectangle to
 * its view. A source keeps a list of its clones, and changes of lock level, repaints and
 * destruction reach them too. The list and its separate counter have to change together.
 */
#include "drawing/CDraw.h"

#include "document/CAppState.h"
#include "drawing/DocUnits.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CClone.h"
#include "document/CPageViewLink.h"
#include "resources/StringIds.h"

#include <utility>

// VERSIONABLE_SCHEMA lets Serialize see the stored schema number and read older data. Without it,
// MFC raises an archive exception whenever the number differs from 10.
IMPLEMENT_SERIAL(CDraw, CObject, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CSimpleDraw, CDraw, VERSIONABLE_SCHEMA | 10)

namespace {

// Kind name of an object the program does not know better.

} // namespace

CDraw::CDraw() = default;

// The transforms and the extrusion belong to this object and are deleted with it. Clones are
// detached and then taken off the page, which is found through the parent, so the parent must
// still exist at this point.
CDraw::~CDraw()
{
    while (!m_transforms.IsEmpty())
        delete m_transforms.RemoveHead();

    // The clone forgets its source first, so its own destructor does not
    // call back into this half-destroyed object.
    while (!m_clones.IsEmpty()) {
        CClone* pClone = m_clones.RemoveHead();
        pClone->SetSource(nullptr);
        if (CPage* pPage = GetPage())
            pPage->RemoveChild(pClone, 2);
    }
    // RemoveHead bypasses RemoveClone, so the counter has to be reset by hand.
    m_nCloneCount = 0;

    delete m_pExtrusion;
}

// -- Archive and diagnostics --

void CDraw::AssertValid() const {}
void CDraw::Dump(CDumpContext&) const {}

// -- Drawing and geometry --

void CDraw::Draw(int, int, CDC*, double, int, int, RECT, UINT, COLORREF, INT_PTR) {}

BOOL CDraw::IsOrContains(const CDraw* pObject) { return pObject == this; }
BOOL CDraw::IsComplex() { return FALSE; }

// Announces one closed polygon of five points. GetPolyPoints must write exactly as many, or the
// arrays of the caller no longer fit.
int* CDraw::GetPolyCounts(int* counts, BOOL)
{
    counts[0] = 5;
    counts[1] = 1;
    return counts;
}

// cursors[0] is the next free point and cursors[1] the next free polygon, so several objects can
// fill the same arrays in turn. With cursors {10, 2} the points go to 10 to 14, polyCounts[2]
// becomes 5, the cursors end as {15, 3} and 10 is returned.
int CDraw::GetPolyPoints(POINT* points, int* polyCounts, int* cursors, const POINT* offset, int)
{
    // Without an active view the outline is taken at zoom 1 with no scroll,
    // so the counts still match GetPolyCounts.
    const ViewMapping m = ActiveViewMapping(offset, FALSE);
    const double zoom = m.zoom;
    const CPoint shift = m.shift;
    // The first corner comes again as the fifth point to close the outline.
    const CPoint corners[5] = {
        CPoint(m_rect.left, m_rect.top),     CPoint(m_rect.left, m_rect.bottom),
        CPoint(m_rect.right, m_rect.bottom), CPoint(m_rect.right, m_rect.top),
        CPoint(m_rect.left, m_rect.top),
    };
    const int first = cursors[0];
    for (int i = 0; i < 5; ++i) {
        CPoint device;
        points[first + i] = DocToDevicePoint(device, corners[i].x + shift.x, corners[i].y + shift.y, zoom);
    }
    polyCounts[cursors[1]] = 5;
    cursors[0] += 5;
    cursors[1] += 1;
    return first;
}

void CDraw::DrawOverlay(int, int, CDC*, double, int, int, int) {}
// Swaps edges that are the wrong way round: left 80 and right 20 become 20 and 80.
void CDraw::RecalcBounds(int, int, int) { m_rect.NormalizeRect(); }
void CDraw::GetRect(RECT* pRect) { *pRect = m_rect; }
void CDraw::SetRect(RECT rc) { m_rect = rc; }

BOOL CDraw::GetBoundRect(RECT* pRect, BOOL)
{
    GetRect(pRect);
    return TRUE;
}

// -- Selection and hit tests --

int CDraw::IsSelected() { return m_nSelected; }
void CDraw::Select(int state, int, int, CDC*, double, int, int, BOOL) { m_nSelected = state; }
void CDraw::SetSelected(int state) { m_nSelected = state; }
void CDraw::Deselect(int, int, BOOL) { m_nSelected = 0; }
void CDraw::Transform(const COperation&, BOOL, BOOL, BOOL) {}

// -- Copies and the parent --

void CDraw::CopyTo(CDraw* pTarget)
{
    // Only the target's parent pointer is set; the target is not entered in the parent's list of
    // children. Selection, user data, transforms, clones and extrusion are not copied here, so a
    // class that needs them in its copies must add them.
    pTarget->SetParent(m_pParent);
    pTarget->SetRect(m_rect);
    pTarget->SetSettings(m_settings);
    pTarget->m_strName = m_strName;
    pTarget->m_nTransformed = m_nTransformed;
    // ExchangeTextWrap must have somewhere to write the old values, which are not needed here.
    TextWrap scratch;
    pTarget->ExchangeTextWrap(&scratch, TextWrap{m_nWrapMode, m_nWrapStyle, m_nWrapDistance});
    pTarget->SetLockLevel(m_nLockLevel);
    pTarget->SetColorMark(m_nColorMark);
    pTarget->m_nManagerMark = m_nManagerMark;
}

// This class cannot produce a copy, so callers must expect null. The call still clears the
// selection of the object itself.
CDraw* CDraw::Clone()
{
    m_nSelected = 0;
    return nullptr;
}

CDraw* CDraw::GetParent() { return m_pParent; }

void CDraw::SetParent(CDraw* pParent)
{
    m_pParent = pParent;
    // The extrusion keeps its own parent pointer, which has to follow this one.
    if (m_pExtrusion)
        m_pExtrusion->SetParent(pParent);
}

int CDraw::GetUserData() { return m_nUserData; }
void CDraw::SetUserData(int value) { m_nUserData = value; }

// -- Style --

BOOL CDraw::GetSettings(CSettings* pSettings)
{
    *pSettings = m_settings;
    return TRUE;
}

BOOL CDraw::SetSettings(CSettings settings)
{
    m_settings = settings;
    return TRUE;
}

void CDraw::ApplySettings(CSettings, int, BOOL) {}

void CDraw::ScaleLineWidth(double factor)
{
    if (m_settings.m_lineWidth == 0)
        return;
    // Both conversions cut off the fraction: width 100 with factor 1.5 gives 150, and 150 / 35.71
    // = 4.2 is stored as 4. The second value must be computed after the first.
    m_settings.m_lineWidth = int(m_settings.m_lineWidth * factor);
    m_settings.m_lineWidthPt = int(m_settings.m_lineWidth / 35.71);
    // Group 6 lets the class pass the new width on.
    ApplySettings(m_settings, 6, TRUE);
}

void CDraw::CollectSettings(CObList*) {}
COLORREF CDraw::GetFillColor() { return m_settings.m_fillColor; }
COLORREF CDraw::GetSecondColor() { return m_settings.m_secondColor; }

void CDraw::SetColors(COLORREF fill, COLORREF second)
{
    m_settings.m_fillColor = fill;
    m_settings.m_secondColor = second;
}

void CDraw::SetRasterOp(int rop) { m_settings.m_rop = rop; }

void CDraw::SetFillKind(int kind, int style)
{
    m_settings.m_fillKind = kind;
    m_settings.m_fillStyle = style;
}

void CDraw::SetGradientPoint(int x, int y) { m_settings.m_gradientPoint = CPoint(x, y); }
void CDraw::GetTypeName(CString& name) { name.LoadString(IDS_UNKNOWN_OBJECT); }
BOOL CDraw::SupportsOutlineStyle() { return FALSE; }
BOOL CDraw::SupportsFill(BOOL) { return FALSE; }
// Tests the rounded-down value: after ScaleLineWidth a width of 35 counts as no line, since 35 /
// 35.71 gives 0, while 36 gives 1.
BOOL CDraw::HasLineWidth() { return m_settings.m_lineWidthPt > 0; }

// -- Kind queries: answered by the family their name gives --

int CDraw::GetTextKind() { return 0; }
BOOL CDraw::ContainsText(int) { return FALSE; }
BOOL CDraw::ContainsTextRect() { return FALSE; }
BOOL CDraw::AreAllCells() { return FALSE; }
BOOL CDraw::AreAllTables() { return FALSE; }
BOOL CDraw::IsWWBlock() { return FALSE; }
BOOL CDraw::IsTextRect() { return FALSE; }
BOOL CDraw::IsTag() { return FALSE; }
BOOL CDraw::IsCell() { return FALSE; }
int CDraw::GetTableKind() { return 0; }
BOOL CDraw::IsTTBmp() { return FALSE; }
BOOL CDraw::IsTreeDiagram() { return FALSE; }
BOOL CDraw::IsReservedKind() { return FALSE; }
BOOL CDraw::IsPhylactere() { return FALSE; }
BOOL CDraw::IsParchemin() { return FALSE; }
void CDraw::OnViewScrolled(int, int, int, int, double) {}
BOOL CDraw::IsTTChar() { return FALSE; }
BOOL CDraw::IsTTSymbol() { return FALSE; }
BOOL CDraw::ContainsOnlyTTChars() { return FALSE; }
BOOL CDraw::IsEllipse() { return FALSE; }
BOOL CDraw::IsEtoile() { return FALSE; }
BOOL CDraw::CanReshape() { return FALSE; }
int CDraw::GetRequiredFormatLevel() { return 0; }

// -- Extrusion (the rest in CDraw_Extrusion.cpp) --

BOOL CDraw::GetExtrusionParams(CExtrusionParams* pParams)
{
    *pParams = m_extrusion;
    // Type -1 stands for no extrusion. The parameters are copied out even then, so the caller must
    // check the result before using them.
    return m_extrusion.type != -1;
}

void CDraw::SetColorAdjustments(int, int, int, int) {}
BOOL CDraw::GetColorAdjustments(CDIBProperties*) { return FALSE; }

CDraw* CDraw::ConvertToFigure() { return nullptr; }
BOOL CDraw::IsFigure() { return FALSE; }
BOOL CDraw::IsOleItem() { return FALSE; }
int CDraw::GetReshapeState() { return 0; }
BOOL CDraw::HasExtrusion() { return m_extrusion.type != -1; }
int CDraw::GetExtrusionType() { return m_extrusion.type; }
void CDraw::MarkTransformed() { m_nTransformed = 1; }
int CDraw::IsMarkedTransformed() { return m_nTransformed; }
BOOL CDraw::HasSeveralChildren() { return FALSE; }
BOOL CDraw::CanGroup() { return FALSE; }
int CDraw::GetHandleMask() { return m_nHandleMask; }
BOOL CDraw::IsPicture() { return FALSE; }
void CDraw::CollectPictures(CObList*) {}
BOOL CDraw::IsWmf() { return FALSE; }
BOOL CDraw::IsEmf() { return FALSE; }
BOOL CDraw::IsBezier() { return FALSE; }
BOOL CDraw::IsLine() { return FALSE; }
BOOL CDraw::IsBarCode() { return FALSE; }

// -- Clones --

BOOL CDraw::HasClones(BOOL bThisOnly)
{
    if (m_nCloneCount > 0)
        return TRUE;
    // The parent is asked with TRUE, so the search ends one level up and does not climb further.
    return !bThisOnly && m_pParent && m_pParent->HasClones(TRUE);
}
BOOL CDraw::IsClone() { return FALSE; }

// Counter and list change together here and in RemoveClone, because HasClones reads only the
// counter.
void CDraw::AddClone(CClone* pClone)
{
    ++m_nCloneCount;
    m_clones.AddTail(pClone);
}

void CDraw::GetFirstClonePosition(POSITION& pos) { pos = m_clones.GetHeadPosition(); }
CClone* CDraw::GetNextClone(POSITION& pos) { return m_clones.GetNext(pos); }

void CDraw::RemoveClone(CClone* pClone)
{
    // The counter drops only if the clone was really listed, so a call for an unknown clone
    // changes nothing.
    if (POSITION pos = m_clones.Find(pClone)) {
        m_clones.RemoveAt(pos);
        --m_nCloneCount;
    }
}

int CDraw::GetCloneCount() { return m_nCloneCount; }

// -- Page and position --

BOOL CDraw::IsTopLevel()
{
    // A clone does not count, even directly on the page, and neither does an object inside a
    // group, whose parent is the group.
    if (IsClone())
        return FALSE;
    return m_pParent && m_pParent->IsPage();
}

void CDraw::InvalidateClones()
{
    CPage* pPage = GetPage();
    CPageViewLink* pView = pPage ? pPage->GetView() : nullptr;
    if (!pView)
        return;
    POSITION pos = pPage->GetFirstChildPosition(nullptr);
    while (pos) {
        // The offset must be read while pos still stands on this child, because GetNextChild moves
        // it on.
        POINT offset = *pPage->GetOffsetPtrAt(&pos);
        CDraw* pChild = pPage->GetNextChild(&pos);
        if (!pChild->IsKindOf(RUNTIME_CLASS(CClone)))
            continue;
        CDraw* pSource = static_cast<CClone*>(pChild)->GetSource();
        // Clones of the direct parent are included: a change inside a group also shows in the
        // clones of that group.
        if (!pSource || (pSource != this && pSource != m_pParent))
            continue;
        CRect rc;
        pChild->GetRect(&rc);
        pView->InvalidateDocRect(rc + offset, FALSE, 1);
    }
}

// Without a parent, the answer is the current page of the active document, which need not hold
// this object. With no active document it is null, so callers must check.
CPage* CDraw::GetPage()
{
    if (m_pParent)
        return m_pParent->GetPage();
    CTavixDoc* pDoc = AppState().GetActiveDocument();
    return pDoc ? pDoc->m_pCurrentPage : nullptr;
}

// After a load the clones stand in the source's list only; each goes to
// the front of the page, at its stored place less the page's frame shift.
void CDraw::AttachClonesToPage(CPage* pPage, BOOL bSwap)
{
    if (!pPage || !HasClones(FALSE))
        return;
    // The two values trade places with bSwap. Without it, a stored position (27725100, 34250200)
    // lands at (100, 200).
    const CPoint shift = bSwap ? CPoint(34250000, 27725000) : CPoint(27725000, 34250000);
    for (POSITION pos = m_clones.GetHeadPosition(); pos;) {
        CClone* pClone = m_clones.GetNext(pos);
        pClone->SetParent(pPage);
        const POINT at{pClone->GetStoredPosition().x - shift.x,
                       pClone->GetStoredPosition().y - shift.y};
        // Offset and child each go in at the head, one pair at a time, so they stay matched. The
        // last clone in the list therefore ends up frontmost.
        pPage->AddOffsetsHead(&at);
        pPage->AddChildHead(at.x, at.y, pClone);
    }
}
BOOL CDraw::IsPage() { return FALSE; }
void CDraw::OnRemovedFromPage() {}
void CDraw::OnRestoredToPage() {}

void CDraw::InvalidateInView(BOOL bUpdateNow)
{
    if (AppViewSuspended())
        return;
    CPage* pPage = GetPage();
    if (!pPage)
        return;
    POINT pos;
    // m_rect is in the object's own frame; the page supplies the offset that moves it into place
    // for the view.
    pPage->GetChildOffset(&pos, this);
    InvalidateClones();
    if (CPageViewLink* pView = pPage->GetView())
        pView->InvalidateDocRect(m_rect + pos, bUpdateNow, 1);
}

// No mark is set while the view is suspended, so changes made during that time leave
// m_nManagerMark as it was.
void CDraw::MarkLookChanged()
{
    if (!AppViewSuspended())
        m_nManagerMark = kManagerLook;
}

// -- Names and merge fields (CDraw_Names.cpp) --

void CDraw::DeleteEmptyTexts(CMultiTask*) {}

// -- Text wrap: the object's own three values (spans and reflow in
// CDraw_Wrap.cpp) --

BOOL CDraw::CanWrapText() { return FALSE; }
int CDraw::GetWrapMode() { return m_nWrapMode; }

TextWrap* CDraw::GetWrap(TextWrap* pOut)
{
    *pOut = TextWrap{m_nWrapMode, m_nWrapStyle, m_nWrapDistance};
    return pOut;
}

// The old values are read before they are overwritten. Since wrap is passed as a copy, one
// variable can serve as both input and output; pOld must not be null.
TextWrap* CDraw::ExchangeTextWrap(TextWrap* pOld, TextWrap wrap)
{
    GetWrap(pOld);
    m_nWrapMode = wrap.mode;
    m_nWrapStyle = wrap.style;
    m_nWrapDistance = wrap.distance;
    return pOld;
}

// These three return the previous value, which a caller can pass back to restore it.
int CDraw::ExchangeWrapMode(int mode) { return std::exchange(m_nWrapMode, mode); }
int CDraw::ExchangeWrapStyle(int style) { return std::exchange(m_nWrapStyle, style); }
int CDraw::ExchangeWrapDistance(int distance) { return std::exchange(m_nWrapDistance, distance); }

// -- Lock level --

int CDraw::SetLockLevel(int level)
{
    // The level also goes to the clones, so hiding a source hides them as well. Their own former
    // levels are not returned, only that of this object, so restoring it gives them all the same
    // level.
    const int old = std::exchange(m_nLockLevel, level);
    POSITION pos = m_clones.GetHeadPosition();
    while (pos)
        m_clones.GetNext(pos)->SetLockLevel(level);
    return old;
}

int CDraw::GetLockLevel() { return m_nLockLevel; }

// -- Colour marks, frame state, merging, HTML --

void CDraw::ReservedHook() {}
BOOL CDraw::CanInsertField() { return FALSE; }
BOOL CDraw::UpdateFields() { return FALSE; }
void CDraw::ApplyMergeRecord(CMergeDataSource*, const MergeOptions*) {}
// Unlike the queries around it, the default is yes: a class must override this to refuse a text.
BOOL CDraw::AcceptsText(const CString&) { return TRUE; }
void CDraw::OnBeforeSave() {}
// Empties the string so that the caller does not go on with text left from another object.
void CDraw::GetMergeText(CString& text) { text.Empty(); }
int CDraw::MergeHook(const CString&, const CString&, int) { return 0; }

