#pragma once
// The application's answers to what the model asks of it: CTavixAppState
// (state and settings, over the application's records) and
// CTavixUserServices (messages, file dialogs, menus, bars and progress over
// the main frame). CTavixApp makes both and installs them for its life.
#include "document/CAppState.h"
#include "document/CUserServices.h"
#include "undo/CUndoServices.h"
#include "view/CViewFrame.h"
#include "view/CViewServices.h"

// Adapters that let the model and the view reach the application through abstract interfaces
// instead of through its class. They hold a reference to one CTavixApp, so settings, open
// documents and lists live there and the adapters keep no copies that could go stale. The model's
// side mostly asks for values and hands changes to Set methods, while the view's side often
// receives references into live data and writes through them. CTavixViewServices also carries the
// frame adapter, built on the same application. The application has to outlive them all.
class CTavixApp;

class CTavixAppState : public CAppState {
public:
    // Binding the reference does not touch the application, so this can run while CTavixApp is
    // still being constructed.
    explicit CTavixAppState(CTavixApp& app) : m_app(app) {}

    EditMode GetEditMode() const override;
    void SetEditMode(EditMode mode, BOOL bWithBar) override;
    // An empty result is distinct from every EditMode, so callers test it before reading the
    // value.
    std::optional<EditMode> GetBarKind() const override;
    int GetBatchUpdate() const override;
    void SetBatchUpdate(int nValue) override;
    int GetViewSuspended() const override;
    BOOL IsHtmlMail() const override;
    BOOL IsFullScreen() const override;
    int GetPrintBackground() const override;
    int GetMirrorPrintMode() const override;
    BOOL GetNoPrinterText() const override;
    int GetPrintOutlines() const override;
    int GetPrintMarks() const override;
    BOOL IsAdvancedMode() const override;
    // Returned by value: the caller gets a snapshot, and changing it leaves the application's
    // settings as they were.
    std::optional<ModelSettings> GetSettings() const override;
    void SetBulletDefaults(const BulletDefaults& bullets) override;
    // Optional because COLORREF 0 is plain black and could not also stand for "no colour".
    std::optional<COLORREF> GetDefaultShadowColor() const override;
    int GetNewDocumentPages() const override;
    const CPaperSizeTable& GetPaperSizes() const override;
    // A pointer, unlike the paper sizes above, so callers must allow for null; const, so the model
    // can read the grids but not edit them.
    const CGridItemArray* GetGridItems() const override;
    // The path is a non-const reference: the answer can come back in the caller's own string, with
    // the int as the result code.
    int ResolveResourcePath(CString& path, LPCTSTR subFolder, LPCTSTR fileName, int kind,
                            int mode) override;
    BOOL IsResourceFile(const CString& path) override;
    void FetchPaperPicture(LPCTSTR pictureName, LPCTSTR prefix) override;
    std::optional<PaperDownloadSetup> GetPaperDownload() const override;
    CString GetFontSubstitute(LPCTSTR fontName, LPCTSTR fallback) override;
    BOOL HasFont(LPCTSTR face, int charSet) const override;
    BOOL GetFontListEntry(int index, CString& face, BYTE& charSet) const override;
    int GetLegacyRecordFlag() const override;
    CTavixDoc* GetActiveDocument() override;
    CPageViewLink* GetActiveView() override;
    CPageViewLink* FindDocumentView(CDocument* pDoc) override;

private:
    // Not owned. A reference member also rules out assigning one adapter to another.
    CTavixApp& m_app;
};

class CTavixUserServices : public CUserServices {
public:
    explicit CTavixUserServices(CTavixApp& app) : m_app(app) {}

    int ShowMessage(UINT nIdPrompt, UINT nType) override;
    int ShowMessage(const CString& text, UINT nType) override;
    // Cancelling is cooperative: the work receives the flag as const, can only read it, and has to
    // poll it at points where it can stop cleanly. The flag is atomic so that another thread may
    // set it meanwhile.
    bool WaitCancellable(const CString& title,
                         const std::function<void(const std::atomic<bool>& cancel)>& work) override;
    BOOL ChooseFile(FileRequest& request) override;
    void RememberFolder(FileKind kind, const CString& path, BOOL bWithExt) override;
    // The list's elements live only until the calling expression ends, so an implementation must
    // use them during the call and not store the list.
    void UpdateObjectMenu(BOOL bShow, int nMenu, std::initializer_list<int> items) override;
    void EndDocumentTools() override;
    void ShowContextBar(ContextBar bar) override;
    void ShowModeBar(EditMode kind, BOOL bShow) override;
    void SetColorSwatches(const CSettings& style, COLORREF charColor, COLORREF highlight) override;
    void ShowFontSize(int size) override;
    void ShowProgress() override;
    void HideProgress() override;
    void SetProgressPos(int nPos) override;
    int EditParagraphLabel(CIndent& label) override;
    // The font description is passed for change in place; a caller that still needs the requested
    // font must copy it first.
    int SubstituteMissingFont(LOGFONT& lf) override;
    BOOL ConfirmTextToFigure() override;
    BOOL ChooseTextSeparator(int& choice, CString& other) override;
    void ShowUsedFonts(const CListUsedFonts& fonts) override;
    void ManageLinkedPictures(CTavixDoc& doc) override;
    void ShowCommandPrompt(UINT nID) override;
    // The BOOL is separate from the text, so a dismissed question need not look like an empty
    // password.
    BOOL AskPassword(CString& password) override;
    BOOL ChoosePaper(PaperChoice& choice) override;
    BOOL ChooseImageExport(CPage& page, ImageExportChoice& choice) override;
    CString GetPictureFolder() override;
    BOOL ChooseDataSourceFile(CString& path) override;
    BOOL ChooseDataSourceTable(CString& connect, CString& path, CString& table) override;
    void ShowMergeBar(BOOL bShow) override;
    void ShowRecordPosition(int current, int count) override;
    void ClearRecordBox() override;
    void ShowMergeHint() override;
    void AddRecentDataSource(const CString& name) override;
    CTavixDoc* NewDocumentWithPages(int nPages) override;

private:
    CTavixApp& m_app;
};

