#pragma once
// The program's application object: start-up and exit, the command line,
// the application's commands (File, help, web pages) and the records and
// program-wide state the rest of the program reaches through the
// framework's current-application pointer.
#include "view/AppDefaults.h"
#include "view/CViewFrame.h"
#include "view/CViewServices.h"
#include "widgets/CWindowsEnvironnment.h"
#include "app/CommandLine.h"
#include "view/ContentLocator.h"
#include "app/DdeChannel.h"
#include "widgets/FontList.h"
#include "data/CPaperInfo.h"
#include "app/VersionInfo.h"
#include "data/CGridItemArray.h"
#include "document/CAppClipboard.h"
#include "drawing/EditMode.h"
#include "document/CPaperSizeTable.h"
#include "widgets/CUnitTable.h"
#include "platform/win/CMenu.h"
#include "platform/win/CWinApp.h"

#include "platform/afx/CObject.h"
#include "text/CGlyphPool.h"
#include "text/styles/CTextStyle.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CCmdUI;
class QObject;
class CDlgSymbols;
class CDlgTransform;
class CInterfaceBD;
class CMainFrame;
class CTavixDoc;
class CTavixView;
class CTavixAppState;
class CTavixUserServices;
class CTavixViewServices;

class CTavixApp : public CWinApp {
public:
    CTavixApp();
    ~CTavixApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    // Help for a topic in the application's help file; 61703 when it
    // cannot be shown.
    void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override;

    // --- Fonts and the glyph-record pool (CTavixApp_Fonts.cpp) ------------------
    // Fills the font list: every installed TrueType face once per character
    // set it covers, sorted by name without regard to case.
    void EnumerateFonts();
    // --- Paper catalogue and label grids (CTavixApp_Catalogue.cpp) ----------
    // The label grids of the user's grid file in the all-users data folder,
    // else of the shipped one, else the predefined ones, into the grid list.
    void ReadLabelGrids();
    // Opens the shipped catalogue in the interface language; start-up goes on
    // without it when it cannot be opened.
    void OpenPaperCatalogue();
    void ClosePaperCatalogue();
    // The grid becomes the custom grid (id -1) and, when it has a name, the
    // user grid of that name (a new one gets an id, written into grid); the
    // user's grid file is then rewritten. FALSE, with a message, for a name
    // holding a comma, which the file cannot keep.
    BOOL SaveUserGrid(CGridItem& grid);
    // Removes a grid and rewrites the user's grid file.
    void DeleteUserGrid(int id);
    // The user's grid file, which the writers replace; never the shipped one.
    static CString UserGridFile();
    // 1 when the description's face is in the font list (any set); else the
    // face is replaced by the choice made for it (asked once per face, the
    // first font when none is chosen), both substitution flags become 1, 0.
    int SubstituteMissingFont(LOGFONT& lf);
    // The replacement the user picks for a missing face (dialog 1598); empty
    // when none was chosen.
    virtual CString AskFontSubstitute(const CString& missingFace);
    // The pool's operations (CGlyphPool).
    CChar* ShareChar(CChar** ppChar) { return m_glyphPool.ShareChar(ppChar); }
    CChar* ReleaseSharedChar(CChar** ppChar, BOOL bDelete) { return m_glyphPool.ReleaseSharedChar(ppChar, bDelete); }

    // --- Style libraries (CTavixApp_Styles.cpp) ----------------------------------
    // Library kinds: 0 graphic text, 1 text blocks, 2 paragraphs, 3 tables.
    static const char* StyleLibraryFile(int nKind);
    // Copies the initial libraries of the program folder into the
    // application-data folder where they are missing.
    void CopyMissingStyleLibraries();
    // Reads the four libraries; kinds 0 to 2 start with their "Défaut" entry.
    void LoadStyleLibraries();
    // Removes entry nIndex (kinds 0 to 2) or table style nIndex (kind 3) and
    // rewrites the library, the old file kept as ".bak". FALSE, with the
    // entry kept and a message shown, when the file cannot be written.
    BOOL SaveStyleLibrary(int nKind, int nIndex);
    // Adds a new style to library nKind (0 to 2), in place of one of the same
    // name, and rewrites the library the same way; takes pStyle. FALSE, with
    // file and library unchanged and a message shown, when it cannot write.
    BOOL AddStyleToLibrary(int nKind, CTextStyle* pStyle);
    // Likewise for a table style: its table record first, then its records.
    BOOL AddTableStyleToLibrary(std::vector<CTextStyle*>* pStyle);
    // The text library nKind would have without entry nSkip (-1: every entry).
    std::string StyleLibraryText(int nKind, int nSkip) const;
    // Takes entry nIndex out of library nKind in memory.
    void RemoveStyleEntry(int nKind, int nIndex);
    void DeleteStyleLibraries();

