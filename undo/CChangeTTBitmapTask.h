#pragma once
// CChangeTTBitmapTask: the picture of a picture-filled text replaced by a
// file. The file is read on the first Do only, so a redo gives the same
// picture even when the file changed or went; the undo gives back the
// whole former record (frame, effects and geometry included). After a Do
// the caller reads Loaded(): 0 means the file could not be read and the
// picture is as it was.
#include "pictures/CDIB.h"
#include "platform/afx/CString.h"
#include "undo/CTaskTmpGroup.h"

#include <memory>

class CTTBmp;

class CChangeTTBitmapTask : public CTaskTmpGroup {
public:
    // The selection's first member is the picture-filled text.
    CChangeTTBitmapTask(CTavixDoc* pDoc, const CString& path);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    int Loaded() const { return m_bLoaded; }

private:
    static CTTBmp* FirstTTBmpOf(CTmpGroup* pGroup);

    CDIB m_oldPicture;
    std::unique_ptr<CDIB> m_pLoaded; // the picture the first Do read
    CString m_strPath;
    int m_bLoaded = 1;
};
