// Graphic-text blocks made from real faces: construction from a string,
// selection, line layout, drawing, object operations and copies.
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CWindowOverlay.h"
#include "tests/common/TestOutput.h"
#include "text/CGlyphPool.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

const RECT kAll{-100000000, -100000000, 100000000, 100000000};

LOGFONT FontAt(double size, const char* face = "Liberation Sans")
{
    LOGFONT lf{};
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    lf.lfWeight = 400;
    lf.lfHeight = int(size);
    return lf;
}

CSettings Fill(COLORREF color, int kind = kFillSolid)
{
    CSettings s;
    s.m_fillColor = s.m_lineColor = color;
    s.m_fillKind = kind;
    s.m_dashStyle = 5; // no outline
    return s;
}

// A block of `text` at `size` points, laid out with `alignment`.
std::unique_ptr<CTTBlock> Block(const CString& text, int alignment = 1, double size = 36.0, bool layout = true)
{
    auto block = std::make_unique<CTTBlock>();
    const LOGFONT lf = FontAt(size);
    block->BuildFromString(text, &lf, 1.0, Fill(RGB(0, 0, 0)), alignment);
    block->SetEditState(0);
    if (layout)
        block->RecalcLayout(0);
    return block;
}

POSITION PosAt(CTTBlock& b, int index) { return b.GetPositionAt(index); }
CPoint LayoutAt(CTTBlock& b, int index) { return b.GetLayoutPointAt(PosAt(b, index)); }
CPoint OffsetAt(CTTBlock& b, int index) { return b.GetOffsetAt(PosAt(b, index)); }
CTTChar& CharAt(CTTBlock& b, int index) { return *CTTChar::AsTTChar(b.GetChildAtPos(PosAt(b, index))); }
int AdvanceOf(CTTBlock& b, int index) { return CharAt(b, index).Glyph().m_ptCellRef[2].x; }

CSettings OwnStyle(CTTBlock& b)
{
    CSettings s;
    b.CComplexDraw::GetSettings(&s);
    return s;
}

void SetFillKind(CTTBlock& b, int kind)
{
    CSettings s = OwnStyle(b);
    s.m_fillKind = kind;
    b.CDraw::SetSettings(s);
}

class TTBlockTest : public ::testing::Test {
protected:
    void SetUp() override { SetGlyphPool(&m_pool); }
    void TearDown() override { SetGlyphPool(nullptr); }
    CGlyphPool m_pool;
};

TEST_F(TTBlockTest, BuiltFromAString)
{
    auto empty = Block("", 1, 36.0, false);
    EXPECT_EQ(empty->GetChildCount(), 1);
    EXPECT_EQ(empty->m_nLastLine, 0);
    EXPECT_TRUE(empty->IsCaretAtEnd());
    EXPECT_EQ(empty->m_caret.m_ptStart.x, 0);
    EXPECT_TRUE(empty->HasNoCharacters());

    auto ab = Block("AB", 1, 36.0, false);
    ASSERT_EQ(ab->GetChildCount(), 3);
    EXPECT_EQ(ab->m_nCharSpacing, 100);
    EXPECT_NEAR(OffsetAt(*ab, 1).x, AdvanceOf(*ab, 0), 1);
    EXPECT_EQ(OffsetAt(*ab, 0), CPoint(0, 0));
    EXPECT_GT(AdvanceOf(*ab, 0), 200000); // 36 pt: a capital is several millimetres wide

    const LOGFONT lf = FontAt(36.0);
    CTTBlock zoomed;
    EXPECT_EQ(zoomed.BuildFromString("A", &lf, 0.0, Fill(0), 1), 0);
    CTTBlock shown;
    EXPECT_GT(shown.BuildFromString("A", &lf, 1.0, Fill(0), 1), 0);
    EXPECT_EQ(shown.GetEditState(), 1); // built for typing

    // A NUL inside the text is no second end marker.
    auto nul = Block(CString("A\0B", 3), 1, 36.0, false);
    EXPECT_EQ(nul->GetChildCount(), 3);
    EXPECT_EQ(nul->GetCodeAt(PosAt(*nul, 1)), 'B');

    EXPECT_NE(ab->GetTransformator(0), ab->GetTransformator(1));
}