    // The index of (face, character set) in the font list, -1 when absent.
    int FindFont(LPCTSTR face, int charSet) const { return m_fontList.FindFont(face, charSet); }
    // Face and character set of an entry; the index must be valid.
    void GetFontEntry(CString& face, BYTE& charSet, int index) const;

    // The document of the main frame's active view, else the frame's active
    // document; null when there is none.
    virtual CTavixDoc* GetActiveDocument();
    // The active document view; null when none is active.
    virtual CTavixView* GetActiveTavixView();

    // --- Start-up ------------------------------------------------------------
    // The start-up wizard until a command gives a document; FALSE for Quit.
    BOOL RunWizard();
    // Acts on a "/N", "/G" or path command line; a refused one or a document
    // that cannot be opened shows 51566 with the text, and the program runs
    // on without a document.
    void RunCommandLine(const CommandLine& line, const CString& text);
    // Fills the Windows environment record from the system colours.
    void ReadSystemColors();
    // The document template: documents, child frames and views.
    void AddDocumentTemplate();
    // The main frame with its menus, hidden; FALSE when it cannot be made.
    // With bBarsLater its bars and menu wait for FinishDeferredStart.
    BOOL CreateMainFrame(BOOL bBarsLater = FALSE);
    // What the start left for after the wizard's first paint (the label
    // grids, the view's cursors, the frame's bars and menu): done once,
    // before anything needs it.
    void FinishDeferredStart();

    // --- File commands (application file commands; answer FALSE when the
    // user cancelled) --------------------------------------------------------
    // nId 0 (the wizard): the recent-documents dialog while the recent list
    // is not empty; else the file dialog, several files at once (one that
    // cannot be read is named with 51566 and ends the opening).
    virtual BOOL OnFileOpen(int nId = 0);
    virtual BOOL OnFileNewOnPaper(int nId = 0);
    // The template browser; "TemplatesInstalled" 2 offers the download instead.
    virtual BOOL OnFileNewFromTemplate(int nId = 0);
    // Open with the picture frames' older records.
    afx_msg void OnFileOpenCompatible();
    // Every open goes through here: a template (".qvt" in any case) becomes
    // an untitled document; a page whose labels fold aligns on grid and fold.
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override;
    // A new document of that many pages ("NbPages" for 0), the document of
    // the newest view.
    virtual CTavixDoc* NewDocumentWithPages(int nPages);
    // What the new-document dialog's choice makes: a catalogue paper (one
    // page, two for a two-sided paper, kind codes 0 and 1), or with paper 0
    // a custom sheet with the label grid (a named grid is stored as a user
    // grid; a nameless one gets id -1 and writes nothing).
    CTavixDoc* NewDocumentOnPaper(int nPaperId, CGridItem& grid);
    // The documents' filter of the open dialogs (templates first in the
    // advanced mode).
    CString DocumentOpenFilter() const;
    // The catalogue's front and back descriptions of a paper (the back only
    // for a two-sided one); FALSE when the catalogue does not know it.
    virtual BOOL LoadPaperDefinition(int nPaperId, CPaperInfo& front, CPaperInfo& back);
    // A page's paper layout, or label grid, from the command line.
    virtual void ApplyPaperToPage(CTavixDoc* pDoc, int nPage, const CPaperInfo& paper);
    virtual void ApplyGridToPage(CTavixDoc* pDoc, int nPage, const std::array<int, 10>& grid);

    // --- Timed auto-save and crash recovery (CTavixApp_AutoSave.cpp) ---------
    // Every key and mouse message adds the time since the previous one; once
    // "Delay" minutes have passed (with "AutoBack" on) each modified document
    // is written to its recovery file.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Adds the time since the last count and writes the documents once the
    // delay has passed; messages and a timer of the main window count.
    void CountAutoSaveTime(DWORD now);
    static constexpr int kAutoSaveTick = 10000; // ms
    void StartAutoSaveClock(QObject* owner);
    // The documents' views, in order of creation (views add and remove
    // themselves).
    void AddView(CTavixView* pView);
    void RemoveView(CTavixView* pView);
    const std::vector<CTavixView*>& GetViews() const { return m_views; }
    // Writes each modified document shown in a view to its recovery file,
    // once per document.
    void AutoSaveDocuments();
    // Reopens, as modified documents, the recovery files of programs that
    // no longer run; a file that cannot be read stays and is named in a
    // message. Answers the number of documents reopened.
    int RestoreRecoveryFiles();
    // Deletes this program's own recovery files (not another running
    // program's, nor a crashed one's, nor those kept at a signal).
    void DeleteOwnRecoveryFiles();
    // At a signal that ends the program: each modified document written to
    // its recovery file, kept, and no longer asking to be saved.
    void KeepWorkOnSignal();

