// The document's picture export: the export dialog's choices, the file's
// name, the overwrite question, then the page rendered and saved by
// extension (or its selection as a metafile).
#include "document/CTavixDoc.h"

#include "data/export/ImageExport.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "document/CUserServices.h"
#include "platform/afx/StringTable.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CFileDialog.h"
#include "platform/win/CWaitCursor.h"
#include "resources/StringIds.h"

#include <QFileInfo>

void CTavixDoc::OnFileExportImage()
{
    CPage* pPage = m_pCurrentPage;
    if (!pPage)
        return;
    CPageViewLink* pView = pPage->GetView();
    if (pView)
        pView->EndCurrentEdits(AppEditMode(), TRUE);
    ExportImage(*pPage);
    if (pView)
        pView->EndTextEditing();
}

void CTavixDoc::ExportImage(CPage& page)
{
    CUserServices& services = UserServices();
    ImageExportChoice choice;
    if (!services.ChooseImageExport(page, choice))
        return;

    // The proposed name: "image" in the picture folder, else the document's
    // own name (its extension kept in front of the picture's).
    const CString folder = services.GetPictureFolder();
    CString name = folder.IsEmpty() ? CString() : folder + "image";
    if (name.IsEmpty())
        name = GetPathName();
    if (name.IsEmpty())
        name = GetTitleWithoutMark();
    CString extension = choice.extension;
    extension.MakeUpper();
    FileRequest request;
    request.bOpen = FALSE;
    request.kind = FileKind::Picture;
    request.fileName = name + "." + extension;
    request.flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLESIZING;
    request.filter.LoadString(IDS_EXPORT_FILTER);
    request.title.LoadString(IDS_EXPORT_TITLE);
    // The entry of the chosen format, 1-based; none when no entry matches.
    request.filterIndex = 0;
    const QStringList parts = request.filter.ToQString().split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (!parts[i].isEmpty() && parts[i].startsWith(extension.ToQString())) {
            request.filterIndex = int(i / 2 + 1);
            break;
        }
    }
    if (!services.ChooseFile(request))
        return;

    CWaitCursor wait;
    const CString typed = request.path;
    const CString path = ExportTargetPath(typed, extension);
    services.RememberFolder(FileKind::Picture, path, FALSE);
    const CString kind = ExportKind(typed, extension);
    if (QFileInfo::exists(path.ToQString()) &&
        services.ShowMessage(IDS_EXPORT_REPLACE, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    switch (ExportPageImage(page, choice, path, kind)) {
    case ImageExportResult::Written:
    case ImageExportResult::Nothing:
        break;
    case ImageExportResult::TooLarge:
        services.ShowMessage(IDS_EXPORT_TOO_LARGE, MB_OK | MB_ICONEXCLAMATION);
        break;
    case ImageExportResult::Failed:
        services.ShowMessage(IDS_EXPORT_FAILED, MB_OK | MB_ICONEXCLAMATION);
        break;
    }
}
