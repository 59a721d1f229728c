/*
 * Holds the one current set of user services behind a global pointer, which starts at a built-in
 * set and can be swapped at run time. The built-in set answers with the platform's plain boxes or
 * does nothing, and the base class bodies further down serve whatever an installed set does not
 * override. Several of those defaults answer FALSE, which a caller sees as a cancelled dialog.
 */
#include "document/CUserServices.h"

#include "data/CMergeDataSource.h"

#include "platform/win/AfxMessageBox.h"
#include "platform/win/CFileDialog.h"
#include "platform/win/UiNumbers.h"
#include "resources/StringIds.h"

namespace {

// Without an application: the platform's plain boxes and file dialog, no
// folders remembered, nothing else to update.
class CBuiltInUserServices : public CUserServices {
public:
    int ShowMessage(UINT nIdPrompt, UINT nType) override { return AfxMessageBox(nIdPrompt, nType); }
    int ShowMessage(const CString& text, UINT nType) override { return AfxMessageBox(text, nType); }
    BOOL ChooseFile(FileRequest& request) override
    {
        CFileDialog dialog(request.bOpen,
                           request.defaultExt.IsEmpty() ? nullptr : LPCTSTR(request.defaultExt),
                           request.fileName.IsEmpty() ? nullptr : LPCTSTR(request.fileName),
                           request.flags, request.filter);
        // A cancel leaves the request's answer fields as they came in, so callers must test the
        // result before using path.
        if (dialog.DoModal() != IDOK)
            return FALSE;
        request.path = dialog.GetPathName();
        request.filterIndex = int(dialog.m_ofn.nFilterIndex);
        request.storePicture = 0;
        return TRUE;
    }
    void RememberFolder(FileKind, const CString&, BOOL) override {}
    void UpdateObjectMenu(BOOL, int, std::initializer_list<int>) override {}
    void ShowContextBar(ContextBar) override {}
    void SetColorSwatches(const CSettings&, COLORREF, COLORREF) override {}
    void ShowProgress() override {}
    void HideProgress() override {}
    void SetProgressPos(int) override {}
    int EditParagraphLabel(CIndent&) override { return 2; }
};

CBuiltInUserServices g_builtInUserServices;
CUserServices* g_pUserServices = &g_builtInUserServices;

} // namespace

CUserServices& UserServices() { return *g_pUserServices; }

void SetUserServices(CUserServices* pServices)
{
    // Null becomes the built-in set, so the pointer that UserServices() dereferences is never
    // null. An installed object must stay alive until another set replaces it.
    g_pUserServices = pServices ? pServices : &g_builtInUserServices;
}

int CUserServices::SubstituteMissingFont(LOGFONT&) { return 1; }
BOOL CUserServices::ChooseTextSeparator(int& choice, CString& other)
{
    // Choice 2 points to the character in other, so a comma as list separator is answered as 2
    // with a comma, not as 1.
    choice = 2;
    other = CString(UiListSeparator());
    return TRUE;
}
BOOL CUserServices::AskPassword(CString&) { return FALSE; }
BOOL CUserServices::ConfirmTextToFigure() { return AfxMessageBox(IDS_TEXT_BECOMES_FIGURE, MB_OKCANCEL) == IDOK; }
void CUserServices::ShowModeBar(EditMode, BOOL) {}
bool CUserServices::WaitCancellable(const CString&, const std::function<void(const std::atomic<bool>&)>& work)
{
    // The flag stays false and the work runs on the calling thread, so the call returns only once
    // the work has ended.
    const std::atomic<bool> never{false};
    work(never);
    return true;
}
void CUserServices::ShowFontSize(int) {}
BOOL CUserServices::ChoosePaper(PaperChoice&) { return FALSE; }

BOOL CUserServices::ChooseImageExport(CPage&, ImageExportChoice&) { return FALSE; }

BOOL CUserServices::ChooseDataSourceFile(CString&) { return FALSE; }

BOOL CUserServices::ChooseDataSourceTable(CString& connect, CString& path, CString& table)
{
    CStringArray names;
    return CMergeDataSource::GetTableNames(connect, path, table, &names);
}
