/*
 * Links the model and the views to the application object: one adapter answers state and settings,
 * one asks the user and drives the frame's bars, one hands out the application's records, and one
 * forwards to the main frame. They read and write m_app's own records, so an editing mode set
 * through one is what the others answer next. User questions run as modal dialogs, whose results
 * the caller may use only after a TRUE answer. A view reaches the frame adapter through
 * MainFrame(), which gives it only while a main frame exists.
 */
#include "app/CTavixAppServices.h"

#include "app/CDlgFileExport.h"

#include "document/AppFolders.h"
#include "view/dialogs/color/CColorsBar.h"
#include "view/dialogs/CDlgFileDialogSaveAs.h"
#include "view/dialogs/CDlgAskName.h"
#include "app/CDlgFontUsed.h"
#include "view/dialogs/CDlgSchema1.h"
#include "view/dialogs/symbols/CDlgSymbols.h"
#include "app/CMainFrame.h"
#include "view/dialogs/CMsgWithDontsee.h"
#include "app/CTavixApp.h"
#include "app/DdeChannel.h"
#include "view/CWndPageTabs.h"
#include "view/dialogs/newdoc/CDlgNew.h"
#include "view/ContentLocator.h"
#include "view/dialogs/DataSourcePrompts.h"
#include "app/WebAddresses.h"
#include "document/DocumentFormat.h"
#include "platform/win/CancellableWork.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/StringIds.h"
#include "view/dialogs/text/CDlgLabelAttr.h"
#include "text/labels/CBulletIndent.h"
#include "text/labels/CNumberIndent.h"
#include "widgets/CPreviewFileDlg.h"
#include "view/CTavixView.h"
#include "view/dialogs/CDlgImagesLiees.h"

#include <memory>

// SetColorSwatches hands the model's colours to the colour bar unchanged, so both sides must use
// the same number for "no colour"; the build stops if they drift apart.
static_assert(CUserServices::kNoSwatchColor == CColorsBar::kNoColor);

// --- State ---------------------------------------------------------------------

EditMode CTavixAppState::GetEditMode() const { return m_app.m_mode; }

// The mode changes on each call, the recorded bar kind only with bWithBar, so a mode can be
// entered while the record still names the earlier bar. Nothing is shown here: ShowModeBar does
// that.
void CTavixAppState::SetEditMode(EditMode mode, BOOL bWithBar)
{
    m_app.m_mode = mode;
    if (bWithBar)
        m_app.m_barKind = mode;
}

std::optional<EditMode> CTavixAppState::GetBarKind() const { return m_app.m_barKind; }
int CTavixAppState::GetBatchUpdate() const { return m_app.m_nBatchUpdate; }
// Plain assignment, not a count: a nested task that sets 0 at its end also ends the outer one's
// batch. A task that can run inside another should keep the value of GetBatchUpdate and put it
// back.
void CTavixAppState::SetBatchUpdate(int nValue) { m_app.m_nBatchUpdate = nValue; }
int CTavixAppState::GetViewSuspended() const { return m_app.m_nViewSuspended; }
BOOL CTavixAppState::IsHtmlMail() const { return m_app.m_nHtmlMail != 0; }
BOOL CTavixAppState::IsFullScreen() const { return IsMainFrameFullScreen(); }
int CTavixAppState::GetPrintBackground() const { return m_app.m_nPrintBackground; }
int CTavixAppState::GetMirrorPrintMode() const { return m_app.m_nPrintMirror; }
BOOL CTavixAppState::GetNoPrinterText() const { return m_app.m_bNoPrinterText; }
int CTavixAppState::GetPrintOutlines() const { return m_app.m_nPrintOutlines; }
int CTavixAppState::GetPrintMarks() const { return m_app.m_nPrintMarks; }
BOOL CTavixAppState::IsAdvancedMode() const { return m_app.m_content.m_advancedMode != 0; }

