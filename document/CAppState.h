#pragma once
// CAppState: the application state that pages, page objects and tasks read
// or set: the editing mode, the batch-update and suspended-view flags, the
// user's settings they depend on, the label grids, paper sizes and content,
// the active document and view. The model holds no application header: the
// application installs its implementation (CTavixApp does, for its whole
// life) and tests may install their own. Without one a built-in state
// answers as the program does without an application object: selection
// mode, nothing suspended, no settings, grids or active document.
#include "document/PaperDownload.h"
#include "drawing/EditMode.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <optional>

class CDocument;
class CGridItemArray;
class CPageViewLink;
class CPaperSizeTable;
class CTavixDoc;

// The bullet defaults ("Defaults\Boulettes"): the label of the next bullet
// or numbering command.
struct BulletDefaults {
    int indent = 700000;
    int character = 0xB7;
    int charSet = 2;
    CString face = "Symbol";
    COLORREF color = 0x2000000;
    int numberStyle = 1;
};

// The user's settings that the model reads (the application's defaults);
// the initial values are those of settings never read from the profile.
struct ModelSettings {
    // Colours of the default style of new objects.
    COLORREF fillColor = 0, secondColor = 0, lineColor = 0, shadowColor = 0;
    // The page format of new pages: paper index, portrait flag, custom size.
    int pageSize = 1;
    int portrait = 1;
    double pageWidth = 21000000, pageHeight = 29700000;
    int pageCount = 8;      // pages of a new document
    int displayQuality = 0; // 2 hides pictures
    int backupFile = 0;     // 1: a save keeps the old document as ".bak"
    int compressFile = 0;   // 0: documents are saved as plain archives
    int saveThumbnail = 1;  // 1: documents carry their thumbnail
    int undoDepth = 200;
    // Snapping of dragged objects: on (1), and the distance in pixels.
    int alignGuideLine = 0, deltaGuideLine = 20;
    int alignGrid = 0, deltaGrid = 20;
    int tabSize = 1000000; // spacing of the implicit tab stops of new paragraphs
    int showSpecialChar = 0; // 1: text shows its formatting marks
    int displayBB = 1; // 1: unbordered text frames show their outline ("Afficher les limites")
    int language = 1;  // "Language": the spelling language of text read from older records
    int xlsToCsv = 1;  // 1: .xls merge sources read each cell as the text a CSV conversion gives
    int linkPictures = 0; // "LinkPictures": the link state a loaded picture file starts with
    int resMax = 150;     // "ResMax": the highest resolution a replaced picture keeps when reduced
    int compressImg = 0;  // "CompressImg": 1 stores pictures in documents as PNG, else TIFF
    BulletDefaults bullets;
};

class CAppState {
public:
    virtual ~CAppState() = default;

    virtual EditMode GetEditMode() const = 0;
    // Sets the mode; bWithBar also makes it the mode whose bar shows.
    virtual void SetEditMode(EditMode mode, BOOL bWithBar) = 0;
    // The mode whose bar is shown; none when none is recorded.
    virtual std::optional<EditMode> GetBarKind() const = 0;
    // A composite task runs its sub-tasks: no repaint, no tracker.
    virtual int GetBatchUpdate() const = 0;
    virtual void SetBatchUpdate(int nValue) = 0;
    // 1 full-screen display, 2 address-book dialog: no invalidation.
    virtual int GetViewSuspended() const = 0;
    // The machine-wide HTML mail setting.
    virtual BOOL IsHtmlMail() const = 0;
    // The main frame shows the page alone (full-screen display).
    virtual BOOL IsFullScreen() const = 0;
    // The print-background setting: 0 none, 1 printed, 2 enlarged.
    virtual int GetPrintBackground() const = 0;
    // The print settings' label outlines ("&Grille") and cutting marks.
    virtual int GetPrintOutlines() const { return 0; }
    virtual int GetPrintMarks() const { return 0; }
    // Mirrored or head-to-tail printing: 0 off, 1 to 3 the print options' mode.
    virtual int GetMirrorPrintMode() const { return 0; }
    // The print option that draws graphic text as polygons, never as text.
    virtual BOOL GetNoPrinterText() const { return FALSE; }
    // Whether the content folder is in advanced mode (older save formats).
    virtual BOOL IsAdvancedMode() const = 0;
    // The user's settings; none without an application.
    virtual std::optional<ModelSettings> GetSettings() const = 0;
    // Replaces the bullet defaults (kept in memory; saved at exit).
    virtual void SetBulletDefaults(const BulletDefaults& bullets) = 0;
    // The default shadow colour of new lines and curves; none without an
    // application (the style's own stays).
    virtual std::optional<COLORREF> GetDefaultShadowColor() const = 0;
    // Pages of the next new document; 0 for the settings' count.
    virtual int GetNewDocumentPages() const = 0;

    virtual const CPaperSizeTable& GetPaperSizes() const = 0;
    // The label grids; null without an application.
    virtual const CGridItemArray* GetGridItems() const = 0;
    // A content file's path (ResolveResourcePath's kinds and modes); 0 and
    // an empty path when it cannot be found.
    virtual int ResolveResourcePath(CString& path, LPCTSTR subFolder, LPCTSTR fileName, int kind,
                                    int mode) = 0;
    // Whether a path names an existing file inside the content folders.
    virtual BOOL IsResourceFile(const CString& path) = 0;
    // Fetches a catalogue paper's picture into the content folders.
    virtual void FetchPaperPicture(LPCTSTR pictureName, LPCTSTR prefix) = 0;
    // Whether and where a missing catalogue paper picture may be fetched;
    // none without an application.
    virtual std::optional<PaperDownloadSetup> GetPaperDownload() const { return std::nullopt; }
    // The face the profile substitutes for a font name ("Fonts" section).
    virtual CString GetFontSubstitute(LPCTSTR fontName, LPCTSTR fallback) = 0;
    // Whether the application's font list holds the face in that character
    // set; every face without an application.
    virtual BOOL HasFont(LPCTSTR, int) const { return TRUE; }
    // The font list's entry at index; FALSE for an index outside the list.
    virtual BOOL GetFontListEntry(int, CString&, BYTE&) const { return FALSE; }
    // 2 while a document whose picture effect and frame records begin with
    // one more word is read; 0 otherwise.
    virtual int GetLegacyRecordFlag() const { return 0; }

    // The document and view the user works in; null when none.
    virtual CTavixDoc* GetActiveDocument() = 0;
    virtual CPageViewLink* GetActiveView() = 0;
    // The first view that shows pDoc; null when none does.
    virtual CPageViewLink* FindDocumentView(CDocument* pDoc) = 0;
};

// The state in use.
CAppState& AppState();
// Installs pState (not owned); null puts the built-in state back.
void SetAppState(CAppState* pState);
// Whether an application's state is installed (not the built-in one).
bool AppStateInstalled();

// Shorthands of the model.
inline EditMode AppEditMode() { return AppState().GetEditMode(); }
inline BOOL AppViewSuspended() { return AppState().GetViewSuspended() != 0 ? TRUE : FALSE; }