TEST_F(TTBlockTest, SetSelectionChecksTheWholeWalk)
{
    struct Case {
        int start, count;
        BOOL result;
        int selected; // index of the selection's start, -1 for none
    };
    const Case cases[] = {{0, 1, TRUE, 0}, {1, 1, TRUE, 1}, {5, 1, FALSE, -1}, {0, 9, FALSE, -1},
                          {0, 0, FALSE, -1}, {0, -1, FALSE, -1}};
    for (const Case& c : cases) {
        auto b = Block("A");
        EXPECT_EQ(b->SetSelection(c.start, c.count), c.result) << c.start << "," << c.count;
        EXPECT_EQ(b->m_bSelectionActive, c.result) << c.start << "," << c.count;
        EXPECT_EQ(b->GetIndexOf(b->m_posSelStart), c.selected) << c.start << "," << c.count;
        if (c.result) {
            EXPECT_EQ(b->m_posSelEnd, b->m_posSelStart);
            EXPECT_EQ(b->IsSelected(), 1);
        } else {
            EXPECT_EQ(b->m_nSelCount, 0);
        }
    }
}

TEST_F(TTBlockTest, EmptyBlocksAreLaidOutOnlyOnRequest)
{
    auto b = Block("", 1, 36.0, false);
    b->m_ptOrigin = CPoint(5000, 7000);
    b->RecalcLayout(0);
    EXPECT_EQ(OffsetAt(*b, 0), CPoint(0, 0));
    b->RecalcLayout(2);
    EXPECT_EQ(OffsetAt(*b, 0), CPoint(5000, 7000));
    EXPECT_EQ(LayoutAt(*b, 0), CPoint(0, 0));
}

TEST_F(TTBlockTest, TabsGoToTheNextStop)
{
    // "AB" then a tab: the step is made a fraction of the line so far.
    auto probe = Block("AB");
    const int ab = OffsetAt(*probe, 2).x;
    struct Case {
        int alignment;
        int step;      // tab step as a fraction of AB's width: ab * num / den
        int num, den;
        int expected; // tab end as a multiple of the step, -1 for "no width"
    };
    const Case cases[] = {
        {1, 0, 2, 3, 2}, // 1.5 steps in: to 2
        {1, 0, 1, 2, 3}, // exactly on the stop 2: to 3
        {3, 0, 2, 3, -2}, // centred: one step after the tab
        {2, 0, 2, 3, -1}, // justified: none
        {4, 0, 2, 3, -1}, // vertical: none
    };
    // Shifting the text before a tab leaves the text behind it on its stop;
    // re-evaluating a right-aligned line's tabs changes nothing more.
    {
        auto b = Block("AB\tC", 1);
        const int step = ab * 2 / 3;
        b->SetSpacing(0, 100, 100, step);
        const CPoint c = OffsetAt(*b, 3);
        const int bx = OffsetAt(*b, 1).x;
        b->ShiftLine(step / 10, 0, PosAt(*b, 1)); // as after a wider B
        EXPECT_EQ(OffsetAt(*b, 3), c);
        EXPECT_EQ(OffsetAt(*b, 1).x, bx + step / 10);
        EXPECT_EQ(LayoutAt(*b, 1).x, bx + step / 10);
        auto r = Block("AB\tC", 0);
        r->SetSpacing(0, 100, 100, step);
        const CPoint before = OffsetAt(*r, 0);
        r->ShiftLine(0, 0, r->LastTextPos());
        EXPECT_EQ(OffsetAt(*r, 0), before);
        EXPECT_LT(OffsetAt(*r, 3).x - OffsetAt(*r, 2).x, step + 1); // the tab spans to its stop
    }
    for (const Case& c : cases) {
        auto b = Block("AB\tC", c.alignment);
        const int step = ab * c.num / c.den;
        b->SetSpacing(0, 100, 100, step);
        const int tabAt = LayoutAt(*b, 2).x, after = LayoutAt(*b, 3).x;
        if (c.alignment == 4) {
            EXPECT_EQ(after, -(CharAt(*b, 3).Glyph().m_ptCellRef[2].x / 2)) << "vertical";
            EXPECT_GT(LayoutAt(*b, 3).y, LayoutAt(*b, 2).y);
        } else if (c.expected == -1) {
            EXPECT_EQ(after - tabAt, 0) << c.alignment;
        } else if (c.expected == -2) {
            EXPECT_EQ(after - tabAt, step) << c.alignment;
        } else {
            EXPECT_EQ(after - LayoutAt(*b, 0).x, c.expected * step) << c.num << "/" << c.den;
        }
    }
}