// A copy taken field by field at the time of the call: a later change to the defaults does not
// reach settings already handed out. A new setting reaches the model only when it gets its line
// here. The answer holds a value on every call.
std::optional<ModelSettings> CTavixAppState::GetSettings() const
{
    const AppDefaults& d = m_app.m_defaults;
    ModelSettings s;
    s.fillColor = d.m_color;
    s.secondColor = d.m_bkColor;
    s.lineColor = d.m_borderColor;
    s.shadowColor = d.m_shColor;
    s.pageSize = d.m_pageSize;
    s.portrait = d.m_portrait;
    s.pageWidth = d.m_pageWidth;
    s.pageHeight = d.m_pageHeight;
    s.pageCount = d.m_nbPages;
    s.displayQuality = d.m_displayQuality;
    s.backupFile = d.m_backupFile;
    s.compressFile = d.m_compressFile;
    s.saveThumbnail = d.m_saveThumbnail;
    s.undoDepth = d.m_undoDepth;
    s.alignGuideLine = d.m_alignGuideLine;
    s.deltaGuideLine = d.m_deltaGuideLine;
    s.alignGrid = d.m_alignGrid;
    s.deltaGrid = d.m_deltaGrid;
    s.tabSize = d.m_tabSize;
    s.showSpecialChar = d.m_showSpecialChar;
    s.displayBB = d.m_displayBB;
    s.language = d.m_language;
    s.xlsToCsv = d.m_xlsToCsv;
    s.linkPictures = d.m_linkPictures;
    s.resMax = d.m_resMax;
    s.compressImg = d.m_compressImg;
    // These six bullet fields are the ones SetBulletDefaults writes back; both lists must stay in
    // step, or a value chosen by the user is lost on the next read.
    s.bullets.indent = d.m_indentBoulette;
    s.bullets.character = d.m_charBoulette;
    s.bullets.charSet = d.m_charSetBoulette;
    s.bullets.face = d.m_fonteBoulette;
    s.bullets.color = d.m_couleurBoulette;
    s.bullets.numberStyle = d.m_typeNumListe;
    return s;
}

// Changes the defaults in memory only; the next GetSettings returns the new values. Nothing is
// written to the profile here.
void CTavixAppState::SetBulletDefaults(const BulletDefaults& b)
{
    AppDefaults& d = m_app.m_defaults;
    d.m_indentBoulette = b.indent;
    d.m_charBoulette = b.character;
    d.m_charSetBoulette = b.charSet;
    d.m_fonteBoulette = b.face;
    d.m_couleurBoulette = b.color;
    d.m_typeNumListe = b.numberStyle;
}

// The shadow of the default style, kept apart from the shadowColor that GetSettings takes from the
// defaults; the two may differ.
std::optional<COLORREF> CTavixAppState::GetDefaultShadowColor() const { return m_app.m_crDefaultShadow; }
int CTavixAppState::GetNewDocumentPages() const { return m_app.m_nNewDocumentPages; }
const CPaperSizeTable& CTavixAppState::GetPaperSizes() const { return m_app.m_paperSizes; }
// Points at the application's own list, so grids added or removed later show through it; the
// caller must not delete it.
const CGridItemArray* CTavixAppState::GetGridItems() const { return &m_app.m_gridItems; }

int CTavixAppState::ResolveResourcePath(CString& path, LPCTSTR subFolder, LPCTSTR fileName,
                                        int kind, int mode)
{
    // The leading :: picks the free function; the bare name would find this method again and
    // recurse without end.
    return ::ResolveResourcePath(path, subFolder, fileName, kind, mode);
}

BOOL CTavixAppState::IsResourceFile(const CString& path) { return ::IsResourceFile(path); }

void CTavixAppState::FetchPaperPicture(LPCTSTR pictureName, LPCTSTR prefix)
{
    m_app.m_content.FetchPaperPicture(pictureName, prefix);
}

// Only an administrator may install the paper pictures the machine lacks.
std::optional<PaperDownloadSetup> CTavixAppState::GetPaperDownload() const
{
    PaperDownloadSetup setup;
    // Both conditions count: a setting of 2 with m_nAdmin 0, as when the installed content folder
    // is not writable, gives no permission.
    setup.allowed = m_app.m_defaults.m_papersInstalled == 2 && m_app.m_nAdmin;
    // The remaining fields are filled whether or not the download is allowed, so the caller has
    // the folder, the address and the message for a missing address in both cases.
    setup.service = PaperServiceSetting();
    setup.folder = m_app.m_content.PaperPictureBase();
    setup.updateAddress = WebAddresses::Address(WebAddresses::Page::Update);
    setup.noUpdateAddress = WebAddresses::MissingMessage(WebAddresses::Page::Update);
    return setup;
}

