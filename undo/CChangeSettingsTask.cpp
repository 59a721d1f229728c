#include "undo/CChangeSettingsTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CSettings.h"
#include "drawing/CTmpGroup.h"
#include "resources/StringIds.h"

namespace {

// The fill kinds that keep their own gradient point.
bool KeepsGradientPoint(int fillKind) { return fillKind == kFillGradient || fillKind == kFillRays; }

} // namespace

CChangeSettingsTask::CChangeSettingsTask(CTavixDoc* pDoc, CSettings settings, int group)
    : CTaskTmpGroup(pDoc), m_nGroup(group)
{
    // A gradient point belongs to the selected objects only, not to the
    // children of selected groups.
    if (group == 18)
        RestoreSelection(pDoc, FALSE);
    else
        RestoreSelectionAndGroupChildren(pDoc, FALSE);
    CPage* pPage = pDoc->m_pCurrentPage;
    if (!pPage)
        return;
    pPage->GetSelectionGroup()->CollectSettings(&m_records);
    for (POSITION pos = m_records.GetHeadPosition(); pos;)
        TakeGroup(*static_cast<CSettings*>(m_records.GetNext(pos)), settings, group);
}

CChangeSettingsTask::~CChangeSettingsTask()
{
    for (POSITION pos = m_records.GetHeadPosition(); pos;)
        delete static_cast<CSettings*>(m_records.GetNext(pos));
}

void CChangeSettingsTask::TakeGroup(CSettings& record, const CSettings& given, int group)
{
    switch (group) {
    case 7:
        record.m_lineColor = given.m_lineColor;
        record.m_dashStyle = given.m_dashStyle;
        record.m_lineWidth = given.m_lineWidth;
        record.m_lineWidthPt = given.m_lineWidthPt;
        return;
    case 14: {
        const CPoint keep = record.m_gradientPoint;
        CSettings merged(given);
        merged.MergeGroup(record, 14);
        merged.m_gradientPoint = keep;
        record = std::move(merged);
        return;
    }
    default:
        // 16 names no field of the record.
        if (group < 0 || group > 18 || group == 16)
            return;
        // The style record's own merge: the group's fields from the new
        // values, the rest (all but the gradient point for 0) kept.
        CSettings merged(given);
        merged.MergeGroup(record, group);
        record = std::move(merged);
    }
}

void CChangeSettingsTask::Do(CTavixDoc* pDoc) { Exchange(pDoc, true); }

// Undo gives the records taken by Do back as they were: only a new filling
// has its gradient point recentred, so that undo gives back the former one.
void CChangeSettingsTask::Undo(CTavixDoc* pDoc) { Exchange(pDoc, false); }

void CChangeSettingsTask::Exchange(CTavixDoc* pDoc, bool bNewValues)
{
    CTmpGroup* pSelection = EnterSelection(pDoc, TRUE);
    CPage* pPage = pDoc->m_pCurrentPage;
    // Members and records in step from the tail; children added to the
    // selection without a record of their own (group 18) are left alone.
    POSITION member = pSelection->GetLastChildPosition(nullptr);
    POSITION record = m_records.GetTailPosition();
    while (member && record) {
        CDraw* pMember = pSelection->GetPrevChild(&member);
        auto* pRecord = static_cast<CSettings*>(m_records.GetPrev(record));
        if (!pMember || pMember->GetLockLevel() != 0)
            continue;
        CRect rc;
        pMember->GetRect(&rc);
        CSettings former;
        pMember->GetSettings(&former);
        if (bNewValues && m_nGroup == 14 && !KeepsGradientPoint(pRecord->m_fillKind))
            pRecord->m_gradientPoint = rc.CenterPoint();
        pMember->ApplySettings(*pRecord, m_nGroup, FALSE);
        if (pMember->GetColorMark() != 0 && m_nGroup != 18)
            pPage->MatchColors(pMember, m_nGroup);
        *pRecord = std::move(former);
        pMember->SetManagerMark(1);
    }
    LeaveSelection(pDoc);
    RefreshContextBars(pDoc);
}

const char* CChangeSettingsTask::GetName() { return LoadName(IDS_UNDO_CHANGE_ATTRIBUTE); }
