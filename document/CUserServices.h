#pragma once
// CUserServices: everything documents, page objects and tasks show to the
// user or ask of the user goes through this one interface of the
// application: messages and questions, the choice of a file, the object
// menu and context bars that follow the selection, the colour swatches and
// the progress bar. The model opens no dialog itself. The application
// installs its implementation (CTavixApp does, for its whole life) and tests
// may install their own. Without one a built-in set shows messages and
// file dialogs with the platform's plain boxes, as the program does without
// an application object, and has no menu, bars or progress to update.
#include "data/CGridItem.h"
#include "data/CPaperInfo.h"
#include "drawing/EditMode.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/gdi/GdiFontTypes.h"

#include <atomic>
#include <functional>
#include <initializer_list>

class CIndent;
class CListUsedFonts;
class CSettings;

// The context bars a selected object asks for.
// Text is the text frames' bar (highlight, bullets, find), GraphicText the
// graphic-text bar.
enum class ContextBar { Object, Insert, Cell, Text, GraphicText, Graphics, Clone, Picture, Tree };

// What a file is chosen for, which decides the dialog and its folder.
enum class FileKind {
    Document, // documents and templates (the documents' folder)
    Object,   // saved objects, ".qvx" (the saved objects' folder)
    Picture,  // exported pictures (the current picture folder)
};

// A file dialog's request and, after a choice, its answer.
struct FileRequest {
    BOOL bOpen = TRUE;
    FileKind kind = FileKind::Document;
    CString defaultExt; // empty: the last extension opened (documents)
    CString fileName;
    DWORD flags = 0;
    CString filter;
    CString title; // empty: the dialog's own
    int showCheckBox = 0; // Save As: offer to store the background pictures
    // The answer.
    CString path;
    int filterIndex = 1;  // 1-based (in: the entry preselected, 0 none)
    int storePicture = 0; // the check box's state
};

class CPage;
class CPageTabsLink;
struct ImageExportChoice;
class CTavixDoc;

// A page's new paper as the user chose it: a catalogue product with its
// front and back layouts, or (product 0) a custom sheet with its label
// grid, a named grid already kept among the user's grids.
struct PaperChoice {
    int productId = 0;
    CPaperInfo front, back;
    CGridItem grid;
    int adjustObjects = 1;
    CPageTabsLink* pTabs = nullptr; // the document's page tabs, when shown
};

class CUserServices {
public:
    // The colour a swatch shows when it has none.
    static constexpr COLORREF kNoSwatchColor = 0x7F7F7F;

    virtual ~CUserServices() = default;

    // A message box (AfxMessageBox's types and answers).
    virtual int ShowMessage(UINT nIdPrompt, UINT nType) = 0;
    virtual int ShowMessage(const CString& text, UINT nType) = 0;
    // A file chosen in the dialog of its kind, starting in that kind's last
    // folder; FALSE when the user cancelled.
    virtual BOOL ChooseFile(FileRequest& request) = 0;
    // The folder (and, bWithExt, the extension) of a file used, for the
    // next dialog of that kind.
    virtual void RememberFolder(FileKind kind, const CString& path, BOOL bWithExt) = 0;

    // Adds the items (0 or -1 a separator) to menu nMenu of the menu bar,
    // or (bShow FALSE) takes the object items away.
    virtual void UpdateObjectMenu(BOOL bShow, int nMenu, std::initializer_list<int> items) = 0;
    virtual void ShowContextBar(ContextBar bar) = 0;
    // The bar of an editing mode shown or hidden (the selection mode's: the
    // selection's context bar, or none), then the frame laid out again.
    virtual void ShowModeBar(EditMode kind, BOOL bShow);
    // A document closes: the symbol picker goes, and so does the tool bar
    // of the editing mode, which becomes the selection again.
    virtual void EndDocumentTools() {}
    // The selection bar's swatches show a style with a text colour and
    // highlight (kNoSwatchColor: none).
    virtual void SetColorSwatches(const CSettings& style, COLORREF charColor, COLORREF highlight) = 0;