CString CTavixAppState::GetFontSubstitute(LPCTSTR fontName, LPCTSTR fallback)
{
    // Looks the face up as a key in the profile's "Fonts" section; without such an entry the
    // fallback comes back. The choices kept in m_fontSubstitutes for this run are not consulted.
    return m_app.GetProfileString("Fonts", fontName, fallback);
}

// 0 is a valid position in the font list and -1 means absent, hence the comparison with 0 rather
// than a test for nonzero.
BOOL CTavixAppState::HasFont(LPCTSTR face, int charSet) const { return m_app.FindFont(face, charSet) >= 0; }

BOOL CTavixAppState::GetFontListEntry(int index, CString& face, BYTE& charSet) const
{
    // The index is checked before either output is written, so on FALSE face and charSet keep the
    // caller's values.
    if (!m_app.m_fontList.IsValidIndex(index))
        return FALSE;
    face = m_app.m_fontList.GetAt(index).face;
    charSet = m_app.m_fontList.GetAt(index).charSet;
    return TRUE;
}

// Lets through only the compatible open: state 2 gives 2, while state 1, left by a font
// substitution, gives 0 like the normal state.
int CTavixAppState::GetLegacyRecordFlag() const { return m_app.m_nLoadCompatibility == 2 ? 2 : 0; }

CTavixDoc* CTavixAppState::GetActiveDocument() { return m_app.GetActiveDocument(); }
CPageViewLink* CTavixAppState::GetActiveView() { return m_app.GetActiveTavixView(); }

// The views in order of creation (every view lists itself).
CPageViewLink* CTavixAppState::FindDocumentView(CDocument* pDoc)
{
    // When a document has several views, the one created first is returned; a document without a
    // view gives null.
    for (CTavixView* pView : m_app.GetViews())
        if (pView->GetDocument() == pDoc)
            return pView;
    return nullptr;
}

// --- The user ------------------------------------------------------------------

int CTavixUserServices::ShowMessage(UINT nIdPrompt, UINT nType) { return AfxMessageBox(nIdPrompt, nType); }
int CTavixUserServices::ShowMessage(const CString& text, UINT nType) { return AfxMessageBox(text, nType); }

// Saving shows the Save As dialog, opening an object the preview dialog,
// opening a document the plain one with the last extension opened.
BOOL CTavixUserServices::ChooseFile(FileRequest& request)
{
    // An open without a proposed name passes null, whereas a save passes even an empty name. The
    // pointer refers to the text inside request, so fileName must not change before the dialog is
    // built.
    const LPCTSTR name = request.fileName.IsEmpty() && request.bOpen ? nullptr : LPCTSTR(request.fileName);
    std::unique_ptr<CFileDialog> dialog;
    // Second, non-owning pointer to the save dialog: the picture choice belongs to that class and
    // cannot be reached through the CFileDialog pointer. It stays null for the open dialogs, which
    // makes storePicture 0 below.
    CDlgFileDialogSaveAs* pSaveAs = nullptr;
    if (!request.bOpen) {
        auto p = std::make_unique<CDlgFileDialogSaveAs>(FALSE, request.defaultExt, name,
                                                        request.flags, request.filter);
        p->m_nShowCheckBox = request.showCheckBox;
        pSaveAs = p.get();
        dialog = std::move(p);
    } else if (request.kind == FileKind::Object) {
        dialog = std::make_unique<CPreviewQVSFileDlg>(LoadDocumentPreview, TRUE, request.defaultExt, name,
                                                      request.flags, request.filter);
    } else {
        dialog = std::make_unique<CFileDialog>(TRUE, LPCTSTR(m_app.m_strDocExt), name, request.flags,
                                               request.filter);
    }
    // The dialog structure keeps the pointer, not a copy. The three choices are strings of the
    // application object, so no temporary is made and the text still exists while DoModal runs.
    dialog->m_ofn.lpstrInitialDir = request.kind == FileKind::Object    ? m_app.m_strQvxFolder
                                    : request.kind == FileKind::Picture ? m_app.m_strImgFolder
                                                                        : m_app.m_strDocFolder;
    if (!request.title.IsEmpty())
        dialog->m_ofn.lpstrTitle = request.title;
    // The structure's field is unsigned: a filter index of -1 would turn into 4294967295, so
    // negative values are raised to 0 first.
    if (request.kind == FileKind::Picture)
        dialog->m_ofn.nFilterIndex = DWORD(std::max(request.filterIndex, 0));
    if (dialog->DoModal() != IDOK)
        return FALSE;
    // Reached only after OK; a cancelled dialog leaves path, filterIndex and storePicture as the
    // caller set them. The filter index is returned for each kind, although only pictures pass one
    // in.
    request.path = dialog->GetPathName();
    request.filterIndex = int(dialog->m_ofn.nFilterIndex);
    request.storePicture = pSaveAs ? pSaveAs->m_nStorePicture : 0;
    return TRUE;
}

