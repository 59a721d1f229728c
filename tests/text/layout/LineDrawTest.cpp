// Drawing of laid-out lines into an image, probed by pixels.
#include "document/CAppState.h"
#include "platform/afx/CRect.h"
#include "platform/gdi/CDC.h"
#include "tests/text/StoryFixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace text_test;

namespace {

constexpr double kZoom1 = 0.05;

// Frames of lines 1000000 units apart, cells 600000 wide, in Arial 24
// points of the given colour. At zoom 0.05 (kZoom1) a line is 50 pixels
// high and a cell 30 wide.
std::unique_ptr<CNewBlock> DrawnStory(const FrameLines& lines, COLORREF colour)
{
    std::unique_ptr<CNewBlock> story = MakeStory({lines});
    CBlock& frame = *story->m_frames[0];
    frame.m_width = 20000000;
    frame.m_height = 2500000;
    for (unsigned l = 0; l < frame.m_lineCount; ++l) {
        CTextLine& line = *frame.m_lines[l];
        line.m_bottom = int(l + 1) * 1000000;
        line.m_height = 1000000;
        line.m_descent = 250000;
        for (unsigned c = 0; c < line.m_cellCount; ++c) {
            line.m_cells[c].m_x *= 6000;
            line.m_cells[c].m_width *= 6000;
        }
    }
    for (unsigned p = 0; p < story->m_paragraphCount; ++p) {
        CCharAttr& run = story->m_paragraphs[p]->m_runs[0];
        std::strcpy(run.m_logFont.lfFaceName, "Arial");
        run.m_logFont.lfHeight = 24;
        run.m_logFont.lfWeight = 700;
        run.m_color = colour;
    }
    return story;
}

struct Counts {
    int colour = 0, other = 0;
};

Counts CountPixels(const QImage& image, QRgb colour, QRect area)
{
    Counts n;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            if (p == (colour & 0xFFFFFF))
                ++n.colour;
            else if (p != 0xFFFFFF)
                ++n.other;
        }
    return n;
}

QImage Paint(const CNewBlock& story, double zoom, int mode, int clipRight = 1000000)
{
    QImage image(int(1000 * zoom / kZoom1) + 8, int(160 * zoom / kZoom1) + 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    story.m_frames[0]->Draw(0, 0, &dc, zoom, 0, 0, CRect(0, 0, clipRight, 1000000), story.m_paragraphs, mode);
    dc.DeleteDC();
    return image;
}

// The ink (non-white pixels) of an area: its bounding box, the columns
// holding any, and the runs of such columns from left to right.
struct Ink {
    QRect box;
    int columns = 0, runs = 0;
};

Ink InkIn(const QImage& image, QRect area)
{
    Ink ink;
    bool previous = false;
    for (int x = area.left(); x <= area.right(); ++x) {
        bool any = false;
        for (int y = area.top(); y <= area.bottom(); ++y)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                any = true;
                ink.box |= QRect(x, y, 1, 1);
            }
        ink.columns += any;
        ink.runs += any && !previous;
        previous = any;
    }
    return ink;
}

// The built-in state with the HTML mail setting on.
class HtmlMailState : public CAppState {
public:
    explicit HtmlMailState(CAppState& base) : m_base(base) {}
    EditMode GetEditMode() const override { return m_base.GetEditMode(); }
    void SetEditMode(EditMode mode, BOOL bar) override { m_base.SetEditMode(mode, bar); }
    std::optional<EditMode> GetBarKind() const override { return m_base.GetBarKind(); }
    int GetBatchUpdate() const override { return m_base.GetBatchUpdate(); }
    void SetBatchUpdate(int n) override { m_base.SetBatchUpdate(n); }
    int GetViewSuspended() const override { return m_base.GetViewSuspended(); }
    BOOL IsHtmlMail() const override { return TRUE; }
    BOOL IsFullScreen() const override { return m_base.IsFullScreen(); }
    int GetPrintBackground() const override { return m_base.GetPrintBackground(); }
    BOOL IsAdvancedMode() const override { return m_base.IsAdvancedMode(); }
    std::optional<ModelSettings> GetSettings() const override { return m_base.GetSettings(); }
    void SetBulletDefaults(const BulletDefaults& b) override { m_base.SetBulletDefaults(b); }
    std::optional<COLORREF> GetDefaultShadowColor() const override { return m_base.GetDefaultShadowColor(); }
    int GetNewDocumentPages() const override { return m_base.GetNewDocumentPages(); }
    const CPaperSizeTable& GetPaperSizes() const override { return m_base.GetPaperSizes(); }
    const CGridItemArray* GetGridItems() const override { return m_base.GetGridItems(); }
    int ResolveResourcePath(CString& path, LPCTSTR sub, LPCTSTR name, int kind, int mode) override
    {
        return m_base.ResolveResourcePath(path, sub, name, kind, mode);
    }
    BOOL IsResourceFile(const CString& path) override { return m_base.IsResourceFile(path); }
    void FetchPaperPicture(LPCTSTR name, LPCTSTR prefix) override { m_base.FetchPaperPicture(name, prefix); }
    CString GetFontSubstitute(LPCTSTR name, LPCTSTR fallback) override
    {
        return m_base.GetFontSubstitute(name, fallback);
    }
    CTavixDoc* GetActiveDocument() override { return m_base.GetActiveDocument(); }
    CPageViewLink* GetActiveView() override { return m_base.GetActiveView(); }
    CPageViewLink* FindDocumentView(CDocument* pDoc) override { return m_base.FindDocumentView(pDoc); }

private:
    CAppState& m_base;
};

} // namespace

