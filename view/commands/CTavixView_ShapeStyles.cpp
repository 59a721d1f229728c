// The characteristics of a star shape (command 33266) and the style of a
// speech bubble (commands 33260-33263), each change one undo step.
#include "view/CTavixView.h"

#include "document/CTavixDoc.h"
#include "drawing/CEtoile.h"
#include "view/dialogs/CDlgEtoiles.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "text/CPhylactere.h"
#include "undo/CChangeCaracStarTask.h"
#include "undo/CChangeStylePhylactereTask.h"
#include "undo/CTaskStack.h"

namespace {

// Null goes in and comes out as null, so callers can pass GetSingleSelection() directly. The
// static_cast rests on the IsKindOf test, which must stay ahead of it.
CEtoile* AsStar(CDraw* p)
{
    return p && p->IsEtoile() && p->IsKindOf(RUNTIME_CLASS(CEtoile)) ? static_cast<CEtoile*>(p) : nullptr;
}

CPhylactere* AsBubble(CDraw* p)
{
    return p && p->IsPhylactere() && p->IsKindOf(RUNTIME_CLASS(CPhylactere)) ? static_cast<CPhylactere*>(p)
                                                                             : nullptr;
}

} // namespace

// The dialog starts from the star's present values, and the task receives the edited ones without
// the star itself. OK pushes a task even if nothing was changed.
void CTavixView::OnStarCharacteristics()
{
    CEtoile* star = AsStar(GetSingleSelection());
    CTavixDoc* doc = GetTavixDocument();
    if (!star || !doc)
        return;
    CDlgEtoiles dlg(this);
    star->GetCharacteristics(&dlg.m_nKind, &dlg.m_nBranches, &dlg.m_ratio);
    if (dlg.DoModal() != IDOK)
        return;
    doc->m_taskStack.AddTask(new CChangeCaracStarTask(doc, dlg.m_nKind, dlg.m_nBranches, dlg.m_ratio));
}

void CTavixView::OnUpdateStarCharacteristics(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(AsStar(GetSingleSelection()) != nullptr);
}

// The style is the command's distance from the first one, so the identifiers must stay consecutive
// and in style order: with the first at 33260, command 33262 gives style 2.
void CTavixView::OnBubbleStyle(UINT nID)
{
    CTavixDoc* doc = GetTavixDocument();
    if (doc && AsBubble(GetSingleSelection()))
        doc->m_taskStack.AddTask(new CChangeStylePhylactereTask(doc, int(nID - ID_BUBBLE_STYLE_FIRST)));
}

void CTavixView::OnUpdateBubbleStyle(CCmdUI* pCmdUI)
{
    const CPhylactere* bubble = AsBubble(GetSingleSelection());
    pCmdUI->Enable(bubble != nullptr);
    // Same subtraction as in OnBubbleStyle, so the item of the bubble's present style is checked;
    // without a bubble the check is cleared.
    pCmdUI->SetCheck(bubble && bubble->GetStyle() == int(pCmdUI->m_nID - ID_BUBBLE_STYLE_FIRST));
}