// Keeps one last folder per kind of file, the same three strings from which ChooseFile takes its
// starting folder. Only documents go on to the extension; objects and pictures return before it.
void CTavixUserServices::RememberFolder(FileKind kind, const CString& path, BOOL bWithExt)
{
    if (kind == FileKind::Object) {
        m_app.m_strQvxFolder = GetFolderOfPath(path);
        return;
    }
    if (kind == FileKind::Picture) {
        m_app.m_strImgFolder = GetFolderOfPath(path);
        return;
    }
    m_app.m_strDocFolder = GetFolderOfPath(path);
    // The extension is kept without its dot and becomes the default extension of the next plain
    // open dialog in ChooseFile.
    if (bWithExt) {
        const int dot = path.ReverseFind('.');
        m_app.m_strDocExt = dot < 0 ? CString() : path.Mid(dot + 1);
    }
}

void CTavixUserServices::UpdateObjectMenu(BOOL bShow, int nMenu, std::initializer_list<int> items)
{
    if (CMainFrame* pFrame = m_app.m_pMainFrame)
        pFrame->UpdateObjectMenu(bShow, nMenu, items);
}

void CTavixUserServices::EndDocumentTools()
{
    // The dialog may not have been made yet, may have no window, or may be hidden; only a visible
    // window is destroyed. The dialog object itself stays with the application for the next use.
    if (m_app.m_pDlgSymbols && m_app.m_pDlgSymbols->m_hWnd && m_app.m_pDlgSymbols->IsWindowVisible())
        m_app.m_pDlgSymbols->DestroyWindow();
    // Must come before the mode is reset: m_mode still names the tool whose bar is to be hidden.
    // After the reset the call would name Selection and the old bar would stay.
    if (CMainFrame* pFrame = m_app.m_pMainFrame)
        pFrame->ShowToolBarOfKind(m_app.m_mode, FALSE);
    // The mode and the recorded bar kind go back together, even without a main frame, so the two
    // agree when the next document starts.
    m_app.m_mode = EditMode::Selection;
    m_app.m_barKind = EditMode::Selection;
}

void CTavixUserServices::ShowContextBar(ContextBar bar)
{
    CMainFrame* pFrame = m_app.m_pMainFrame;
    if (!pFrame)
        return;
    // A value matching no case leaves this null, and ShowContextBar with null is the call
    // HideContextBar uses to take the bar away.
    CNouvelleBar* pBar = nullptr;
    switch (bar) {
    case ContextBar::Object: pBar = &pFrame->m_wndObjectBar; break;
    case ContextBar::Insert: pBar = &pFrame->m_wndInsertBar; break;
    case ContextBar::Cell: pBar = &pFrame->m_wndCellBar; break;
    case ContextBar::Text: pBar = &pFrame->m_wndTextBar; break; // the text-and-list bar (735)
    case ContextBar::GraphicText: pBar = &pFrame->m_wndGraphicTextBar; break;
    case ContextBar::Graphics: pBar = &pFrame->m_wndGraphicsBar; break; // the drawing bar (690)
    case ContextBar::Clone: pBar = &pFrame->m_wndCloneBar; break;
    case ContextBar::Picture: pBar = &pFrame->m_wndPictureBar; break; // the picture bar (142)
    case ContextBar::Tree: pBar = &pFrame->m_wndTreeBar; break;       // the tree-diagram bar (446)
    }
    pFrame->ShowContextBar(pBar);
}

void CTavixUserServices::ShowFontSize(int size)
{
    if (CMainFrame* pFrame = m_app.m_pMainFrame)
        pFrame->SetStyleBarFontSize(size);
}

