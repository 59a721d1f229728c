#pragma once
// CObjectZoomCommands: zoom to the selection and to every object of the page; the zoom becomes the user's choice.
#include "platform/afx/CRect.h"
#include "view/commands/CViewCommands.h"

class CCmdUI;

class CObjectZoomCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;
    afx_msg void OnZoomToSelection();
    afx_msg void OnZoomToAllObjects();
    afx_msg void OnUpdateZoomToObjects(CCmdUI* pCmdUI);

private:
    void ZoomToObjects(CRect r);

    DECLARE_MESSAGE_MAP()
};
