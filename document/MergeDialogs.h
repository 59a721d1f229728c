#pragma once
// The dialogs of the document's merge commands (options of a merge into a
// new document, record search, filter and sort). The model shows no dialog:
// the view installs them when the program loads; without them the commands
// do nothing.
#include "document/MergeOptions.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <functional>

class CMergeDataSource;

// What the merge options dialog starts from and what the user chose.
struct MergeChoice {
    BOOL showFitGroup = TRUE; // FALSE hides the fitting group
    // Whether both sides can be merged (two pages on an undivided sheet).
    BOOL offerRectoVerso = FALSE;
    MergeOptions options;     // in: the initial copies; out: the options
    int rectoVerso = 0;       // out
};

class CMergeDialogs {
public:
    virtual ~CMergeDialogs() = default;

    // FALSE when the user cancels.
    virtual BOOL ChooseMergeOptions(MergeChoice& choice) = 0;
    // The record search over the source; showPosition after each move.
    virtual void SearchRecord(CMergeDataSource& source, std::function<void()> showPosition) = 0;
    // The filter and sort clause; FALSE when the user cancels.
    virtual BOOL ChooseRecordQuery(CMergeDataSource& source, CString& clause) = 0;
};

// The dialogs in use; null when none are installed.
CMergeDialogs* MergeDialogs();
// Installs pDialogs (not owned); null takes them back.
void SetMergeDialogs(CMergeDialogs* pDialogs);
