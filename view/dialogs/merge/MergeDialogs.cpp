// The merge commands' dialogs, installed for the document when the program
// loads.
#include "document/MergeDialogs.h"
#include "resources/StringIds.h"
#include "view/dialogs/merge/CDlgFusion.h"
#include "view/dialogs/merge/CDlgPropQueryRecords.h"
#include "view/dialogs/merge/CDlgSearchRecord.h"

namespace {

// Bridges the document's merge commands to the dialogs. Each call runs one modal dialog on the
// stack, so the source passed by reference only has to last for the call.
class ViewMergeDialogs : public CMergeDialogs {
public:
    BOOL ChooseMergeOptions(MergeChoice& choice) override
    {
        CDlgFusion dialog;
        dialog.showFitGroup = choice.showFitGroup ? 1 : 0;
        dialog.options = choice.options;
        dialog.offerRectoVerso = choice.offerRectoVerso;
        // Leaving without OK returns before choice is written, so the caller's options stay as
        // they were.
        if (dialog.DoModal() != IDOK)
            return FALSE;
        dialog.GetOptions(choice.options);
        choice.rectoVerso = dialog.rectoVerso;
        return TRUE;
    }

    void SearchRecord(CMergeDataSource& source, std::function<void()> showPosition) override
    {
        CDlgSearchRecord dialog(nullptr);
        dialog.m_pSource = &source;
        dialog.m_showRecordPosition = std::move(showPosition);
        dialog.DoModal();
    }

    BOOL ChooseRecordQuery(CMergeDataSource& source, CString& clause) override
    {
        CDlgPropQueryRecords sheet(IDS_QUERY_RECORDS_CAPTION, nullptr, 0);
        sheet.m_pSource = &source;
        if (sheet.DoModal() == IDCANCEL)
            return FALSE;
        // The filter clause must come before the sort clause, the order Apply also uses.
        clause = sheet.m_strFilter + sheet.m_strSort;
        return TRUE;
    }
};

ViewMergeDialogs g_viewMergeDialogs;
// The comma expression runs SetMergeDialogs during static initialization; the object is defined
// above it so that it is constructed first.
const bool g_installed = (SetMergeDialogs(&g_viewMergeDialogs), true);

} // namespace
