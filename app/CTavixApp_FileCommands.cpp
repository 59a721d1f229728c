// The File commands the application answers: new document on a paper or a
// label grid, new from a template, open (recent documents or the file
// dialog), the open every path goes through, and the picture file dialog.
// Called with 0 (the wizard) they answer 0 when the user cancelled; called
// by a menu command they answer TRUE.
#include "app/CTavixApp.h"
#include "view/dialogs/newdoc/CDlgNew.h"

#include "app/CDlgModeles.h"
#include "app/CDlgOpenFileWithDefDir.h"
#include "app/CDlgOpenPavonel.h"
#include "app/WebAddresses.h"
#include "document/AppFolders.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/DocumentFormat.h"
#include "platform/afx/StringTable.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CFileDialog.h"
#include "platform/win/ShellOpen.h"
#include "resources/StringIds.h"
#include "widgets/CPreviewFileDlg.h"
#include "view/CTavixView.h"

#include <QFile>
#include <QFileInfo>

namespace {

// What the handlers answer when the user cancelled.
BOOL Cancelled(int nId) { return nId != 0 ? TRUE : FALSE; }

void ReportCannotOpen(const CString& path)
{
    CString message;
    AfxFormatString1(message, IDS_CANNOT_OPEN, path);
    AfxMessageBox(message);
}

// Whether the file can be read now (stands for an open that denies writing).
bool CanReadFile(const CString& path)
{
    // The regular-file test turns away folders and missing paths before the open is tried. The
    // handle closes when this function returns, so the answer holds for this moment and reserves
    // nothing for the load that follows.
    QFile file(path.ToQString());
    return QFileInfo(file).isFile() && file.open(QIODevice::ReadOnly);
}

// Alignment targets of a page whose labels fold.
constexpr int kAlignGrid = 8, kAlignGridAndFold = 24;
// Compares whole values, not bits: option B of 64 or 128 folds, while 192, which holds both bits,
// does not.
bool FoldsLabels(const CPage& page) { return page.m_grid.m_nOptionB == 64 || page.m_grid.m_nOptionB == 128; }

// Looks at the document's first view alone. Answers null for a null document, for one without
// views, and when that first view is of another class, so callers test the result.
CTavixView* FirstTavixView(CDocument* pDoc)
{
    POSITION pos = pDoc ? pDoc->GetFirstViewPosition() : nullptr;
    return pos ? dynamic_cast<CTavixView*>(pDoc->GetNextView(pos)) : nullptr;
}

} // namespace

// OnFileNew takes no argument, so the page count travels through m_nNewDocumentPages, set just
// before the call and put back to 0 after it. A count of 0 or less means the user's default number
// of pages. The document is then taken from the last entry of m_views, or is null when there are
// no views.
CTavixDoc* CTavixApp::NewDocumentWithPages(int nPages)
{
    m_nNewDocumentPages = nPages > 0 ? nPages : m_defaults.m_nbPages;
    OnFileNew();
    m_nNewDocumentPages = 0;
    return m_views.empty() ? nullptr : dynamic_cast<CTavixDoc*>(m_views.back()->GetDocument());
}

// Lets the base class load the file, then does what needs a loaded document: detaches a template
// from its file, matches the view flags and alignment targets to the first page, and shows the
// merge record position.
CDocument* CTavixApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    CDocument* opened = CWinApp::OpenDocumentFile(lpszFileName);
    auto* pDoc = dynamic_cast<CTavixDoc*>(opened);
    // Covers both a failed open (null) and a document of another class; neither has pages to
    // adjust.
    if (!pDoc)
        return opened;
    const CString path(lpszFileName ? lpszFileName : "");
    // Compares the last three characters without regard to case, so "card.qvt" and "CARD.QVT" both
    // count as templates.
    if (path.Right(3).MakeUpper() == "QVT") {
        // A template opens as a new untitled document: Save asks for a name.
        POSITION pos = GetFirstDocTemplatePosition();
        // The path goes first and the default title after it, because setting a path also sets the
        // title in MFC. FALSE keeps the empty path out of the recent files.
        pDoc->SetPathName("", FALSE);
        if (pos)
            GetNextDocTemplate(pos)->SetDefaultTitle(pDoc);
    }
    UpdateViewFlagsFromFirstPage(pDoc);
    CPage* first = pDoc->GetPageCount() > 0 ? pDoc->GetPage(0) : nullptr;
    if (first && FoldsLabels(*first))
        if (CTavixView* view = FirstTavixView(pDoc))
            view->SetAlignTargets(kAlignGridAndFold);
    if (pDoc->GetMergeSource())
        pDoc->ShowRecordPosition();
    return pDoc;
}

