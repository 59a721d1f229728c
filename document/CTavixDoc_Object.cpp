// Saved-object files (".qvx": the document's header, a preview picture and
// one object) and the import of another document's pages.
#include "document/CTavixDoc.h"

#include "app/AppFolders.h"
#include "app/CTavixApp.h"
#include "app/controls/CPreviewQVSFileDlg.h"
#include "document/CDlgFileDialogSaveAs.h"
#include "document/CPage.h"
#include "document/DocumentFormat.h"
#include "drawing/CDraw.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "platform/afx/StringTable.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/imaging/LeadFile.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/AfxReportException.h"
#include "platform/win/DocumentArchive.h"
#include "resources/StringIds.h"
#include "undo/CImportQVSFileTask.h"
#include "view/CTavixView.h"

#include <QByteArray>
#include <algorithm>

namespace {

constexpr int kPreviewWidth = 130;

CTavixView* ActiveView()
{
    CTavixApp* app = GetTavixApp();
    return app ? app->GetActiveTavixView() : nullptr;
}

// The object on white, 130 pixels wide and as high as its proportions
// give, as TIFF bytes.
QByteArray ObjectPreview(CDraw* pObject)
{
    RECT rc{};
    pObject->GetRect(&rc);
    const long long width = rc.right - rc.left, height = rc.bottom - rc.top;
    // A flat or empty object still gets a picture of one row at least.
    int previewHeight = width > 0 ? int(kPreviewWidth * height / width) : kPreviewWidth;
    previewHeight = std::clamp(previewHeight, 1, 16 * kPreviewWidth);
    struct_LEAD_Bitmap bitmap;
    if (!pObject->RenderToBitmap(&bitmap, kPreviewWidth, previewHeight, RGB(255, 255, 255)))
        AfxThrowMemoryException();
    QByteArray bytes;
    const int saved = L_SaveBitmapMemory(&bytes, &bitmap, FILE_TIF, 0, 0);
    L_FreeBitmap(&bitmap);
    if (saved != SUCCESS)
        AfxThrowMemoryException();
    return bytes;
}

void SkipBytes(CArchive& ar, DWORD count)
{
    char buffer[4096];
    while (count > 0) {
        const UINT step = UINT(std::min<DWORD>(count, sizeof buffer));
        if (ar.Read(buffer, step) != step)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        count -= step;
    }
}

} // namespace

BOOL CTavixDoc::SaveObjectFile(LPCTSTR lpszPathName, CDraw* pObject)
{
    CTavixApp* app = GetTavixApp();
    // The framework's saving commands say why a save failed; so does this one.
    const BOOL saved = StoreDocumentArchive(
        this, lpszPathName,
        [&](CArchive& ar) {
            if (app) {
                app->ShowProgress();
                app->SetProgressPos(0);
            }
            ar << CString(kFileProductName) << CString(kFileProductVersion);
            const QByteArray preview = ObjectPreview(pObject);
            ar << DWORD(preview.size());
            ar.Write(preview.constData(), UINT(preview.size()));
            ar.WriteObject(pObject);
        },
        AFX_IDP_FAILED_TO_SAVE_DOC);
    if (app)
        app->HideProgress();
    return saved;
}

CDraw* CTavixDoc::LoadObjectFile(LPCTSTR lpszPathName)
{
    const int generation = GetFormatGeneration();
    CDraw* pObject = nullptr;
    const BOOL read = LoadDocumentArchive(
        this, lpszPathName,
        [&](CArchive& ar) {
            const CString identifier = ReadHeaderString(ar);
            const CString version = ReadHeaderString(ar);
            if (ParseFileVersion(identifier, version) == kVersionKnown && GetFormatGeneration() == 4) {
                DWORD previewSize = 0;
                ar >> previewSize;
                SkipBytes(ar, previewSize);
                pObject = static_cast<CDraw*>(ar.ReadObject(RUNTIME_CLASS(CDraw)));
            }
            SetFormatGeneration(generation);
        },
        AFX_IDP_FAILED_TO_OPEN_DOC, [&] {
            SetFormatGeneration(generation);
            delete pObject;
            pObject = nullptr;
            if (CTavixApp* app = GetTavixApp())
                app->HideProgress();
        });
    if (read && !pObject) // a header refused or of an older format: say so
        AfxMessageBox(AFX_IDP_FAILED_INVALID_FORMAT, MB_OK | MB_ICONEXCLAMATION);
    return pObject;
}