TEST_F(TTBlockTest, LineBreaksAndSpacing)
{
    auto one = Block("A\rB");
    const int line = OffsetAt(*one, 2).y - OffsetAt(*one, 0).y;
    EXPECT_GT(line, 0);
    EXPECT_EQ(one->m_nLastLine, 1);
    EXPECT_EQ(OffsetAt(*one, 2).x, 0); // back at the line start

    // With paragraph spacing: a CR adds it, an LF does not.
    const int para = 100000;
    auto cr = Block("A\rB");
    cr->SetSpacing(para, 100, 100, 1000000);
    EXPECT_EQ(OffsetAt(*cr, 2).y - OffsetAt(*cr, 0).y, line + para);
    auto lf = Block("A\nB");
    lf->SetSpacing(para, 100, 100, 1000000);
    EXPECT_EQ(OffsetAt(*lf, 2).y - OffsetAt(*lf, 0).y, line);

    // Two CRs: an empty line as high as its CR, the spacing twice.
    auto two = Block("A\r\rB");
    two->SetSpacing(para, 100, 100, 1000000);
    const int crHeight = CharAt(*two, 2).GetCellHeight(TRUE);
    EXPECT_EQ(OffsetAt(*two, 3).y - OffsetAt(*two, 0).y, line + crHeight + 2 * para);
    EXPECT_EQ(two->m_nLastLine, 2);

    // Line spacing 50 and 200 halve and double; character spacing 50 halves
    // the advances (truncated).
    for (int percent : {50, 200}) {
        auto b = Block("AB\rC");
        b->SetSpacing(0, percent, percent, 1000000);
        EXPECT_NEAR(OffsetAt(*b, 3).y - OffsetAt(*b, 0).y, line * percent / 100, 1) << percent;
        EXPECT_NEAR(OffsetAt(*b, 1).x, AdvanceOf(*b, 0) * percent / 100, 1) << percent;
    }
}

TEST_F(TTBlockTest, AlignmentsPlaceTheLines)
{
    // Right-aligned text lies left of the origin, its lines ending on it.
    auto right = Block("Bonjour\rSalut", 0);
    CRect bounds;
    right->GetTextBounds(&bounds, TRUE);
    EXPECT_LT(bounds.left, 0);
    EXPECT_LE(bounds.right, 0);
    EXPECT_EQ(LayoutAt(*right, 7).x, 0); // the CR ends the first line
    EXPECT_EQ(LayoutAt(*right, 13).x, 0); // the end marker the second

    // Centred lines are centred on the origin.
    auto centred = Block("Bonjour\rSalut", 3);
    EXPECT_NEAR(LayoutAt(*centred, 0).x + LayoutAt(*centred, 7).x, 0, 1);

    // Justification stretches the last line to the text box, and leaves a
    // line of one character alone.
    auto justified = Block("Bonjour tout le monde\rSalut\rX", 2);
    CRect box;
    justified->GetTextBox(&box);
    const int salutEnd = LayoutAt(*justified, 26).x + CharAt(*justified, 26).Glyph().m_ptCellRef[2].x;
    EXPECT_NEAR(salutEnd, box.right, 4);
    EXPECT_EQ(LayoutAt(*justified, 28).x, 0);
    auto left = Block("Bonjour tout le monde\rSalut\rX", 1);
    EXPECT_GT(LayoutAt(*justified, 23).x, LayoutAt(*left, 23).x);

    // Vertical: SetSpacing changes only the character spacing.
    auto vertical = Block("ABC", 4);
    vertical->SetSpacing(5, 150, 60, 7);
    int para, chars, lines, tab;
    vertical->GetSpacing(&para, &chars, &lines, &tab);
    EXPECT_EQ(chars, 150);
    EXPECT_EQ(para, 0);
    EXPECT_EQ(lines, 100);
    EXPECT_NE(tab, 7);
}

