/*
 * Applies and removes deformations of a graphic text block, and lays such a block along a circle
 * or a curve. Free deformations are passed on to CDeformTool or the view, while presets, removal
 * and text on a shape become tasks on the document's stack. These handlers find their block
 * through SelectedBlock() or FindTextAndShape() and return without a task when the selection does
 * not fit. The handles of an existing deformation are read before the task that removes it is
 * made, since that task receives them.
 */
#include "view/commands/CDeformationCommands.h"

#include "view/CViewServices.h"
#include "view/CViewFrame.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "graphictext/deform/CTransfoSpesPaths.h"
#include "resources/CommandIds.h"
#include "undo/CMultiTask.h"
#include "undo/CSpesTask.h"
#include "undo/CTexteSurFormeTasks.h"
#include "view/CTavixView.h"
#include "view/dialogs/CDlgTexteSurForme.h"
#include "view/tools/CDeformTool.h"
#include "document/CAppState.h"
#include "platform/win/CCmdUI.h"

#include <vector>

namespace {

// Twenty consecutive IDs. OnPredefinedShape subtracts the first to get a shape index from 0 to 19,
// so the order of the IDs is the order of the shapes.
constexpr UINT kFirstPresetShape = 32886, kLastPresetShape = 32905;

CTTBlock* DeformBlockOf(CDraw* p)
{
    // A null object or one without a text kind gives null. The static_cast relies on the IsKindOf
    // test just before it.
    return p && p->GetTextKind() != 0 && p->IsKindOf(RUNTIME_CLASS(CTTBlock)) ? static_cast<CTTBlock*>(p)
                                                                                : nullptr;
}

// The block's deformation handles. A path writes its points, its flag word
// and the sentinel: the buffer is sized by its points.
std::vector<POINT> DeformHandlesOf(CTTBlock* pBlock)
{
    const CTransfoSpes* pDef = pBlock->FindDeformation();
    // A path of 10 points needs 12 entries: the points, the flag word and the sentinel. The type
    // code must be checked before the cast, as only a path has Points(). A block without a
    // deformation keeps the 64.
    size_t room = 64; // the envelopes have at most sixteen
    if (pDef && pDef->GetTypeCode() == kTransfoSpesCourbe)
        room = static_cast<const CTransfoSpesCourbe*>(pDef)->Points().size() + 2;
    std::vector<POINT> handles(room);
    // The vector shrinks to the count actually written; a negative count is taken as 0 and gives
    // an empty vector.
    handles.resize(size_t(std::max(pBlock->GetDeformationHandles(handles.data()), 0)));
    return handles;
}

} // namespace

BEGIN_MESSAGE_MAP(CDeformationCommands, CViewCommands)
    ON_COMMAND_RANGE(ID_DEFORMATION_BEZIER, ID_DEFORMATION_CIRCLE, OnDeformation)
    ON_COMMAND(ID_DEFORMATION_EDIT, OnDeformationEdit)
    ON_COMMAND_RANGE(ID_END_DEFORMATION_CANCEL, ID_END_DEFORMATION_KEEP, OnEndDeformation)
    ON_UPDATE_COMMAND_UI_RANGE(ID_END_DEFORMATION_CANCEL, ID_END_DEFORMATION_KEEP, OnUpdateEndDeformation)
    ON_COMMAND_RANGE(kFirstPresetShape, kLastPresetShape, OnPredefinedShape)
    ON_COMMAND(ID_DEFORMATION_PALETTE, OnPredefinedShapePalette)
    ON_COMMAND(ID_DEFORMATION_CANCEL, OnCancelDeformations)
    ON_COMMAND(ID_TEXT_ON_CIRCLE, OnTextOnCircle)
    ON_COMMAND(ID_TEXT_ON_CURVE, OnTextOnCurve)
END_MESSAGE_MAP()

CTTBlock* CDeformationCommands::SelectedBlock() const { return DeformBlockOf(m_view.GetSingleSelection()); }

bool CDeformationCommands::FindTextAndShape(CTTBlock*& pText, CDraw*& pShape) const
{
    // Both are cleared first, so callers may pass uninitialised pointers. If the selection holds
    // several texts or several other objects, the last of each kind is kept; the result is true
    // only when both were found.
    pText = nullptr;
    pShape = nullptr;
    CPage* pPage = m_view.m_pCurrentPage;
    if (!pPage)
        return false;
    CTmpGroup* pGroup = pPage->GetSelectionGroup();
    for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;) {
        CDraw* p = pGroup->GetNextChild(&pos);
        if (CTTBlock* b = DeformBlockOf(p))
            pText = b;
        else
            pShape = p;
    }
    return pText && pShape;
}

// The command ID tells the tool which deformation to start; editing an existing one goes through
// the same Begin with its own ID.
void CDeformationCommands::OnDeformation(UINT nID) { m_view.Tool<CDeformTool>().Begin(nID); }

