/*
 * Swaps the picture inside the selection's first member, provided it is a picture-filled text. The
 * constructor copies the current picture out of the saved selection, so it must run before the
 * first Do. Do and Undo both work between EnterSelection and LeaveSelection and find the text anew
 * each time, so no pointer to it is kept.
 */
#include "undo/CChangeTTBitmapTask.h"

#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "graphictext/CTTBmp.h"
#include "resources/StringIds.h"

CChangeTTBitmapTask::CChangeTTBitmapTask(CTavixDoc* pDoc, const CString& path)
    : CTaskTmpGroup(pDoc), m_strPath(path)
{
    if (CTTBmp* pText = FirstTTBmpOf(&m_savedSelection))
        pText->Picture().CopyTo(&m_oldPicture);
}

CTTBmp* CChangeTTBitmapTask::FirstTTBmpOf(CTmpGroup* pGroup)
{
    POSITION pos = pGroup ? pGroup->GetFirstChildPosition(nullptr) : nullptr;
    CDraw* pFirst = pos ? pGroup->GetNextChild(&pos) : nullptr;
    // Null for an empty group or a first member of another kind; callers test for it.
    return pFirst && pFirst->IsTTBmp() ? static_cast<CTTBmp*>(pFirst) : nullptr;
}

void CChangeTTBitmapTask::Do(CTavixDoc* pDoc)
{
    CTmpGroup* pSelection = EnterSelection(pDoc, FALSE);
    CTTBmp* pText = FirstTTBmpOf(pSelection);
    if (!pText) {
        m_bLoaded = 0;
    } else if (m_pLoaded) {
        pText->SetPictureFrom(*m_pLoaded);
    } else {
        m_bLoaded = pText->LoadPictureFile(m_strPath);
        if (m_bLoaded) {
            // Filled only after a successful read, so a redo after a failed one tries the file
            // again.
            m_pLoaded = std::make_unique<CDIB>();
            pText->Picture().CopyTo(m_pLoaded.get());
        }
    }
    LeaveSelection(pDoc);
}

void CChangeTTBitmapTask::Undo(CTavixDoc* pDoc)
{
    CTmpGroup* pSelection = EnterSelection(pDoc, FALSE);
    if (CTTBmp* pText = FirstTTBmpOf(pSelection))
        pText->SetPictureFrom(m_oldPicture);
    LeaveSelection(pDoc);
}

const char* CChangeTTBitmapTask::GetName() { return LoadName(IDS_UNDO_IMPORT_PICTURE); }
