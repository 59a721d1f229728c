/*
 * Makes, removes, converts and finds linked copies of the selected objects. Creating one only
 * starts a placement in the view; deleting and converting go through tasks on the document's undo
 * stack, and selecting the source changes just the selection and its display. Both conversions put
 * a fresh copy of the source in the clone's place, but start from opposite ends: one from the
 * selected clones, the other from the selected source. Each copies the objects into a vector
 * first, because replacing them changes the lists they came from.
 */
#include "view/commands/CCloneCommands.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CClone.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "undo/CMultiTask.h"
#include "undo/CReplaceObjectTask.h"
#include "undo/CSuppressCloneTask.h"
#include "view/CTavixView.h"
#include "view/input/MouseStates.h"

#include <memory>
#include <vector>

BEGIN_MESSAGE_MAP(CCloneCommands, CViewCommands)
    ON_COMMAND(ID_CREATE_CLONE, OnCreateClone)
    ON_UPDATE_COMMAND_UI(ID_CREATE_CLONE, OnUpdateCreateClone)
    ON_COMMAND(ID_DELETE_CLONES, OnDeleteClones)
    ON_UPDATE_COMMAND_UI(ID_DELETE_CLONES, OnUpdateDeleteClones)
    ON_COMMAND(ID_CONVERT_TO_ORIGINAL, OnCloneToOriginal)
    ON_UPDATE_COMMAND_UI(ID_CONVERT_TO_ORIGINAL, OnUpdateCloneToOriginal)
    ON_COMMAND(ID_CLONES_TO_ORIGINALS, OnClonesToOriginals)
    ON_UPDATE_COMMAND_UI(ID_CLONES_TO_ORIGINALS, OnUpdateClonesToOriginals)
    ON_COMMAND(ID_SELECT_CLONE_SOURCE, OnSelectCloneSource)
END_MESSAGE_MAP()

namespace {

// The selected objects, in selection order.
std::vector<CDraw*> CloneCmdSelected(CTmpGroup* group)
{
    std::vector<CDraw*> out;
    for (POSITION pos = group ? group->GetFirstChildPosition(nullptr) : nullptr; pos;)
        if (CDraw* p = group->GetNextChild(&pos))
            out.push_back(p);
    return out;
}

} // namespace

void CCloneCommands::OnUpdateCreateClone(CCmdUI* pCmdUI)
{
    CTmpGroup* group = m_view.m_pCurrentPage ? m_view.CurrentSelection() : nullptr;
    pCmdUI->Enable(group && !m_view.NothingSelected() && group->IsTopLevel());
}

// No clone exists yet when this returns. The selection's rectangle is kept for the placement
// before the mouse state changes, and the click that ends the placement does the rest.
void CCloneCommands::OnCreateClone()
{
    CPage* page = m_view.m_pCurrentPage;
    if (!page || m_view.NothingSelected() || m_view.CurrentSelection()->IsClone())
        return;
    m_view.m_placeRect = page->GetSelectionRect();
    m_view.BeginPlacement(MS_PLACE_CLONE);
}

void CCloneCommands::OnUpdateDeleteClones(CCmdUI* pCmdUI)
{
    // One object with clones is enough to offer the command, even if the others selected have
    // none.
    bool any = false;
    for (CDraw* p : CloneCmdSelected(m_view.m_pCurrentPage ? m_view.CurrentSelection() : nullptr))
        any = any || p->HasClones(FALSE);
    pCmdUI->Enable(any);
}

void CCloneCommands::OnDeleteClones()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (doc && m_view.m_pCurrentPage && !m_view.NothingSelected())
        doc->m_taskStack.AddTask(new CSuppressCloneTask(doc));
}

void CCloneCommands::OnUpdateCloneToOriginal(CCmdUI* pCmdUI)
{
    CDraw* single = m_view.GetSingleSelection();
    pCmdUI->Enable(single && single->IsClone());
}

void CCloneCommands::OnCloneToOriginal()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    CPage* page = m_view.m_pCurrentPage;
    if (!doc || !page || m_view.NothingSelected())
        return;
    // The old rectangle and the list of objects are both taken before the first replacement, which
    // alters the selection they are read from.
    const CRect before = page->GetSelectionRect();
    const std::vector<CDraw*> selected = CloneCmdSelected(m_view.CurrentSelection());
    m_view.InvalidateDocRect(before, FALSE, 1);
    CDraw* lastCopy = nullptr;
    for (CDraw* p : selected) {
        auto* clone = dynamic_cast<CClone*>(p);
        // Objects that are not clones, and clones whose source or copy cannot be had, give a null
        // copy here and are left as they are.
        CDraw* source = clone && p->IsClone() ? clone->GetSource() : nullptr;
        CDraw* copy = source ? source->Clone() : nullptr;
        if (!copy)
            continue;
        // One task for each clone: converting three clones takes three undo steps to take back.
        doc->m_taskStack.AddTask(new CReplaceObjectTask(doc, p, copy, 0));
        lastCopy = copy;
    }
    // Only a lone object is followed by its copy in the selection; with several selected, no
    // single copy is picked out.
    if (selected.size() == 1 && lastCopy)
        page->SelectObject(lastCopy, FALSE);
    m_view.InvalidateDocRect(page->GetSelectionRect(), FALSE, 1);
    doc->SetModifiedFlag();
}

void CCloneCommands::OnUpdateClonesToOriginals(CCmdUI* pCmdUI)
{
    CDraw* single = m_view.GetSingleSelection();
    pCmdUI->Enable(single && single->HasClones(FALSE));
}

void CCloneCommands::OnClonesToOriginals()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    CDraw* single = m_view.GetSingleSelection();
    if (!doc || !single)
        return;
    m_view.CurrentSelection()->Refresh();
    // The list changes as clones are replaced: the clones of now are converted.
    std::vector<CClone*> clones;
    POSITION pos = nullptr;
    for (single->GetFirstClonePosition(pos); pos;)
        if (CClone* clone = single->GetNextClone(pos))
            clones.push_back(clone);
    auto multi = std::make_unique<CMultiTask>(doc);
    bool any = false;
    for (CClone* clone : clones) {
        // Each clone needs a copy of its own, since each copy takes a different place in the
        // drawing.
        CDraw* copy = single->Clone();
        if (!copy)
            continue;
        multi->AddAndDo(new CReplaceObjectTask(doc, clone, copy, 1));
        any = true;
    }
    // If no copy could be made the multiple task is freed by its unique pointer and the undo stack
    // stays unchanged.
    if (any)
        doc->m_taskStack.AddTask(multi.release());
}

void CCloneCommands::OnSelectCloneSource()
{
    CPage* page = m_view.m_pCurrentPage;
    auto* clone = dynamic_cast<CClone*>(m_view.GetSingleSelection());
    CDraw* source = clone ? clone->GetSource() : nullptr;
    // The selection belongs to one page, so a source that lies on another page is not selected.
    if (!page || !source || source->GetPage() != page)
        return;
    clone->UpdateUI(0);
    // The order matters: this rectangle is the clone's only while the clone is still selected.
    // After SelectObject the same call gives the source's, and both areas have to be redrawn.
    const CRect cloneRect = page->GetSelectionRect();
    page->SelectObject(source, FALSE);
    m_view.InvalidateDocRect(cloneRect, FALSE, 1);
    m_view.InvalidateDocRect(page->GetSelectionRect(), TRUE, 1);
    source->UpdateUI(1);
    source->UpdateStyleBar();
}
