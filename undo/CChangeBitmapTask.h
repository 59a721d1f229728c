#pragma once
// CChangeBitmapTask: the picture of a picture object (or of a masked
// picture) replaced by another file. A raster file is loaded into the
// object, which keeps its place; the mask shapes of a masked picture named
// "Adjust…" follow the picture's new size; with the reduce flag a picture
// above the "ResMax" resolution is resampled. A metafile replaces the
// picture object by a metafile object. The file is read on the first Do
// only: a redo gives the same picture even when the file changed or went.
// After a Do the caller reads Succeeded(): 0 means nothing could be loaded,
// and it then shows message 300 and undoes and discards the task.
#include "platform/afx/CRect.h"
#include "platform/afx/CString.h"
#include "undo/CPictureTasks.h"

#include <memory>

class CTask;

class CChangeBitmapTask : public CTaskTmpGroup {
public:
    // resize: 0 none, 1 inside the frame, 2 covering it, 3 fitted exactly.
    CChangeBitmapTask(CTavixDoc* pDoc, const CString& path, int resize, int reduce);
    ~CChangeBitmapTask() override;

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    int Succeeded() const { return m_bSucceeded; }
    bool IsMetafile() const;
    // The mask-shape adjustments (raster) or the replacement (metafile);
    // null when none was needed.
    CTask* GetSubTask() const { return m_pSubTask; }

private:
    // The object's picture: the object itself or a composite's first
    // picture child; pOffset receives its place in the composite.
    CTvxBmp* FindPicture(CDraw* pObject, POINT* pOffset) const;
    void DoMetafile(CTavixDoc* pDoc, CDraw* pObject);
    void AdjustMaskShapes(CTavixDoc* pDoc, CComplexDraw* pGroup, CTvxBmp* pPicture, CPoint pictureAt,
                          const CRect& oldCorners);

    KeptPicture m_old;
    CString m_strPath;
    CString m_strExtension;
    CTask* m_pSubTask = nullptr; // owned
    int m_nResize;
    int m_bReduce;
    int m_bSucceeded = 1;
    CPoint m_ptOldPlace; // the picture's place in its parent
    // The picture as the first Do loaded it, before fitting: later runs
    // take it instead of the file.
    std::unique_ptr<CDIB> m_pLoaded;
};