TEST(LineDraw, ModesColourTheTextAndOverflowingLinesAreNotDrawn)
{
    // Three lines: the third ends below the frame's height.
    const std::unique_ptr<CNewBlock> story = DrawnStory({"HH\r", "HH\r", "HH\r"}, 0x0000FF);
    for (double k : {1.0, 4.0}) {
        const double zoom = kZoom1 * k;
        const QImage normal = Paint(*story, zoom, 1);
        const auto band = [&](int line) { return QRect(0, int(line * 50 * k), int(60 * k), int(50 * k)); };
        EXPECT_GT(CountPixels(normal, qRgb(255, 0, 0), band(0)).colour, 10) << zoom;
        EXPECT_GT(CountPixels(normal, qRgb(255, 0, 0), band(1)).colour, 10) << zoom;
        EXPECT_EQ(CountPixels(normal, qRgb(255, 0, 0), band(2)).colour, 0) << zoom;

        const QImage grey = Paint(*story, zoom, 2);
        const Counts g = CountPixels(grey, qRgb(0xC4, 0xC4, 0xC4), band(0));
        EXPECT_GT(g.colour, 10) << zoom;
        EXPECT_EQ(CountPixels(grey, qRgb(255, 0, 0), band(0)).colour, 0) << zoom;
    }
    // The first line is drawn even when it overflows the frame.
    story->m_frames[0]->m_height = 1000;
    const QImage first = Paint(*story, kZoom1, 1);
    EXPECT_GT(CountPixels(first, qRgb(255, 0, 0), QRect(0, 0, 60, 50)).colour, 10);
    EXPECT_EQ(CountPixels(first, qRgb(255, 0, 0), QRect(0, 50, 60, 50)).colour, 0);
}

TEST(LineDraw, HyphenationMarksAndCapitals)
{
    // "ab" broken with flag2 3 draws a hyphen after b: ink right of the
    // last cell; with flag2 0 nothing is there.
    for (int flag2 : {0, 3, 11}) {
        const std::unique_ptr<CNewBlock> story = DrawnStory({"ab\r"}, 0);
        story->m_paragraphs[0]->m_runs[0].m_flag2 = flag2;
        const QImage image = Paint(*story, kZoom1, 1);
        const Counts right = CountPixels(image, qRgb(0, 0, 0), QRect(61, 0, 28, 50));
        EXPECT_EQ(right.colour + right.other > 5, flag2 != 0) << flag2;
    }
    // Small capitals draw lower-case letters taller than the plain run.
    const std::unique_ptr<CNewBlock> plain = DrawnStory({"xx\r"}, 0);
    const std::unique_ptr<CNewBlock> small = DrawnStory({"xx\r"}, 0);
    small->m_paragraphs[0]->m_runs[0].m_flags = 2;
    const auto topInk = [](const QImage& image) {
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 240; ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    return y;
        return 200;
    };
    EXPECT_LT(topInk(Paint(*small, 4 * kZoom1, 1)), topInk(Paint(*plain, 4 * kZoom1, 1)));
}

