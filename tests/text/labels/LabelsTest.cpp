// Paragraph labels: the number's text in every style, the bullet's measure
// cache, list identity, the defaults and hand-written archive records.
#include "app/CTavixApp.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/app/AppDialogUtil.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"
#include "text/labels/CBulletIndent.h"
#include "text/labels/CNumberIndent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using LabelBytes = std::vector<BYTE>;

// The label is filled field by field and only then formatted, because FormatLabel builds m_text
// from the values it finds. Zero for prefix or suffix adds no character.
std::string LabelText(int style, int number, int prefix = 0, int suffix = 0)
{
    CNumberIndent label;
    label.m_style = style;
    label.m_number = number;
    label.m_prefix = prefix;
    label.m_suffix = suffix;
    label.FormatLabel();
    return label.m_text;
}

void LabelDword(LabelBytes& b, int v)
{
    // The low byte goes first, so 0x0000FF becomes FF 00 00 00. The cast to DWORD lets -1 be
    // written as four FF bytes.
    for (int i = 0; i < 4; ++i)
        b.push_back(BYTE(DWORD(v) >> (8 * i)));
}

// A character-attribute record of schema 10: Arial 12 points, colour.
void LabelCharAttr(LabelBytes& b, const char* face, COLORREF colour)
{
    // Five four-byte font fields, size first and weight last, come before the eight single-byte
    // ones; a value pushed at the wrong width would shift everything after it.
    for (int v : {12, 0, 0, 0, 400})
        LabelDword(b, v);
    for (BYTE v : {0, 0, 0, 0, 4, 0x30, 2, 0})
        b.push_back(v);
    // The name is stored as one length byte and its characters, without a terminator.
    b.push_back(BYTE(std::strlen(face)));
    b.insert(b.end(), face, face + std::strlen(face));
    LabelDword(b, int(colour)); // colour
    LabelDword(b, 0);           // highlight colour
    LabelDword(b, 0);           // highlight
    b.push_back(0);             // link ""
    LabelDword(b, 0);           // extra
    b.push_back(0);             // language
    b.push_back(0);             // flag2
    LabelDword(b, 0);           // flags
}

// The kind must be read first, since it selects the class whose Load reads the rest. The bytes are
// taken by value because CMemFile works on a writable buffer, which has to outlive the archive.
// Exceptions from a bad record pass through to the test.
std::unique_ptr<CIndent> LoadLabel(LabelBytes bytes)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    DWORD kind = 0;
    ar >> kind;
    std::unique_ptr<CIndent> label = CIndent::CreateOfKind(ar, int(kind));
    label->Load(ar, 10);
    return label;
}

// Store does not write the kind, so it is put in front here, giving output that LoadLabel can read
// and that compares directly with a hand-written record.
LabelBytes StoreLabel(const CIndent& label)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << DWORD(label.GetKind());
        label.Store(ar);
        // The archive buffers its output; closing it flushes the last bytes before the file's
        // length is taken.
        ar.Close();
    }
    LabelBytes out(size_t(file.GetLength()));
    // Writing left the position at the end, so reading from there would return nothing.
    file.Seek(0, CFile::begin);
    file.Read(out.data(), UINT(out.size()));
    return out;
}

LOGFONT TextFont(const char* face, int points)
{
    LOGFONT lf;
    lf.lfHeight = points;
    lf.lfWeight = 400;
    std::strcpy(lf.lfFaceName, face);
    return lf;
}

} // namespace