void CTavixDoc::OnSaveObject()
{
    CTavixView* pView = ActiveView();
    CDraw* pObject = pView ? pView->GetSingleSelection() : nullptr;
    if (!pObject)
        return;
    CString filter;
    filter.LoadString(IDS_OBJECT_FILTER);
    CDlgFileDialogSaveAs dialog(FALSE, "QVX", "",
                                OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLESIZING, filter);
    dialog.m_nShowCheckBox = 0;
    CTavixApp* app = GetTavixApp();
    if (app)
        dialog.m_ofn.lpstrInitialDir = app->m_strQvxFolder;
    if (dialog.DoModal() != IDOK)
        return;
    if (SaveObjectFile(dialog.GetPathName(), pObject) && app)
        app->m_strQvxFolder = GetFolderOfPath(dialog.GetPathName());
}

void CTavixDoc::OnUpdateSaveObject(CCmdUI* pCmdUI)
{
    CTavixView* pView = ActiveView();
    pCmdUI->Enable(pView && pView->GetSingleSelection() != nullptr);
}

void CTavixDoc::OnInsertObject()
{
    CString filter;
    filter.LoadString(IDS_OBJECT_FILTER);
    CPreviewQVSFileDlg dialog(TRUE, "QVX", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter, nullptr);
    CTavixApp* app = GetTavixApp();
    if (app)
        dialog.m_ofn.lpstrInitialDir = app->m_strQvxFolder;
    if (dialog.DoModal() != IDOK)
        return;
    CDraw* pObject = LoadObjectFile(dialog.GetPathName());
    if (!pObject)
        return;
    if (CTavixView* pView = ActiveView())
        pView->StartPlacingObject(pObject);
    else
        delete pObject;
    if (app)
        app->m_strQvxFolder = GetFolderOfPath(dialog.GetPathName());
}

void CTavixDoc::OnInsertDocument()
{
    CTavixApp* app = GetTavixApp();
    CString filter;
    filter.LoadString(IDS_DOCUMENT_FILTERS);
    CFileDialog dialog(TRUE, app ? LPCTSTR(app->m_strDocExt) : nullptr, nullptr,
                       OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING, filter);
    if (app)
        dialog.m_ofn.lpstrInitialDir = app->m_strDocFolder;
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    auto* pOther = new CTavixDoc;
    if (!pOther->OnOpenDocument(path)) { // reported by the open
        delete pOther;
        return;
    }
    // The question is the command's, not the task's: a redo asks nothing.
    BOOL replaceLink = FALSE;
    if (pOther->HasMergeLink() && HasMergeLink()) {
        CString question;
        question.LoadString(IDS_REPLACE_MERGE_LINK);
        question += "(" + GetDataSourcePath() + ")";
        replaceLink = AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    try {
        m_taskStack.AddTask(new CImportQVSFileTask(this, pOther, replaceLink));
    } catch (...) {
        AfxReportCurrentException();
    }
    if (app) {
        app->m_strDocFolder = GetFolderOfPath(path);
        const int dot = path.ReverseFind('.');
        app->m_strDocExt = dot < 0 ? CString() : path.Mid(dot + 1);
    }
}

void CTavixDoc::ImportDocument(CTavixDoc* pOther, BOOL bReplaceLink)
{
    if (pOther->HasMergeLink() && (!HasMergeLink() || bReplaceLink)) {
        m_strMergePath = pOther->m_strMergePath;
        m_strMergeTable = pOther->m_strMergeTable;
        m_strMergeConnect = pOther->m_strMergeConnect;
        m_nMergeFields = pOther->m_nMergeFields;
    }
    for (POSITION pos = pOther->m_pages.GetHeadPosition(); pos;) {
        CPage* pPage = pOther->m_pages.GetNext(pos);
        pPage->m_pDocument = this;
        m_pages.AddTail(pPage);
    }
    m_nPageCount = GetPageCount();
}
