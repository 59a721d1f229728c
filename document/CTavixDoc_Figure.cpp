// Turning an object into a reshapeable figure.
#include "document/CTavixDoc.h"

#include "document/CPage.h"
#include "document/CUserServices.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CDraw.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/StringIds.h"
#include "undo/CReplaceObjectTask.h"
#include "undo/CSuppressCloneTask.h"
#include "undo/CTaskStack.h"

namespace {

int ChildCountOf(CDraw* pObject)
{
    CComplexDraw* complex = CComplexDraw::AsComplex(pObject);
    return complex ? complex->GetChildCount() : 0;
}

} // namespace

BOOL CTavixDoc::ConvertToFigure(CDraw* pObject)
{
    if (!pObject || !m_pCurrentPage)
        return FALSE;
    // The clones would be left without a source: they go first, as a step
    // of their own that stays even when the conversion then fails.
    if (pObject->HasClones(FALSE)) {
        if (UserServices().ShowMessage(IDS_ASK_DELETE_CLONES, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return FALSE;
        m_taskStack.AddTask(new CSuppressCloneTask(this));
        SetModifiedFlag(TRUE);
    }
    // A plain figure is reshaped as a copy, so that cancelling the reshaping
    // undoes one step and finds the original.
    if (pObject->IsFigure() && ChildCountOf(pObject) == 0) {
        CDraw* pCopy = pObject->Clone();
        if (!pCopy)
            return FALSE;
        m_taskStack.AddTask(new CReplaceObjectTask(this, pObject, pCopy, 2));
        m_pCurrentPage->SelectObject(pCopy, FALSE);
        return TRUE;
    }
    CDraw* pParent = pObject->GetParent();
    const BOOL parentIsText = pParent && pParent->GetTextKind() != 0;
    if ((pObject->GetTextKind() != 0 || parentIsText) && !UserServices().ConfirmTextToFigure())
        return FALSE;
    // A character of a text: the whole text goes, as one figure unless the
    // text holds that character alone (and its companion).
    CDraw* pReplaced = parentIsText ? pParent : pObject;
    CDraw* pConverted = parentIsText && ChildCountOf(pParent) != 2 ? pParent : pObject;
    CDraw* pFigure = pConverted->ConvertToFigure();
    if (!pFigure)
        return FALSE;
    pFigure->RecalcBounds(0, 0, 2);
    m_taskStack.AddTask(new CReplaceObjectTask(this, pReplaced, pFigure, 2));
    m_pCurrentPage->SelectObject(pFigure, FALSE);
    return TRUE;
}