// The main frame as the view sees it; forwards to the application's frame.
class CTavixViewFrame : public CViewFrame {
public:
    explicit CTavixViewFrame(CTavixApp& app) : m_app(app) {}

    CWnd* FrameWnd() override;
    BOOL IsFullScreen() const override;
    void OnFullScreen() override;
    void RecalcLayout() override;
    void SendCommand(UINT nID) override;
    void ShowZoom(double viewZoom) override;
    void SetMessageText(LPCTSTR text) override;
    void SetPositionText(LPCTSTR text) override;
    void ShowToolBarOfKind(EditMode kind, BOOL bShow) override;
    void HideContextBar() override;
    UINT ToolBarKeyFlags() const override;
    const FontList::Entry* GetStyleBarFontName() const override;
    int GetStyleBarFontSize(BOOL bUseSelection) const override;
    void SetStyleBarFontSize(int size) override;
    void SelectFontInStyleBars(LPCTSTR face, BYTE charSet) override;
    void PopupDeformationPalette(CPoint ptScreen) override;
    // Gives out the variable itself, so it must refer to storage that outlives the call, never to
    // a local.
    int& ScannerState() override;

private:
    CTavixApp& m_app;
};

// The view's way to the application's data. Many methods return non-const references, so an
// assignment by the view takes effect at once, with no setter in between to check it or to update
// anything else.
class CTavixViewServices : public CViewServices {
public:
    explicit CTavixViewServices(CTavixApp& app) : m_app(app), m_frame(app) {}

    CWinApp& WinApp() override;
    AppDefaults& Defaults() override;
    CUnitTable& UnitTable() override;
    FontList& Fonts() override;
    ContentLocator& Content() override;
    // Test for null and do not keep the pointer: OpenPaperCatalogue destroys the previous
    // catalogue before it tries the new one, and a failed opening leaves the application without
    // any.
    CInterfaceBD* Catalogue() override;
    CGridItemArray& GridItems() override;
    CPaperSizeTable& PaperSizes() override;
    std::array<std::vector<CTextStyle*>, 3>& TextStyles() override;
    std::vector<std::vector<CTextStyle*>*>& TableStyles() override;
    CStringArray& ChosenPictureFiles() override;
    CString& DocFolder() override;
    CString& DataFolder() override;
    int LanguageIndex() const override;
    int SendCompanionCommand(LPCTSTR command, int kind) override;
    int Admin() const override;
    int HtmlMail() const override;
    HCURSOR Cursor(int index) const override;
    // Assigning through this reference runs no further code, whereas CAppState's SetEditMode also
    // takes a choice about the bar.
    EditMode& Mode() override;
    int& BatchUpdate() override;
    int& ViewSuspended() override;
    BOOL FullScreen() const override;
    int& PrintBackground() override;
    int& PrintMirror() override;
    int& PrintBooklet() override;
    int& PrintOutlines() override;
    int& PrintMarks() override;
    CTavixDoc* GetActiveDocument() override;
    CTavixView* GetActiveTavixView() override;
    void AddView(CTavixView* pView) override;
    // The application's list holds plain pointers, and auto-save follows them to find modified
    // documents. A view must therefore be taken out before it is destroyed; CTavixApp::RemoveView
    // ignores one that is not listed.
    void RemoveView(CTavixView* pView) override;
    int FindFont(LPCTSTR face, int charSet) const override;
    void GetFontEntry(CString& face, BYTE& charSet, int index) const override;
    BOOL DoPictureFileDialog(CString& path, CString& fileName, UINT nTitleId, UINT nFilterId, CWnd* pParent,
                             const CString& initialFolder, BOOL bMultiple) override;
    // The grid is non-const because CTavixApp::SaveUserGrid may shorten its name and sets its id.
    // Read both back after the call.
    BOOL SaveUserGrid(CGridItem& grid) override;
    void DeleteUserGrid(int id) override;
    BOOL SaveStyleLibrary(int nKind, int nIndex) override;
    BOOL AddStyleToLibrary(int nKind, CTextStyle* pStyle) override;
    BOOL AddTableStyleToLibrary(std::vector<CTextStyle*>* pStyle) override;
    CDlgTransform* GetTransformDialog(TransformDialog which) override;
    CDlgTransform* MadeTransformDialog(TransformDialog which) override;
    CViewFrame* MainFrame() override;

private:
    CTavixApp& m_app;
    // Held by value, so it lives exactly as long as these services. It is built from the
    // constructor's argument, not from m_app, so the order of the two members does not matter.
    CTavixViewFrame m_frame;
};
