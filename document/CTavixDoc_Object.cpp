// Saved-object files (".qvx": the document's header, a preview picture and
// one object) and the import of another document's pages.
#include "document/CTavixDoc.h"

#include "document/CAppState.h"
#include "document/CUserServices.h"
#include "platform/win/CFileDialog.h"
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
#include "document/CPageViewLink.h"

#include <QByteArray>
#include <algorithm>

namespace {

// Writes and reads files holding a single object, and takes over the pages of another document.
// SaveObjectFile and LoadObjectFile must agree on the order of the data: product name, version,
// preview size, preview bytes, object. The commands choose the file and work with the active
// view's single selection or hand it a loaded object, while a document import goes through a task
// on the undo stack.
constexpr int kPreviewWidth = 130;

CPageViewLink* ActiveView()
{
    return AppState().GetActiveView();
}

// The object on white, 130 pixels wide and as high as its proportions
// give, as TIFF bytes.
QByteArray ObjectPreview(CDraw* pObject)
{
    RECT rc{};
    pObject->GetRect(&rc);
    // The wider type keeps the product below from overflowing. An object 400 wide and 200 high
    // gives 130 * 200 / 400 = 65 rows; one without width gets a square picture.
    const long long width = rc.right - rc.left, height = rc.bottom - rc.top;
    // A flat or empty object still gets a picture of one row at least.
    int previewHeight = width > 0 ? int(kPreviewWidth * height / width) : kPreviewWidth;
    // The upper limit of 2080 rows keeps a tall, thin object from asking for a huge bitmap: 1 wide
    // and 1000 high would otherwise need 130000.
    previewHeight = std::clamp(previewHeight, 1, 16 * kPreviewWidth);
    struct_LEAD_Bitmap bitmap;
    if (!pObject->RenderToBitmap(&bitmap, kPreviewWidth, previewHeight, RGB(255, 255, 255)))
        AfxThrowMemoryException();
    QByteArray bytes;
    const int saved = L_SaveBitmapMemory(&bytes, &bitmap, FILE_TIF, 0, 0);
    // Freed before the result is tested, so the throw below does not leak it.
    L_FreeBitmap(&bitmap);
    if (saved != SUCCESS)
        AfxThrowMemoryException();
    return bytes;
}

void SkipBytes(CArchive& ar, DWORD count)
{
    // Reads in pieces, so the size given in the file never decides how much memory is used: 10000
    // bytes go as 4096, 4096 and 1808. A short read throws, which ends the loop when the file
    // holds less than it claims.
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
    // The framework's saving commands say why a save failed; so does this one.
    const BOOL saved = StoreDocumentArchive(
        this, lpszPathName,
        [&](CArchive& ar) {
            UserServices().ShowProgress();
            UserServices().SetProgressPos(0);
            ar << CString(kFileProductName) << CString(kFileProductVersion);
            // The picture is made first because its size is written ahead of its bytes; the loader
            // needs that size to step over them.
            const QByteArray preview = ObjectPreview(pObject);
            ar << DWORD(preview.size());
            ar.Write(preview.constData(), UINT(preview.size()));
            ar.WriteObject(pObject);
        },
        AFX_IDP_FAILED_TO_SAVE_DOC);
    // The bar was shown inside the callback; hiding it here covers a failed save as well as a good
    // one.
    UserServices().HideProgress();
    return saved;
}

CDraw* CTavixDoc::LoadObjectFile(LPCTSTR lpszPathName)
{
    // Reading a header can change the document's format generation, which belongs to the open
    // document and not to this file. It is put back both after reading and in the failure handler.
    const int generation = GetFormatGeneration();
    CDraw* pObject = nullptr;
    const BOOL read = LoadDocumentArchive(
        this, lpszPathName,
        [&](CArchive& ar) {
            const CString identifier = ReadHeaderString(ar);
            const CString version = ReadHeaderString(ar);
            // Other headers throw nothing: the object stays null and the test after the load
            // reports it.
            if (ParseFileVersion(identifier, version) == kVersionKnown && GetFormatGeneration() == 4) {
                DWORD previewSize = 0;
                ar >> previewSize;
                SkipBytes(ar, previewSize);
                pObject = static_cast<CDraw*>(ar.ReadObject(RUNTIME_CLASS(CDraw)));
            }
            SetFormatGeneration(generation);
        },
        AFX_IDP_FAILED_TO_OPEN_DOC, [&] {
            // Runs when the reading fails. The pointer is cleared after the delete so that the
            // caller gets null and not a dead object.
            SetFormatGeneration(generation);
            delete pObject;
            pObject = nullptr;
            UserServices().HideProgress();
        });
    if (read && !pObject) // a header refused or of an older format: say so
        UserServices().ShowMessage(AFX_IDP_FAILED_INVALID_FORMAT, MB_OK | MB_ICONEXCLAMATION);
    // The caller owns the object. Null means that the failure has already been reported.
    return pObject;
}

void CTavixDoc::OnSaveObject()
{
    CPageViewLink* pView = ActiveView();
    CDraw* pObject = pView ? pView->GetSingleSelection() : nullptr;
    if (!pObject)
        return;
    CString filter;
    filter.LoadString(IDS_OBJECT_FILTER);
    FileRequest request;
    request.bOpen = FALSE;
    request.kind = FileKind::Object;
    request.defaultExt = "QVX";
    request.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLESIZING;
    request.filter = filter;
    if (!UserServices().ChooseFile(request))
        return;
    // The folder is remembered only after a save that worked.
    if (SaveObjectFile(request.path, pObject))
        UserServices().RememberFolder(FileKind::Object, request.path, FALSE);
}

void CTavixDoc::OnUpdateSaveObject(CCmdUI* pCmdUI)
{
    CPageViewLink* pView = ActiveView();
    pCmdUI->Enable(pView && pView->GetSingleSelection() != nullptr);
}

void CTavixDoc::OnInsertObject()
{
    CString filter;
    filter.LoadString(IDS_OBJECT_FILTER);
    FileRequest request;
    request.kind = FileKind::Object;
    request.defaultExt = "QVX";
    request.flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    request.filter = filter;
    if (!UserServices().ChooseFile(request))
        return;
    CDraw* pObject = LoadObjectFile(request.path);
    if (!pObject)
        return;
    // The view takes over the object for placing; without a view nobody else holds it, so it is
    // deleted here.
    if (CPageViewLink* pView = ActiveView())
        pView->StartPlacingObject(pObject);
    else
        delete pObject;
    UserServices().RememberFolder(FileKind::Object, request.path, FALSE);
}

void CTavixDoc::OnInsertDocument()
{
    CString filter;
    filter.LoadString(IDS_DOCUMENT_FILTERS);
    // The documents' dialog opens with the extension last opened.
    FileRequest request;
    request.kind = FileKind::Document;
    request.flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    request.filter = filter;
    if (!UserServices().ChooseFile(request))
        return;
    const CString path = request.path;
    auto* pOther = new CTavixDoc;
    if (!pOther->OnOpenDocument(path)) { // reported by the open
        delete pOther;
        return;
    }
    // The question is the command's, not the task's: a redo asks nothing.
    BOOL replaceLink = FALSE;
    // Asked only when both documents have a link. If ours has none, the other's is taken without a
    // question even though replaceLink stays FALSE.
    if (pOther->HasMergeLink() && HasMergeLink()) {
        CString question;
        question.LoadString(IDS_REPLACE_MERGE_LINK);
        question += "(" + GetDataSourcePath() + ")";
        replaceLink = UserServices().ShowMessage(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    try {
        m_taskStack.AddTask(new CImportQVSFileTask(this, pOther, replaceLink));
    } catch (...) {
        AfxReportCurrentException();
    }
    UserServices().RememberFolder(FileKind::Document, path, TRUE);
}

void CTavixDoc::ImportDocument(CTavixDoc* pOther, BOOL bReplaceLink)
{
    // The other document's link passed the checks of its reading (a missing
    // data file cleared it there); a source that fails to open leaves ours.
    bool linked = false;
    // The other link is taken when we have none or when replacing was agreed to; otherwise ours
    // stays and the imported pages work with it.
    if (pOther->HasMergeLink() && (!HasMergeLink() || bReplaceLink))
        linked = RestoreMergeLink(pOther->m_strMergePath, pOther->m_strMergeTable, pOther->m_strMergeConnect,
                                  pOther->m_nMergeFields);
    // The pages are handed over, not copied: the same objects join our list and point to this
    // document. The other list is not emptied here, so the two documents must not both delete
    // them.
    for (POSITION pos = pOther->m_pages.GetHeadPosition(); pos;) {
        CPage* pPage = pOther->m_pages.GetNext(pos);
        pPage->m_pDocument = this;
        m_pages.AddTail(pPage);
    }
    // The pages went straight into the list, so the stored count has to be brought up to date.
    m_nPageCount = GetPageCount();
    // Done last, so that the views update with the new pages already in the list; an unchanged
    // link needs no refresh here.
    if (linked)
        ShowRecordPosition();
}
