#pragma once
// CHtmlMailCommands: the current page as HTML. "Exporter la page en &html"
// writes it to a file with its pictures in "<name>_images" beside it; the
// mail commands hand it to the SMTP dialog (pictures as inline parts) or to
// the desktop's mail program (page and pictures attached). Mail pictures live
// in a private temporary folder that is removed whatever happens.
#include "view/commands/CViewCommands.h"

class CHtmlMailCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;
    // 33386, 33393 or 33394.
    afx_msg void OnPageHtmlOrMail(UINT nID);

private:
    void ExportToFile();
    void SendByMail(UINT nID);
    // The width dialog with "eSize"; FALSE on cancel.
    BOOL AskWidth(BOOL bMail, int* pWidth, int* pFlags);
    DECLARE_MESSAGE_MAP()
};
