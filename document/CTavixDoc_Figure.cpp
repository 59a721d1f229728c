// Turning an object into a reshapeable figure.
#include "document/CTavixDoc.h"

#include "document/CPage.h"
#include "drawing/CDraw.h"
#include "undo/CReplaceObjectTask.h"
#include "undo/CTaskStack.h"

BOOL CTavixDoc::ConvertToFigure(CDraw* pObject)
{
    if (!pObject || !m_pCurrentPage)
        return FALSE;
    if (pObject->IsFigure())
        return TRUE;
    // An object shown by clones would leave them without a source.
    if (!pObject->CanReshape() || pObject->HasClones(FALSE))
        return FALSE;
    CDraw* pFigure = pObject->ConvertToFigure();
    if (!pFigure)
        return FALSE;
    pFigure->RecalcBounds(0, 0, 2);
    m_taskStack.AddTask(new CReplaceObjectTask(this, pObject, pFigure, 2));
    return TRUE;
}