TEST(LineDraw, UnderlinesPositionsLeadersAndLinks)
{
    // "a?b": the middle cell (a space or a tab) stretched to 120 pixels at
    // zoom 1, from x 30 to 150; the baseline is at y 37.5.
    struct Case {
        const char* name;
        char middle;
        int alignment, flags;
        bool underline, link, html, leader;
    };
    const Case cases[] = {
        {"justified underline", ' ', CParAttr::kJustified, 0, true, false, false, false},
        {"left underline", ' ', CParAttr::kLeft, 0, true, false, false, false},
        {"plain", ' ', CParAttr::kLeft, 0, false, false, false, false},
        {"subscript", ' ', CParAttr::kLeft, 4, false, false, false, false},
        {"superscript", ' ', CParAttr::kLeft, 8, false, false, false, false},
        {"leader", '\t', CParAttr::kLeft, 0, false, false, false, true},
        {"tab, no leader", '\t', CParAttr::kLeft, 0, false, false, false, false},
        {"link, bHtml", ' ', CParAttr::kLeft, 0, false, true, true, false},
        {"link", ' ', CParAttr::kLeft, 0, false, true, false, false},
    };
    HtmlMailState html(AppState());
    for (const Case& c : cases)
        for (int k : {1, 4}) {
            const std::unique_ptr<CNewBlock> story = DrawnStory({std::string("a") + c.middle + "b\r"}, 0);
            CTextLine& line = *story->m_frames[0]->m_lines[0];
            line.m_cells[1].m_width = 2400000;
            line.m_cells[2].m_x = 3000000;
            line.m_cells[3].m_x = 3600000;
            CParagraph& par = *story->m_paragraphs[0];
            par.m_parAttr.m_alignment = c.alignment;
            if (c.leader) {
                par.m_parAttr.m_tabs[0] = CTab{3000000, int('.') << 16};
                par.m_parAttr.m_tabCount = 1;
            }
            CCharAttr& run = par.m_runs[0];
            run.m_flags = c.flags;
            run.m_logFont.lfUnderline = c.underline;
            if (c.link)
                run.SetLink("http://exemple.fr");
            if (c.html)
                SetAppState(&html);
            const QImage image = Paint(*story, k * kZoom1, 1, 20000000);
            SetAppState(nullptr);

            const int base = 37 * k; // last row above the baseline
            const Ink a = InkIn(image, QRect(0, 0, 30 * k, 50 * k));
            const Ink gap = InkIn(image, QRect(30 * k, 0, 120 * k, 50 * k));
            const Ink below = InkIn(image, QRect(0, base + 2 * k, 180 * k, 50 * k - base - 2 * k));
            const std::string what = std::string(c.name) + " at zoom " + std::to_string(k);
            if (c.underline) {
                // Every column of the stretched space is underlined only
                // when the paragraph is justified.
                EXPECT_EQ(gap.columns == 120 * k, c.alignment == CParAttr::kJustified) << what;
                EXPECT_GT(gap.columns, 0) << what;
                EXPECT_GT(gap.box.top(), base) << what;
            } else if (c.leader) {
                // Dots on the baseline, side by side, centred in the tab.
                EXPECT_GE(gap.runs, 8) << what;
                EXPECT_GT(gap.box.top(), base - 8 * k) << what;
                EXPECT_LE(gap.box.bottom(), base + 2 * k) << what;
                EXPECT_LE(std::abs((gap.box.left() - 30 * k) - (150 * k - 1 - gap.box.right())), 3 * k) << what;
            } else if (!c.link) {
                EXPECT_EQ(gap.columns, 0) << what;
            }
            if (c.flags == 4) { // subscript: ink below the baseline, smaller
                EXPECT_GT(a.box.bottom(), base + 2 * k) << what;
                EXPECT_LT(a.box.height(), 20 * k) << what;
            } else if (c.flags == 8) { // superscript: ink well above it
                EXPECT_LT(a.box.bottom(), base - 10 * k) << what;
                EXPECT_LT(a.box.height(), 20 * k) << what;
            } else if (!c.underline && !(c.link && c.html)) {
                EXPECT_TRUE(below.box.isEmpty()) << what;
                EXPECT_GE(a.box.bottom(), base - k) << what;
                EXPECT_GE(a.box.height(), 20 * k) << what;
            }
            if (c.link) {
                // Links are blue and underlined with bHtml, plain without.
                const Counts blue = CountPixels(image, qRgb(0, 0, 255), QRect(0, 0, 180 * k, 50 * k));
                EXPECT_EQ(blue.colour > 20 * k, c.html) << what;
                EXPECT_EQ(below.columns > 50 * k, c.html) << what;
            }
        }
}
