// The document's file operations: the file class of a save or a read, new,
// open, save with its backup, close, the save question, Save and Save As,
// and the recovery file of the timed auto-save.
#include "document/CTavixDoc.h"

#include "document/CAppState.h"
#include "document/CUserServices.h"
#include "platform/win/CFileDialog.h"
#include "document/AppFolders.h"
#include "document/RecoveryFiles.h"
#include "document/StorageLimits.h"
#include "document/CGzipMirrorFile.h"
#include "document/CPage.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMirrorFile.h"
#include "platform/afx/CodePage.h"
#include "platform/afx/StringTable.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"

#include <cstdio>

BEGIN_MESSAGE_MAP(CTavixDoc, CDocumentWithUndo)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
    ON_COMMAND(ID_SAVE_OBJECT, OnSaveObject)
    ON_UPDATE_COMMAND_UI(ID_SAVE_OBJECT, OnUpdateSaveObject)
    ON_COMMAND(ID_INSERT_OBJECT_FILE, OnInsertObject)
    ON_COMMAND(ID_INSERT_DOCUMENT_FILE, OnInsertDocument)
    ON_COMMAND(ID_FILE_EXPORT_IMAGE, OnFileExportImage)
    // Modes and drawing tools
    ON_COMMAND(ID_MODE_SELECTION, OnModeSelectionCommand)
    ON_COMMAND_RANGE(ID_TOOL_FREEHAND, ID_TOOL_BEZIER, OnDrawTool)
    ON_COMMAND_RANGE(ID_TOOL_RECTANGLE, ID_TOOL_ELLIPSE, OnDrawTool)
    ON_COMMAND_RANGE(ID_TOOL_SQUARE, ID_TOOL_STAR, OnDrawTool)
    ON_COMMAND(ID_MODE_GRAPHIC_TEXT, OnModeGraphicTextCommand)
    ON_COMMAND(ID_MODE_TEXT_BLOCK, OnModeTextBlockCommand)
    ON_COMMAND(ID_MODE_DRAWING, OnModeDrawingCommand)
    ON_UPDATE_COMMAND_UI(ID_MODE_SELECTION, OnUpdateModeCommand)
    ON_UPDATE_COMMAND_UI(ID_MODE_GRAPHIC_TEXT, OnUpdateModeCommand)
    ON_UPDATE_COMMAND_UI(ID_MODE_TEXT_BLOCK, OnUpdateModeCommand)
    ON_UPDATE_COMMAND_UI(ID_MODE_DRAWING, OnUpdateModeCommand)
    ON_UPDATE_COMMAND_UI(ID_RESHAPE, OnUpdateModeCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_FREEHAND, ID_TOOL_BEZIER, OnUpdateDrawTool)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_RECTANGLE, ID_TOOL_ELLIPSE, OnUpdateDrawTool)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_SQUARE, ID_TOOL_STAR, OnUpdateDrawTool)
    // View and Page
    ON_COMMAND(ID_VIEW_SKELETON, OnViewSkeleton)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SKELETON, OnUpdateViewSkeleton)
    ON_UPDATE_COMMAND_UI(ID_VIEW_PICTURES, OnUpdateViewPictures)
    ON_COMMAND(ID_FONTS_USED, OnFontsUsed)
    ON_COMMAND(ID_LINKED_PICTURES, OnLinkedPictures)
    ON_CONTROL_RANGE(CBN_DROPDOWN, ID_LINE_WIDTH_COMBO, ID_LINE_WIDTH_COMBO, OnDropDownPrompt)
    ON_CONTROL_RANGE(CBN_DROPDOWN, ID_ZOOM_COMBO, ID_ZOOM_COMBO, OnDropDownPrompt)
    ON_CONTROL_RANGE(CBN_DROPDOWN, ID_FILL_MODE_COMBO, ID_FILL_MODE_COMBO, OnDropDownPrompt)
    ON_CONTROL_RANGE(CBN_DROPDOWN, ID_TOOL_RATIO, ID_TOOL_RATIO, OnDropDownPrompt)
    ON_CONTROL_RANGE(CBN_DROPDOWN, ID_TOOL_CORNER, ID_TOOL_CORNER, OnDropDownPrompt)
    ON_CONTROL_RANGE(CBN_DROPDOWN, ID_TOOL_SIDES, ID_TOOL_SIDES, OnDropDownPrompt)
    ON_CONTROL_RANGE(CBN_DROPDOWN, ID_SIZE_COMBO, ID_SIZE_COMBO, OnDropDownPrompt)
    ON_CONTROL_RANGE(CBN_DROPDOWN, ID_FONT_COMBO, ID_FONT_COMBO, OnDropDownPrompt)
    ON_COMMAND(ID_DELETE_FOLLOWING_PAGES, OnDeleteFollowingPages)
    ON_UPDATE_COMMAND_UI(ID_DELETE_FOLLOWING_PAGES, OnUpdateDeleteFollowingPages)
    ON_COMMAND(ID_MASTER_PAGE, OnMasterPage)
    ON_UPDATE_COMMAND_UI(ID_MASTER_PAGE, OnUpdateMasterPage)
    ON_COMMAND(ID_CHANGE_PAPER, OnChangePaper)
    ON_UPDATE_COMMAND_UI(ID_CHANGE_PAPER, OnUpdateChangePaper)
    // Mail merge
    ON_COMMAND(ID_MERGE_SELECT_SOURCE, OnSelectDataSource)
    ON_COMMAND(ID_MERGE_TOGGLE_VALUES, OnToggleValues)
    ON_UPDATE_COMMAND_UI(ID_MERGE_TOGGLE_VALUES, OnUpdateToggleValues)
    ON_COMMAND(ID_MERGE_FIRST_RECORD, OnFirstRecord)
    ON_COMMAND(ID_MERGE_PREV_RECORD, OnPrevRecord)
    ON_COMMAND(ID_MERGE_NEXT_RECORD, OnNextRecord)
    ON_COMMAND(ID_MERGE_LAST_RECORD, OnLastRecord)
    ON_UPDATE_COMMAND_UI(ID_MERGE_FIRST_RECORD, OnUpdateFirstRecord)
    ON_UPDATE_COMMAND_UI(ID_MERGE_PREV_RECORD, OnUpdateFirstRecord)
    ON_UPDATE_COMMAND_UI(ID_MERGE_NEXT_RECORD, OnUpdateNextRecord)
    ON_UPDATE_COMMAND_UI(ID_MERGE_LAST_RECORD, OnUpdateNextRecord)
    ON_UPDATE_COMMAND_UI(ID_MERGE_RECORD_BOX, OnUpdateRecordBox)
    ON_COMMAND(ID_MERGE_TO_NEW_DOCUMENT, OnMergeToNewDocument)
    ON_UPDATE_COMMAND_UI(ID_MERGE_TO_NEW_DOCUMENT, OnUpdateMerge)
    ON_COMMAND(ID_MERGE_TO_PRINTER, OnMergeToPrinter)
    ON_UPDATE_COMMAND_UI(ID_MERGE_TO_PRINTER, OnUpdateMerge)
    ON_COMMAND(ID_MERGE_SEARCH_RECORD, OnSearchRecord)
    ON_UPDATE_COMMAND_UI(ID_MERGE_SEARCH_RECORD, OnUpdateSearchRecord)
    ON_COMMAND(ID_MERGE_FILTER_SORT, OnFilterSort)
    ON_UPDATE_COMMAND_UI(ID_MERGE_FILTER_SORT, OnUpdateFilterSort)
