/*
 * Shows Qt's folder dialog and writes the answer back through the parameter that gave the starting
 * folder.
 */
#include "platform/win/FolderBrowser.h"

#include "platform/afx/StringTable.h"
#include "platform/win/CWnd.h"

#include <QFileDialog>

void BrowseForFolder(CString& path, CWnd* pOwner, UINT nTitleId)
{
    CString title;
    if (nTitleId != 0)
        title.LoadString(nTitleId);
    // Saved first, because path is emptied before the dialog opens and stays so on a cancel.
    const QString start = path.ToQString();
    path.Empty();
    const QString chosen = QFileDialog::getExistingDirectory(pOwner ? pOwner->m_hWnd : nullptr, title.ToQString(),
                                                             start, QFileDialog::ShowDirsOnly);
    // A root choice stays "/" instead of becoming "//".
    if (!chosen.isEmpty())
        path = CString::FromQString(chosen.endsWith('/') ? chosen : chosen + '/');
}
