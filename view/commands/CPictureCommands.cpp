#include "view/commands/CPictureCommands.h"

#include "document/CTavixDoc.h"
#include "pictures/CTvxBmp.h"
#include "pictures/SEffet.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "undo/CEffetTask.h"
#include "view/CTavixView.h"

namespace {

constexpr int kEffectBlackAndWhite = 7;

} // namespace

BEGIN_MESSAGE_MAP(CPictureCommands, CViewCommands)
    ON_COMMAND(ID_PICTURE_BLACK_WHITE, OnBlackAndWhite)
    ON_UPDATE_COMMAND_UI(ID_PICTURE_BLACK_WHITE, OnUpdateSinglePicture)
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