END_MESSAGE_MAP()

namespace {


// The user's settings, or those never read from the profile.
ModelSettings Defaults() { return AppState().GetSettings().value_or(ModelSettings{}); }

BOOL AdvancedMode() { return AppState().IsAdvancedMode(); }

// The display quality stored as 2 hides pictures.
BOOL PicturesShown() { return Defaults().displayQuality != 2; }

void RemoveRecoveryFile(const CString& path) { RemoveRecoveryFiles(path); }

} // namespace

CFile* CTavixDoc::GetFile(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    const bool save = (nOpenFlags & CFile::modeCreate) && (nOpenFlags & CFile::modeReadWrite);
    if (save && Defaults().compressFile == 0) {
        auto* pFile = new CMirrorFile;
        if (!pFile->Open(lpszFileName, nOpenFlags, pError)) {
            delete pFile;
            return nullptr;
        }
        pFile->SetBackupPath(m_strBackupPath);
        return pFile;
    }
    auto* pFile = new CGzipMirrorFile;
    if (!pFile->Open(lpszFileName, nOpenFlags, pError)) {
        delete pFile;
        return nullptr;
    }
    if (save)
        pFile->SetBackupPath(m_strBackupPath);
    return pFile;
}

BOOL CTavixDoc::OnNewDocument()
{
    const int asked = AppState().GetNewDocumentPages();
    int count = asked > 0 ? asked : Defaults().pageCount;
    if (count < 1)
        count = 1;
    if (!CDocumentWithUndo::OnNewDocument())
        return FALSE;
    CString format;
    format.LoadString(IDS_DEFAULT_PAGE_NAME);
    m_nPageCount = count;
    CPage* first = nullptr;
    for (int i = 1; i <= count; ++i) {
        auto* page = new CPage;
        CString name;
        name.Format(format, i);
        page->SetName(name.Left(9));
        page->m_pDocument = this;
        m_pages.AddTail(page);
        if (!first) {
            first = page;
            page->ApplyPrinterSetup();
            m_pCurrentPage = page;
        } else {
            first->CopyMarginsTo(page);
        }
    }
    m_nCurrentPage = 1;
    m_bShowSkeleton = TRUE;
    m_bShowPictures = PicturesShown();
    RemoveObjectItems();
    return TRUE;
}

