// Fonts and text: face substitution, metric-compatible widths, measuring and
// drawing agree, character sets, alignment and DrawText.
#include "platform/afx/CString.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/FontFace.h"
#include "platform/gdi/FontMapper.h"

#include "tests/platform/gdi/GdiTestUtil.h"

#include <cstring>

using gdi_test::Canvas;

namespace {

// These tests check the text side of a device context: which face a requested font resolves to,
// what widths and heights it reports, and which pixels drawing produces. Requests are built with
// the helper below as a LOGFONT, turned into a CFont and selected into a Canvas before anything is
// measured or drawn, because measuring uses the selected font. Expectations are either fixed
// numbers, a second rendering that must match pixel for pixel, or the bounding box of the ink.
// Font substitutes live in the shared FontMapper instance, so a test that changes them has to put
// them back.
LOGFONT Face(const char* name, int height, BYTE charset = ANSI_CHARSET, LONG weight = FW_NORMAL)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = charset;
    std::strncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
    return lf;
}

} // namespace

// Looks at the realized face rather than at drawn pixels, so a wrong mapping shows up as a family
// name. The lower-case "times new roman" entry also requires the lookup to ignore case.
TEST(CDCText, WindowsFacesMapToTheirMetricCompatibleFaces)
{
    const struct {
        const char* face;
        const char* family;
    } cases[] = {{"Arial", "Liberation Sans"},
                 {"times new roman", "Liberation Serif"},
                 {"Courier New", "Liberation Mono"},
                 {"Symbol", "Standard Symbols PS"},
                 {"Wingdings", "DejaVu Sans"}};
    for (const auto& c : cases) {
        CFont font;
        const LOGFONT lf = Face(c.face, -20);
        font.CreateFontIndirect(&lf);
        auto realized = CFont::Realize(font.m_hObject);
        // Stops the test when realization yields nothing, since the next line dereferences the
        // result.
        ASSERT_TRUE(realized) << c.face;
        EXPECT_EQ(realized->Face().Family().toStdString(), c.family);
    }
    // The profile can add substitutes; a bold request finds the bold file.
    FontMapper::Instance().SetFontSubstitutes({{"Verdana", "DejaVu Sans"}});
    CFont verdana, bold;
    LOGFONT lf = Face("Verdana", -20);
    verdana.CreateFontIndirect(&lf);
    EXPECT_EQ(CFont::Realize(verdana.m_hObject)->Face().Family().toStdString(), "DejaVu Sans");
    lf = Face("Arial", -20, ANSI_CHARSET, FW_BOLD);
    bold.CreateFontIndirect(&lf);
    // The family name would be the same for regular and bold, so the file name is what tells them
    // apart.
    EXPECT_NE(CFont::Realize(bold.m_hObject)->Face().File().find("Bold"), std::string::npos);
    // Clears the substitutes for later tests in the same process. The checks after the
    // substitution are EXPECTs, which let the test run on to this line; a failing ASSERT would
    // return before it.
    FontMapper::Instance().SetFontSubstitutes({});
}

