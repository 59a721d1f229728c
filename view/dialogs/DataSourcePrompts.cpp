/*
 * Asks for the merge data file and then for one of its tables, handing the answers back through
 * the reference parameters. The path from the first prompt is what the second passes to
 * CMergeDataSource, which may complete it. The folder of an accepted file is remembered as the
 * next starting folder.
 */
#include "view/dialogs/DataSourcePrompts.h"

#include "view/dialogs/CDlgSelectItem.h"
#include "view/CViewServices.h"
#include "view/AppDefaults.h"
#include "document/AppFolders.h"
#include "data/CMergeDataSource.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CFileDialog.h"
#include "resources/StringIds.h"

BOOL PromptDataSourceFile(CString& path)
{
    CString filter;
    filter.LoadString(IDS_DATA_SOURCE_FILTER);
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING, filter);
    CViewServices* app = ViewServices();
    if (app)
        dialog.m_ofn.lpstrInitialDir = app->DataFolder().IsEmpty() ? app->Defaults().m_dataPath : app->DataFolder();
    if (dialog.DoModal() != IDOK || dialog.GetUnicodePathNames().isEmpty())
        return FALSE;
    // The document's link keeps the path in the ANSI code page: a name it
    // cannot hold would later open another file, or none.
    const QString chosen = dialog.GetUnicodePathNames().front();
    // The round trip through the code page shows the loss: a Cyrillic name under a Western code
    // page comes back changed and is refused, with path and the remembered folder untouched.
    if (CString::FromQString(chosen).ToQString() != chosen) {
        CString message;
        AfxFormatString1(message, IDS_DATA_PATH_CODEPAGE, CString::FromQString(chosen));
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    path = CString::FromQString(chosen);
    // The next source is likely beside this one.
    if (app)
        app->DataFolder() = GetFolderOfPath(path);
    return TRUE;
}

BOOL ChooseDataSourceTable(CString& connect, CString& path, CString& table)
{
    CStringArray names;
    const BOOL found = CMergeDataSource::GetTableNames(connect, path, table, &names);
    // With no choice to offer, the result and the table are those GetTableNames gave. After a
    // cancelled choice, connect and path keep whatever it wrote to them.
    if (names.GetSize() < 2)
        return found;
    CDlgSelectItem dialog(AfxGetMainWnd());
    dialog.SetChoices(names, 0, FALSE, CString());
    table = dialog.DoModal() == IDOK ? dialog.GetSelectedText() : CString();
    return !table.IsEmpty();
}