BOOL CTavixDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    // Unlike the framework's documents, a file that cannot be opened is
    // reported too: a vanished or forbidden file is no silent failure.
    if (!CDocumentWithUndo::OnOpenDocument(lpszPathName)) {
        UserServices().HideProgress();
        return FALSE;
    }
    if (m_nSaveFormat == 0) { // the header was refused and said so
        DeleteContents();
        return FALSE;
    }
    m_bShowPictures = PicturesShown();
    RemoveObjectItems();
    return TRUE;
}

// The items a selected object put into the Edition and Insertion menus go
// with the old document's selection.
void CTavixDoc::RemoveObjectItems()
{
    UserServices().UpdateObjectMenu(FALSE, 2, {});
    UserServices().UpdateObjectMenu(FALSE, 4, {});
}

BOOL CTavixDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    // A file the reader would refuse must not replace one it reads: the old
    // file stays and the user learns which object to make smaller.
    if (const OversizedObject found = FindOversizedObject(*this)) {
        CString message;
        AfxFormatString1(message, IDS_SAVE_OBJECT_TOO_LARGE, DescribeOversizedObject(found));
        UserServices().ShowMessage(message, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const CString path(lpszPathName);
    // The old content goes to the backup as the new file replaces it
    // (SafeSave), so that no failure leaves the document without a file.
    m_strBackupPath.Empty();
    CString upper = path;
    upper.MakeUpper();
    if (Defaults().backupFile == 1 && upper.Right(4) == ".QVS")
        m_strBackupPath = path.Left(path.GetLength() - 3) + "bak";
    const CString oldRecovery = GetRecoveryFileName("tmp");
    const CString oldPath = m_strPathName, oldTitle = m_strTitle;
    // The title and the recovery name follow the new name during the save.
    SetPathName(path, FALSE);
    m_bCleanUpOnSave = TRUE; // only Save and Save As tidy the pages as they write
    // The objects write their older records only while this flag is set.
    const BOOL wasOldFormat = m_bOldFormat;
    m_bOldFormat = m_nSaveFormat > 1;
    BOOL saved = FALSE;
    try {
        saved = CDocumentWithUndo::OnSaveDocument(path);
    } catch (...) {
        m_bOldFormat = wasOldFormat;
        m_bCleanUpOnSave = FALSE;
        throw;
    }
    m_bOldFormat = wasOldFormat;
    m_bCleanUpOnSave = FALSE;
    m_strBackupPath.Empty();
    if (saved) {
        RemoveRecoveryFile(GetRecoveryFileName("tmp"));
        RemoveRecoveryFile(oldRecovery);
    } else {
        m_strPathName = oldPath;
        SetTitle(oldTitle);
    }
    return saved;
}

void CTavixDoc::OnCloseDocument()
{
    if (!m_bKeepRecoveryFile)
        RemoveRecoveryFile(GetRecoveryFileName("tmp"));
    UserServices().EndDocumentTools();
    AppState().SetEditMode(EditMode::Selection, FALSE);
    RemoveObjectItems();
    CDocumentWithUndo::OnCloseDocument();
}

BOOL CTavixDoc::SaveModified()
{
    UpdateTitleModifiedMark(FALSE, FALSE);
    const BOOL result = CDocumentWithUndo::SaveModified();
    UpdateTitleModifiedMark(IsModified(), FALSE);
    return result;
}

BOOL CTavixDoc::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    if (!lpszPathName || !*lpszPathName)
        return SaveAs();
    UpdateTitleModifiedMark(FALSE, FALSE);
    const BOOL result = CDocumentWithUndo::DoSave(lpszPathName, bReplace);
    UpdateTitleModifiedMark(IsModified(), FALSE);
    return result;
}