// A negative height asks for an em of that many pixels. Liberation Sans is designed on 2048 units
// per em, so at -2048 one pixel is one design unit and the widths can be compared exactly, with no
// rounding.
TEST(CDCText, LiberationSansHasArialsAdvanceWidths)
{
    Canvas canvas(10, 10);
    CFont font;
    const LOGFONT lf = Face("Arial", -2048);
    font.CreateFontIndirect(&lf);
    canvas.dc.SelectObject(&font);
    const struct {
        BYTE ch;
        int width;
    } cases[] = {{' ', 569}, {'A', 1366}, {'a', 1139}, {'i', 455}, {'m', 1706}, {'w', 1479},
                 {'W', 1933}, {'0', 1139}, {0xE9, 1139}, {0x80, 1139}}; // é and € in code page 1252
    for (const auto& c : cases) {
        int w = 0;
        ASSERT_TRUE(canvas.dc.GetCharWidth(c.ch, c.ch, &w));
        EXPECT_EQ(w, c.width) << "char " << int(c.ch);
    }
    TEXTMETRIC tm;
    ASSERT_TRUE(canvas.dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmAscent, 1854);
    EXPECT_EQ(tm.tmDescent, 434);
    EXPECT_EQ(tm.tmHeight, 2288);
    // Internal leading is the cell height less the em: 2288 - 2048 = 240, where 2288 is the ascent
    // 1854 plus the descent 434.
    EXPECT_EQ(tm.tmInternalLeading, 240);
    // A positive height asks for the cell height: the same font.
    CFont cell;
    const LOGFONT lfCell = Face("Arial", 2288);
    cell.CreateFontIndirect(&lfCell);
    canvas.dc.SelectObject(&cell);
    int w = 0;
    canvas.dc.GetCharWidth('W', 'W', &w);
    EXPECT_EQ(w, 1933);
    ABC abc;
    ASSERT_TRUE(canvas.dc.GetCharABCWidths('W', 'W', &abc));
    // The three parts add up to the advance width. A and C may be negative where a glyph overhangs
    // its cell, so the unsigned B is cast to keep the sum signed.
    EXPECT_EQ(abc.abcA + int(abc.abcB) + abc.abcC, 1933);
}

// Draws the string once with the font's own spacing and once with the measured widths passed
// explicitly. Identical images show that per-character widths, the text extent and the drawing all
// use the same advances.
TEST(CDCText, MeasuringAndDrawingAgree)
{
    Canvas plain(300, 60), spaced(300, 60);
    CFont font;
    const LOGFONT lf = Face("Arial", -24);
    font.CreateFontIndirect(&lf);
    const CString text("Pavonel wé");
    std::vector<int> widths(size_t(text.GetLength()));
    int sum = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        plain.dc.SelectObject(&font);
        // The cast to BYTE matters where char is signed: a byte above 0x7F would otherwise become
        // a negative character code.
        plain.dc.GetCharWidth(BYTE(text[i]), BYTE(text[i]), &widths[size_t(i)]);
        sum += widths[size_t(i)];
    }
    spaced.dc.SelectObject(&font);
    const CSize extent = plain.dc.GetTextExtent(text);
    EXPECT_EQ(extent.cx, sum);
    plain.dc.SetBkMode(TRANSPARENT);
    spaced.dc.SetBkMode(TRANSPARENT);
    plain.dc.TextOut(10, 10, text);
    spaced.dc.ExtTextOut(10, 10, 0, nullptr, text, widths.data());
    EXPECT_EQ(plain.Image(), spaced.Image());
    const CRect ink = plain.InkBox();
    EXPECT_GE(ink.left, 10);
    // Two pixels of slack, as the ink of the last glyph may reach slightly past its advance.
    EXPECT_LE(ink.right, 10 + extent.cx + 2);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 10 + extent.cy);
}

