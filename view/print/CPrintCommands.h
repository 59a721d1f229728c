#pragma once
// CPrintCommands: "&Imprimer..." — the repetition dialog for a first-label
// design, the system's print dialog, then the chosen pages on the printer,
// each page over the master page.
#include "view/commands/CViewCommands.h"

class CCmdUI;
class QPrinter;

class CPrintCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;
    afx_msg void OnFilePrint();
    afx_msg void OnUpdateFilePrint(CCmdUI* pCmdUI);

    // Pages from to to (numbers from 1) on the printer, the master page
    // left out as a page of its own; pRepeated prints with options, the
    // others unchanged. FALSE when the printer refused the job (nothing
    // is left of it).
    BOOL PrintPages(QPrinter& printer, int from, int to, class CPage* pRepeated, const struct MergeOptions& options);

    DECLARE_MESSAGE_MAP()
};
