/*
 * Collects objects from a selection or a composite into plain vectors, and passes a composite task
 * to the document's stack unless it is empty.
 */
#include "view/commands/SelectionMembers.h"

#include "document/CTavixDoc.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CTmpGroup.h"
#include "text/CTextRect.h"
#include "undo/CMultiTask.h"
#include "undo/CTaskStack.h"

std::vector<CDraw*> SelectionMembers(CTmpGroup* group)
{
    std::vector<CDraw*> members;
    for (POSITION pos = group ? group->GetFirstChildPosition(nullptr) : nullptr; pos;)
        members.push_back(group->GetNextChild(&pos));
    return members;
}

std::vector<CTextRect*> ChildTextFrames(CDraw* object)
{
    std::vector<CTextRect*> frames;
    // An object that is no composite, or null, fails the cast and gives an empty list.
    auto* complex = dynamic_cast<CComplexDraw*>(object);
    for (POSITION pos = complex ? complex->GetFirstChildPosition(nullptr) : nullptr; pos;)
        if (CTextRect* frame = AsTextFrame(complex->GetNextChild(&pos)))
            frames.push_back(frame);
    return frames;
}

bool AnyMemberHasOutline(CTmpGroup* group)
{
    for (CDraw* p : SelectionMembers(group))
        if (p->SupportsOutlineStyle())
            return true;
    return false;
}

bool AddIfAnyTask(CTavixDoc* doc, std::unique_ptr<CMultiTask> multi)
{
    // An empty composite is destroyed with multi and leaves no undo step; otherwise release()
    // hands it to the stack.
    if (multi->GetCount() == 0)
        return false;
    doc->m_taskStack.AddTask(multi.release());
    return true;
}