// Upright text on an untransformed context is placed in device units; under
// a drawing transformation it is drawn through it. A translation and the
// same text moved back by it give the same pixels, with the lines, the
// opaque cell, a clipping rectangle and the alignment each text carries.
TEST(CDCText, UprightTextLandsWhereATranslatedDrawingPutsIt)
{
    const struct {
        const char* what;
        bool underline, strikeOut, opaque, clipped;
        UINT align;
    } cases[] = {{"plain", false, false, false, false, TA_LEFT | TA_TOP},
                 {"underlined and struck out", true, true, false, false, TA_LEFT | TA_TOP},
                 {"opaque cell", false, false, true, false, TA_LEFT | TA_TOP},
                 {"clipped to a rectangle", true, false, true, true, TA_LEFT | TA_TOP},
                 {"centred on its baseline", true, false, false, false, TA_CENTER | TA_BASELINE},
                 {"right-aligned at its bottom", false, true, true, false, TA_RIGHT | TA_BOTTOM}};
    // Each hex escape ends at the next character that is not a hex digit, here "v", "t" or the
    // closing quote. Changing the text so that a letter from a to f follows an escape would alter
    // the byte.
    const CString text("Gr\xE8ve d'\xE9t\xE9"); // in code page 1252
    // With the translation, the text is drawn at (120 - 37, 40 + 23) = (83, 63), and the transform
    // carries it back to (120, 40).
    const QPoint at(120, 40), shift(37, -23);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LOGFONT lf = Face("Arial", -24);
        lf.lfUnderline = c.underline;
        lf.lfStrikeOut = c.strikeOut;
        CFont font;
        font.CreateFontIndirect(&lf);
        // Each call starts from a new canvas, so the two images differ only in how the position
        // was reached.
        auto draw = [&](bool translated) {
            Canvas canvas(280, 80);
            canvas.dc.SelectObject(&font);
            canvas.dc.SetTextColor(RGB(20, 40, 160));
            canvas.dc.SetBkColor(RGB(250, 220, 120));
            canvas.dc.SetBkMode(c.opaque ? OPAQUE : TRANSPARENT);
            canvas.dc.SetTextAlign(c.align);
            QPoint p = at;
            if (translated) {
                QTransform t;
                t.translate(shift.x(), shift.y());
                canvas.dc.SetDrawingTransform(t);
                p -= shift;
            }
            // The clip cuts the first letter and the lines' left end.
            const RECT box{p.x() + 10, p.y() - 30, p.x() + 200, p.y() + 30};
            canvas.dc.ExtTextOut(p.x(), p.y(), c.clipped ? ETO_CLIPPED : 0, c.clipped ? &box : nullptr, text,
                                 nullptr);
            return canvas.Image();
        };
        const QImage placed = draw(false);
        EXPECT_EQ(placed, draw(true));
        // Ink is there, about the reference point.
        int ink = 0;
        for (int y = 0; y < placed.height(); ++y)
            for (int x = 0; x < placed.width(); ++x)
                ink += placed.pixel(x, y) != qRgb(255, 255, 255);
        // Without this, two blank images would compare equal and the case would pass with nothing
        // drawn.
        EXPECT_GT(ink, 100);
    }
}

// The same byte is drawn under two character sets with the same face name and height, so
// differences in width and image come from the charset alone.
TEST(CDCText, ACyrillicCharsetDrawsCyrillicGlyphs)
{
    // 0xCF is "П" in code page 1251 and "Ï" in code page 1252.
    const char byte = char(0xCF);
    auto draw = [&](BYTE charset, int* width) {
        auto canvas = std::make_unique<Canvas>(80, 80);
        CFont font;
        const LOGFONT lf = Face("Arial", -60, charset);
        font.CreateFontIndirect(&lf);
        canvas->dc.SelectObject(&font);
        canvas->dc.GetCharWidth(0xCF, 0xCF, width);
        // A single byte without a terminator, so the length of 1 has to be passed.
        canvas->dc.TextOut(5, 5, &byte, 1);
        return canvas;
    };
    int cyrillic = 0, latin = 0;
    auto c1 = draw(RUSSIAN_CHARSET, &cyrillic);
    auto c2 = draw(ANSI_CHARSET, &latin);
    // Gets the expected width from Qt directly, bypassing the context under test. The size of 60
    // matches the -60 height requested above, and the comparison relies on this stock font having
    // the same advance for the letter as the Arial request.
    const QRawFont raw(QString::fromStdString(CFont::Realize(GetStockObject(ANSI_VAR_FONT))->Face().File()), 60);
    const auto glyphs = raw.glyphIndexesForString(QStringLiteral("\u041F"));
    // An empty list would make value(0) below return a default glyph index instead of failing
    // clearly.
    ASSERT_EQ(glyphs.size(), 1);
    EXPECT_EQ(cyrillic, qRound(raw.advancesForGlyphIndexes(glyphs).value(0).x()));
    EXPECT_NE(c1->Image(), c2->Image());
    // "П" has no dots above its cell: its ink starts lower than "Ï"'s.
    EXPECT_GT(c1->InkBox().top, c2->InkBox().top);
}