    // The text style bars show a font size (points), as after a scaling of
    // graphic text. The default shows nothing.
    virtual void ShowFontSize(int size);

    // The status bar's progress bar.
    virtual void ShowProgress() = 0;
    virtual void HideProgress() = 0;
    virtual void SetProgressPos(int nPos) = 0;

    // Waits for work that may take long on the network, run off the
    // window's thread under a box offering to cancel it, the windows still
    // repainting; false when the user cancelled. The work touches no window.
    // The default runs the work here and waits.
    virtual bool WaitCancellable(const CString& title,
                                 const std::function<void(const std::atomic<bool>& cancel)>& work);

    // Asks before a text becomes a figure (string 305, with a box to show it
    // no more in this run): FALSE when the user cancels. The default asks
    // with the platform's box every time.
    virtual BOOL ConfirmTextToFigure();

    // The bullets or numbering dialog on a paragraph label (kind 1 or 2),
    // which it changes on OK; 1 when accepted, else 2.
    virtual int EditParagraphLabel(CIndent& label) = 0;
    // A font a document names: 1 when it is installed; else its face and
    // character set are replaced by the font the user chooses (asked once
    // per face and run) and the answer is 0. The default asks nothing and
    // answers 1, leaving the font as it is.
    virtual int SubstituteMissingFont(LOGFONT& lf);
    // The field separator of a text data file (the separator dialog): choice
    // 0 a tab, 1 a comma, 2 the character typed in other; FALSE when the
    // user cancels. The default answers the user's list separator.
    virtual BOOL ChooseTextSeparator(int& choice, CString& other);
    // The faces a document uses, listed for the user, who may copy their
    // font files into a folder. The default shows nothing.
    virtual void ShowUsedFonts(const CListUsedFonts&) {}
    // The document's pictures and their links, changed in place.
    virtual void ManageLinkedPictures(CTavixDoc&) {}
    // The status bar shows the prompt of a command or bar control.
    virtual void ShowCommandPrompt(UINT) {}
    // The password of a protected data file, typed hidden; FALSE when the
    // user cancels. The default asks nothing and answers FALSE.
    virtual BOOL AskPassword(CString& password);
    // Another paper for the current page (the new-document dialog in its
    // change-paper form); FALSE when the user cancels or the chosen product
    // has left the catalogue (the user was told). The default chooses none.
    virtual BOOL ChoosePaper(PaperChoice& choice);
    // The picture export's choices for the page (the export dialog); FALSE
    // when the user cancels. The default chooses none.
    virtual BOOL ChooseImageExport(CPage& page, ImageExportChoice& choice);
    // The current picture folder (with its separator), empty when none.
    virtual CString GetPictureFolder() { return CString(); }

    // --- Mail merge ---
    // The data file of a merge source (the data files' open dialog); FALSE
    // when the user cancels. The default chooses none.
    virtual BOOL ChooseDataSourceFile(CString& path);
    // The table of a data file, completing the connect string (and a text
    // file's folder); FALSE when cancelled or none. The default takes the
    // file's only table.
    virtual BOOL ChooseDataSourceTable(CString& connect, CString& path, CString& table);
    virtual void ShowMergeBar(BOOL) {}
    // The merge bar's record box and count label; the box emptied and
    // disabled while the fields show their markers.
    virtual void ShowRecordPosition(int /*current*/, int /*count*/) {}
    virtual void ClearRecordBox() {}
    // After a source is chosen: the hint on inserting merge fields (while
    // the user keeps it), offering the help.
    virtual void ShowMergeHint() {}
    // The display name of a chosen source heads the recent sources.
    virtual void AddRecentDataSource(const CString&) {}
    // A new untitled document of nPages pages, opened in its own window, for
    // the merge to fill; null when none could be made. The default makes
    // none.
    virtual CTavixDoc* NewDocumentWithPages(int /*nPages*/) { return nullptr; }
};

// The services in use.
CUserServices& UserServices();
// Installs pServices (not owned); null puts the built-in set back.
void SetUserServices(CUserServices* pServices);
