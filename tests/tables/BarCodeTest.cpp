// Barcodes: the Code 128 encoder, the object's values, records, copies,
// transformations, merge values and menu, its drawing, and bars that a
// barcode reader decodes.
#include "data/CMergeDataSource.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTransformator.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"
#include "platform/gdi/CDC.h"
#include "platform/win/ZqMenu.h"
#include "tables/CBarCode.h"
#include "tests/drawing/MenuSummary.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace barcode_test {

// A failed encoding gives an empty vector here, so a caller that needs to know about the failure
// must ask for pCount, which then holds a negative number.
std::vector<int> Symbols(const char* text, int* pCount = nullptr, CString* pReadable = nullptr)
{
    std::vector<BYTE> symbols;
    CString readable;
    const int count = CBarCode::EncodeCode128(text, symbols, readable);
    if (pCount)
        *pCount = count;
    if (pReadable)
        *pReadable = readable;
    return count < 0 ? std::vector<int>() : std::vector<int>(symbols.begin(), symbols.end());
}

// Each expected row is start, data, check symbol and stop (106). Starts 103, 104 and 105 choose
// sets A, B and C, and B is used unless the text begins by choosing another. The check symbol is
// the start plus each data symbol times its position, modulo 103: for AB, 104 + 1 * 33 + 2 * 34 =
// 205, and 205 - 103 = 102.
TEST(Code128, WorkedExamplesAndEscapes)
{
    // @K adds a modulo 10 check digit: for 12345, 3 * (1 + 3 + 5) + 2 + 4 = 33 gives 7, which
    // pairs with the 5 as symbol 57. @1 is FNC1 (102) and does not show in the readable text; @S
    // (98) shifts one character to set A, and the control character it brings in shows as an
    // underscore.
    struct Case {
        const char* text;
        std::vector<int> symbols;
        const char* readable;
    } cases[] = {
        {"", {104, 1, 106}, ""},
        {"AB", {104, 33, 34, 102, 106}, "AB"},
        {"@C123456", {105, 12, 34, 56, 44, 106}, "123456"},
        {"@C12345@K", {105, 12, 34, 57, 47, 106}, "123457"},
        {"A@1B", {104, 33, 102, 34, 31, 106}, "AB"},
        {"@@", {104, 32, 33, 106}, "@"},
        {"@@1", {104, 32, 17, 67, 106}, "@1"}, // a literal at sign, no FNC1
        {"`'", {104, 64, 7, 79, 106}, "`'"},
        {"@C71", {105, 71, 73, 106}, "71"},
        {"x@S{CR}y", {104, 88, 98, 77, 89, (104 + 88 + 2 * 98 + 3 * 77 + 4 * 89) % 103, 106}, "x_y"},
        {"@AAB@Bb", {103, 33, 34, 100, 66, (103 + 33 + 68 + 300 + 4 * 66) % 103, 106}, "ABb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int count = 0;
        CString readable;
        EXPECT_EQ(Symbols(c.text, &count, &readable), c.symbols);
        EXPECT_EQ(count, int(c.symbols.size()));
        EXPECT_EQ(readable, CString(c.readable));
    }
}

// Failures answer minus the weight of the symbol that failed and keep what
// was readable before it; the output array is left alone.
TEST(Code128, FailuresKeepTheReadablePrefix)
{
    // In AB@ the letters have weights 1 and 2, so the at sign fails at 3 and the count is -3. In
    // set C a pair is one symbol, so in @C123 the lone 3 fails at weight 2.
    struct Case {
        const char* text;
        int count;
        const char* readable;
    } cases[] = {
        {"AB@", -3, "AB"},      // a trailing lone at sign
        {"A{B", -2, "A"},       // a lone brace in set B
        {"@AAb", -2, "A"},      // a lower-case letter in set A
        {"@C123", -2, "12"},    // a single digit in set C
        {"\xE9t\xE9", -1, ""},  // beyond code 126
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both outputs start with contents of their own: the symbols must survive, while the
        // readable text is replaced, by an empty string if the first character fails.
        std::vector<BYTE> symbols{1, 2, 3};
        CString readable = "avant";
        EXPECT_EQ(CBarCode::EncodeCode128(c.text, symbols, readable), c.count);
        EXPECT_EQ(readable, CString(c.readable));
        EXPECT_EQ(symbols, (std::vector<BYTE>{1, 2, 3}));
    }
    // 1021 data symbols fit the 1024 of a barcode, one more does not.
    int count = 0;
    Symbols(std::string(1021, 'A').c_str(), &count);
    EXPECT_EQ(count, 1024);
    // The 1022nd data symbol is the one refused, hence -1022; the much longer text below fails at
    // the same weight, as each pair of braces is one symbol.
    Symbols(std::string(1022, 'A').c_str(), &count);
    EXPECT_EQ(count, -1022);
    Symbols(std::string(100000, '{').c_str(), &count); // 50,000 "{{" symbols
    EXPECT_EQ(count, -1022);
}

TEST(BarCodeObject, CreateAndCheckDigits)
{
    CBarCode ean;
    ean.Create(CRect(0, 0, 3000000, 2000000), CBarCode::kEan13);
    EXPECT_EQ(ean.GetElements(), std::vector<BYTE>(13, 0));
    EXPECT_EQ(ean.m_bShowNumber, 1);
    EXPECT_EQ(ean.GetBaseRect(), CRect(0, 0, 3000000, 2000000));
    CBarCode code;
    code.Create(CRect(0, 0, 100, 100), CBarCode::kCode128);
    EXPECT_EQ(code.GetElements(), (std::vector<BYTE>{104, 1, 106}));
    EXPECT_EQ(code.GetSymbolCount(), 3);
    EXPECT_TRUE(code.GetReadableText().IsEmpty());

    // Weights run 1, 3, 1, 3 from the left: 26 + 3 * 22 = 92, and 8 more make 100.
    const BYTE thirteen[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2};
    EXPECT_EQ(CBarCode::ComputeCheckDigit(thirteen, CBarCode::kEan13), 8);
    // With seven digits the weights start at 3 instead: 3 * 16 + 12 = 60, already a multiple of
    // 10.
    const BYTE eight[] = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(CBarCode::ComputeCheckDigit(eight, CBarCode::kEan8), 0);
    CString name;
    ean.GetTypeName(name);
    EXPECT_EQ(name, CString("Code barre"));
}

// A merge source of three fields, the third named "Code".
struct MergeScene {
    // Fields start at entry 20 of both arrays, so three fields need 23 entries and the third,
    // Code, is entry 22.
    MergeScene()
    {
        doc.m_pCurrentPage = page.get();
        page->m_pDocument = &doc;
        source.m_nFields = 3;
        source.m_arrFieldNames.SetSize(23);
        source.m_arrDisplay.SetSize(23);
        source.m_arrFieldNames[22] = "Code";
    }
    // The scene keeps ownership: the pointer is good for as long as the scene lives. codes is
    // declared last, so the barcodes are destroyed before the page they have as parent.
    CBarCode* Bound(int type, const char* name)
    {
        auto* p = new CBarCode;
        p->Create(CRect(0, 0, 3000000, 2000000), type);
        p->SetInternalName(name);
        p->SetParent(page.get());
        codes.emplace_back(p);
        return p;
    }
    CTavixDoc doc;
    std::unique_ptr<CPage> page = std::make_unique<CPage>();
    CMergeDataSource source;
    std::vector<std::unique_ptr<CBarCode>> codes;
};

TEST(BarCodeObject, MergeValues)
{
    // The number in << >> counts from 0 and is added to 20, so <<1>> is entry 21; a blank before
    // it is accepted. A value without its check digit gets one, so 12 digits become 13. A value of
    // a wrong length, with a letter or with a wrong check digit gives zeros, as does a field that
    // is not found.
    struct Case {
        int type;
        const char* name;
        const char* value; // display entry 21, or the "Code" field
        const char* digits;
    } cases[] = {
        {CBarCode::kEan13, "\xB5@<<1>>", "123456789012", "1234567890128"},
        {CBarCode::kEan13, "\xB5@<<1>>", "1234567890128", "1234567890128"},
        {CBarCode::kEan13, "\xB5@<<1>>", "1234567890127", "0000000000000"}, // wrong check digit
        {CBarCode::kEan13, "\xB5@<<1>>", "12345", "0000000000000"},
        {CBarCode::kEan13, "\xB5@<<1>>", "12345678901A", "0000000000000"},
        {CBarCode::kEan8, "\xB5@<< 1>>", "1234567", "12345670"},
        {CBarCode::kEan13, "\xB5@Code", "123456789012", "1234567890128"},
        {CBarCode::kEan13, "\xB5@Nom", "123456789012", "0000000000000"},     // not a field of its own
        {CBarCode::kEan13, "\xB5@<<99>>", "123456789012", "0000000000000"}, // no such field
        {CBarCode::kEan13, "\xB5@<<-19>>", "123456789012", "0000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.value);
        MergeScene scene;
        // Filled with a valid number on purpose: if <<-19>> were followed down to entry 1, the
        // digits would show it.
        scene.source.m_arrDisplay[1] = "123456789012"; // entry 20 - 19, never read
        scene.source.m_arrDisplay[21] = c.value;
        scene.source.m_arrDisplay[22] = c.value;
        CBarCode* code = scene.Bound(c.type, c.name);
        code->ApplyMergeRecord(&scene.source, nullptr);
        std::string digits;
        for (BYTE d : code->GetElements())
            digits += char('0' + d);
        EXPECT_EQ(digits, c.digits);
    }
    MergeScene scene;
    // The literal is split because f is a hexadecimal digit and would be taken into the \xE9
    // escape.
    scene.source.m_arrDisplay[21] = "R\xE9" "f";
    CBarCode* code = scene.Bound(CBarCode::kCode128, "\xB5@<<1>>");
    code->ApplyMergeRecord(&scene.source, nullptr);
    // The text is stored even when it cannot be encoded; a negative symbol count marks the
    // failure.
    EXPECT_EQ(code->GetText(), CString("R\xE9" "f"));
    EXPECT_LT(code->GetSymbolCount(), 0) << "not encodable: a cross";
    CBarCode* plain = scene.Bound(CBarCode::kEan13, "Code");
    EXPECT_FALSE(plain->UpdateFields()) << "a name without the field mark";
}

// With a document saving in the 3.x format, the page-object part is that of
// the older records.
std::string Stored(CBarCode& code, CTavixDoc* pDoc = nullptr)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.m_pDocument = pDoc;
        ar << &code;
        ar.Close();
    }
    const auto n = size_t(file.GetLength());
    // Detach hands the buffer over to this function, so it is freed here, after the copy.
    BYTE* data = file.Detach();
    std::string out(reinterpret_cast<char*>(data), n);
    std::free(data);
    return out;
}

