/*
 * Splits the selection into layout characters, which are deleted, and other objects, which are
 * selected again at the end. The deletion sub-task works on the page's selection, so the lists are
 * emptied and refilled with a single character before each one. All the work happens in the
 * constructor.
 */
#include "undo/CRemoveCtrlCharTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "graphictext/CTTChar.h"
#include "undo/CDeleteObjectTask.h"

#include <utility>
#include <vector>

namespace {

bool IsLayoutChar(CDraw* pObject)
{
    CTTChar* pChar = pObject->IsTTChar() ? CTTChar::AsTTChar(pObject) : nullptr;
    return pChar && pChar->IsControlChar();
}

} // namespace

CRemoveCtrlCharTask::CRemoveCtrlCharTask(CTavixDoc* pDoc) : CMultiTask(pDoc)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    CTmpGroup* pSelection = pPage->GetSelectionGroup();
    const CPoint origin = pPage->m_ptSelectionOffset;

    // Members front to back, as the selection will hold them again.
    std::vector<std::pair<CDraw*, POINT>> members;
    for (POSITION pos = pSelection->GetFirstChildPosition(nullptr); pos;) {
        // The offset is read first, because GetNextChild moves the position on.
        POINT at = *pSelection->GetOffsetPtrAt(&pos);
        members.emplace_back(pSelection->GetNextChild(&pos), at);
    }
    pSelection->EmptyLists();

    std::vector<std::pair<CDraw*, POINT>> kept;
    for (const auto& [pObject, offset] : members) {
        if (!IsLayoutChar(pObject)) {
            kept.emplace_back(pObject, offset);
            continue;
        }
        POINT at{0, 0};
        // Selection offsets are relative to the origin: a character at (130, 80) with origin (100,
        // 50) gets (30, 30).
        pPage->GetChildOffset(&at, pObject);
        at.x -= origin.x;
        at.y -= origin.y;
        pSelection->EmptyLists();
        pSelection->AddOffsetsHead(&at);
        pSelection->AddChildHead(at.x, at.y, pObject);
        AddAndDo(new CDeleteObjectTask(pDoc, 0));
        pPage->m_ptSelectionOffset = origin;
    }

    pSelection->EmptyLists();
    // Adding at the head reverses the order, so walking backwards restores it.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        pSelection->AddOffsetsHead(&it->second);
        pSelection->AddChildHead(it->second.x, it->second.y, it->first);
    }
    pSelection->SetSelected(1);
}