    // --- Utility commands -----------------------------------------------------
    // Closes every document whose save question agrees; a cancelled one
    // stays open and the others are still asked.
    afx_msg void OnCloseAll();
    afx_msg void OnPreferences();
    afx_msg void OnTavixPrintSetup();
    afx_msg void OnWebUpdate();
    afx_msg void OnWebSupport();
    afx_msg void OnAppAbout();
    afx_msg void OnUpdateDisabledInDeformation(CCmdUI* pCmdUI);
    // The status bar's progress bar: shown once however often it is asked;
    // hiding and positions do nothing while it is hidden.
    void ShowProgress();
    void HideProgress();
    void SetProgressPos(int nPos);

    // A picture the local service was asked to insert: the view's
    // InsertPictureFile (path, ext, 200).
    virtual void InsertServicePicture(CTavixView* pView, const CString& path, const char* ext);

    // --- Records --------------------------------------------------------------
    DdeChannel m_dde; // the service while the main frame exists; the companion's commands
    VersionInfo m_version;
    ContentLocator m_content;
    AppDefaults m_defaults;
    FontList m_fontList;
    // Missing face -> the face chosen for it; kept for the whole run.
    std::map<CString, CString> m_fontSubstitutes;
    CGlyphPool m_glyphPool;
    CAppClipboard m_appClipboard; // what the user copied last
    // The style libraries; the application owns every entry.
    std::array<std::vector<CTextStyle*>, 3> m_textStyles;
    std::vector<std::vector<CTextStyle*>*> m_tableStyles;
    CPaperSizeTable m_paperSizes;
    CGridItemArray m_gridItems; // the label grids
    CUnitTable m_unitTable;
    CWindowsEnvironnment m_windowsEnvironment;
    CMainFrame* m_pMainFrame = nullptr;
    // The picture files chosen together for insertion, placed one after the other.
    CStringArray m_chosenPictureFiles;

    // The 39 cursors of the view's tools, by position (see LoadCursors).
    static constexpr int kCursorCount = 39;
    std::array<HCURSOR, kCursorCount> m_hCursors{};
    static const std::array<UINT, kCursorCount>& CursorResources();

    int m_nProgressShown = 0;
    int m_nAdmin = 1;          // 0 when the installed content folder is not writable
    int m_nHtmlMail = 0;       // the machine-wide "bHtml"
    int m_nNewDocumentPages = 0; // pages of the next new document; 0: "NbPages"
    // The merge sources chosen lately ("Recent BD List"), shown cut to 30
    // characters.
    CRecentFileList m_recentSources{"Recent BD List", "db%d", 5, 30};
    int m_nCatalogueLanguage = 2;
    // Last-used folders of the file commands, the first CD drive's root.
    CString m_strDocFolder, m_strDocExt, m_strImgFolder, m_strQvxFolder, m_strFirstCdDrive;
    CString m_strDataFolder; // the last merge source's folder
    int m_nImgFilterIndex = 0;
    // The help file; help fails while it does not exist.
    CString m_strHelpFile;

    // Program-wide state that the page objects read.
    EditMode m_mode = EditMode::Selection; // the editing mode CAppState answers
    std::optional<EditMode> m_barKind = EditMode::Selection; // the mode whose bar shows; none recorded
    BOOL m_bFullScreen = FALSE;
    int m_nBatchUpdate = 0;    // a composite task runs its sub-tasks: no repaint, no tracker
    int m_nViewSuspended = 0;  // 1 full-screen display, 2 address-book dialog: no invalidation
    int m_nLoadCompatibility = 0; // 1 after a font substitution, 2 during the compatible open
    int m_nFontSubstituted = 0;   // read by graphic text
    int m_nPrintBackground = 0; // print settings: 0 no background picture, 1 printed, 2 enlarged
    int m_nPrintMirror = 0;     // print dialog: bit 0 mirrored, bit 1 head to tail; reset by each print command
    int m_bPrintBooklet = 0;    // print dialog: pages as a booklet; reset by each print command
    int m_bNoPrinterText = 0;   // characters reach a printer as outlines, never as the printer's text
    int m_nPrintOutlines = 0;   // print settings: label outlines
    int m_nPrintMarks = 0;      // print settings: cutting marks
    COLORREF m_crDefaultShadow = 0x20000FF; // of the default style: new lines and curves
    // What GetActiveDocument and GetActiveTavixView answer while there is
    // no main frame.
    CTavixDoc* m_pActiveDocument = nullptr;
    CTavixView* m_pActiveView = nullptr;