TEST(NumberLabel, TextInEveryStyle)
{
    struct Case {
        int style, number, prefix, suffix;
        std::string text;
    };
    // Letters repeat once more after every 26 numbers: 53 gives (53 - 1) / 26 + 1 = 3 times "a".
    // The count stops at 17, so 443, which would need 18, still gives 17. Roman numerals stop at
    // 3999. Letters and Roman numerals have no text for zero or below, nor has an unknown style,
    // but prefix and suffix remain; digits keep their minus sign. A prefix or suffix out of range
    // adds nothing.
    const Case cases[] = {
        {2, 1, 0, 0, "a"},        {2, 26, 0, 0, "z"},     {2, 27, 0, 0, "aa"},
        {2, 28, 0, 0, "bb"},      {2, 52, 0, 0, "zz"},    {2, 53, 0, 0, "aaa"},
        {2, 443, 0, 0, std::string(17, 'a')},             {2, 5000, 0, 0, std::string(17, 'h')},
        {0, 27, 0, 0, "AA"},      {2, 0, 2, 2, "()"},     {2, -3, 2, 2, "()"},
        {0, 0, 0, 1, "."},        {4, 1, 0, 0, "i"},      {4, 4, 0, 0, "iv"},
        {4, 9, 0, 0, "ix"},       {4, 14, 0, 0, "xiv"},   {4, 40, 0, 0, "xl"},
        {4, 90, 0, 0, "xc"},      {4, 400, 0, 0, "cd"},   {4, 900, 0, 0, "cm"},
        {4, 1994, 0, 0, "mcmxciv"}, {4, 3999, 0, 0, "mmmcmxcix"}, {4, 5000, 0, 0, "mmmcmxcix"},
        {3, 1994, 0, 0, "MCMXCIV"}, {3, 0, 0, 0, ""},     {4, -7, 3, 3, "[]"},
        {1, 3, 2, 2, "(3)"},      {1, 3, 0, 0, "3"},      {1, -12, 5, 4, "--12:"},
        {7, 3, 2, 2, "()"},       {1, 3, 9, -1, "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabelText(c.style, c.number, c.prefix, c.suffix), c.text)
            << "style " << c.style << " number " << c.number;
    // The longest label fits its 19 characters.
    EXPECT_EQ(LabelText(2, 443, 2, 2).size(), 19u);
}

TEST(NumberLabel, SameListIgnoresTheNumberOnly)
{
    CNumberIndent a;
    a.m_number = 1;
    a.m_charAttr.m_logFont = TextFont("Arial", 12);
    a.m_labelIndent = 500000;
    a.FormatLabel();
    // This label differs in its number, 7 against 1, and has a text of its own, "x", yet still
    // belongs to the list.
    CNumberIndent b(a.m_charAttr, a.m_labelIndent, 7, a.m_style, a.m_followTextFont, a.m_prefix, a.m_suffix, "x",
                    300, 40);
    EXPECT_TRUE(a.IsSameList(b));
    // Each variant starts again from b and changes one field, so a failure points at that field
    // alone.
    CNumberIndent colour = b;
    colour.m_charAttr.m_color = 0xFF;
    EXPECT_FALSE(a.IsSameList(colour));
    CNumberIndent indent = b;
    indent.m_labelIndent = 600000;
    EXPECT_FALSE(a.IsSameList(indent));
    CNumberIndent style = b;
    style.m_style = 4;
    EXPECT_FALSE(a.IsSameList(style));
}

TEST(BulletLabel, MeasuresOnlyWhenTheSizeChanges)
{
    CBulletIndent bullet;
    bullet.SetDefaults();
    // No text has the size -1, so the first Measure cannot mistake the defaults for a size already
    // measured.
    EXPECT_EQ(bullet.m_charAttr.m_logFont.lfHeight, -1);
    EXPECT_EQ(bullet.m_glyph.m_ch, 0xB7);
    EXPECT_STREQ(bullet.m_charAttr.m_logFont.lfFaceName, "Symbol");

    bullet.Measure(TextFont("Arial", 12));
    const int width12 = bullet.GetLabelWidth();
    EXPECT_GT(width12, 0);
    EXPECT_EQ(bullet.m_charAttr.m_logFont.lfHeight, 12);
    // A second call for 12 points does not measure: a planted width stays.
    bullet.m_glyph.m_width = 1;
    // The face differs too, but only the size decides: the bullet is drawn in its own face, not
    // the text's.
    bullet.Measure(TextFont("Times New Roman", 12));
    EXPECT_EQ(bullet.GetLabelWidth(), 1);
    bullet.Measure(TextFont("Arial", 14));
    EXPECT_GT(bullet.GetLabelWidth(), width12);
    EXPECT_EQ(bullet.m_charAttr.m_logFont.lfHeight, 14);
    // A size of its own wins over the text's.
    bullet.m_size = 24;
    bullet.Measure(TextFont("Arial", 14));
    EXPECT_EQ(bullet.m_charAttr.m_logFont.lfHeight, 24);
}

TEST(NumberLabel, FollowsTheTextFontOrKeepsItsOwn)
{
    CNumberIndent label;
    label.SetDefaults();
    label.m_number = 12;
    // The style is set after SetDefaults, which would overwrite it. The full stop in "12." comes
    // from the default suffix.
    label.m_style = 1;
    label.Measure(TextFont("Arial", 12));
    EXPECT_STREQ(label.m_text, "12.");
    EXPECT_STREQ(label.m_charAttr.m_logFont.lfFaceName, "Arial");
    const int width12 = label.GetLabelWidth();
    EXPECT_GT(width12, 0);
    label.Measure(TextFont("Arial", 24));
    EXPECT_NEAR(label.GetLabelWidth(), 2 * width12, width12 / 50); // integer advances

    label.m_followTextFont = 0;
    // With following switched off, both face and size of the text are ignored: the label stays at
    // Arial 24, so its width is still twice the first.
    label.Measure(TextFont("Courier New", 36));
    EXPECT_STREQ(label.m_charAttr.m_logFont.lfFaceName, "Arial");
    EXPECT_NEAR(label.GetLabelWidth(), 2 * width12, width12 / 50); // integer advances
}

TEST(LabelArchive, HandWrittenRecordsReadBackAndNumbersAreRebuilt)
{
    LabelBytes bullet;
    LabelDword(bullet, 1);
    LabelCharAttr(bullet, "Symbol", 0x0000FF);
    bullet.push_back(0xB7); // glyph: ch, x, width, height, descent
    for (int v : {300, 400, 5000, 0})
        LabelDword(bullet, v);
    LabelDword(bullet, 700000); // labelIndent
    LabelDword(bullet, 14);     // size
    std::unique_ptr<CIndent> b = LoadLabel(bullet);
    ASSERT_EQ(b->GetKind(), 1);
    auto& asBullet = static_cast<CBulletIndent&>(*b);
    EXPECT_EQ(asBullet.m_glyph.m_x, 300);
    // The width is the stored 400; loading a bullet does not measure it again.
    EXPECT_EQ(b->GetLabelWidth(), 400);
    EXPECT_EQ(b->GetLabelIndent(), 700000);
    EXPECT_EQ(asBullet.m_size, 14);
    EXPECT_EQ(b->GetColor(), COLORREF(0xFF));
    EXPECT_STREQ(b->GetCharAttr()->m_logFont.lfFaceName, "Symbol");
    // Comparing all the bytes also covers the fields not checked one by one above.
    EXPECT_EQ(StoreLabel(*b), bullet);

    LabelBytes number;
    LabelDword(number, 2);
    LabelCharAttr(number, "Arial", 0);
    // Indent, number 4, style 4 and the prefix and suffix 2 are stored, but neither text nor
    // width, so loading must format "(iv)" and measure it.
    for (int v : {500000, 4, 4, 0, 2, 2, 120})
        LabelDword(number, v);
    std::unique_ptr<CIndent> n = LoadLabel(number);
    ASSERT_EQ(n->GetKind(), 2);
    auto& asNumber = static_cast<CNumberIndent&>(*n);
    EXPECT_STREQ(asNumber.m_text, "(iv)");
    EXPECT_GT(asNumber.GetLabelWidth(), 0);
    EXPECT_EQ(asNumber.m_labelOffset, 120);
    EXPECT_EQ(StoreLabel(*n), number);

    // Saving and reloading gives the same text and width.
    const std::unique_ptr<CIndent> again = LoadLabel(StoreLabel(*n));
    EXPECT_STREQ(static_cast<CNumberIndent&>(*again).m_text, "(iv)");
    EXPECT_EQ(again->GetLabelWidth(), n->GetLabelWidth());

    LabelBytes plain;
    // A label of kind 0 has no data beyond the kind itself.
    LabelDword(plain, 0);
    EXPECT_EQ(LoadLabel(plain)->GetKind(), 0);
}

TEST(LabelArchive, DamagedRecordsAreRefused)
{
    // Kinds 0 to 2 exist; these two lie just outside either end.
    for (int kind : {3, -1}) {
        LabelBytes bytes;
        LabelDword(bytes, kind);
        EXPECT_THROW(LoadLabel(bytes), CArchiveException) << kind;
    }
    LabelBytes longFace;
    LabelDword(longFace, 2);
    // The name has 37 characters, while lfFaceName holds 32 with its terminator.
    LabelCharAttr(longFace, "A face name much longer than 32 bytes", 0);
    EXPECT_THROW(LoadLabel(longFace), CArchiveException);
}

TEST(BulletLabel, DefaultsComeFromAndGoToTheApplication)
{
    // The labels are never handed the application, so it must exist before SetDefaults looks for
    // its values.
    CTavixApp app;
    app.m_defaults.m_indentBoulette = 420000;
    app.m_defaults.m_charBoulette = 0x6E;
    app.m_defaults.m_fonteBoulette = "Wingdings";
    app.m_defaults.m_typeNumListe = 4;
    CBulletIndent bullet;
    bullet.SetDefaults();
    EXPECT_EQ(bullet.GetLabelIndent(), 420000);
    EXPECT_EQ(bullet.m_glyph.m_ch, 0x6E);
    EXPECT_STREQ(bullet.m_charAttr.m_logFont.lfFaceName, "Wingdings");
    CNumberIndent number;
    number.SetDefaults();
    EXPECT_EQ(number.m_style, 4);
    EXPECT_EQ(number.m_charAttr.m_logFont.lfHeight, 12);
    EXPECT_EQ(number.m_suffix, 1);

    bullet.m_glyph.m_ch = 0xA8;
    bullet.m_labelIndent = 900000;
    bullet.SetColor(0x00FF00);
    std::strcpy(bullet.m_charAttr.m_logFont.lfFaceName, "Symbol");
    bullet.StoreAsDefaults();
    EXPECT_EQ(app.m_defaults.m_indentBoulette, 900000);
    // The character is kept as a signed char: 0xA8 is 168, stored as 168 - 256 = -88. Reading it
    // back into a glyph has to give 0xA8 again, as checked below.
    EXPECT_EQ(app.m_defaults.m_charBoulette, int(static_cast<signed char>(0xA8)));
    EXPECT_EQ(app.m_defaults.m_couleurBoulette, COLORREF(0x00FF00));
    EXPECT_EQ(app.m_defaults.m_fonteBoulette, CString("Symbol"));
    // Storing a bullet's defaults leaves the style for numbered lists alone.
    EXPECT_EQ(app.m_defaults.m_typeNumListe, 4);
    CBulletIndent next;
    next.SetDefaults();
    EXPECT_EQ(next.m_glyph.m_ch, 0xA8);
    // Its dialog cancelled, the label stays as it is.
    pavo_test::WhenModal([] { pavo_test::ClickModal(IDCANCEL); });
    // Edit blocks until its dialog closes, so the click is arranged beforehand; 2 is the value of
    // IDCANCEL.
    EXPECT_EQ(next.Edit(), 2);
    EXPECT_EQ(next.m_glyph.m_ch, 0xA8);
}
