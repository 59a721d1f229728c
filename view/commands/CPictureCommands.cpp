#include "view/commands/CPictureCommands.h"

#include "document/CTavixDoc.h"
#include "pictures/CTvxBmp.h"
#include "pictures/SEffet.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "undo/CEffetTask.h"
#include "undo/CPictureTasks.h"
#include "view/CTavixView.h"
#include "view/dialogs/CDIBSheet.h"
#include "view/dialogs/CDlgRemoveEffets.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kEffectBlackAndWhite = 7;

} // namespace

BEGIN_MESSAGE_MAP(CPictureCommands, CViewCommands)
    ON_COMMAND(ID_PICTURE_BLACK_WHITE, OnBlackAndWhite)
    ON_UPDATE_COMMAND_UI(ID_PICTURE_BLACK_WHITE, OnUpdateSinglePicture)
    ON_COMMAND_EX(ID_EFFECTS_RELIEFS, OnPictureEffects)
    ON_COMMAND_EX(ID_EFFECTS_TEXTURES, OnPictureEffects)
    ON_COMMAND_EX(ID_EFFECTS_ARTISTIC, OnPictureEffects)
    ON_COMMAND_EX(ID_EFFECTS_LIGHT, OnPictureEffects)
    ON_COMMAND_EX(ID_EFFECTS_OPTICS, OnPictureEffects)
    ON_COMMAND_EX(ID_EFFECTS_DEFORMATIONS, OnPictureEffects)
    ON_COMMAND_EX(ID_EFFECTS_OTHERS, OnPictureEffects)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EFFECTS_DEFORMATIONS, ID_EFFECTS_OTHERS, OnUpdateSinglePicture)
    ON_COMMAND(ID_PICTURE_REMOVE_EFFECTS, OnRemoveEffects)
    ON_UPDATE_COMMAND_UI(ID_PICTURE_REMOVE_EFFECTS, OnUpdateSinglePicture)
END_MESSAGE_MAP()

CTvxBmp* CPictureCommands::SinglePicture() const
{
    CDraw* pObject = m_view.GetSingleSelection();
    return pObject && pObject->IsPicture() && pObject->IsKindOf(RUNTIME_CLASS(CTvxBmp))
               ? static_cast<CTvxBmp*>(pObject)
               : nullptr;
}

void CPictureCommands::OnUpdateSinglePicture(CCmdUI* pCmdUI) { pCmdUI->Enable(SinglePicture() != nullptr); }

void CPictureCommands::OnBlackAndWhite()
{
    CTvxBmp* pPicture = SinglePicture();
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    if (!pPicture || !pDoc)
        return;
    SEffet effect;
    effect.m_nType = kEffectBlackAndWhite;
    pDoc->m_taskStack.AddTask(new CEffetTask(pDoc, pPicture, &effect));
}

BOOL CPictureCommands::OnPictureEffects(UINT nID)
{
    static constexpr UINT groups[7] = {ID_EFFECTS_RELIEFS, ID_EFFECTS_TEXTURES,    ID_EFFECTS_ARTISTIC, ID_EFFECTS_LIGHT,
                                       ID_EFFECTS_OPTICS,  ID_EFFECTS_DEFORMATIONS, ID_EFFECTS_OTHERS};
    CTvxBmp* pPicture = SinglePicture();
    if (!pPicture)
        return TRUE;
    const int group = int(std::find(std::begin(groups), std::end(groups), nID) - std::begin(groups));
    CDIBSheet sheet(&m_view);
    // A picture that cannot be copied (its file failed to load) has nothing to preview.
    if (sheet.SetPicture(pPicture, group))
        sheet.DoModal();
    return TRUE;
}

void CPictureCommands::OnRemoveEffects()
{
    CTvxBmp* pPicture = SinglePicture();
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    if (!pPicture || !pDoc)
        return;
    CDlgRemoveEffets dlg;
    if (dlg.DoModal() != IDOK)
        return;
    const std::vector<int> chosen = dlg.GetChosen();
    pDoc->m_taskStack.AddTask(new CEffetRemoveTask(pDoc, pPicture, int(chosen.size()), chosen.data()));
}
