/*
 * Turns one field of a merge data source into graphic text: the stored index selects a display
 * value through ValueOf, and SetText builds the characters from it. UpdateFields finds the source
 * through the page and its document, while ApplyMergeRecord is handed one by its caller. The index
 * is the only state added to the block's when saving or copying; the character box is worked out
 * again on request.
 */
#include "graphictext/CTTField.h"

#include "data/CMergeDataSource.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/ObjectCommands.h"
#include "graphictext/CTTChar.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "platform/afx/CArchive.h"
#include "platform/win/ZqMenu.h"

IMPLEMENT_SERIAL(CTTField, CTTBlock, VERSIONABLE_SCHEMA | 10)

void CTTField::Serialize(CArchive& ar)
{
    CTTBlock::Serialize(ar);
    if (ar.IsStoring()) {
        ar << LONG(m_nFieldIndex);
    } else {
        LONG index = -1;
        ar >> index;
        m_nFieldIndex = int(index);
    }
}

void CTTField::CopyTo(CDraw* pTarget)
{
    CTTBlock::CopyTo(pTarget);
    if (auto* pField = dynamic_cast<CTTField*>(pTarget))
        pField->m_nFieldIndex = m_nFieldIndex;
}

void CTTField::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    if (!menu.LoadMenu(IDR_MENU_TTBLOCK))
        return;
    menu.DeleteItem(ID_TEXT_VERTICAL);
    CDraw* pParent = CDraw::GetParent();
    if (!pParent || !pParent->IsPage()) {
        menu.DeleteItem(ID_DEFORMATION_EDIT);
        menu.DeleteItem(ID_DEFORMATION_CIRCLE);
    } else if (m_pDeformation) {
        // Editing stays on offer only for a deformation other than the circle, with no further
        // transform applied after it.
        if (m_PostTransform != CTransformator() || m_pDeformation->GetTypeCode() == kTransfoSpesCercle)
            menu.DeleteItem(ID_DEFORMATION_EDIT);
        menu.DeleteItem(ID_DEFORMATION_CIRCLE);
    } else {
        menu.DeleteItem(ID_DEFORMATION_EDIT);
        if (m_nAlignment == 4)
            menu.DeleteItem(ID_DEFORMATION_CIRCLE);
    }
    // Has to follow the deletions, which can leave separators side by side or at an end.
    menu.RemoveExtraSeparators();
    TrackObjectMenu(menu, {100, 564, 620, 635, 719, 641, 555}, pWnd, point);
}

const POINT* CTTField::GetCharBox()
{
    const POSITION first = FirstTextPos(), last = LastTextPos();
    const CTTChar* pFirst = first ? CTTChar::AsTTChar(GetChildAtPos(first)) : nullptr;
    const CTTChar* pLast = last ? CTTChar::AsTTChar(GetChildAtPos(last)) : nullptr;
    // Without a character at both ends the previous box is returned, all zeros if none was ever
    // computed.
    if (!pFirst || !pLast)
        return m_ptBox;
    m_ptBox[0] = pFirst->Glyph().m_ptCell[0];
    m_ptBox[1] = pFirst->Glyph().m_ptCell[1];
    // Only the last child's corners are shifted: a right edge at 40 in a cell offset by 300 lands
    // at 340. The first child's are used as they stand.
    const CPoint at = GetOffsetAt(last);
    for (int i = 2; i < 4; ++i)
        m_ptBox[i] = CPoint(pLast->Glyph().m_ptCell[i]) + at;
    return m_ptBox;
}

CString CTTField::ValueOf(const CMergeDataSource* pSource, int index)
{
    if (!pSource || index < 0 || index >= pSource->GetFieldCount())
        return CString();
    // Field values start at entry 20 of the display array, so field 3 reads entry 23. An array too
    // short for that gives an empty text.
    const int entry = 20 + index;
    return entry < pSource->m_arrDisplay.GetSize() ? pSource->m_arrDisplay[entry] : CString();
}

BOOL CTTField::UpdateFields()
{
    const CPage* pPage = GetPage();
    const CTavixDoc* pDoc = pPage ? pPage->m_pDocument : nullptr;
    CMergeDataSource* pSource = pDoc ? pDoc->GetMergeSource() : nullptr;
    // An index the source does not hold leaves the present text alone, whereas ApplyMergeRecord
    // would empty it.
    if (!pSource || m_nFieldIndex < 0 || m_nFieldIndex >= pSource->GetFieldCount())
        return FALSE;
    // Standing alone on a page, the field repaints itself; inside a text
    // its parent lays itself out and repaints.
    CDraw* pParent = CDraw::GetParent();
    const bool alone = !pParent || pParent->GetTextKind() == 0;
    // Invalidated before and after the change, because the old and new texts may cover different
    // areas.
    if (alone)
        InvalidateInView(FALSE);
    // Data-source values are text, not escapes: "C:\new" stays as it is.
    SetText(ValueOf(pSource, m_nFieldIndex), TRUE);
    if (alone)
        InvalidateInView(FALSE);
    return TRUE;
}

void CTTField::ApplyMergeRecord(CMergeDataSource* pSource, const MergeOptions*)
{
    SetText(ValueOf(pSource, m_nFieldIndex), TRUE);
}