// A FALSE answer sends the wizard round its loop to offer its choices again; TRUE ends it.
BOOL CTavixApp::OnFileNewOnPaper(int nId)
{
    CDlgNew dialog(AfxGetMainWnd());
    if (dialog.DoModal() != IDOK)
        return Cancelled(nId);
    // A working copy, since NewDocumentOnPaper takes the grid by reference and may change its id.
    CGridItem grid = dialog.m_grid;
    // Product 0 stands for a custom grid, which needs a positive step both ways. A step of 0 in
    // either direction is treated like a cancelled dialog.
    if (dialog.m_nProductId == 0 && (grid.m_stepX <= 0 || grid.m_stepY <= 0))
        return Cancelled(nId);
    if (!NewDocumentOnPaper(dialog.m_nProductId, grid)) {
        if (dialog.m_nProductId != 0)
            AfxMessageBox(IDS_PRODUCT_GONE, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

// Makes the document in one of two ways, from a catalogue paper when the id is not 0 or else from
// the caller's grid, and then sets up the first view for both. A document that comes back with too
// few pages is returned as it is, without a layout.
CTavixDoc* CTavixApp::NewDocumentOnPaper(int nPaperId, CGridItem& grid)
{
    CTavixDoc* pDoc = nullptr;
    if (nPaperId != 0) {
        CPaperInfo papers[2];
        // The definition is loaded before the document is made, so an unknown paper leaves no
        // empty document behind.
        if (!LoadPaperDefinition(nPaperId, papers[0], papers[1]))
            return nullptr;
        const int n = papers[0].m_nTwoSided ? 2 : 1;
        pDoc = NewDocumentWithPages(n);
        if (!pDoc || pDoc->GetPageCount() < n)
            return pDoc;
        CPage* first = pDoc->GetPage(0);
        // The order matters for two-sided paper: page 0 gets its layout and printer setup first,
        // and page 1 then copies the finished margins from it instead of running the printer setup
        // itself. The paper kind ends as 0 on the first page and 1 on the second.
        for (int i = 0; i < n; ++i) {
            CPage* page = pDoc->GetPage(i);
            page->ApplyPaperLayout(papers[i], 0, 1);
            page->SetPartIndex(0);
            if (i == 0)
                page->ApplyPrinterSetup();
            else
                first->CopyMarginsTo(page);
            page->m_nPaperKind = i;
        }
    } else {
        // A custom size with a label grid; only a named grid is kept in the
        // user's grid file.
        if (grid.m_name.IsEmpty())
            grid.m_id = -1;
        else
            SaveUserGrid(grid);
        pDoc = NewDocumentWithPages(1);
        if (!pDoc || pDoc->GetPageCount() < 1)
            return pDoc;
        CPage* page = pDoc->GetPage(0);
        PageSetup setup;
        setup.size = CSize(grid.m_sheetWidth, grid.m_sheetHeight);
        setup.paperIndex = m_paperSizes.GetCount() - 1; // the custom size
        setup.portrait = 1;
        page->SetPageFormat(setup, 1, 0);
        // The grid's own id goes along here, -1 for an unnamed grid; ApplyGridToPage, which serves
        // the command line, passes -1 for every grid.
        page->ApplyGrid(grid.m_stepX, grid.m_stepY, grid.m_labelWidth, grid.m_labelHeight, grid.m_originX,
                        grid.m_originY, grid.m_optionA, grid.m_optionB, grid.m_columns, grid.m_rows, grid.m_id, 0);
        page->SetPartIndex(0);
        page->ApplyPrinterSetup();
    }
    UpdateViewFlagsFromFirstPage(pDoc);
    if (CTavixView* view = FirstTavixView(pDoc)) {
        view->ZoomFullPage();
        view->UpdateNow();
        const CPage* first = pDoc->GetPage(0);
        if (first->GetPartIndex() != 0)
            view->SetAlignTargets(kAlignGrid);
        // Tested last, so that a folding page ends with the call for 24 whatever the test above
        // did. 24 is 8 + 16: the grid's value with one more bit.
        if (FoldsLabels(*first))
            view->SetAlignTargets(kAlignGridAndFold);
    }
    return pDoc;
}

BOOL CTavixApp::OnFileNewFromTemplate(int nId)
{
    // Read again at each call, so a change to the machine settings since start-up is noticed.
    m_defaults.ReadMachineSettings();
    if (m_defaults.m_templatesInstalled == 2) {
        // Yes and No both end as a cancel, because opening the web page makes no document.
        if (AfxMessageBox(IDS_NO_TEMPLATES_YET, MB_YESNO | MB_ICONQUESTION) == IDYES)
            WebAddresses::Open(WebAddresses::Page::Update, {{"Update", "2"}});
        return Cancelled(nId);
    }
    CDlgModeles dialog;
    if (dialog.DoModal() != IDOK || dialog.m_strPath.IsEmpty())
        return Cancelled(nId);
    if (!CanReadFile(dialog.m_strPath)) {
        ReportCannotOpen(dialog.m_strPath);
        return FALSE;
    }
    OpenDocumentFile(dialog.m_strPath);
    return TRUE;
}

// In advanced mode the template filter is put at the head of the list, provided the loaded text
// starts with the expected document filter. With any other text the list stays as loaded.
CString CTavixApp::DocumentOpenFilter() const
{
    CString filter;
    filter.LoadString(IDS_DOCUMENT_FILTERS);
    if (m_content.m_advancedMode) {
        const CString first = "Pavonel Brisko Direvizare (*.qvs)|*.qvs|";
        if (filter.Left(first.GetLength()) == first)
            filter = "Pavonel Template Files (*.qvt)|*.qvt|" + filter;
    }
    return filter;
}

BOOL CTavixApp::OnFileOpen(int nId)
{
    const std::vector<CString>& recent = GetRecentFileList();
    // The recent documents dialog is for the wizard, and needs a first recent entry that is not
    // empty. A menu command, or a wizard without recent files, goes on to the file dialog below.
    if (nId == 0 && !recent.empty() && !recent.front().IsEmpty()) {
        CDlgOpenPavonel dialog;
        if (dialog.DoModal() != IDOK || dialog.m_strPath.IsEmpty())
            return FALSE;
        const CString path = dialog.m_strPath;
        if (!OpenDocumentFile(path))
            return FALSE;
        // Reached after a successful open, so a failed one leaves the remembered folder alone.
        m_strDocFolder = GetFolderOfPath(path);
        return TRUE;
    }
    CDlgOpenFileWithDefDir dialog(LoadDocumentPreview, TRUE, m_strDocExt, nullptr,
                                  OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, DocumentOpenFilter());
    dialog.m_ofn.lpstrInitialDir = m_strDocFolder;
    if (dialog.DoModal() != IDOK)
        return Cancelled(nId);
    CString last;
    // With A, B and C chosen and B unreadable, A opens, B is reported, C is not tried, and last
    // stays at A.
    for (const CString& path : dialog.GetPathNames()) {
        // A file that cannot be read is named, and ends the opening.
        if (!CanReadFile(path)) {
            ReportCannotOpen(path);
            break;
        }
        OpenDocumentFile(path);
        last = path;
    }
    // When the first file was already unreadable, the remembered folder and extension keep their
    // values.
    if (last.IsEmpty())
        return TRUE;
    m_strDocFolder = GetFolderOfPath(last);
    // "label.qvs" gives "qvs", which the next file dialog receives as its default extension; a
    // path without a dot gives an empty one.
    const int dot = last.ReverseFind('.');
    m_strDocExt = dot < 0 ? CString() : last.Mid(dot + 1);
    // The folder lasts for this run in any case; it is written to the user's settings when the
    // dialog's default-folder choice is set.
    if (dialog.m_nDefaultFolder) {
        m_defaults.m_qvsPath = m_strDocFolder;
        m_defaults.SaveFileDialogChoices();
    }
    return TRUE;
}

void CTavixApp::InsertServicePicture(CTavixView* pView, const CString& path, const char* ext)
{
    pView->InsertPictureFile(path, ext, 200);
}

void CTavixApp::OnFileOpenCompatible()
{
    // The picture frames and image effects read their older records meanwhile.
    m_nLoadCompatibility = 2;
    // Passing 0 takes the wizard's route, so the recent documents dialog appears when there are
    // any. The mode must be reset after the call, or later opens would still run with it.
    OnFileOpen(0);
    m_nLoadCompatibility = 0;
}

// With bMultiple the chosen files go to m_chosenPictureFiles, and path and fileName stay as they
// were; otherwise those two receive the choice. Answers FALSE when the user cancels or nothing was
// chosen.
BOOL CTavixApp::DoPictureFileDialog(CString& path, CString& fileName, UINT nTitleId, UINT nFilterId, CWnd* pParent,
                                    const CString& initialFolder, BOOL bMultiple)
{
    // A given path whose folder does not exist cannot start the dialog.
    if (!path.IsEmpty() && !QFileInfo(QFileInfo(path.ToQString()).absolutePath()).isDir()) {
        ReportCannotOpen(path);
        return FALSE;
    }
    CString title, filter;
    title.LoadString(nTitleId);
    filter.LoadString(nFilterId);
    DWORD flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    if (bMultiple) {
        flags |= OFN_ALLOWMULTISELECT;
        // Emptied before the dialog runs, so a cancel leaves no files from an earlier choice.
        m_chosenPictureFiles.RemoveAll();
    }
    CPreviewFileDlg dialog(TRUE, nullptr, path.IsEmpty() ? nullptr : LPCTSTR(path), flags, filter, pParent);
    dialog.m_ofn.lpstrTitle = title;
    // The caller's folder comes first, then the folder of a given path, which the dialog already
    // has from its file name, and last the remembered picture folder.
    if (!initialFolder.IsEmpty())
        dialog.m_ofn.lpstrInitialDir = initialFolder;
    else if (path.IsEmpty())
        dialog.m_ofn.lpstrInitialDir = m_strImgFolder;
    // The remembered index counts within the picture filter list, so it is neither used nor
    // updated for another list. Filter indexes start at 1; 0 means none is remembered yet.
    if (nFilterId == IDS_PICTURE_FILTER && m_nImgFilterIndex > 0)
        dialog.m_ofn.nFilterIndex = DWORD(m_nImgFilterIndex);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    BOOL chosen = FALSE;
    if (bMultiple) {
        for (const CString& p : dialog.GetPathNames())
            m_chosenPictureFiles.Add(p);
        chosen = m_chosenPictureFiles.GetSize() > 0;
    } else {
        path = dialog.GetPathName();
        fileName = dialog.GetFileName();
        chosen = !path.IsEmpty() && !fileName.IsEmpty();
    }
    if (nFilterId == IDS_PICTURE_FILTER)
        m_nImgFilterIndex = int(dialog.m_ofn.nFilterIndex);
    // A folder prescribed by the caller does not replace the user's own last picture folder.
    if (initialFolder.IsEmpty() && !dialog.GetPathName().IsEmpty())
        m_strImgFolder = GetFolderOfPath(dialog.GetPathName());
    return chosen;
}