BOOL CTavixDoc::DoFileSave()
{
    CFileStatus status;
    if (!CFile::GetStatus(m_strPathName, status) || (status.m_attribute & CFile::readOnly))
        return SaveAs();
    return DoSave(m_strPathName, TRUE);
}

void CTavixDoc::OnFileSave()
{
    CString ext = m_strPathName.Right(4);
    ext.MakeLower();
    if (ext == ".qvt" && !AdvancedMode()) // a plain Save never overwrites a template
        SaveAs();
    else
        DoFileSave();
}

BOOL CTavixDoc::SaveAs()
{
    UpdateTitleModifiedMark(FALSE, FALSE);
    CString filter = "Pavonel Brisko Direvizare (*.qvs)|*.qvs|";
    if (AdvancedMode())
        filter += "Brisko Direvizare Version 5.00 & 5.01|*.qvs|Brisko Direvizare Version 3.x|*.qvs|";
    filter += "|";
    const CString name = m_strTitle.IsEmpty() ? CString("PAVONEL.QVS") : m_strTitle;
    FileRequest request;
    request.bOpen = FALSE;
    request.kind = FileKind::Document;
    request.defaultExt = "qvs"; // the file systems here tell cases apart
    request.fileName = name;
    request.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLESIZING;
    request.filter = filter;
    UpdateTitleModifiedMark(IsModified(), FALSE);
    for (POSITION pos = m_pages.GetHeadPosition(); pos;) {
        const CPage* page = m_pages.GetNext(pos);
        if (page->m_pBackground && !page->GetPaperRef().IsEmpty())
            request.showCheckBox = 1;
    }
    if (!UserServices().ChooseFile(request))
        return FALSE;
    if (AdvancedMode())
        m_nSaveFormat = request.filterIndex;
    const CString path = request.path;
    const BOOL saved = DoSave(path, TRUE);
    if (saved && request.storePicture)
        for (POSITION pos = m_pages.GetHeadPosition(); pos;)
            m_pages.GetNext(pos)->EnsureBackgroundFile();
    UserServices().RememberFolder(FileKind::Document, path, FALSE);
    return saved;
}

CString CTavixDoc::GetRecoveryFileName(LPCTSTR lpszExt)
{
    CString title = m_strTitle;
    title.Remove('*');
    title.TrimRight();
    const int cut = title.FindOneOf(" #%;/\\");
    if (cut >= 0)
        title = title.Left(cut);
    const int dot = title.ReverseFind('.');
    if (dot >= 0)
        title = title.Left(dot);
    // Documents of one title, or of two running programs, never share a
    // file: the name carries the program's tag and the document's number.
    static int lastId = 0;
    if (m_nRecoveryId == 0)
        m_nRecoveryId = ++lastId;
    CString tag;
    tag.Format("%s-%d", GetRecoveryInstanceTag().GetString(), m_nRecoveryId);
    return GetAppDataFolder(FALSE) + "qvs" + title + "." + tag + "." + lpszExt;
}

BOOL CTavixDoc::SaveRecoveryFile(LPCTSTR lpszPathName)
{
    // Always the current format, whatever Save As chose, and without the
    // clean-up a save in an older format does on the document.
    const int format = m_nSaveFormat;
    m_nSaveFormat = 1;
    m_bCleanUpOnSave = FALSE;
    const BOOL saved = SaveToFile(lpszPathName);
    m_nSaveFormat = format;
    // What the document is called, for a start after a crash.
    if (saved)
        WriteRecoveredName(lpszPathName, {m_strPathName, GetTitleWithoutMark()});
    return saved;
}