// The file reads straight from bytes, and the const_cast only satisfies its constructor, as
// loading writes nothing there. The static_cast does not check the class, so bytes must hold a
// CBarCode. The caller owns the object.
std::unique_ptr<CBarCode> Loaded(const std::string& bytes)
{
    CMemFile file(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CObject* pObject = nullptr;
    ar >> pObject;
    return std::unique_ptr<CBarCode>(static_cast<CBarCode*>(pObject));
}

TEST(BarCodeObject, RecordsRoundTripAndDamageIsRefused)
{
    CBarCode ean8;
    ean8.Create(CRect(1, 2, 3, 4), CBarCode::kEan8);
    ean8.SetValue("1234567", CBarCode::kEan8);
    ean8.m_nRotation = 3;
    const std::string bytes = Stored(ean8);
    // Type, base rectangle, shown number, eight raw digits, rotation.
    const std::string tail = bytes.substr(bytes.size() - 36);
    // 4 + 16 + 4 + 8 + 4 = 36 bytes, little-endian: the type is at 0, the digits at 24 and the
    // rotation at 32.
    EXPECT_EQ(tail.substr(0, 4), std::string("\x02\0\0\0", 4));
    EXPECT_EQ(tail.substr(24, 8), std::string("\x01\x02\x03\x04\x05\x06\x07\x00", 8));
    EXPECT_EQ(tail.substr(32), std::string("\x03\0\0\0", 4));
    auto back = Loaded(bytes);
    EXPECT_EQ(back->GetText(), CString("1234567"));
    EXPECT_EQ(back->m_nRotation, 3);
    EXPECT_EQ(back->GetBaseRect(), CRect(1, 2, 3, 4));

    CBarCode code;
    code.Create(CRect(0, 0, 10, 10), CBarCode::kCode128);
    code.SetValue("@C1234", CBarCode::kCode128);
    auto again = Loaded(Stored(code));
    EXPECT_EQ(again->GetText(), CString("@C1234"));
    EXPECT_EQ(again->GetElements(), code.GetElements()) << "the text encoded again";

    // A record of version 6 has no type: EAN-13, its thirteen digits read.
    CBarCode old;
    old.Create(CRect(5, 6, 7, 8), CBarCode::kEan13);
    old.SetValue("400638133393", CBarCode::kEan13);
    CTavixDoc oldFormat;
    oldFormat.m_bOldFormat = TRUE;
    oldFormat.m_nSaveFormat = 3;
    std::string v6 = Stored(old, &oldFormat);
    // The archive writes a class as schema, name length and name, the first two in two bytes each,
    // so the low byte of the schema is 4 bytes before the name.
    const size_t name = v6.find("CBarCode");
    ASSERT_NE(name, std::string::npos);
    v6[name - 4] = 6; // the class's schema, before the name's length
    // With thirteen digits the tail is 36 + 5 = 41 bytes, and its first four are the type that
    // version 6 lacks.
    v6.erase(v6.size() - 41, 4);
    auto six = Loaded(v6);
    EXPECT_EQ(six->GetType(), CBarCode::kEan13);
    EXPECT_EQ(six->GetText(), CString("400638133393"));
    EXPECT_EQ(six->GetBaseRect(), CRect(5, 6, 7, 8));

    // Damaged records: a type of 3, a rotation of 4, a digit byte of 10.
    for (size_t at : {bytes.size() - 36, bytes.size() - 4, bytes.size() - 10}) {
        std::string damaged = bytes;
        // Each value is one more than the largest allowed: types run to 2, rotations to 3, digits
        // to 9. The byte 10 from the end is at 26 in the tail, the third digit.
        damaged[at] = at == bytes.size() - 36 ? 3 : at == bytes.size() - 4 ? 4 : 10;
        EXPECT_THROW(Loaded(damaged), CArchiveException) << at;
    }
    // Six bytes fewer take away the rotation and the last two digits.
    EXPECT_THROW(Loaded(bytes.substr(0, bytes.size() - 6)), CArchiveException) << "cut short";
}

TEST(BarCodeObject, TransformationsAndCopies)
{
    CBarCode code;
    code.Create(CRect(0, 0, 3000000, 2000000), CBarCode::kCode128);
    code.SetValue("ABC", CBarCode::kCode128);
    // None of these four kinds may change the rectangle, even one after the other on the same
    // object.
    for (int kind : {kTransformRotate, kTransformReflect, kTransformSlantX, kTransformSlantY}) {
        code.Transform(COperation(kind, 30.0, 500000, 500000), TRUE, TRUE, FALSE);
        RECT r;
        code.GetRect(&r);
        EXPECT_EQ(CRect(r), CRect(0, 0, 3000000, 2000000)) << kind;
    }
    code.Transform(COperation(kTransformScale, 2.0, 0, 0, 1.5), TRUE, TRUE, FALSE);
    code.Transform(COperation(kTransformTranslate, 0.0, 1000, -2000), FALSE, TRUE, FALSE);
    code.Transform(COperation(kTransformScale, 0.5, 100000, 100000, 0.5), TRUE, TRUE, FALSE);
    RECT direct;
    code.GetRect(&direct);
    // Works the rectangle out again from the transformations kept so far, and must arrive where
    // the direct steps did.
    code.TransformGeometry(TRUE, TRUE);
    RECT replayed;
    code.GetRect(&replayed);
    EXPECT_EQ(CRect(replayed), CRect(direct));

    std::unique_ptr<CDraw> copy(code.Clone());
    code.SetValue("ZZ", CBarCode::kEan13);
    auto* c = static_cast<CBarCode*>(copy.get());
    EXPECT_EQ(c->GetText(), CString("ABC"));
    EXPECT_EQ(c->GetReadableText(), CString("ABC"));
    EXPECT_EQ(c->GetSymbolCount(), 6);
    c->TransformGeometry(TRUE, TRUE);
    RECT copied;
    c->GetRect(&copied);
    EXPECT_EQ(CRect(copied), CRect(direct)) << "the transformations go with the copy";
}

TEST(BarCodeObject, MenuOffersTheFieldLinkWithASource)
{
    MergeScene scene;
    CBarCode* code = scene.Bound(CBarCode::kEan13, "");
    std::vector<ZqMenu::Item> items;
    // The hook receives the menu in place of the user and answers 0, no command chosen. It holds a
    // reference to items, so it must be removed before this test returns.
    ZqMenu::SetTrackHook([&](const ZqMenu& menu, CPoint) {
        items = menu.Items();
        return UINT(0);
    });
    code->OnContextMenu(nullptr, CPoint(1, 1));
    EXPECT_EQ(pavo_test::MenuSummary(items),
              "57634 57635 32775 - 33313 33314 [51284 51299 32802 32803] 32916 - [32785 140 165] 51296 - 32810 - "
              "32805 33264");
    // With a merge file on the document, 32877 stands where 32810 stood.
    scene.doc.m_strMergePath = "/tmp/adresses.csv";
    code->OnContextMenu(nullptr, CPoint(1, 1));
    ZqMenu::SetTrackHook({});
    const std::string ids = pavo_test::MenuSummary(items);
    EXPECT_NE(ids.find("51296 - 32877 - 32805"), std::string::npos) << ids;
    for (const auto& item : items)
        if (item.nID == 32877) {
            EXPECT_EQ(item.text, "Associer à un champ de la base de données");
        }
}

// --- Drawing -----------------------------------------------------------------

struct Drawn {
    QImage image;
    // Pure red counts as dark too, since qGray weighs it as 255 * 11 / 32 = 87; only Red tells the
    // two colours apart.
    bool Dark(int x, int y) const { return qGray(image.pixel(x, y)) < 100; }
    bool Red(int x, int y) const
    {
        const QRgb c = image.pixel(x, y);
        return qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90;
    }
    int RedPixels() const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += Red(x, y);
        return n;
    }
};

