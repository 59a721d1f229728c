// Drawing of laid-out lines into an image, probed by pixels.
#include "document/CAppState.h"
#include "platform/afx/CRect.h"
#include "drawing/DocUnits.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CWindowOverlay.h"
#include "tests/text/TestAppState.h"
#include "tests/text/StoryFixture.h"
#include "text/CTextRect.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace text_test;

namespace {

constexpr double kZoom1 = 0.05;

// A frame of drawable lines (ScaleForDrawing) 20000000 wide and
// 2500000 high.
std::unique_ptr<CNewBlock> DrawnStory(const FrameLines& lines, COLORREF colour)
{
    std::unique_ptr<CNewBlock> story = MakeStory({lines});
    CBlock& frame = *story->m_frames[0];
    frame.m_width = 20000000;
    frame.m_height = 2500000;
    ScaleForDrawing(*story, colour);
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

        // The shadow pass takes the frame's shadow colour.
        CTextRect frame;
        CSettings style;
        frame.GetSettings(&style);
        style.m_shadowColor = 0x00FF00;
        frame.SetSettings(style);
        story->m_frames[0]->m_owner = &frame;
        const QImage shadow = Paint(*story, zoom, 0x20);
        story->m_frames[0]->m_owner = nullptr;
        EXPECT_GT(CountPixels(shadow, qRgb(0, 255, 0), band(0)).colour, 10) << zoom;
        EXPECT_EQ(CountPixels(shadow, qRgb(255, 0, 0), band(0)).colour, 0) << zoom;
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
    // Drawn, they are the plain letters: "b" broken with 3 is "b-", with 7
    // "bb-", with 11 "k-" at the width of "k".
    for (int k : {1, 4}) {
        const double zoom = k * kZoom1;
        for (int flag2 : {3, 7, 11}) {
            const std::unique_ptr<CNewBlock> broken = DrawnStory({"ab\r"}, 0);
            CParagraph& par = *broken->m_paragraphs[0];
            par.m_runs[par.SplitRunAt(1)].m_flag2 = flag2;
            par.m_runs[par.SplitRunAt(2)].m_flag2 = 0;
            const char* plainText = flag2 == 3 ? "ab-\r" : flag2 == 7 ? "abb-\r" : "ak-\r";
            const std::unique_ptr<CNewBlock> plain = DrawnStory({plainText}, 0);
            if (flag2 == 11) {
                CTextLine& line = *plain->m_frames[0]->m_lines[0];
                line.m_cells[1].m_width = plain->m_paragraphs[0]->m_runs[0].GetCharWidth('k');
                line.m_cells[2].m_x = line.m_cells[1].m_x + line.m_cells[1].m_width;
            }
            EXPECT_TRUE(Paint(*broken, zoom, 1, 20000000) == Paint(*plain, zoom, 1, 20000000))
                << flag2 << " at zoom " << k;
        }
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
    TestState html(AppState());
    html.html = TRUE;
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

namespace {

enum class Device { Bitmap, Window };

// The story painted at k times zoom 1 on a memory bitmap or on a window's
// context.
QImage PaintOn(const CNewBlock& story, Device device, int k = 1, CDC* pAttrib = nullptr)
{
    const QSize size(1000 * k + 8, 160 * k + 8);
    CWindowOverlay window(size);
    QImage bitmap(size, QImage::Format_RGB32);
    CDC dc;
    if (device == Device::Window) {
        window.Image().fill(Qt::white);
        dc.AttachOverlay(&window, true);
    } else {
        bitmap.fill(Qt::white);
        dc.AttachImage(&bitmap);
    }
    dc.SetAttribDC(pAttrib);
    story.m_frames[0]->Draw(0, 0, &dc, k * kZoom1, 0, 0, CRect(0, 0, 20000000, 1000000), story.m_paragraphs, 1);
    dc.DeleteDC();
    return device == Device::Window ? window.Image() : bitmap;
}

// The ink of cell c (30 pixels wide at zoom 1) of the first line.
Ink CellInk(const QImage& image, int c, int k) { return InkIn(image, QRect(30 * k * c, 0, 30 * k, 50 * k)); }

} // namespace

TEST(LineDraw, FormattingMarksOnlyOnAWindowOutsideTheFullScreenDisplay)
{
    // Space, tab, non-breaking space and line break; the paragraph end on
    // the next line.
    const std::unique_ptr<CNewBlock> story = DrawnStory({"a b\t\xA0" "c\x0B", "e\r"}, 0);
    const struct {
        Device device;
        int shown;
        BOOL fullScreen;
        bool marks;
    } cases[] = {
        {Device::Window, 1, FALSE, true},
        {Device::Bitmap, 1, FALSE, false},
        {Device::Window, 0, FALSE, false},
        {Device::Window, 1, TRUE, false},
    };
    TestState state(AppState());
    ScopedState installed(state);
    for (const auto& c : cases)
        for (int k : {1, 4}) {
            state.showMarks = c.shown;
            state.fullScreen = c.fullScreen;
            const QImage image = PaintOn(*story, c.device, k);
            const std::string what = std::string(c.device == Device::Window ? "window" : "bitmap") + " shown " +
                                     std::to_string(c.shown) + " full screen " + std::to_string(c.fullScreen) +
                                     " zoom " + std::to_string(k);
            for (int cell : {1, 3, 4, 6})
                EXPECT_EQ(CellInk(image, cell, k).columns > 0, c.marks) << what << ", cell " << cell;
            EXPECT_EQ(InkIn(image, QRect(30 * k, 50 * k, 30 * k, 50 * k)).columns > 0, c.marks)
                << what << ", paragraph end";
            // The text itself is there either way.
            EXPECT_GT(CellInk(image, 0, k).columns, 5) << what;
            EXPECT_GT(CellInk(image, 5, k).columns, 5) << what;
        }
}

TEST(LineDraw, FieldCharactersDrawTheirTextCharacterByCharacter)
{
    // "a", a field cell 120 pixels wide (code 30, a counter), "b".
    const std::unique_ptr<CNewBlock> story = DrawnStory({"a\x1E" "b\r"}, 0);
    CTextLine& line = *story->m_frames[0]->m_lines[0];
    line.m_cells[1].m_width = 2400000;
    line.m_cells[2].m_x = 3000000;
    line.m_cells[3].m_x = 3600000;
    const Ink none = InkIn(PaintOn(*story, Device::Bitmap), QRect(30, 0, 120, 50));
    EXPECT_EQ(none.columns, 0);

    // The counter's letters "II": n = 9 * 26 + 9.
    story->m_paragraphs[0]->m_runs[0].m_extra = -64 - (9 * 26 + 9);
    const Ink field = InkIn(PaintOn(*story, Device::Bitmap), QRect(30, 0, 120, 50));
    // Two letters side by side from the cell's left, at the text's widths.
    EXPECT_EQ(field.runs, 2);
    EXPECT_LT(field.box.left(), 30 + 10);
    const int iWidth = DocToDevice(story->m_paragraphs[0]->m_runs[0].GetCharWidth('I'), kZoom1);
    EXPECT_GT(field.box.right(), 30 + iWidth);
    EXPECT_LT(field.box.right(), 30 + 2 * iWidth + 2);
}

// A merged value and the text around it differ only in the field
// parameter: they go out as one text call, with the pixels of one run. A
// field character in a later run keeps its own parameter.
TEST(LineDraw, RunsDifferingOnlyInTheFieldParameterGoOutTogether)
{
    const auto paint = [](const CNewBlock& story, int& calls) {
        QImage image(1008, 168, QImage::Format_RGB32);
        image.fill(Qt::white);
        CDC dc;
        dc.AttachImage(&image);
        dc.SetRecording(true);
        story.m_frames[0]->Draw(0, 0, &dc, kZoom1, 0, 0, CRect(0, 0, 20000000, 1000000), story.m_paragraphs, 1);
        calls = 0;
        for (const std::string& call : dc.GetRecord())
            calls += call.rfind("ExtTextOut", 0) == 0;
        dc.DeleteDC();
        return image;
    };
    const std::unique_ptr<CNewBlock> whole = DrawnStory({"ab cd\r"}, 0);
    const std::unique_ptr<CNewBlock> split = DrawnStory({"ab cd\r"}, 0);
    CParagraph& par = *split->m_paragraphs[0];
    par.SplitRunAt(3);
    par.SplitRunAt(2);
    par.m_runs[0].m_extra = 20;
    par.m_runs[2].m_extra = 21;
    int wholeCalls = 0, splitCalls = 0;
    const QImage wholeImage = paint(*whole, wholeCalls);
    const QImage splitImage = paint(*split, splitCalls);
    EXPECT_EQ(splitCalls, wholeCalls);
    EXPECT_EQ(splitCalls, 1);
    EXPECT_TRUE(splitImage == wholeImage);

    // "a", then a counter field ("II") in a run of its own parameter.
    const std::unique_ptr<CNewBlock> counter = DrawnStory({"a\x1E" "b\r"}, 0);
    CTextLine& line = *counter->m_frames[0]->m_lines[0];
    line.m_cells[1].m_width = 2400000;
    line.m_cells[2].m_x = 3000000;
    line.m_cells[3].m_x = 3600000;
    CParagraph& fields = *counter->m_paragraphs[0];
    fields.SplitRunAt(2);
    fields.m_runs[fields.SplitRunAt(1)].m_extra = -64 - (9 * 26 + 9);
    int calls = 0;
    EXPECT_EQ(InkIn(paint(*counter, calls), QRect(30, 0, 120, 50)).runs, 2);
}

TEST(LineDraw, HighlightsStopAtTheLeftEdgeOfTheLastPosition)
{
    // Two lines of one paragraph, then one without highlight; cells 30
    // pixels wide, lines 50 high. Row 1 lies above every glyph.
    const COLORREF yellow = 0x00FFFF, green = 0x00FF00;
    const std::unique_ptr<CNewBlock> story = DrawnStory({"ab ", "cd\r", "ef\r"}, 0);
    CParagraph& first = *story->m_paragraphs[0];
    first.m_runs[first.SplitRunAt(4)].m_highlightColor = green; // from "d" on
    for (unsigned r = 0; r < 2; ++r)
        first.m_runs[r].m_highlight = TRUE;
    first.m_runs[0].m_highlightColor = yellow;
    const QRgb yellowPixel = 0xFFFF00, greenPixel = 0x00FF00, white = 0xFFFFFF;
    for (int k : {1, 4}) {
        const QImage image = PaintOn(*story, Device::Bitmap, k);
        const auto at = [&](int x, int line) { return image.pixel(x * k, line * 50 * k + 1) & 0xFFFFFF; };
        // Line 0: "ab " all highlighted, the group running on into line 1
        // ends at the left edge of the line's last cell.
        EXPECT_EQ(at(0, 0), yellowPixel) << k;
        EXPECT_EQ(at(59, 0), yellowPixel) << k;
        EXPECT_EQ(at(61, 0), white) << k;
        // Line 1: "c" yellow up to "d", then green up to the end mark's
        // left edge.
        EXPECT_EQ(at(29, 1), yellowPixel) << k;
        EXPECT_EQ(at(31, 1), greenPixel) << k;
        EXPECT_EQ(at(59, 1), greenPixel) << k;
        EXPECT_EQ(at(61, 1), white) << k;
        // Line 2 has none.
        EXPECT_EQ(at(10, 2), white) << k;
    }
}

TEST(LineDraw, ALeaderFillsItsTabWithWholeDotsCentred)
{
    // "a", a tab 130 pixels wide at zoom 1 (a width the dots do not divide),
    // "b"; the tab's stop lies right of it with the leader ".".
    for (int k : {1, 4}) {
        const double zoom = k * kZoom1;
        const std::unique_ptr<CNewBlock> story = DrawnStory({"a\tb\r"}, 0);
        CTextLine& line = *story->m_frames[0]->m_lines[0];
        line.m_cells[1].m_width = 2600000;
        line.m_cells[2].m_x = 3200000;
        line.m_cells[3].m_x = 3800000;
        CParagraph& par = *story->m_paragraphs[0];
        par.m_parAttr.m_tabs[0] = CTab{3200000, int('.') << 16};
        par.m_parAttr.m_tabCount = 1;
        const QImage image = Paint(*story, zoom, 1, 20000000);

        // One dot drawn alone in the run's font: its advance and ink.
        LOGFONT lf = par.m_runs[0].m_logFont;
        lf.lfHeight = -LONG(std::ceil(24 * 1000.0 / 0.028 * zoom / 1000.0));
        CFont font;
        font.CreateFontIndirect(&lf);
        QImage one(200, 200, QImage::Format_RGB32);
        one.fill(Qt::white);
        CDC dc;
        dc.AttachImage(&one);
        dc.SelectObject(&font);
        dc.SetTextAlign(TA_BASELINE | TA_LEFT);
        dc.SetBkMode(TRANSPARENT);
        const int w = dc.GetTextExtent(".", 1).cx;
        dc.TextOut(0, 100, ".", 1);
        dc.DeleteDC();
        const Ink dot = InkIn(one, one.rect());
        ASSERT_GT(w, 0);

        const int cellW = 130 * k;
        const int count = cellW / w;
        const int start = 30 * k + DivideRound(cellW - count * w, 2.0);
        ASSERT_GE(cellW - count * w, 4) << "the case must leave room to centre in";
        const Ink dots = InkIn(image, QRect(30 * k, 0, cellW, 50 * k));
        EXPECT_EQ(dots.runs, count) << k;
        EXPECT_EQ(dots.box.left(), start + dot.box.left()) << k;
        EXPECT_EQ(dots.box.right(), start + (count - 1) * w + dot.box.right()) << k;
    }
}

TEST(LineDraw, APrintPreviewShowsLinksInTheirOwnColourAndSetsColoursOnBothContexts)
{
    const std::unique_ptr<CNewBlock> story = DrawnStory({"ab\r"}, 0x0000FF);
    story->m_paragraphs[0]->m_runs[0].SetLink("http://exemple.fr");
    TestState state(AppState());
    state.html = TRUE;
    ScopedState installed(state);
    CDC printer;
    printer.CreateCompatibleDC(nullptr);
    printer.SetTextColor(0x123456);
    const QImage preview = PaintOn(*story, Device::Bitmap, 1, &printer);
    EXPECT_GT(CountPixels(preview, qRgb(255, 0, 0), QRect(0, 0, 60, 50)).colour, 20);
    EXPECT_EQ(CountPixels(preview, qRgb(0, 0, 255), QRect(0, 0, 60, 50)).colour, 0);
    EXPECT_EQ(printer.GetTextColor(), 0x123456u);
    const QImage screen = PaintOn(*story, Device::Bitmap);
    EXPECT_GT(CountPixels(screen, qRgb(0, 0, 255), QRect(0, 0, 60, 50)).colour, 20);
}