TEST(CDCText, AlignmentPlacesTheReferencePoint)
{
    CFont font;
    const LOGFONT lf = Face("Arial", -40);
    font.CreateFontIndirect(&lf);
    const char* text = "HHH";
    struct Case {
        UINT align;
        int left, right, bottom; // expected ink relations to (100, 50)
    };
    Canvas base(200, 100);
    base.dc.SelectObject(&font);
    const CSize size = base.dc.GetTextExtent(text, 3);
    TEXTMETRIC tm;
    base.dc.GetTextMetrics(&tm);
    // The three pairs cover each horizontal and each vertical mode once, not their combinations.
    for (UINT align : {TA_LEFT | TA_TOP, TA_CENTER | TA_BASELINE, TA_RIGHT | TA_BOTTOM}) {
        Canvas canvas(200, 100);
        canvas.dc.SelectObject(&font);
        canvas.dc.SetTextAlign(align);
        canvas.dc.TextOut(100, 50, text, 3);
        const CRect ink = canvas.InkBox();
        // The alignment flags share bits: TA_CENTER (6) contains TA_RIGHT (2), and TA_BASELINE
        // (24) contains TA_BOTTOM (8). The wider value must therefore be compared in full first,
        // or centred text would be taken for right-aligned.
        const int x0 = (align & TA_CENTER) == TA_CENTER ? 100 - size.cx / 2 : (align & TA_RIGHT) ? 100 - size.cx : 100;
        const int baseline = (align & TA_BASELINE) == TA_BASELINE ? 50 : (align & TA_BOTTOM) ? 50 - tm.tmDescent : 50 + tm.tmAscent;
        // Accepts ink from x0 to x0 + 6, which leaves room for the blank side bearing to the left
        // of the "H".
        EXPECT_NEAR(ink.left, x0 + 3, 3) << align;
        EXPECT_NEAR(ink.bottom, baseline, 1) << align; // "H" sits on the baseline
    }
}