void CDeformationCommands::OnDeformationEdit() { m_view.Tool<CDeformTool>().Begin(ID_DEFORMATION_EDIT); }

void CDeformationCommands::OnEndDeformation(UINT nID) { m_view.OnEndDeformation(nID); }

void CDeformationCommands::OnUpdateEndDeformation(CCmdUI* pCmdUI)
{
    // Both conditions are needed: the application's edit mode alone does not tell whether this
    // view's tool is the one running.
    pCmdUI->Enable(AppEditMode() == EditMode::FreeDeformation && m_view.Tool<CDeformTool>().IsRunning());
}

void CDeformationCommands::OnPredefinedShapePalette()
{
    CViewFrame* frame = ViewFrame();
    if (!frame)
        return;
    // The palette opens 100 pixels right of and below the last press, so it does not cover that
    // point. The position is converted to screen coordinates only when the view has a window.
    CPoint at = m_view.m_ptLastDown + CPoint(100, 100);
    if (m_view.m_hWnd)
        m_view.ClientToScreen(&at);
    frame->PopupDeformationPalette(at);
}

void CDeformationCommands::OnPredefinedShape(UINT nID)
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CTTBlock* pBlock = SelectedBlock();
    if (!pDoc || !pBlock)
        return;
    // The size matches the count of 16 given to the tasks below; the three must change together.
    POINT handles[16];
    // The shape index is the distance from the first ID: 32890 gives 4.
    pBlock->GetPresetShapeHandles(handles, int(nID - kFirstPresetShape));
    const CTransfoSpes* pOld = pBlock->FindDeformation();
    if (!pOld) {
        pDoc->m_taskStack.AddTask(new CDeformeTextTask(pDoc, kTransfoSpesLibre, handles, 16));
        return;
    }
    // The old deformation off and the new one on, in one step.
    const std::vector<POINT> old = DeformHandlesOf(pBlock);
    auto* pTask = new CMultiTask(pDoc);
    // The type code and handles come from the old deformation while it is still on the block. Once
    // this task has run, pOld must not be used again.
    pTask->AddAndDo(new CDeformeTextTaskSupprime(pDoc, int(pOld->GetTypeCode()), old.data(), int(old.size())));
    pTask->AddAndDo(new CDeformeTextTask(pDoc, kTransfoSpesLibre, handles, 16));
    pDoc->m_taskStack.AddTask(pTask);
}

void CDeformationCommands::OnCancelDeformations()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CTTBlock* pBlock = SelectedBlock();
    // Nothing to take off: no task, so no empty undo step.
    if (!pDoc || !pBlock || !CDeformeTextTaskSupprime::HasDeformation(pDoc))
        return;
    // Kept in a local so that the buffer outlives the constructor call that reads it through
    // data().
    const std::vector<POINT> handles = DeformHandlesOf(pBlock);
    pDoc->m_taskStack.AddTask(new CDeformeTextTaskSupprime(pDoc, int(pBlock->FindDeformation()->GetTypeCode()),
                                                           handles.data(), int(handles.size())));
}

void CDeformationCommands::OnTextOnCircle()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CTTBlock* pText;
    CDraw* pShape;
    if (!pDoc || !FindTextAndShape(pText, pShape))
        return;
    CDlgTexteSurCercle dialog(&m_view);
    // The dialog is given both objects before it opens, and its parameters are read only after OK;
    // Cancel leaves without a task.
    dialog.SetObjects(pShape, pText);
    if (dialog.DoModal() != IDOK)
        return;
    int flags = 0, mode = 0;
    double start = 0, end = 0;
    BOOL symmetric = FALSE;
    dialog.GetParams(&flags, &mode, &start, &end, &symmetric);
    auto* pTask = new CTexteSurCercleTask(pDoc, flags, mode, start, end, symmetric);
    // A task that holds no steps is deleted instead of pushed, so undo has no step that does
    // nothing.
    if (pTask->GetCount() > 0)
        pDoc->m_taskStack.AddTask(pTask);
    else
        delete pTask;
}

void CDeformationCommands::OnTextOnCurve()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CTTBlock* pText;
    CDraw* pCurve;
    if (!pDoc || !FindTextAndShape(pText, pCurve))
        return;
    CDlgTexteSurCourbe dialog(&m_view);
    dialog.SetObjects(pCurve, pText);
    if (dialog.DoModal() != IDOK)
        return;
    int flags = 0, placement = 0;
    dialog.GetParams(&flags, &placement);
    // Built as for the circle, but with flags and a placement only; here too an empty task is
    // deleted, since the stack never receives it.
    auto* pTask = new CTexteSurCourbeTask(pDoc, flags, placement);
    if (pTask->GetCount() > 0)
        pDoc->m_taskStack.AddTask(pTask);
    else
        delete pTask;
}
