#pragma once
// An application state for text tests: the built-in one, with the settings
// that text painting reads under the test's control.
#include "document/CAppState.h"

namespace text_test {

// The built-in state with the HTML mail setting, the shown formatting
// marks, the text frames' outlines, the full-screen display and the
// mirrored print mode as a test sets them.
class TestState : public CAppState {
public:
    explicit TestState(CAppState& base) : m_base(base) {}
    EditMode GetEditMode() const override { return m_base.GetEditMode(); }
    void SetEditMode(EditMode mode, BOOL bar) override { m_base.SetEditMode(mode, bar); }
    std::optional<EditMode> GetBarKind() const override { return m_base.GetBarKind(); }
    int GetBatchUpdate() const override { return m_base.GetBatchUpdate(); }
    void SetBatchUpdate(int n) override { m_base.SetBatchUpdate(n); }
    int GetViewSuspended() const override { return viewSuspended >= 0 ? viewSuspended : m_base.GetViewSuspended(); }
    BOOL IsHtmlMail() const override { return html; }
    BOOL IsFullScreen() const override { return fullScreen; }
    int GetPrintBackground() const override { return m_base.GetPrintBackground(); }
    int GetMirrorPrintMode() const override { return mirror; }
    BOOL GetNoPrinterText() const override { return noPrinterText; }
    BOOL IsAdvancedMode() const override { return advanced || m_base.IsAdvancedMode(); }
    std::optional<ModelSettings> GetSettings() const override
    {
        ModelSettings settings;
        settings.showSpecialChar = showMarks;
        settings.displayBB = displayBB;
        settings.xlsToCsv = xlsToCsv;
        return settings;
    }
    void SetBulletDefaults(const BulletDefaults& b) override { m_base.SetBulletDefaults(b); }
    std::optional<COLORREF> GetDefaultShadowColor() const override { return m_base.GetDefaultShadowColor(); }
    int GetNewDocumentPages() const override { return m_base.GetNewDocumentPages(); }
    const CPaperSizeTable& GetPaperSizes() const override { return m_base.GetPaperSizes(); }
    const CGridItemArray* GetGridItems() const override { return m_base.GetGridItems(); }
    // With contentFile set, the content folders hold that file alone.
    int ResolveResourcePath(CString& path, LPCTSTR sub, LPCTSTR name, int kind, int mode) override
    {
        if (contentFile.IsEmpty())
            return m_base.ResolveResourcePath(path, sub, name, kind, mode);
        path = contentFile == name ? contentFile : CString();
        return path.IsEmpty() ? 0 : 1;
    }
    BOOL IsResourceFile(const CString& path) override
    {
        return contentFile.IsEmpty() ? m_base.IsResourceFile(path) : path == contentFile;
    }
    void FetchPaperPicture(LPCTSTR name, LPCTSTR prefix) override { m_base.FetchPaperPicture(name, prefix); }
    CString GetFontSubstitute(LPCTSTR name, LPCTSTR fallback) override
    {
        return m_base.GetFontSubstitute(name, fallback);
    }
    CTavixDoc* GetActiveDocument() override { return m_base.GetActiveDocument(); }
    CPageViewLink* GetActiveView() override { return m_base.GetActiveView(); }
    CPageViewLink* FindDocumentView(CDocument* pDoc) override { return m_base.FindDocumentView(pDoc); }

    BOOL html = FALSE;
    int viewSuspended = -1; // -1: the base state's
    BOOL advanced = FALSE;
    int xlsToCsv = 1;
    BOOL fullScreen = FALSE;
    int showMarks = 0;
    int displayBB = 1;
    int mirror = 0;
    BOOL noPrinterText = FALSE;
    CString contentFile;

private:
    CAppState& m_base;
};

// Installs a test state for the life of a scope.
class ScopedState {
public:
    explicit ScopedState(CAppState& state) { SetAppState(&state); }
    ~ScopedState() { SetAppState(nullptr); }
    ScopedState(const ScopedState&) = delete;
    ScopedState& operator=(const ScopedState&) = delete;
};

} // namespace text_test
