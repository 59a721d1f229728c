/*
 * Changes the shape of a single selected star or speech bubble. Each handler first narrows the
 * selection to the class it needs, so another object, or none, ends the command quietly and greys
 * its menu entry. The change itself goes to the document's task stack.
 */
#include "view/commands/CShapeStyleCommands.h"

#include "document/CTavixDoc.h"
#include "drawing/CEtoile.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "text/CPhylactere.h"
#include "undo/CChangeCaracStarTask.h"
#include "undo/CChangeStylePhylactereTask.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"
#include "view/dialogs/CDlgEtoiles.h"

BEGIN_MESSAGE_MAP(CShapeStyleCommands, CViewCommands)
    ON_COMMAND(ID_STAR_PROPERTIES, OnStarCharacteristics)
    ON_UPDATE_COMMAND_UI(ID_STAR_PROPERTIES, OnUpdateStarCharacteristics)
    ON_COMMAND_RANGE(ID_BUBBLE_STYLE_FIRST, ID_BUBBLE_STYLE_LAST, OnBubbleStyle)
    ON_UPDATE_COMMAND_UI_RANGE(ID_BUBBLE_STYLE_FIRST, ID_BUBBLE_STYLE_LAST, OnUpdateBubbleStyle)
END_MESSAGE_MAP()

namespace {

// Null goes in and comes out as null, so callers pass the selection unchecked. The runtime class
// is tested before the static_cast, which checks nothing itself.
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

void CShapeStyleCommands::OnStarCharacteristics()
{
    CEtoile* star = AsStar(m_view.GetSingleSelection());
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!star || !doc)
        return;
    CDlgEtoiles dlg(&m_view);
    star->GetCharacteristics(&dlg.m_nKind, &dlg.m_nBranches, &dlg.m_ratio);
    // Leaving without OK pushes no task, so the undo list stays as it was.
    if (dlg.DoModal() != IDOK)
        return;
    doc->m_taskStack.AddTask(new CChangeCaracStarTask(doc, dlg.m_nKind, dlg.m_nBranches, dlg.m_ratio));
}

void CShapeStyleCommands::OnUpdateStarCharacteristics(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(AsStar(m_view.GetSingleSelection()) != nullptr);
}

void CShapeStyleCommands::OnBubbleStyle(UINT nID)
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    // The style is the distance from the first id: ID_BUBBLE_STYLE_FIRST + 2 gives style 2.
    // OnUpdateBubbleStyle counts the same way for the check mark.
    if (doc && AsBubble(m_view.GetSingleSelection()))
        doc->m_taskStack.AddTask(new CChangeStylePhylactereTask(doc, int(nID - ID_BUBBLE_STYLE_FIRST)));
}

void CShapeStyleCommands::OnUpdateBubbleStyle(CCmdUI* pCmdUI)
{
    const CPhylactere* bubble = AsBubble(m_view.GetSingleSelection());
    pCmdUI->Enable(bubble != nullptr);
    pCmdUI->SetCheck(bubble && bubble->GetStyle() == int(pCmdUI->m_nID - ID_BUBBLE_STYLE_FIRST));
}