TEST(CDCText, DrawTextMeasuresCentresAndBreaks)
{
    Canvas canvas(200, 120);
    CFont font;
    const LOGFONT lf = Face("Arial", -16);
    font.CreateFontIndirect(&lf);
    canvas.dc.SelectObject(&font);
    TEXTMETRIC tm;
    canvas.dc.GetTextMetrics(&tm);
    const CString text("Mise en &page");
    CRect calc(0, 0, 0, 0);
    // DT_CALCRECT resizes the rectangle and draws nothing, so the canvas is still blank for the
    // ink check below. The return value is the text height, one line here.
    EXPECT_EQ(canvas.dc.DrawText(text, &calc, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
    EXPECT_EQ(calc.Width(), canvas.dc.GetTextExtent("Mise en page", 12).cx); // the prefix "&" is not drawn
    CRect box(0, 0, 200, 100);
    canvas.dc.DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const CRect ink = canvas.InkBox();
    // The tolerances are needed because the text cell is what gets centred, while the ink inside
    // it is not symmetric: "p" and "g" descend and "M" rises above the small letters.
    EXPECT_NEAR(ink.CenterPoint().x, 100, 3);
    EXPECT_NEAR(ink.CenterPoint().y, 50, 4);

    CRect narrow(0, 0, 60, 0);
    const int height = canvas.dc.DrawText(CString("un deux trois quatre"), &narrow, DT_CALCRECT | DT_WORDBREAK);
    // Four words within 60 pixels have to take at least three lines, and the rectangle may not
    // grow wider to fit them.
    EXPECT_GE(height, 3 * tm.tmHeight);
    EXPECT_LE(narrow.Width(), 60);
}

TEST(CDCText, FontEnumerationReportsFacesByCharset)
{
    struct Seen {
        bool arialAnsi = false, arialCyrillic = false, liberation = false;
    } seen;
    CDC dc;
    dc.CreateScreenIC();
    LOGFONT lf;
    lf.lfCharSet = DEFAULT_CHARSET;
    // The callback captures nothing, so that it converts to a plain function pointer; its results
    // travel through the LPARAM as a pointer to seen.
    dc.EnumFontFamiliesEx(
        &lf,
        [](const LOGFONT* f, const TEXTMETRIC*, DWORD type, LPARAM p) {
            auto* s = reinterpret_cast<Seen*>(p);
            EXPECT_EQ(type, TRUETYPE_FONTTYPE);
            const std::string name = f->lfFaceName;
            // The callback runs once per reported face and charset, so the flags are accumulated
            // with |=. Plain assignment would let a later entry erase an earlier match.
            s->arialAnsi |= name == "Arial" && f->lfCharSet == ANSI_CHARSET;
            s->arialCyrillic |= name == "Arial" && f->lfCharSet == RUSSIAN_CHARSET;
            s->liberation |= name == "Liberation Sans";
            // A non-zero result continues the enumeration; zero would end it after the first
            // entry.
            return 1;
        },
        reinterpret_cast<LPARAM>(&seen));
    EXPECT_TRUE(seen.arialAnsi);
    EXPECT_TRUE(seen.arialCyrillic);
    EXPECT_TRUE(seen.liberation);
}

// Glyph indices mean something only within one font file. Comparing them works because the
// Wingdings request resolves to DejaVu Sans, the face the second font asks for by name.
TEST(CDCText, TheWingdingsMarksDrawAsTheirUnicodeEquivalents)
{
    LOGFONT lf = Face("Wingdings", -20, SYMBOL_CHARSET);
    CFont wingdings;
    wingdings.CreateFontIndirect(&lf);
    lf = Face("DejaVu Sans", -20);
    CFont dejaVu;
    dejaVu.CreateFontIndirect(&lf);
    const auto marks = CFont::Realize(wingdings.m_hObject);
    const auto text = CFont::Realize(dejaVu.m_hObject);
    // Symbol text reaches the face as U+F000 plus the byte above 0x9F.
    const struct {
        char32_t code, unicode;
    } cases[] = {{0x6E, 0x25A0}, {0xF0C3, 0x21B5}, {0xF0D9, 0x25B2}, {0xF0F0, 0x21E8}};
    for (const auto& c : cases) {
        // Index 0 is the missing-glyph box. Ruling it out first keeps two missing characters from
        // passing as equal.
        EXPECT_NE(marks->Glyph(c.code), 0u) << std::hex << unsigned(c.code);
        EXPECT_EQ(marks->Glyph(c.code), text->Glyph(c.unicode)) << std::hex << unsigned(c.code);
    }
    // The face stands in for these marks only: no font list offers it.
    for (const FontMapper::Family& family : FontMapper::Instance().Families())
        EXPECT_NE(family.name, "Wingdings");
}

TEST(CDCText, APrintPreviewMeasuresOnItsAttributeContext)
{
    Canvas preview(10, 10);
    CDC printer;
    // A memory context plays the printer, so the test needs no print device.
    printer.CreateCompatibleDC(nullptr);
    EXPECT_FALSE(preview.dc.IsPrintPreview());
    preview.dc.SetAttribDC(&printer);
    EXPECT_TRUE(preview.dc.IsPrintPreview());
    EXPECT_EQ(preview.dc.GetAttribDC(), &printer);

    // A font selected on the preview is selected on its printer too.
    CFont small, large;
    LOGFONT lf = Face("Arial", -20);
    small.CreateFontIndirect(&lf);
    lf.lfHeight = -60;
    large.CreateFontIndirect(&lf);
    preview.dc.SelectObject(&small);
    EXPECT_EQ(printer.GetCurrentFont(), &small);
    // Metrics and extents come from the printer's font.
    printer.SelectObject(&large);
    TEXTMETRIC onPreview, onPrinter;
    preview.dc.GetTextMetrics(&onPreview);
    printer.GetTextMetrics(&onPrinter);
    EXPECT_EQ(onPreview.tmHeight, onPrinter.tmHeight);
    EXPECT_EQ(preview.dc.GetTextExtent("W", 1), printer.GetTextExtent("W", 1));

    // Once detached, the preview measures with its own 20-pixel font again, against the 60-pixel
    // height still held in onPrinter. It also drops the pointer to printer, which is declared
    // later and so destroyed before preview.
    preview.dc.SetAttribDC(nullptr);
    EXPECT_FALSE(preview.dc.IsPrintPreview());
    preview.dc.GetTextMetrics(&onPreview);
    EXPECT_LT(onPreview.tmHeight, onPrinter.tmHeight);
}