TEST_F(TTBlockTest, TextBoundsEndAtTheBaseline)
{
    auto b = Block("gy");
    CRect bounds, box;
    b->GetTextBounds(&bounds, TRUE);
    b->GetTextBox(&box);
    EXPECT_EQ(bounds.bottom, 0);
    EXPECT_EQ(box.bottom, CharAt(*b, 0).GetDescent(TRUE));
    EXPECT_GT(box.bottom, 0);
    EXPECT_EQ(b->MeasureCharacters(), box.Width());

    b->m_ptOrigin = CPoint(1000, 2000);
    CRect moved;
    b->GetTextBounds(&moved, FALSE);
    EXPECT_EQ(moved, CRect(bounds.left + 1000, bounds.top + 2000, bounds.right + 1000, bounds.bottom + 2000));
}

TEST_F(TTBlockTest, EmbeddedBlockWidensWithCharacterSpacing)
{
    auto field = Block("AB");
    CRect box;
    const int lastCell = CharAt(*field, 1).Glyph().m_ptCellRef[2].x;
    auto host = Block("X");
    // The field stands for one character before the end marker.
    POSITION end = host->LastTextPos();
    CTTBlock* pField = field.release();
    pField->SetParent(host.get());
    const POINT zero{0, 0};
    host->AddOffsetsHead(&zero);
    host->AddChildHead(0, 0, pField); // placed first in reading order
    host->SetSpacing(0, 150, 100, 1000000);
    pField->GetTextBox(&box); // its own spacing changed with the host's
    EXPECT_EQ(pField->m_nCharSpacing, 150);
    const int width = OffsetAt(*host, 1).x - OffsetAt(*host, 0).x;
    EXPECT_EQ(width, box.Width() + int(0.5 * lastCell));
    EXPECT_EQ(host->LastTextPos(), end);
}

// -- Drawing. --