void CTavixUserServices::ShowModeBar(EditMode kind, BOOL bShow)
{
    CMainFrame* pFrame = m_app.m_pMainFrame;
    if (!pFrame)
        return;
    pFrame->ShowToolBarOfKind(kind, bShow);
    // Only showing a bar recalculates the layout here; a caller that hides one and needs the space
    // at once must ask for it itself.
    if (bShow)
        pFrame->RecalcLayout();
}

void CTavixUserServices::SetColorSwatches(const CSettings& style, COLORREF charColor, COLORREF highlight)
{
    GetColorsBar().SetColors(style, charColor, highlight);
}

void CTavixUserServices::ShowProgress() { m_app.ShowProgress(); }

bool CTavixUserServices::WaitCancellable(const CString& title,
                                         const std::function<void(const std::atomic<bool>& cancel)>& work)
{
    return RunCancellable(m_app.m_pMainFrame, title, work);
}
void CTavixUserServices::HideProgress() { m_app.HideProgress(); }
void CTavixUserServices::SetProgressPos(int nPos) { m_app.SetProgressPos(nPos); }

// The label's own dialog: bullets or numbering; a plain label has none.
int CTavixUserServices::EditParagraphLabel(CIndent& label)
{
    // The label's actual class selects the dialog. The answer is 1 when the label was changed and
    // 2 when the dialog was cancelled or the label has none; both are nonzero, so callers must
    // compare with 1.
    if (auto* bullet = dynamic_cast<CBulletIndent*>(&label)) {
        CDlgPucesAttr dialog;
        dialog.SetFromLabel(*bullet);
        if (dialog.DoModal() != IDOK)
            return 2;
        dialog.ApplyToLabel(*bullet);
        return 1;
    }
    if (auto* number = dynamic_cast<CNumberIndent*>(&label)) {
        CDlgListeNumAttr dialog;
        dialog.SetFromLabel(*number);
        if (dialog.DoModal() != IDOK)
            return 2;
        dialog.ApplyToLabel(*number);
        return 1;
    }
    return 2;
}
int CTavixUserServices::SubstituteMissingFont(LOGFONT& lf) { return m_app.SubstituteMissingFont(lf); }

BOOL CTavixUserServices::ConfirmTextToFigure()
{
    // A reference, so that the answer below lands in the application's defaults and counts for the
    // next call.
    int& warn = m_app.m_defaults.m_warnTextToFigureDoc;
    // Only the value 1 asks; with any other the conversion goes ahead without a question.
    if (warn != 1)
        return TRUE;
    CString text;
    text.LoadString(IDS_TEXT_BECOMES_FIGURE);
    CMsgWithDontsee dialog(text);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // Stored only after OK: a cancelled question leaves the setting at 1 and is asked again next
    // time.
    warn = dialog.m_nShowAgain;
    return TRUE;
}

BOOL CTavixUserServices::AskPassword(CString& password)
{
    CString label;
    label.LoadString(IDS_PASSWORD_LABEL);
    CDlgAskName dialog(AfxGetMainWnd());
    dialog.SetTexts(label, "");
    // Must be set before DoModal, so that the password is never typed in readable form.
    dialog.SetHiddenEcho(TRUE);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    password = dialog.GetName();
    return TRUE;
}

BOOL CTavixUserServices::ChooseTextSeparator(int& choice, CString& other)
{
    CDlgSchema1 dialog(AfxGetMainWnd());
    if (dialog.DoModal() != IDOK)
        return FALSE;
    choice = dialog.m_nChoice;
    other = dialog.m_strOther;
    return TRUE;
}

void CTavixUserServices::ShowUsedFonts(const CListUsedFonts& fonts)
{
    CDlgFontUsed dialog;
    // The dialog receives a pointer to the caller's list; as it is modal, the list outlives it.
    dialog.SetFontList(&fonts);
    dialog.DoModal();
}

void CTavixUserServices::ManageLinkedPictures(CTavixDoc& doc)
{
    CDlgImagesLiees dialog(&doc);
    dialog.DoModal();
}

void CTavixUserServices::ShowCommandPrompt(UINT nID)
{
    if (m_app.m_pMainFrame)
        m_app.m_pMainFrame->SetMessageText(nID);
}

BOOL CTavixUserServices::ChooseImageExport(CPage& page, ImageExportChoice& choice)
{
    // Factor and unit name both come from the current unit, so the sizes in the dialog and their
    // label agree.
    const double factor = m_app.m_unitTable.GetCurrentFactor();
    CDlgFileExport dialog(page, factor, m_app.m_unitTable.GetCurrentUnitName());
    if (dialog.DoModal() != IDOK)
        return FALSE;
    choice = dialog.GetChoice();
    return TRUE;
}