// The barcode drawn at zoom 1 (a pixel a thousand units) with its rectangle
// at (margin, margin) pixels.
Drawn Draw(CBarCode& code, int width, int height, int margin = 0)
{
    // Drawing changes the barcode: it is given this rectangle and keeps it.
    code.SetRect(CRect(margin * 1000, margin * 1000, (margin + width) * 1000, (margin + height) * 1000));
    QImage image(width + 2 * margin, height + 2 * margin, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        CDC dc;
        dc.AttachImage(&image);
        code.Draw(0, 0, &dc, 1.0, 0, 0, RECT{0, 0, 0, 0}, 1, 0, 0);
        dc.GetImage();
    }
    return {image};
}

std::unique_ptr<CBarCode> Ean13(const char* digits, int rotation = 0, int shown = 1)
{
    auto code = std::make_unique<CBarCode>();
    code->Create(CRect(), CBarCode::kEan13);
    code->SetValue(digits, CBarCode::kEan13);
    code->m_nRotation = rotation;
    code->m_bShowNumber = shown;
    return code;
}

TEST(BarCodeDraw, ModulesAndCentring)
{
    const auto owned = Ean13("123456789012");
    CBarCode& code = *owned;
    // 7 modules left of the bars and 95 for the symbol make 102, so at this width a module is one
    // pixel. The guard is bar, space, bar at modules 7, 8 and 9.
    const Drawn m1 = Draw(code, 102, 60);
    EXPECT_TRUE(m1.Dark(7, 5)) << "the start guard at module 7, from the left edge";
    EXPECT_FALSE(m1.Dark(6, 5));
    EXPECT_FALSE(m1.Dark(8, 5));
    EXPECT_TRUE(m1.Dark(9, 5));

    // One pixel short of a pixel a module: the box with the vertical hatch
    // over the bars (down to 60 - 12 modules), the digits still under it.
    const Drawn hatched = Draw(code, 101, 60);
    // Columns dark from row 1 to row 45 are the hatch lines; more than 5 but fewer than 60 of the
    // 99 means hatched and not filled. The loop leaves out columns 0 and 100, the sides of the
    // box.
    int darkColumns = 0, digitPixels = 0, throughDigits = 0;
    for (int x = 1; x < 100; ++x) {
        bool column = true, lower = true;
        for (int y = 1; y < 46; ++y)
            column = column && hatched.Dark(x, y);
        darkColumns += column;
        // These rows are below the box, which ends at 48. Dark pixels here are digits, but a
        // column dark through all ten rows would be a line running on.
        for (int y = 50; y < 60; ++y) {
            digitPixels += hatched.Dark(x, y);
            lower = lower && hatched.Dark(x, y);
        }
        throughDigits += lower;
    }
    EXPECT_GT(darkColumns, 5);
    EXPECT_LT(darkColumns, 60);
    EXPECT_GT(digitPixels, 20);
    EXPECT_EQ(throughDigits, 0) << "the box stops above the digits";

    // Wider, the modules are a fraction of a pixel more than a whole number:
    // the symbol still fills its rectangle, each module edge at its own
    // rounded place (module 7 from 7 w / 102, the end guard up to the edge).
    for (int width : {309, 320, 350, 500}) {
        const Drawn d = Draw(code, width, 150);
        // At 320 pixels module 7 goes from 21.96 to 25.10, rounded to 22 and 25, so pixels 22 to
        // 24 are dark and 21 and 25 are not.
        const int start = int(std::lround(7 * width / 102.0)), end = int(std::lround(8 * width / 102.0));
        EXPECT_FALSE(d.Dark(start - 1, 5)) << width;
        EXPECT_TRUE(d.Dark(start, 5)) << width;
        EXPECT_TRUE(d.Dark(end - 1, 5)) << width;
        EXPECT_FALSE(d.Dark(end, 5)) << width;
        EXPECT_TRUE(d.Dark(width - 1, 5)) << width << ": the end guard reaches the far edge";
    }
}

