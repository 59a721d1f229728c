#pragma once
// CDocumentWithUndo: the document base that keeps the undo history. Tasks
// set the repaint rectangle to the area to repaint after an undo or a redo.
#include "platform/afx/CRect.h"
#include "platform/win/CDocument.h"
#include "undo/CTaskStack.h"

class CDocumentWithUndo : public CDocument {
    DECLARE_DYNAMIC(CDocumentWithUndo)

public:
    CDocumentWithUndo();
    ~CDocumentWithUndo() override = default; // the stack deletes its tasks

    CTaskStack m_taskStack;
    CRect m_rcRepaint; // document units
};
