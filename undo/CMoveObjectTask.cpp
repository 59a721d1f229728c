#include "undo/CMoveObjectTask.h"

#include "document/CPage.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CTmpGroup.h"

CMoveObjectTask::CMoveObjectTask(CTavixDoc*, CTmpGroup* pGroup, int dx, int dy) : m_dx(dx), m_dy(dy)
{
    for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;)
        if (CDraw* p = pGroup->GetNextChild(&pos))
            m_objects.push_back(p);
}

void CMoveObjectTask::MoveBy(int dx, int dy)
{
    for (CDraw* p : m_objects) {
        p->InvalidateInView(FALSE);
        if (auto* parent = dynamic_cast<CComplexDraw*>(p->CDraw::GetParent()))
            parent->MoveChild(p, dx, dy);
        p->InvalidateInView(FALSE);
    }
    // The selection's offsets follow its members.
    if (!m_objects.empty())
        if (CPage* page = m_objects.front()->GetPage())
            page->GetSelectionGroup()->UpdateOffsets();
}

void CMoveObjectTask::Do(CTavixDoc*) { MoveBy(m_dx, m_dy); }

void CMoveObjectTask::Undo(CTavixDoc*) { MoveBy(-m_dx, -m_dy); }