TEST(BarCodeDraw, ColoursLengthsAndCross)
{
    EXPECT_GT(Draw(*Ean13("000000000000"), 204, 120).RedPixels(), 20) << "all-zero digits in red";
    EXPECT_EQ(Draw(*Ean13("000000000001"), 204, 120).RedPixels(), 0);

    // Number hidden, m = 2, L = 120: data bars stop 24 pixels and guard bars
    // 12 pixels before the far edge all the same.
    const Drawn h = Draw(*Ean13("123456789012", 0, 0), 204, 120);
    // Two pixels a module: guard bars end at 120 - 12 = 108, so row 107 is their last dark one.
    const int guard = 14; // module 7
    EXPECT_TRUE(h.Dark(guard, 107));
    EXPECT_FALSE(h.Dark(guard, 108));
    int dataColumn = -1;
    // Pixels 20 to 103 are the six left digits, between the start guard and the centre guard. Dark
    // at 95 and light at 97 picks out a data bar, as a guard bar goes on to 108.
    for (int x = 20; x < 104 && dataColumn < 0; ++x)
        if (h.Dark(x, 95) && !h.Dark(x, 97))
            dataColumn = x;
    EXPECT_GE(dataColumn, 0) << "a data bar ending at 96";

    CBarCode code;
    code.Create(CRect(), CBarCode::kCode128);
    code.SetValue("ABC", CBarCode::kCode128);
    code.m_bShowNumber = 0;
    const Drawn full = Draw(code, 200, 80);
    // Six symbols, 68 modules over the 200 pixels: the start's first bar
    // and the stop's last run the full 80 pixels, from edge to edge.
    EXPECT_TRUE(full.Dark(0, 79));
    EXPECT_TRUE(full.Dark(199, 79));
    // The start symbol opens with a bar of two modules and a space of one. At 200 / 68 = 2.94
    // pixels a module, the space covers about pixels 6 to 8.
    EXPECT_FALSE(full.Dark(7, 40)) << "the start's first space";

    CBarCode bad;
    bad.Create(CRect(), CBarCode::kCode128);
    bad.SetValue("AB\xE9", CBarCode::kCode128);
    const Drawn cross = Draw(bad, 300, 120);
    EXPECT_GT(cross.RedPixels(), 10) << "the readable part in red";
    // 57 modules over 300 pixels, the bars 120 - 12 m = 57 long: the lines
    // from (300, 0) to (5, 57) and from (0, 0) to (305, 57) meet at (152, 28).
    EXPECT_TRUE(cross.Dark(151, 28) || cross.Dark(152, 28) || cross.Dark(153, 28)) << "the cross's centre";
    // On row 10 the two lines pass near x = 248 and x = 54, so the middle is empty.
    EXPECT_FALSE(cross.Dark(152, 10));
}

