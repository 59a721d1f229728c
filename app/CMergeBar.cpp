/*
 * Passes the record number in wParam to the active document; the message is answered 1 even when
 * there is no application or document.
 */
#include "app/CMergeBar.h"

#include "app/CTavixApp.h"
#include "widgets/ControlMessages.h"
#include "document/CTavixDoc.h"

IMPLEMENT_DYNAMIC(CMergeBar, CNouvelleBar)

BEGIN_MESSAGE_MAP(CMergeBar, CNouvelleBar)
    ON_MESSAGE(WM_GOTORECORD, OnGoToRecord)
END_MESSAGE_MAP()

LRESULT CMergeBar::OnGoToRecord(WPARAM wParam, LPARAM)
{
    CTavixApp* app = GetTavixApp();
    CTavixDoc* doc = app ? app->GetActiveDocument() : nullptr;
    if (!doc)
        return 1;
    doc->GoToRecord(int(wParam));
    return 1;
}