QImage RenderBlock(CTTBlock& b, int x, int y, RECT clip = kAll, CDC* pDC = nullptr)
{
    QImage image(900, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    b.Draw(x, y, pDC ? pDC : &dc, 0.05, 0, 0, clip, 0, 0, 0);
    dc.AttachImage(nullptr);
    return image;
}

// The inked columns and rows: left, top, right, bottom (empty: left > right).
QRect InkRect(const QImage& image)
{
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

TEST_F(TTBlockTest, AlignmentsDrawn)
{
    // The block's origin at the image's centre column (x 450 px at zoom
    // 0.05 is 9000000 document units), its first baseline at row 100.
    const int originX = 9000000, originY = 2000000;
    struct Case {
        int alignment;
        const char* file;
    };
    // Vertical text is offered only for one line: its picture shows the
    // first line alone.
    const Case cases[] = {{0, "ttblock-right.png"}, {1, "ttblock-left.png"}, {2, "ttblock-justified.png"},
                          {3, "ttblock-centred.png"}, {4, "ttblock-vertical.png"}};
    for (const Case& c : cases) {
        auto b = Block(c.alignment == 4 ? "Bonjour\tmonde" : "Bonjour\tmonde\rSalut", c.alignment);
        const QImage image = RenderBlock(*b, originX, originY);
        image.save(pavo_test::OutputFile(c.file));
        const QRect ink = InkRect(image);
        ASSERT_FALSE(ink.isEmpty()) << c.file;
        EXPECT_LT(ink.top(), 100) << c.file;
        EXPECT_GT(ink.bottom(), 100) << c.file; // two lines, or a column
        switch (c.alignment) {
        case 0:
            EXPECT_LE(ink.right(), 451) << c.file;
            EXPECT_LT(ink.left(), 300) << c.file;
            break;
        case 1:
        case 2:
            EXPECT_GE(ink.left(), 449) << c.file;
            EXPECT_LE(ink.left(), 455) << c.file;
            break;
        case 3:
            EXPECT_NEAR(ink.left() + ink.right(), 900, 12) << c.file;
            break;
        case 4:
            // One column of the first line, centred on the origin.
            EXPECT_NEAR(ink.left() + ink.right(), 900, 12) << c.file;
            EXPECT_LT(ink.width(), 80) << c.file;
            EXPECT_GT(ink.height(), 200) << c.file;
            break;
        }
    }
    // Justified: the second line reaches as far right as the first.
    auto justified = Block("Bonjour\tmonde\rSalut", 2);
    auto left = Block("Bonjour\tmonde\rSalut", 1);
    QImage j = RenderBlock(*justified, originX, originY), l = RenderBlock(*left, originX, originY);
    const QRect secondJ = InkRect(j.copy(0, 110, 900, 290)), secondL = InkRect(l.copy(0, 110, 900, 290));
    EXPECT_GT(secondJ.right(), secondL.right() + 20);
}

TEST_F(TTBlockTest, DrawingRecordsWhereItWasShown)
{
    // An empty block draws nothing but records its origin, zoom and scroll.
    auto empty = Block("");
    CWindowOverlay overlay(QSize(200, 200));
    CDC window;
    window.AttachOverlay(&overlay, true);
    empty->Draw(1234, 5678, &window, 0.25, 11, 22, kAll, 0, 0, 0);
    EXPECT_EQ(empty->m_ptDrawOrigin, CPoint(1234, 5678));
    EXPECT_EQ(empty->m_dZoom, 0.25);
    EXPECT_EQ(empty->m_ptScrollOrigin, CPoint(11, 22));
    EXPECT_TRUE(overlay.IsMaskZero());

    // A gradient block outside the clip keeps only its highlight.
    auto gradient = Block("AB");
    SetFillKind(*gradient, kFillGradient);
    ASSERT_TRUE(gradient->SetSelection(0, 1));
    const RECT away{50000000, 50000000, 50000001, 50000001};
    const QImage highlighted = RenderBlock(*gradient, 2000000, 2000000, away);
    EXPECT_FALSE(InkRect(highlighted).isEmpty());
    gradient->m_bSelectionActive = FALSE;
    EXPECT_TRUE(InkRect(RenderBlock(*gradient, 2000000, 2000000, away)).isEmpty());

    // The highlight twice gives the picture back.
    {
        QImage picture = RenderBlock(*gradient, 2000000, 2000000);
        const QImage before = picture;
        CDC dc;
        dc.AttachImage(&picture);
        const POINT* cell = CharAt(*gradient, 0).Glyph().m_ptCell;
        gradient->m_dZoom = 0.05; // a picture records no zoom of its own
        gradient->DrawHighlightQuad(cell, 0, 0, &dc);
        EXPECT_NE(picture, before);
        gradient->DrawHighlightQuad(cell, 0, 0, &dc);
        dc.AttachImage(nullptr);
        EXPECT_EQ(picture, before);
    }

    // Printers and PDF files never draw the highlight.
    SetFillKind(*gradient, kFillSolid);
    gradient->m_bSelectionActive = TRUE;
    QTemporaryDir dir;
    CDC pdf;
    ASSERT_TRUE(pdf.CreatePdf(dir.filePath("page.pdf"), 210, 297, 300));
    QImage image(100, 100, QImage::Format_RGB32);
    CDC screen;
    screen.AttachImage(&image);
    for (CDC* pDC : {&screen, &pdf}) {
        pDC->ClearRecord();
        pDC->SetRecording(true);
        gradient->Draw(0, 0, pDC, 0.05, 0, 0, kAll, 0, 0, 0);
        pDC->SetRecording(false);
        bool polygon = false;
        for (const std::string& call : pDC->GetRecord())
            polygon = polygon || call.rfind("Polygon", 0) == 0;
        EXPECT_EQ(polygon, pDC == &screen);
    }
    screen.AttachImage(nullptr);

    // Vertical bounds leave the end marker out; plain ones include it.
    auto plain = Block("A");
    auto vertical = Block("A", 4);
    CRect marker;
    CharAt(*plain, 1).GetCellBounds(&marker);
    marker.OffsetRect(OffsetAt(*plain, 1));
    EXPECT_TRUE((plain->Rect() | marker) == plain->Rect());
    CRect letter;
    CharAt(*vertical, 0).GetCellBounds(&letter);
    letter.OffsetRect(OffsetAt(*vertical, 0));
    EXPECT_EQ(vertical->Rect(), letter); // the marker below it is left out
    CharAt(*vertical, 1).GetCellBounds(&marker);
    marker.OffsetRect(OffsetAt(*vertical, 1));
    EXPECT_GT(marker.bottom, letter.bottom);
}

// -- Objects. --

TEST_F(TTBlockTest, ConversionToFigures)
{
    auto one = Block("A");
    std::unique_ptr<CDraw> figure(one->ConvertToFigure());
    ASSERT_TRUE(figure);
    EXPECT_TRUE(figure->IsFigure());

    auto several = Block("A B\rC");
    std::unique_ptr<CDraw> converted(several->ConvertToFigure());
    ASSERT_TRUE(converted);
    // Three letters, each its own outline: the space, the break and the end
    // marker vanish.
    int counts[2] = {0, 0};
    converted->GetPolyCounts(counts, FALSE);
    int letters[2] = {0, 0};
    for (int i : {0, 2, 4}) {
        int c[2] = {0, 0};
        std::unique_ptr<CDraw> f(CharAt(*several, i).ConvertToFigure());
        f->GetPolyCounts(c, FALSE);
        letters[0] += c[0];
        letters[1] += c[1];
    }
    EXPECT_EQ(counts[1], letters[1]);
}

TEST_F(TTBlockTest, StylesWhileEditingAndOverTheSelection)
{
    // A colour applied while editing without a selection: only the next
    // characters take it.
    auto b = Block("AB");
    b->SetEditState(1);
    b->GetPositionAt(1, TRUE);
    b->ApplySettings(Fill(RGB(255, 0, 0)), 0, TRUE);
    CSettings s;
    for (int i : {0, 1}) {
        CharAt(*b, i).GetSettings(&s);
        EXPECT_EQ(s.m_fillColor, RGB(0, 0, 0)) << i;
    }
    EXPECT_EQ(OwnStyle(*b).m_fillColor, RGB(255, 0, 0));

    // A gradient over a selection that ends up covering every character.
    auto g = Block("AB");
    ASSERT_TRUE(g->SetSelection(0, 1));
    g->ApplySettings(Fill(RGB(0, 0, 255), kFillGradient), 0, TRUE);
    EXPECT_NE(OwnStyle(*g).m_fillKind, kFillGradient);
    ASSERT_TRUE(g->SetSelection(1, 1));
    g->ApplySettings(Fill(RGB(0, 0, 255), kFillGradient), 0, TRUE);
    EXPECT_EQ(OwnStyle(*g).m_fillKind, kFillGradient);
    CharAt(*g, 2).GetSettings(&s);
    EXPECT_EQ(s.m_fillKind, kFillGradient);

    // The whole text selected: the block and its characters.
    auto all = Block("AB");
    ASSERT_TRUE(all->SetSelection(0, 2));
    EXPECT_TRUE(all->SelectionCoversAll());
    all->ApplySettings(Fill(RGB(0, 0, 255), kFillGradient), 0, TRUE);
    EXPECT_EQ(OwnStyle(*all).m_fillKind, kFillGradient);

    EXPECT_TRUE(Block("AB")->HasUniformStyle());
    EXPECT_FALSE(g->HasUniformStyle() && OwnStyle(*g).m_fillColor != RGB(0, 0, 0));
}

TEST_F(TTBlockTest, TextAndFields)
{
    auto b = Block("A\rB");
    const char* expected[] = {"A\xB6"
                              "B",
                              "A\rB", "A B"};
    for (int mode : {0, 1, 2}) {
        CString text;
        b->GetText(text, mode);
        EXPECT_EQ(text, CString(expected[mode])) << mode;
    }

    struct Case {
        const char* name;
        int count;
    };
    const Case cases[] = {
        {"\xB5@<<1>>+\"-\"+<<2>>+*003", 6},
        {"\xB5@<<1>>+\"-\"+<<2>>+*2", 4},
        {"\xB5@<<1>>+\"-\"+<<2>>+*", 2},
        {"\xB5@<<1>>+\"-\"+<<2>>+*000", 2},
        {"\xB5@<<1>>", 1},
        {"Nom", 0},
    };
    for (const Case& c : cases) {
        auto named = Block("A");
        named->SetInternalName(c.name);
        EXPECT_EQ(named->HasFields(), c.count) << c.name;
    }
}

TEST_F(TTBlockTest, CopiesEqualTheirSource)
{
    auto b = Block("Bonjour\rmonde", 3);
    b->SetSpacing(50000, 120, 110, 700000);
    b->m_ptOrigin = CPoint(0, 0);
    b->SetEditState(1);
    ASSERT_TRUE(b->SetSelection(1, 3));
    std::unique_ptr<CTTBlock> copy(static_cast<CTTBlock*>(b->Clone()));
    ASSERT_EQ(copy->GetChildCount(), b->GetChildCount());
    for (int i = 0; i < b->GetChildCount(); ++i) {
        EXPECT_EQ(copy->GetCodeAt(PosAt(*copy, i)), b->GetCodeAt(PosAt(*b, i))) << i;
        EXPECT_EQ(LayoutAt(*copy, i), LayoutAt(*b, i)) << i;
        EXPECT_EQ(OffsetAt(*copy, i), OffsetAt(*b, i)) << i;
        EXPECT_EQ(copy->GetChildAtPos(PosAt(*copy, i))->GetParent(), copy.get());
    }
    int values[2][4];
    b->GetSpacing(&values[0][0], &values[0][1], &values[0][2], &values[0][3]);
    copy->GetSpacing(&values[1][0], &values[1][1], &values[1][2], &values[1][3]);
    EXPECT_EQ(std::memcmp(values[0], values[1], sizeof values[0]), 0);
    EXPECT_EQ(copy->m_nAlignment, 3);
    EXPECT_EQ(copy->m_nLastLine, 1);
    EXPECT_EQ(copy->Rect(), b->Rect());
    EXPECT_EQ(copy->GetEditState(), 0);
    EXPECT_FALSE(copy->m_bSelectionActive);
    EXPECT_EQ(copy->m_posSelStart, nullptr);
    EXPECT_TRUE(copy->IsCaretAtStart());

    b->m_bSelectionActive = FALSE;
    const QImage a = RenderBlock(*b, 9000000, 2000000), c = RenderBlock(*copy, 9000000, 2000000);
    EXPECT_EQ(a, c);
}

} // namespace