TEST(BarCodeDraw, QuarterTurnRunsUpFromTheLeftEdge)
{
    const Drawn d = Draw(*Ean13("123456789012", 1), 60, 102);
    // Module 7 of a sequence running upwards: row 102 - 8.
    EXPECT_TRUE(d.Dark(5, 94));
    // Row 95 is module 6, still blank before the guard.
    EXPECT_FALSE(d.Dark(5, 95));
    int digitPixels = 0;
    for (int y = 0; y < 102; ++y)
        for (int x = 49; x < 60; ++x)
            digitPixels += d.Dark(x, y);
    EXPECT_GT(digitPixels, 10) << "the digits at the right edge";
}

// Each kind in each rotation, saved as a picture, read back by zbarimg.
TEST(BarCodeDraw, ReadersDecodeEveryKindInEveryRotation)
{
    const QString zbarimg = QStandardPaths::findExecutable("zbarimg");
    // Without the reader this test fails; it is not skipped.
    ASSERT_FALSE(zbarimg.isEmpty()) << "zbar-tools is one of scripts/install-deps.sh's packages";
    QTemporaryDir dir;
    struct Case {
        int type;
        const char* value;
        const char* decoded;
    } cases[] = {
        {CBarCode::kEan13, "123456789012", "1234567890128"},
        {CBarCode::kEan8, "1234567", "12345670"},
        {CBarCode::kCode128, "@AHELLO WORLD", "HELLO WORLD"},
        {CBarCode::kCode128, "Pavonel-5 b", "Pavonel-5 b"},
        {CBarCode::kCode128, "@C12345@K", "123457"},
    };
    for (const Case& c : cases)
        for (int rotation = 0; rotation < 4; ++rotation) {
            SCOPED_TRACE(std::string(c.value) + " " + std::to_string(rotation));
            CBarCode code;
            code.Create(CRect(), c.type);
            code.SetValue(c.value, c.type);
            code.m_nRotation = rotation;
            // Rotations 1 and 3 run along the height, so width and height change places. The
            // margin of 40 pixels is the blank border a reader needs around the bars.
            const bool upright = rotation % 2 == 0;
            const Drawn d = Draw(code, upright ? 420 : 160, upright ? 160 : 420, 40);
            // The name has only the rotation in it, so each value writes over the pictures of the
            // one before; each is read back before that.
            const QString path = dir.filePath(QString("code-%1.png").arg(rotation));
            ASSERT_TRUE(d.image.save(path));
            QProcess zbar;
            zbar.start(zbarimg, {"-q", "--raw", path});
            ASSERT_TRUE(zbar.waitForFinished(20000));
            EXPECT_EQ(QString::fromLatin1(zbar.readAllStandardOutput()).trimmed().toStdString(), c.decoded);
        }
}

} // namespace barcode_test