CString CTavixUserServices::GetPictureFolder() { return m_app.m_strImgFolder; }

BOOL CTavixUserServices::ChoosePaper(PaperChoice& choice)
{
    CDlgNew dialog;
    dialog.m_bNewDocument = 0;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // From here on choice is being overwritten, and the checks below can still answer FALSE; the
    // caller may use its contents only after TRUE.
    choice.productId = dialog.m_nProductId;
    choice.adjustObjects = dialog.m_bAdjustObjects;
    choice.grid = dialog.m_grid;
    // Without an active view pTabs keeps the value the caller gave it.
    if (CTavixView* view = m_app.GetActiveTavixView())
        choice.pTabs = view->GetPageTabs();
    // A product number other than 0 takes its front and back from the catalogue and ignores the
    // grid checks below; 0 means a custom sheet described by the grid alone.
    if (choice.productId != 0) {
        // A product the catalogue no longer finds changes nothing.
        if (!m_app.LoadPaperDefinition(choice.productId, choice.front, choice.back)) {
            AfxMessageBox(IDS_PRODUCT_GONE, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        return TRUE;
    }
    // A custom sheet needs both steps above zero: a grid with m_stepX 0 is refused here, without a
    // message.
    if (choice.grid.m_stepX <= 0 || choice.grid.m_stepY <= 0)
        return FALSE;
    // A nameless grid is marked -1 and saved nowhere. A named one is stored first, which may write
    // a new id into choice.grid; a name such as "Labels, small" is refused for its comma, and the
    // paper then stays unchosen.
    if (choice.grid.m_name.IsEmpty())
        choice.grid.m_id = -1;
    else if (!m_app.SaveUserGrid(choice.grid))
        return FALSE;
    return TRUE;
}

BOOL CTavixUserServices::ChooseDataSourceFile(CString& path) { return PromptDataSourceFile(path); }

BOOL CTavixUserServices::ChooseDataSourceTable(CString& connect, CString& path, CString& table)
{
    return ::ChooseDataSourceTable(connect, path, table);
}

void CTavixUserServices::ShowMergeBar(BOOL bShow)
{
    if (CMainFrame* frame = GetTavixMainFrame())
        frame->ShowMergeBar(bShow);
}

void CTavixUserServices::ShowRecordPosition(int current, int count)
{
    if (CMainFrame* frame = GetTavixMainFrame())
        frame->ShowRecordPosition(current, count);
}

void CTavixUserServices::ClearRecordBox() { ShowRecordPosition(0, -1); }

void CTavixUserServices::ShowMergeHint()
{
    // A reference: the new value goes to the defaults and, from there, to the profile.
    int& show = m_app.m_defaults.m_msgHelpMailMerging;
    if (show != 1)
        return;
    CString hint, question;
    hint.LoadString(IDS_MERGE_FIELDS_HINT);
    question.LoadString(IDS_MERGE_HELP_QUESTION);
    CMsgWithDontSee2 dialog(hint + "\n\n" + question);
    dialog.m_bShowCancel = FALSE; // a question of Oui or Non
    dialog.DoModal();
    // Kept whichever way the question was answered, and written to the profile before help opens,
    // so the choice holds for later runs too.
    show = dialog.m_nShowAgain;
    m_app.WriteProfileInt("Defaults", "MsgHelpMailMerging", show);
    constexpr DWORD kMailMergeHelpContext = 3000;
    // The answer is read from m_nResult, not from what DoModal returns, which is not looked at
    // here.
    if (dialog.m_nResult == 1) // Oui
        m_app.WinHelp(kMailMergeHelpContext);
}

// The recent sources, most recent first, without repeats, as the profile
// holds them now.
void CTavixUserServices::AddRecentDataSource(const CString& name)
{
    CRecentFileList& recent = m_app.m_recentSources;
    // The list is read again before the name is added: WriteList replaces what the profile holds,
    // and with an older list in memory it would drop entries stored there since.
    recent.ReadList(m_app);
    recent.Add(name);
    recent.WriteList(m_app);
}

CTavixDoc* CTavixUserServices::NewDocumentWithPages(int nPages) { return m_app.NewDocumentWithPages(nPages); }

CWnd* CTavixViewFrame::FrameWnd() { return m_app.m_pMainFrame; }
// This and the frame calls below use the main frame without testing it, so they may be made only
// while one exists; FrameWnd above merely hands the pointer on, null included.
BOOL CTavixViewFrame::IsFullScreen() const { return m_app.m_pMainFrame->IsFullScreen(); }
void CTavixViewFrame::OnFullScreen() { m_app.m_pMainFrame->OnFullScreen(); }
void CTavixViewFrame::RecalcLayout() { m_app.m_pMainFrame->RecalcLayout(); }
// Sent, not posted: the command has run when this returns. The notification part of the parameter
// is 0 for a plain command number, so it arrives like a menu choice.
void CTavixViewFrame::SendCommand(UINT nID) { m_app.m_pMainFrame->SendMessage(WM_COMMAND, nID, 0); }
void CTavixViewFrame::ShowZoom(double viewZoom) { m_app.m_pMainFrame->ShowZoom(viewZoom); }
void CTavixViewFrame::SetMessageText(LPCTSTR text) { m_app.m_pMainFrame->SetMessageText(text); }
// Panes count from 0, so this is the second one; the first is left to the messages of
// SetMessageText.
void CTavixViewFrame::SetPositionText(LPCTSTR text) { m_app.m_pMainFrame->StatusBar().SetPaneText(1, text); }
void CTavixViewFrame::ShowToolBarOfKind(EditMode kind, BOOL bShow) { m_app.m_pMainFrame->ShowToolBarOfKind(kind, bShow); }
void CTavixViewFrame::HideContextBar() { m_app.m_pMainFrame->ShowContextBar(nullptr); }
UINT CTavixViewFrame::ToolBarKeyFlags() const { return m_app.m_pMainFrame->m_wndToolBar.GetLastKeyFlags(); }
const FontList::Entry* CTavixViewFrame::GetStyleBarFontName() const { return m_app.m_pMainFrame->GetStyleBarFontName(); }
int CTavixViewFrame::GetStyleBarFontSize(BOOL bUseSelection) const
{
    return m_app.m_pMainFrame->GetStyleBarFontSize(bUseSelection);
}
void CTavixViewFrame::SetStyleBarFontSize(int size) { m_app.m_pMainFrame->SetStyleBarFontSize(size); }
void CTavixViewFrame::SelectFontInStyleBars(LPCTSTR face, BYTE charSet)
{
    m_app.m_pMainFrame->SelectFontInStyleBars(face, charSet);
}
void CTavixViewFrame::PopupDeformationPalette(CPoint ptScreen) { m_app.m_pMainFrame->PopupDeformationPalette(ptScreen); }
// The view reads and writes the frame's own variable through this reference, which is valid only
// as long as the frame.
int& CTavixViewFrame::ScannerState() { return m_app.m_pMainFrame->m_nScannerState; }

CWinApp& CTavixViewServices::WinApp() { return m_app; }
// Like most accessors below, this returns the application's record itself: a change through it
// takes effect at once for all readers, but is not saved by the access.
AppDefaults& CTavixViewServices::Defaults() { return m_app.m_defaults; }
CUnitTable& CTavixViewServices::UnitTable() { return m_app.m_unitTable; }
FontList& CTavixViewServices::Fonts() { return m_app.m_fontList; }
ContentLocator& CTavixViewServices::Content() { return m_app.m_content; }
// Null while no catalogue is open, since start-up goes on without one; callers must test it.
CInterfaceBD* CTavixViewServices::Catalogue() { return m_app.m_pCatalogue; }
CGridItemArray& CTavixViewServices::GridItems() { return m_app.m_gridItems; }
CPaperSizeTable& CTavixViewServices::PaperSizes() { return m_app.m_paperSizes; }
// The application owns the styles in these lists. A change made directly here stays in memory;
// SaveStyleLibrary and AddStyleToLibrary also rewrite the library file.
std::array<std::vector<CTextStyle*>, 3>& CTavixViewServices::TextStyles() { return m_app.m_textStyles; }
std::vector<std::vector<CTextStyle*>*>& CTavixViewServices::TableStyles() { return m_app.m_tableStyles; }
CStringArray& CTavixViewServices::ChosenPictureFiles() { return m_app.m_chosenPictureFiles; }
CString& CTavixViewServices::DocFolder() { return m_app.m_strDocFolder; }
CString& CTavixViewServices::DataFolder() { return m_app.m_strDataFolder; }
int CTavixViewServices::LanguageIndex() const { return m_app.m_version.m_languageIndex; }

int CTavixViewServices::SendCompanionCommand(LPCTSTR command, int kind) { return DdeChannel::SendExecute(command, kind); }
int CTavixViewServices::Admin() const { return m_app.m_nAdmin; }
int CTavixViewServices::HtmlMail() const { return m_app.m_nHtmlMail; }
// Writing through this reference changes the mode alone; unlike SetEditMode with bWithBar, it
// leaves the recorded bar kind as it was.
EditMode& CTavixViewServices::Mode() { return m_app.m_mode; }
int& CTavixViewServices::BatchUpdate() { return m_app.m_nBatchUpdate; }
int& CTavixViewServices::ViewSuspended() { return m_app.m_nViewSuspended; }
BOOL CTavixViewServices::FullScreen() const { return m_app.m_bFullScreen; }
// The index must lie between 0 and 38, the 39 cursors; it is not checked, and a negative one would
// become a huge position.
HCURSOR CTavixViewServices::Cursor(int index) const { return m_app.m_hCursors[size_t(index)]; }
int& CTavixViewServices::PrintBackground() { return m_app.m_nPrintBackground; }
int& CTavixViewServices::PrintMirror() { return m_app.m_nPrintMirror; }
int& CTavixViewServices::PrintBooklet() { return m_app.m_bPrintBooklet; }
int& CTavixViewServices::PrintOutlines() { return m_app.m_nPrintOutlines; }
int& CTavixViewServices::PrintMarks() { return m_app.m_nPrintMarks; }
CTavixDoc* CTavixViewServices::GetActiveDocument() { return m_app.GetActiveDocument(); }
CTavixView* CTavixViewServices::GetActiveTavixView() { return m_app.GetActiveTavixView(); }
void CTavixViewServices::AddView(CTavixView* pView) { m_app.AddView(pView); }
void CTavixViewServices::RemoveView(CTavixView* pView) { m_app.RemoveView(pView); }
int CTavixViewServices::FindFont(LPCTSTR face, int charSet) const { return m_app.FindFont(face, charSet); }
void CTavixViewServices::GetFontEntry(CString& face, BYTE& charSet, int index) const
{
    // The index must be valid here; CTavixAppState::GetFontListEntry is the variant that checks it
    // and answers FALSE.
    m_app.GetFontEntry(face, charSet, index);
}
BOOL CTavixViewServices::DoPictureFileDialog(CString& path, CString& fileName, UINT nTitleId, UINT nFilterId,
                                             CWnd* pParent, const CString& initialFolder, BOOL bMultiple)
{
    return m_app.DoPictureFileDialog(path, fileName, nTitleId, nFilterId, pParent, initialFolder, bMultiple);
}
BOOL CTavixViewServices::SaveUserGrid(CGridItem& grid) { return m_app.SaveUserGrid(grid); }
void CTavixViewServices::DeleteUserGrid(int id) { m_app.DeleteUserGrid(id); }
BOOL CTavixViewServices::SaveStyleLibrary(int nKind, int nIndex) { return m_app.SaveStyleLibrary(nKind, nIndex); }
BOOL CTavixViewServices::AddStyleToLibrary(int nKind, CTextStyle* pStyle) { return m_app.AddStyleToLibrary(nKind, pStyle); }
BOOL CTavixViewServices::AddTableStyleToLibrary(std::vector<CTextStyle*>* pStyle)
{
    return m_app.AddTableStyleToLibrary(pStyle);
}
CDlgTransform* CTavixViewServices::GetTransformDialog(TransformDialog which) { return m_app.GetTransformDialog(which); }
CDlgTransform* CTavixViewServices::MadeTransformDialog(TransformDialog which)
{
    // Returns the dialog only if GetTransformDialog has already made it, else null, so asking does
    // not create one. The enumerator is used as the position in the array of four.
    return m_app.m_transformDialogs[size_t(which)].get();
}
// Tested on each call, so a view should ask again each time rather than keep the pointer: the
// adapter outlasts the main frame, but its calls do not work without one.
CViewFrame* CTavixViewServices::MainFrame() { return m_app.m_pMainFrame ? &m_frame : nullptr; }
