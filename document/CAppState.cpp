/*
 * Holds the process-wide pointer through which the model reaches the application state, plus the
 * fallback object it points to until another is installed. AppState() dereferences that pointer
 * unchecked, which works because it starts at the fallback and SetAppState turns null back into
 * it. Setters on the fallback discard their arguments, so reading a value after setting it gives
 * the same fixed answer as before.
 */
#include "document/CAppState.h"

#include "document/CPageViewLink.h"
#include "document/CPaperSizeTable.h"
#include "platform/win/CDocument.h"
#include "platform/win/CView.h"

namespace {

// Without an application: selection mode, no bar recorded, nothing
// suspended, no settings, grids, content or active document; the first
// view of a document that links to pages is its view.
class CBuiltInAppState : public CAppState {
public:
    EditMode GetEditMode() const override { return EditMode::Selection; }
    void SetEditMode(EditMode, BOOL) override {}
    std::optional<EditMode> GetBarKind() const override { return std::nullopt; }
    int GetBatchUpdate() const override { return 0; }
    void SetBatchUpdate(int) override {}
    int GetViewSuspended() const override { return 0; }
    BOOL IsHtmlMail() const override { return FALSE; }
    BOOL IsFullScreen() const override { return FALSE; }
    int GetPrintBackground() const override { return 0; }
    BOOL IsAdvancedMode() const override { return FALSE; }
    std::optional<ModelSettings> GetSettings() const override { return std::nullopt; }
    void SetBulletDefaults(const BulletDefaults&) override {}
    std::optional<COLORREF> GetDefaultShadowColor() const override { return std::nullopt; }
    int GetNewDocumentPages() const override { return 0; }
    // A table of its own, for tools and tests that make pages alone.
    const CPaperSizeTable& GetPaperSizes() const override
    {
        // Built on the first call and kept until the process ends, so the returned reference stays
        // valid.
        static const CPaperSizeTable table;
        return table;
    }
    const CGridItemArray* GetGridItems() const override { return nullptr; }
    int ResolveResourcePath(CString& path, LPCTSTR, LPCTSTR, int, int) override
    {
        // Emptied as well as returning 0, so text the caller left in path cannot pass for a found
        // file.
        path.Empty();
        return 0;
    }
    BOOL IsResourceFile(const CString&) override { return FALSE; }
    void FetchPaperPicture(LPCTSTR, LPCTSTR) override {}
    CString GetFontSubstitute(LPCTSTR, LPCTSTR fallback) override { return fallback; }
    CTavixDoc* GetActiveDocument() override { return nullptr; }
    CPageViewLink* GetActiveView() override { return nullptr; }
    CPageViewLink* FindDocumentView(CDocument* pDoc) override
    {
        // A null document gives a null position, which skips the loop and returns null.
        POSITION pos = pDoc ? pDoc->GetFirstViewPosition() : nullptr;
        // GetNextView advances pos, so a view that fails the cast is passed over and the search
        // goes on.
        while (pos)
            if (auto* pView = dynamic_cast<CPageViewLink*>(pDoc->GetNextView(pos)))
                return pView;
        return nullptr;
    }
};

CBuiltInAppState g_builtInAppState;
CAppState* g_pAppState = &g_builtInAppState;

} // namespace

CAppState& AppState() { return *g_pAppState; }

// The replaced state is neither deleted nor returned; an installer must put null back before its
// own object dies.
void SetAppState(CAppState* pState) { g_pAppState = pState ? pState : &g_builtInAppState; }

bool AppStateInstalled() { return g_pAppState != &g_builtInAppState; }