    // The four modeless transformation dialogs, kept for the whole run
    // (their windows come and go), made at first use.
    using TransformDialog = CViewServices::TransformDialog;
    static constexpr TransformDialog kDlgRotation = CViewServices::kDlgRotation;
    static constexpr TransformDialog kDlgSlant = CViewServices::kDlgSlant;
    static constexpr TransformDialog kDlgReflection = CViewServices::kDlgReflection;
    static constexpr TransformDialog kDlgScaling = CViewServices::kDlgScaling;
    CDlgTransform* GetTransformDialog(TransformDialog which);
    std::array<std::unique_ptr<CDlgTransform>, 4> m_transformDialogs;
    // The modeless symbols dialog, made at first use.
    std::unique_ptr<CDlgSymbols> m_pDlgSymbols;
    afx_msg void OnInsertSymbol();
    // Checked while the symbols window shows.
    afx_msg void OnUpdateInsertSymbol(CCmdUI* pCmdUI);
    // "Insérer un symbole": the text-symbols dialog over the text being edited.
    afx_msg void OnTextInsertSymbol();
    afx_msg void OnUpdateTextInsertSymbol(CCmdUI* pCmdUI);

    // The picture file dialog with a title and a filter text from the
    // string table, starting in initialFolder, else the last picture folder
    // when path is empty, else at path. Single: the chosen path and file
    // name; multiple: the chosen files in m_chosenPictureFiles. FALSE when
    // cancelled, or with 51566 when path lies in no existing folder. The
    // "Toutes images" filter and, without an initial folder, the folder are
    // remembered.
    BOOL DoPictureFileDialog(CString& path, CString& fileName, UINT nTitleId, UINT nFilterId, CWnd* pParent,
                             const CString& initialFolder, BOOL bMultiple);
    // The paper catalogue; null while none is open.
    CInterfaceBD* m_pCatalogue = nullptr;
    std::unique_ptr<CInterfaceBD> m_catalogue; // what start-up opened

protected:
    // What the model asks of the application, installed for the object's life.
    std::unique_ptr<CTavixAppState> m_pModelState;
    std::unique_ptr<CTavixUserServices> m_pUserServices;
    std::unique_ptr<CTavixViewServices> m_pViewServices;

    // Message times of the auto-save, in milliseconds.
    bool m_bClockStarted = false;
    bool m_bStartDeferred = false;
    DWORD m_nPrevMsgTime = 0;
    DWORD m_nAccumulatedTime = 0;
    std::vector<CTavixView*> m_views;
    std::vector<CString> m_keptRecoveryFiles; // written at a signal

    // The modified documents shown in views, each once.
    std::vector<CTavixDoc*> ModifiedDocuments() const;
    // Writes the document's recovery file; name takes its path.
    BOOL SaveToRecoveryFile(CTavixDoc* pDoc, CString& name);
    void LoadCursors();
    void ReadFolders();
    afx_msg void OnFileOpenCommand() { OnFileOpen(0); }
    afx_msg void OnFileNewOnPaperCommand() { OnFileNewOnPaper(0); }
    afx_msg void OnFileNewFromTemplateCommand() { OnFileNewFromTemplate(0); }

    DECLARE_MESSAGE_MAP()
};

// The font file of a face (fontconfig stands in for the Windows font
// registry): its full name and file, each cut to its buffer's size; 0 when
// the face is empty or unknown or an output is missing.
int FindFontFile(LPCTSTR face, char* name, int nameSize, char* file, int fileSize);

// The application object; null when none exists.
CTavixApp* GetTavixApp();
// The application's main frame, or null.
CMainFrame* GetTavixMainFrame();

// Removes a command from a menu bar: from the last drop-down to the first,
// the first holding the command loses the item (bDelete) or is removed
// whole (bDelete FALSE). Nothing when no drop-down holds it.
void RemoveMenuCommand(CMenu menu, UINT nID, BOOL bDelete);
