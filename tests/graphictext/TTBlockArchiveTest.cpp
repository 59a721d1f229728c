// The archive of graphic text: blocks in their compact and full forms,
// older versions, characters and symbols, and damaged records.
#include "document/CTavixDoc.h"
#include "document/DocumentFormat.h"
#include "drawing/CTransfItem.h"
#include "drawing/CTransformator.h"
#include "drawing/DocUnits.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"
#include "graphictext/TypingFont.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "graphictext/deform/CTransfoSpesPaths.h"
#include "resources/StringIds.h"
#include "tests/common/QuietUserServices.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/graphictext/BlockFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace pavo_test;
using graphictext_test::MakeBlock;

namespace {

// Messages shown and fonts substituted, recorded.
class ArchiveServices : public QuietUserServices {
public:
    // Takes over the global services and keeps the old pointer for the destructor, so that a
    // test's recorder does not outlive the test.
    ArchiveServices() : m_pOld(&UserServices()) { SetUserServices(this); }
    ~ArchiveServices() override { SetUserServices(m_pOld); }
    // Keeps the id and answers IDOK at once, so a load that reports something runs on without a
    // dialog and the test can check what was said.
    int ShowMessage(UINT id, UINT) override
    {
        m_messages.push_back(id);
        return IDOK;
    }
    // Knows one absent face, "Police Absente": its name is replaced in place and 0 returned. For
    // other names the LOGFONT is left as it came and the answer is 1.
    int SubstituteMissingFont(LOGFONT& lf) override
    {
        if (std::strcmp(lf.lfFaceName, "Police Absente") != 0)
            return 1;
        std::strcpy(lf.lfFaceName, "DejaVu Serif");
        return 0;
    }
    std::vector<UINT> m_messages;

private:
    CUserServices* m_pOld;
};

// The document the archives belong to, so that objects share one cache of
// class versions and know the save format.
struct Scope {
    // The format generation belongs to the process, not to the document. Setting it on the way in
    // and again on the way out keeps a test that lowers it from changing how the next one reads.
    Scope() { SetFormatGeneration(4); }
    ~Scope() { SetFormatGeneration(4); }
    // Declared before the document, hence destroyed after it: the document still finds these
    // services installed while it goes away.
    ArchiveServices services;
    CTavixDoc doc;
};

// Ties the archive to the document before the first object is written, then runs the callback. The
// tests compare, cut and patch the bytes it returns.
template <class F> Bytes StoreIn(CTavixDoc& doc, F write)
{
    return Store([&](CArchive& ar) {
        ar.m_pDocument = &doc;
        write(ar);
    });
}

// Reads one object and returns it as a plain pointer that the caller must own; the tests put it in
// a unique_ptr. An exception from the archive passes through to the caller. If pLeft is given it
// receives the count of bytes not consumed, 0 when the reader took exactly what the writer put
// down.
template <class T> T* LoadIn(CTavixDoc& doc, const Bytes& bytes, size_t* pLeft = nullptr)
{
    // The tests read records of several versions of one class through the same document, so
    // versions remembered from an earlier load must not answer for this one.
    doc.m_versionCache.clear();
    T* p = nullptr;
    const size_t left = Load(bytes, [&](CArchive& ar) {
        ar.m_pDocument = &doc;
        ar >> p;
    });
    if (pLeft)
        *pLeft = left;
    return p;
}

// The bytes of a default transformation. Records hold it at several places, and tests also use its
// length to work out the offset of the field behind it.
Bytes IdentityBytes()
{
    return Store([](CArchive& ar) { CTransformator().Serialize(ar); });
}

CString TextOf(CTTBlock& b)
{
    CString s;
    b.GetText(s, 1);
    return s;
}

// Collects the code of each text position, the closing 0 included: "AB" gives 'A', 'B', 0.
std::vector<BYTE> Codes(CTTBlock& b)
{
    std::vector<BYTE> out;
    for (POSITION pos = b.FirstTextPos(); pos; b.NextTextPos(pos))
        out.push_back(BYTE(b.GetCodeAt(pos)));
    return out;
}

// The index counts from 0 and must name a character AsTTChar answers for, as the result is
// dereferenced at once.
CTTChar& ArcCharAt(CTTBlock& b, int i) { return *CTTChar::AsTTChar(b.GetChildAtPos(b.GetPositionAt(i))); }

// Appends a font in its archive form: height, three zeros and weight as LONGs, eight single bytes
// of which the second is the underline, then the face as a length byte and its characters without
// a closing 0. Returns the record so that calls can be chained.
Rec& Font(Rec& r, const char* face, LONG height, LONG weight = 400, BYTE underline = 0)
{
    r.l(height).l(0).l(0).l(0).l(weight);
    r.b(0).b(underline).b(0).b(0).b(4).b(0).b(2).b(0);
    r.b(BYTE(std::strlen(face)));
    r.bytes.insert(r.bytes.end(), face, face + std::strlen(face));
    return r;
}

// The page-object part at version v, no name, transforms or clones.
Rec& DrawPart(Rec& r, WORD v)
{
    r.l(0).l(0).l(1000).l(1000);
    // Each threshold below is a field that came or went with a version. The order has to match the
    // reader's, as nothing in the bytes names a field.
    if (v < 6)
        r.dw(0).dw(0).dw(0).dw(0);
    r.dw(0).dw(0);
    if (v >= 1)
        r.dw(0);
    // The length byte of an empty name, present from version 4.
    if (v >= 4)
        r.b(0);
    if (v >= 6) {
        r.dw(0).dw(0).dw(0).b(0);
        if (v >= 8)
            r.b(0);
        // From version 9 the style is the current CSettings record. Versions 6 to 8 carry a
        // shorter one: thirteen DWORDs and four more values of four bytes, 52 + 16 = 68 bytes, the
        // length the hand-made version-6 records use too.
        if (v >= 9) {
            r.append(Store([](CArchive& ar) { CSettings().Serialize(ar, 0); }));
            r.raw(0.0).raw(0.0).raw(1.0).l(4).l(-1);
        } else {
            for (DWORD d : {0u, 0u, 0u, 0u, 0u, 100u, 2u, 0u, 0u, 2u, 3u, 0u, 0u})
                r.dw(d);
            r.dw(90).dw(13).l(0).l(0);
        }
    }
    // Two empty lists, each a WORD count of 0: first the transformations, then the clones.
    return r.w(0).w(0);
}

// A compact block of version 6 to 10 holding `text` in Liberation Sans.
Bytes CompactBlock(WORD v, const char* text, float base, float size, DWORD lineSpacing = 100,
                   std::vector<BYTE> extrusion = {})
{
    Rec r;
    // The DWORD 0 after the first transformation says that no deformation follows, so neither a
    // code nor a second transformation is written.
    r.newClass("CTTBlock", v).append(IdentityBytes()).dw(0);
    // In order: the upright byte, four DWORDs of which the last is the line spacing, the tab step,
    // the alignment byte, two LONGs, and the DWORD that is 1 for the compact form and 0 for the
    // full one.
    r.b(1).dw(0).dw(0).dw(100).dw(lineSpacing).dw(500000).b(1).l(0).l(0).dw(1);
    DrawPart(r, v).append(IdentityBytes());
    // The extrusion has a block of its own only below version 9. The default one ends in two zero
    // bytes, the first of which says that there is no extrusion.
    if (v < 9) {
        if (extrusion.empty())
            r.f32(0).f32(0).dw(4).f32(1).b(0).b(0);
        else
            r.append(extrusion);
    }
    // A size that is no number (damage) has no integer form: 0 there.
    const auto scaled = [base](float k) { return std::isfinite(base) ? LONG(base * k) : 0; };
    // The height is ten times the size and the LONG further on ten thousand times: 12.0 gives 120
    // and 120000. Turning a NaN into a LONG is undefined in C++, which is why scaled tests for it
    // first.
    Font(r, "Liberation Sans", scaled(10));
    r.l(0).l(0).l(0).l(scaled(10000)).f32(base).f32(size).l(0).l(0);
    // One byte a character with no count in front: the 0 written after the loop is what ends the
    // text.
    for (const char* c = text; *c; ++c)
        r.b(BYTE(*c));
    return r.b(0).bytes;
}

// A block of text with a deformation of the code (a curve gets a path).
std::unique_ptr<CTTBlock> Deformed(const CString& text, DWORD code)
{
    auto block = MakeBlock(text, 1, 12.0);
    const POINT path[] = {{0, 0}, {100000, -100000}, {200000, -100000}, {300000, 0}, {2, 0},
                          {kHandleSentinel, kHandleSentinel}};
    // Only the curve takes a handle list; the other kinds are made with a null pointer. Setting
    // the deformation, laying out and applying it come in that order, so the block handed back is
    // already deformed.
    block->SetDeformation(int(code), code == kTransfoSpesCourbe ? path : nullptr);
    block->RecalcLayout(0);
    block->ApplyDeformation(TRUE);
    return block;
}

} // namespace

TEST(TTBlockArchive, CompactFormByteLayoutAndRoundTrip)
{
    Scope scope;
    auto block = MakeBlock("AB", 1, 12.0);
    const Bytes bytes = StoreIn(scope.doc, [&](CArchive& ar) { ar << block.get(); });
    // The qualified call goes round the virtual Serialize and writes the page-object part alone,
    // so that this test can leave that part's bytes out of its own list.
    const Bytes drawPart = StoreIn(scope.doc, [&](CArchive& ar) { block->CDraw::Serialize(ar); });

    Rec r;
    r.newClass("CTTBlock", 10).append(IdentityBytes()).dw(0);
    r.b(1).dw(0).dw(0).dw(100).dw(100).dw(DWORD(block->m_nTabStep)).b(1).l(0).l(0).dw(1);
    r.append(drawPart).append(IdentityBytes());
    // Height and width come from the block, as the width depends on the font in use; the rest of
    // the font record is spelled out.
    const LOGFONT& lf = block->m_lfTyping;
    r.l(lf.lfHeight).l(lf.lfWidth).l(0).l(0).l(400).b(0).b(0).b(0).b(0).b(0).b(0).b(0).b(0);
    r.b(15).append(Bytes{'L', 'i', 'b', 'e', 'r', 'a', 't', 'i', 'o', 'n', ' ', 'S', 'a', 'n', 's'});
    r.l(0).l(0).l(0).l(120000).f32(12.0f).f32(12.0f);
    // The compact form keeps one place, that of the first character. The others follow from the
    // text when it is read.
    const CPoint first = block->GetLayoutPointAt(block->FirstTextPos());
    r.l(first.x).l(first.y).b('A').b('B').b(0);
    EXPECT_EQ(bytes, r.bytes);

    // Starts at 1 so that the 0 expected below must have come from the load.
    size_t left = 1;
    std::unique_ptr<CTTBlock> back(LoadIn<CTTBlock>(scope.doc, bytes, &left));
    ASSERT_TRUE(back);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(TextOf(*back), CString("AB"));
    // Two letters and the closing character of code 0.
    EXPECT_EQ(back->GetChildCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(back->GetOffsetAt(back->GetPositionAt(i)), block->GetOffsetAt(block->GetPositionAt(i))) << i;
    EXPECT_EQ(back->GetCodeAt(back->LastTextPos()), 0);
    // A block read by itself belongs to nothing, while each character must point to the new block
    // and not be left without a parent.
    EXPECT_EQ(back->GetParent(), nullptr);
    for (POSITION pos = back->FirstTextPos(); pos; back->NextTextPos(pos))
        EXPECT_EQ(back->GetChildAtPos(pos)->GetParent(), back.get());
}

// The size of a letter's outline box.
static CSize OutlineSize(CTTChar& c)
{
    // Measures over the stored outline points, control points included, so this can be larger than
    // the inked shape. An outline without points gives 0 by 0, which also keeps minmax_element
    // from returning an end iterator that would then be dereferenced.
    const std::vector<POINT>& points = c.Glyph().m_pPoints;
    if (points.empty())
        return CSize(0, 0);
    const auto [left, right] = std::minmax_element(points.begin(), points.end(),
                                                   [](POINT a, POINT b) { return a.x < b.x; });
    const auto [top, bottom] = std::minmax_element(points.begin(), points.end(),
                                                   [](POINT a, POINT b) { return a.y < b.y; });
    return CSize(right->x - left->x, bottom->y - top->y);
}

// A turned block's letters stay turned when it is read back (its compact
// form makes them again from the text) and when a letter is typed into it:
// each "l" has the outline of the one turned with the block, not that of
// an upright letter on the turned line.
TEST(TTBlockArchive, ATurnedBlocksLettersStayTurnedReadBackAndTyped)
{
    Scope scope;
    auto block = MakeBlock("ll", 1, 36.0);
    // The angle is in radians, 30 degrees converted.
    block->Transform(COperation(kTransformRotate, -30 * 3.14159265358979 / 180, 0, 0), FALSE, TRUE, FALSE);
    const CSize turned = OutlineSize(ArcCharAt(*block, 0));
    // Guards the test itself. An upright "l" is far narrower than half its height; turned by 30
    // degrees, a stem of height h spans at least h x 0.5 across and about h x 0.87 upwards, so its
    // width passes half its height.
    ASSERT_GT(turned.cx, turned.cy / 2) << "the letter did not turn with its block";
    const Bytes bytes = StoreIn(scope.doc, [&](CArchive& ar) { ar << block.get(); });
    std::unique_ptr<CTTBlock> back(LoadIn<CTTBlock>(scope.doc, bytes));
    ASSERT_TRUE(back);
    back->SetEditState(1);
    // Position 2 lies behind both letters, in front of the closing 0.
    back->GetPositionAt(2, TRUE);
    back->TypeCharacter('l', 1);
    ASSERT_EQ(TextOf(*back), CString("lll"));
    for (int i = 0; i < 3; ++i) {
        const CSize size = OutlineSize(ArcCharAt(*back, i));
        // A fiftieth, 2 percent, leaves room for rounding but not for an upright letter, whose box
        // is much narrower.
        EXPECT_NEAR(size.cx, turned.cx, turned.cx / 50) << i;
        EXPECT_NEAR(size.cy, turned.cy, turned.cy / 50) << i;
    }
}

// A text transformation read from a damaged file makes no letter larger
// than the work area of the largest sheet: a letter it would stretch past
// that, or an undefined one, stays upright at its size (and costs what an
// upright letter costs to flatten and stroke); a shift is no part of it. A
// large scaling the program makes (ten times) still scales the letters.
TEST(TTBlockArchive, ADamagedTextTransformationLeavesItsLettersUpright)
{
    Scope scope;
    // Gives the letters a dashed outline, where MakeBlock makes them without one, so that they are
    // stroked as well as filled.
    const auto made = [](const CString& text) {
        auto block = MakeBlock(text, 1, 36.0);
        CSettings dashed;
        block->GetSettings(&dashed);
        dashed.m_lineWidth = 20;
        dashed.m_dashStyle = 2;
        block->ApplySettings(dashed, 0, TRUE);
        return block;
    };
    // Two references built by the program itself: what a rejected transformation must fall back
    // to, and what an accepted turn must look like.
    auto upright = made("lo"), turned = made("lo");
    turned->Transform(COperation(kTransformRotate, 0.5, 0, 0), FALSE, TRUE, FALSE);
    const double nan = std::nan(""), inf = HUGE_VAL, c = std::cos(0.5), sn = std::sin(0.5);
    enum Expect { kUpright, kTurned, kTenTimes };
    // Each row is a matrix to plant in the block, a shift for both axes and the expected outcome.
    // The row with the huge shift is a plain turn, so it must still be obeyed: only the four
    // matrix terms count.
    const struct {
        const char* what;
        double m11, m12, m21, m22;
        LONG shift;
        Expect expect;
    } cases[] = {
        {"stretched a million times", 1e6, 0, 0, 1e6, 0, kUpright},
        {"stretched upwards only", 1, 0, 0, 3e7, 0, kUpright},
        {"slanted past the int range", 1, 1e9, 0, 1, 0, kUpright},
        {"undefined", nan, 0, 0, 1, 0, kUpright},
        {"infinite", 1, 0, 0, inf, 0, kUpright},
        {"turned and shifted", c, -sn, sn, c, -2147483647, kTurned},
        {"ten times larger", 10, 0, 0, 10, 0, kTenTimes},
    };
    for (const auto& k : cases) {
        auto block = made("lo");
        CTransformator& text = *block->GetTransformator(FALSE);
        // The terms are set directly instead of through Transform, so the letters in memory stay
        // as they are and the odd matrix reaches only the stored bytes. What the test sees
        // afterwards is the work of the reader.
        text.m_m11 = k.m11;
        text.m_m12 = k.m12;
        text.m_m21 = k.m21;
        text.m_m22 = k.m22;
        text.m_translation = CPoint(k.shift, k.shift);
        const Bytes bytes = StoreIn(scope.doc, [&](CArchive& ar) { ar << block.get(); });
        std::unique_ptr<CTTBlock> back(LoadIn<CTTBlock>(scope.doc, bytes));
        ASSERT_TRUE(back) << k.what;
        for (int i = 0; i < 2; ++i) {
            CTTChar& letter = ArcCharAt(*back, i);
            const CSize plain = OutlineSize(ArcCharAt(*upright, i)), size = OutlineSize(letter);
            // Upright is the default expectation; the other two outcomes replace it.
            CSize want = plain;
            if (k.expect == kTenTimes)
                want = CSize(plain.cx * 10, plain.cy * 10);
            if (k.expect == kTurned)
                want = OutlineSize(ArcCharAt(*turned, i));
            // The margin is a twentieth of the wanted size plus 2000 units, the fixed part keeping
            // a narrow letter from having almost none.
            EXPECT_NEAR(size.cx, want.cx, want.cx / 20 + 2000) << k.what << ", letter " << i;
            EXPECT_NEAR(size.cy, want.cy, want.cy / 20 + 2000) << k.what << ", letter " << i;
            // The cost side of the rule: a letter left upright may not have more flattened points
            // than the reference, which a stretched one would.
            if (k.expect == kUpright)
                EXPECT_LE(letter.Glyph().m_nFlatPoints, ArcCharAt(*upright, i).Glyph().m_nFlatPoints)
                    << k.what << ", letter " << i;
        }
    }
}

TEST(TTBlockArchive, RecolouredCharacterSwitchesToTheFullForm)
{
    Scope scope;
    auto block = MakeBlock("AB\rC", 1, 12.0);
    // The letter's own settings are read first, so that writing them back changes the two colours
    // and nothing else.
    CSettings red;
    ArcCharAt(*block, 1).GetSettings(&red);
    red.m_fillColor = red.m_lineColor = RGB(200, 0, 0);
    ArcCharAt(*block, 1).ApplySettings(red, 0, FALSE);
    // The form is chosen by the style being uniform, so without this the test could pass on the
    // compact form.
    ASSERT_FALSE(block->HasUniformStyle());
    const Bytes bytes = StoreIn(scope.doc, [&](CArchive& ar) { ar << block.get(); });
    std::unique_ptr<CTTBlock> back(LoadIn<CTTBlock>(scope.doc, bytes));
    ASSERT_TRUE(back);
    EXPECT_EQ(TextOf(*back), TextOf(*block));
    // The CR opens a second line, and lines count from 0.
    EXPECT_EQ(back->m_nLastLine, 1);
    CSettings s;
    ArcCharAt(*back, 1).GetSettings(&s);
    EXPECT_EQ(s.m_fillColor, RGB(200, 0, 0));
    ArcCharAt(*back, 0).GetSettings(&s);
    EXPECT_EQ(s.m_fillColor, RGB(0, 0, 0));
    EXPECT_DOUBLE_EQ(back->m_dTypingSize, 12.0);
    // Typing size and font height are restored together, the height being ten times the size.
    EXPECT_EQ(back->m_lfTyping.lfHeight, 120);
    EXPECT_EQ(std::string(back->m_lfTyping.lfFaceName), "Liberation Sans");
    // Written again, the same bytes.
    EXPECT_EQ(StoreIn(scope.doc, [&](CArchive& ar) { ar << back.get(); }), bytes);
}

TEST(TTBlockArchive, CodeZeroInsideTheTextWritesNoByte)
{
    Scope scope;
    auto block = MakeBlock("AB", 1, 12.0);
    const Bytes plain = StoreIn(scope.doc, [&](CArchive& ar) { ar << block.get(); });
    // A code-0 character at the head of the text, in the block's style.
    auto* pZero = new CTTChar;
    // Takes the style the block holds as a whole, so the new character does not break the uniform
    // style and the compact form is still used.
    CSettings style;
    block->CComplexDraw::GetSettings(&style);
    pZero->Create(0, block->m_lfTyping, 12.0, style, CTransformator(), 1.0, 1);
    POINT p{0, 0};
    // Offsets and children are lists that run side by side: a character put at the head needs an
    // entry at the head of both, or each later one would be paired with its neighbour's place.
    block->AddOffsetsHead(&p);
    block->AddChildHead(0, 0, pZero);
    pZero->SetParent(block.get());
    ASSERT_EQ(Codes(*block), (std::vector<BYTE>{0, 'A', 'B', 0}));
    ASSERT_TRUE(block->HasUniformStyle());
    const Bytes bytes = StoreIn(scope.doc, [&](CArchive& ar) { ar << block.get(); });
    // A 0 byte ends the text for the reader, so writing this one would lose "AB". The character is
    // skipped, and the bytes equal those of the block before it was added.
    EXPECT_EQ(bytes, plain);
}

// A block never built from a string has no children at all, not even the closing character. It
// must still be read to its last byte.
TEST(TTBlockArchive, BlockWithoutTextReadsBack)
{
    Scope scope;
    CTTBlock empty;
    const Bytes bytes = StoreIn(scope.doc, [&](CArchive& ar) { ar << &empty; });
    size_t left = 1;
    std::unique_ptr<CTTBlock> back(LoadIn<CTTBlock>(scope.doc, bytes, &left));
    ASSERT_TRUE(back);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(back->GetChildCount(), 0);
}

TEST(TTBlockArchive, DeformationWritesItsCodeAndSecondTransformation)
{
    Scope scope;
    auto plain = MakeBlock("AB", 1, 12.0);
    const Bytes plainBytes = StoreIn(scope.doc, [&](CArchive& ar) { ar << plain.get(); });
    // Everything in front of the deformation flag. Later offsets are counted from its length, and
    // the assertion after it checks that this assumption holds before they are used.
    const Bytes head = Rec().newClass("CTTBlock", 10).append(IdentityBytes()).bytes;
    ASSERT_EQ(Bytes(plainBytes.begin(), plainBytes.begin() + long(head.size())), head);
    EXPECT_EQ(Bytes(plainBytes.begin() + long(head.size()), plainBytes.begin() + long(head.size()) + 5),
              (Bytes{0, 0, 0, 0, 1})) << "no code, no transformation: the upright byte follows";

    for (DWORD code = kTransfoSpesCourbe; code <= kTransfoSpesCercle2; ++code) {
        auto block = Deformed("ABC", code);
        ASSERT_TRUE(block->m_pDeformation) << code;
        const Bytes bytes = StoreIn(scope.doc, [&](CArchive& ar) { ar << block.get(); });
        // With a deformation the flag is 1 and the code follows, eight bytes in all.
        const Bytes flag = Rec().dw(1).dw(code).bytes;
        EXPECT_EQ(Bytes(bytes.begin() + long(head.size()), bytes.begin() + long(head.size()) + 8), flag) << code;
        std::unique_ptr<CTTBlock> back;
        // Catching the exception here names the code that caused it and lets the assertion below
        // stop the test.
        EXPECT_NO_THROW(back.reset(LoadIn<CTTBlock>(scope.doc, bytes))) << code;
        ASSERT_TRUE(back) << code;
        ASSERT_TRUE(back->m_pDeformation) << code;
        EXPECT_EQ(back->m_pDeformation->GetTypeCode(), code);
        EXPECT_EQ(TextOf(*back), CString("ABC"));
        // The second transformation sits right after the deformation record.
        const Bytes defRecord = Store([&](CArchive& ar) { block->m_pDeformation->Serialize(ar, 0); });
        // Skips the head, the flag with its code, and the deformation's own record, whose length
        // differs from kind to kind and is therefore measured.
        const size_t at = head.size() + 8 + defRecord.size();
        EXPECT_EQ(Bytes(bytes.begin() + long(at), bytes.begin() + long(at + IdentityBytes().size())), IdentityBytes());
    }
}

TEST(TTBlockArchive, UnknownDeformationCodeRefusesTheBlock)
{
    Scope scope;
    auto block = MakeBlock("AB", 1, 12.0);
    block->SetDeformation(int(kTransfoSpesSphere), nullptr);
    const Bytes bytes = StoreIn(scope.doc, [&](CArchive& ar) { ar << block.get(); });
    // The flag is part of this head, so its length is the offset of the code itself.
    const Bytes head = Rec().newClass("CTTBlock", 10).append(IdentityBytes()).dw(1).bytes;
    for (DWORD code : {0u, 32864u, 32874u, 0xFFFFFFFFu}) {
        Bytes bad = bytes;
        const Bytes c = Rec().dw(code).bytes;
        std::copy(c.begin(), c.end(), bad.begin() + long(head.size()));
        // The unique_ptr frees the block should a load succeed against expectation.
        EXPECT_THROW(std::unique_ptr<CTTBlock>(LoadIn<CTTBlock>(scope.doc, bad)), CArchiveException) << code;
    }
}

// The record holds a base size and a typing size. Under an identity group a typing size of 24 over
// a base of 12 makes characters of 24, while 12.3 differs by 0.3, less than half a point, and
// leaves them at 12.
TEST(TTBlockArchive, CompactTypingSizeIsAppliedUnderAnIdentityGroup)
{
    Scope scope;
    std::unique_ptr<CTTBlock> back(LoadIn<CTTBlock>(scope.doc, CompactBlock(10, "Ab", 12.0f, 24.0f)));
    ASSERT_TRUE(back);
    EXPECT_EQ(TextOf(*back), CString("Ab"));
    for (int i = 0; i < 2; ++i)
        EXPECT_DOUBLE_EQ(ArcCharAt(*back, i).Glyph().m_dBaseSize, 24.0) << i;
    EXPECT_DOUBLE_EQ(back->m_dTypingBaseSize, 24.0);
    // Within half a point the base size stays.
    std::unique_ptr<CTTBlock> near(LoadIn<CTTBlock>(scope.doc, CompactBlock(10, "Ab", 12.0f, 12.3f)));
    ASSERT_TRUE(near);
    EXPECT_DOUBLE_EQ(ArcCharAt(*near, 0).Glyph().m_dBaseSize, 12.0);
}

// A version-6 record has no spacing of its own between paragraphs, so the reader derives one from
// the font and the line spacing of 150 percent. Version 7, with the same input, must stay at 0.
TEST(TTBlockArchive, Version6CompactGainsParagraphSpacing)
{
    Scope scope;
    LOGFONT lf{};
    std::strcpy(lf.lfFaceName, "Liberation Sans");
    lf.lfWeight = 400;
    TypingFont font(lf, -120);
    ASSERT_TRUE(font.IsValid());
    // The expected number rests on these two metrics. Checking them first tells a different font
    // on the machine apart from an error in the calculation.
    const TEXTMETRIC& tm = font.Metrics();
    // Liberation Sans at 120 font units: descent 25, external leading 4.
    EXPECT_EQ(tm.tmDescent, 25);
    EXPECT_EQ(tm.tmExternalLeading, 4);
    // truncate(DeviceToDoc(25 - 4, 0.28) x 150 / 100) = truncate(75000 x 1.5)
    const int expected = 112500;
    std::unique_ptr<CTTBlock> v6(LoadIn<CTTBlock>(scope.doc, CompactBlock(6, "A", 12.0f, 12.0f, 150)));
    ASSERT_TRUE(v6);
    EXPECT_EQ(v6->m_nParaSpacing, expected);
    std::unique_ptr<CTTBlock> v7(LoadIn<CTTBlock>(scope.doc, CompactBlock(7, "A", 12.0f, 12.0f, 150)));
    ASSERT_TRUE(v7);
    EXPECT_EQ(v7->m_nParaSpacing, 0);
}

TEST(TTBlockArchive, Version8ReadsItsExtrusionBlock)
{
    Scope scope;
    // In order: dx, a second float, the fixed point, the scale, the byte that says whether there
    // is an extrusion, and its type. 0.25, -0.5 and 0.75 are exact in binary, so they come back
    // from a float unchanged.
    const Bytes extrusion = Rec().f32(0.25f).f32(-0.5f).dw(2).f32(0.75f).b(1).b(3).bytes;
    std::unique_ptr<CTTBlock> v8(LoadIn<CTTBlock>(scope.doc, CompactBlock(8, "AB", 12.0f, 12.0f, 100, extrusion)));
    ASSERT_TRUE(v8);
    CExtrusionParams ext;
    v8->GetExtrusionParams(&ext);
    EXPECT_EQ(TextOf(*v8), CString("AB"));
    EXPECT_EQ(ext.type, 3);
    EXPECT_EQ(ext.fixedPoint, 2);
    EXPECT_DOUBLE_EQ(ext.dx, 0.25);
    EXPECT_DOUBLE_EQ(ext.scale, 0.75);
    // The same values with the presence byte at 0: the block must then report no extrusion,
    // whatever the other fields say.
    const Bytes absent = Rec().f32(0.25f).f32(-0.5f).dw(2).f32(0.75f).b(0).b(3).bytes;
    std::unique_ptr<CTTBlock> none(LoadIn<CTTBlock>(scope.doc, CompactBlock(8, "AB", 12.0f, 12.0f, 100, absent)));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->HasExtrusion());
}

// Cuts both forms: the recoloured block stores its characters one by one, and the uniform one
// stores the compact form with a deformation record in it. Each shorter length must end in an
// archive exception, and only the full length gives a block.
TEST(TTBlockArchive, FileCutAtEveryLengthThrowsOrReadsWhole)
{
    Scope scope;
    auto block = MakeBlock("A\rB", 1, 12.0);
    CSettings red;
    ArcCharAt(*block, 0).GetSettings(&red);
    red.m_fillColor = RGB(200, 0, 0);
    ArcCharAt(*block, 0).ApplySettings(red, 0, FALSE);
    auto compact = MakeBlock("Cut", 1, 12.0);
    // The second block gets a deformation so that the cuts fall inside that record too.
    compact->SetDeformation(int(kTransfoSpesCercle), nullptr);
    for (CTTBlock* pBlock : {block.get(), compact.get()}) {
        const Bytes bytes = StoreIn(scope.doc, [&](CArchive& ar) { ar << pBlock; });
        for (size_t n = 0; n < bytes.size(); ++n) {
            const Bytes cut(bytes.begin(), bytes.begin() + long(n));
            EXPECT_THROW(std::unique_ptr<CTTBlock>(LoadIn<CTTBlock>(scope.doc, cut)), CArchiveException) << n;
        }
        std::unique_ptr<CTTBlock> whole(LoadIn<CTTBlock>(scope.doc, bytes));
        EXPECT_TRUE(whole);
    }
}

namespace {

// An object written by hand under its base class's name and a chosen schema.
template <class Base> class HandWritten : public Base {
public:
    explicit HandWritten(std::function<void(CArchive&)> body) : m_body(std::move(body)) {}
    // Replaces the whole record body. The class name in the archive still comes from Base, as no
    // runtime class is declared here.
    void Serialize(CArchive& ar) override { m_body(ar); }

private:
    std::function<void(CArchive&)> m_body;
};

template <class Base> Bytes HandRecord(CTavixDoc& doc, WORD v, std::function<void(CArchive&)> body)
{
    HandWritten<Base> object(std::move(body));
    return StoreIn(doc, [&](CArchive& ar) {
        // Must come before the object is written: the class header, which carries the schema, goes
        // out with the first object of the class.
        ar.SetStoreSchema(object.GetRuntimeClass(), VERSIONABLE_SCHEMA | v);
        ar << static_cast<CObject*>(&object);
    });
}

// The page-object part of version v below 6 with a transformation list.
void OldDrawPart(CArchive& ar, WORD v, const std::vector<CTransfItem*>& transforms)
{
    ar << LONG(0) << LONG(0) << LONG(1000) << LONG(1000);
    ar << DWORD(0) << DWORD(0) << DWORD(0) << DWORD(0);
    ar << DWORD(0) << DWORD(0);
    if (v >= 1)
        ar << DWORD(0);
    if (v >= 4)
        ar << CString();
    // The list only lends its pointers to WriteObjectList. RemoveAll empties it without deleting
    // the elements, which stay with the caller.
    CTypedPtrList<CObList, CTransfItem*> list;
    for (CTransfItem* p : transforms)
        list.AddTail(p);
    WriteObjectList(ar, list);
    list.RemoveAll();
    // An empty list of clones closes the part.
    ar.WriteCount(0);
}

void WriteFont(CArchive& ar, const char* face, LONG height)
{
    // The same 28 bytes as the Font function writes, with the face as a CString, that is, a length
    // byte and the characters.
    ar << DWORD(height) << DWORD(0) << DWORD(0) << DWORD(0) << DWORD(400);
    ar << BYTE(0) << BYTE(0) << BYTE(0) << BYTE(0) << BYTE(4) << BYTE(0) << BYTE(2) << BYTE(0);
    ar << CString(face);
}

void WriteTransform(CArchive& ar, double scale)
{
    // Only the two diagonal terms are set, which makes a uniform scaling; the rest keeps its
    // default.
    CTransformator t;
    t.m_m11 = t.m_m22 = scale;
    t.Serialize(ar);
}

// An older compact block of `text`: group scale g, list of uniform scales.
Bytes OldCompact(CTavixDoc& doc, WORD v, const char* text, double group, std::vector<double> scales,
                 BYTE alignment = 1)
{
    return HandRecord<CTTBlock>(doc, v, [=](CArchive& ar) {
        // The group's transformation stands at the head of the record and again just before the
        // text; both get the same scale.
        WriteTransform(ar, group);
        WriteTransform(ar, 1.0);
        ar << DWORD(0);
        WriteFont(ar, "Liberation Sans", 120);
        ar << BYTE(1);
        // Before version 3 there are three more floats here, and two of the later fields are
        // floats instead of DWORDs. The second difference leaves the length unchanged, the first
        // adds twelve bytes.
        if (v < 3)
            ar << 0.0f << 0.0f << 0.0f;
        ar << 12.0f;
        ar << LONG(0) << LONG(0) << LONG(0) << LONG(120000) << 12.0f;
        ar << DWORD(0) << DWORD(0) << DWORD(0);
        if (v >= 3)
            ar << DWORD(0) << DWORD(0);
        else
            ar << 0.0f << 0.0f;
        ar << 0.0f;
        ar << DWORD(0) << DWORD(100) << DWORD(100) << DWORD(400000);
        ar << LONG(0) << LONG(-1000) << LONG(0) << LONG(0);
        ar << alignment << LONG(0) << LONG(0) << DWORD(1);
        // Made for the time of the writing only: the archive takes the contents, and the items are
        // deleted once the page-object part is out.
        std::vector<CTransfItem*> items;
        for (double s : scales)
            items.push_back(new CTransfItem(0, 0, s, s, 0.0, kTransformScale, FALSE));
        OldDrawPart(ar, v, items);
        for (CTransfItem* p : items)
            delete p;
        ar << 0.0f << 0.0f << DWORD(4) << 1.0f << BYTE(0) << BYTE(0);
        // The style record below version 6, 52 bytes, with a colour of its own so that it cannot
        // be confused with a run of zeros.
        for (DWORD d : {0u, 0u, 0u, 0u, 5u, 0u, 0x112233u, 0u, 0x112233u, 2u, 0u, 0u, 0u})
            ar << d;
        WriteTransform(ar, group);
        for (const char* c = text; *c; ++c)
            ar << BYTE(*c);
        ar << BYTE(0);
    });
}

std::vector<double> ScalesOf(CDraw& d)
{
    // Lists the first coefficient of each transformation in list order. GetNextTransform moves pos
    // on and leaves it null after the last.
    std::vector<double> out;
    POSITION pos;
    d.GetFirstTransformPosition(pos);
    while (pos)
        out.push_back(d.GetNextTransform(pos)->m_a);
    return out;
}

} // namespace

// The kept scales are those whose product matches the group's scale, later ones being dropped.
// With a group of 2 and a list of 2 and 3, the product 6 is too large; without the 3 it is 2 and
// fits. A group of 6 keeps both, and a group of 1 with a single 4 keeps none.
TEST(TTBlockArchive, OlderBlocksReadWithTheirScalesFolded)
{
    Scope scope;
    struct Case {
        WORD v;
        double group;
        std::vector<double> scales, kept;
        BYTE alignment;
    };
    const Case cases[] = {
        {0, 1.0, {}, {}, 1},
        {2, 1.0, {}, {}, 3},
        {3, 2.0, {2.0, 3.0}, {2.0}, 1},
        {5, 6.0, {2.0, 3.0}, {2.0, 3.0}, 0},
        {4, 1.0, {2.0, 0.5, 3.0}, {2.0, 0.5}, 1},
        {5, 1.0, {4.0}, {}, 1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CTTBlock> b;
        EXPECT_NO_THROW(b.reset(LoadIn<CTTBlock>(scope.doc, OldCompact(scope.doc, c.v, "Vieux", c.group, c.scales,
                                                                       c.alignment))))
            << c.v;
        ASSERT_TRUE(b) << c.v;
        EXPECT_EQ(TextOf(*b), CString("Vieux")) << c.v;
        // The block remembers the version it was read from rather than taking the current one.
        EXPECT_EQ(b->GetFormatVersion(), c.v);
        EXPECT_EQ(b->m_nAlignment, c.alignment);
        EXPECT_EQ(b->m_nTabStep, 400000);
        EXPECT_EQ(ScalesOf(*b), c.kept) << c.v;
        EXPECT_EQ(b->GetCodeAt(b->LastTextPos()), 0);
    }
}

TEST(TTBlockArchive, OldBlockInAGenerationZeroDocumentIsRefused)
{
    Scope scope;
    const Bytes bytes = OldCompact(scope.doc, 4, "Vieux", 1.0, {});
    // Written under generation 4 and read under 0: only the reading side changes, so the refusal
    // cannot come from the bytes.
    SetFormatGeneration(0);
    EXPECT_THROW(std::unique_ptr<CTTBlock>(LoadIn<CTTBlock>(scope.doc, bytes)), CArchiveException);
    // One message, shown once, goes with the exception.
    EXPECT_EQ(scope.services.m_messages, (std::vector<UINT>{IDS_IMPORT_UNKNOWN}));
    // The process goes on: the same record reads in a later generation.
    SetFormatGeneration(1);
    // The bytes are the ones refused above.
    std::unique_ptr<CTTBlock> b(LoadIn<CTTBlock>(scope.doc, bytes));
    ASSERT_TRUE(b);
    EXPECT_EQ(TextOf(*b), CString("Vieux"));
}

TEST(TTBlockArchive, DamagedCountsAndCodesAreRefused)
{
    Scope scope;
    // A code list without its 0.
    Bytes noEnd = CompactBlock(10, "AB", 12.0f, 12.0f);
    noEnd.pop_back();
    EXPECT_THROW(std::unique_ptr<CTTBlock>(LoadIn<CTTBlock>(scope.doc, noEnd)), CArchiveException);
    // An alignment beyond vertical, a size that is no number.
    Bytes align = CompactBlock(10, "AB", 12.0f, 12.0f);
    // Everything in front of the alignment, so that its length is the index of that byte.
    const Bytes head =
        Rec().newClass("CTTBlock", 10).append(IdentityBytes()).dw(0).b(1).dw(0).dw(0).dw(100).dw(100).dw(500000).bytes;
    align[head.size()] = 9;
    EXPECT_THROW(std::unique_ptr<CTTBlock>(LoadIn<CTTBlock>(scope.doc, align)), CArchiveException);
    EXPECT_THROW(std::unique_ptr<CTTBlock>(LoadIn<CTTBlock>(scope.doc, CompactBlock(10, "A", NAN, 12.0f))),
                 CArchiveException);
    // A typing size of 20000 is a proper number but too large, so it is refused like the NaN
    // before it.
    EXPECT_THROW(std::unique_ptr<CTTBlock>(LoadIn<CTTBlock>(scope.doc, CompactBlock(10, "A", 12.0f, 20000.0f))),
                 CArchiveException);
    // A full form whose child list claims far more than it holds.
    auto block = MakeBlock("AB", 1, 12.0);
    CSettings red;
    // One red letter brings the block into the full form, the only one with a child list.
    ArcCharAt(*block, 0).GetSettings(&red);
    red.m_fillColor = RGB(200, 0, 0);
    ArcCharAt(*block, 0).ApplySettings(red, 0, FALSE);
    Bytes full = StoreIn(scope.doc, [&](CArchive& ar) { ar << block.get(); });
    // The first character carries the class header, and the list's count stands immediately in
    // front of it. Searching for the header finds the count without adding up the fields before
    // it.
    const Bytes tag = Rec().newClass("CTTChar", 10).bytes;
    auto at = std::search(full.begin(), full.end(), tag.begin(), tag.end());
    ASSERT_NE(at, full.end());
    // The count before the first child: a WORD 3 becomes 0xFFFE.
    ASSERT_EQ(*(at - 2), 3);
    *(at - 2) = 0xFE;
    *(at - 1) = 0xFF;
    EXPECT_THROW(std::unique_ptr<CTTBlock>(LoadIn<CTTBlock>(scope.doc, full)), CArchiveException);
    // A face name longer than the record's is cut, not refused.
    Rec r;
    r.newClass("CTTBlock", 10).append(IdentityBytes()).dw(0);
    r.b(1).dw(0).dw(0).dw(100).dw(100).dw(500000).b(1).l(0).l(0).dw(1);
    DrawPart(r, 10).append(IdentityBytes());
    // The name has 47 characters and still fits a one-byte length. 31 of them remain after
    // reading, as lfFaceName holds LF_FACESIZE with the closing 0.
    Font(r, "Liberation Sans Liberation Sans Liberation Sans", 120);
    r.l(0).l(0).l(0).l(120000).f32(12.0f).f32(12.0f).l(0).l(0).b('A').b(0);
    std::unique_ptr<CTTBlock> longFace(LoadIn<CTTBlock>(scope.doc, r.bytes));
    ASSERT_TRUE(longFace);
    EXPECT_EQ(std::strlen(longFace->m_lfTyping.lfFaceName), size_t(LF_FACESIZE - 1));
}

namespace {

// The character as read, its fix-ups in reach: members named through a
// subclass, called on any character (the character is not one).
class OpenChar : public CTTChar {
public:
    using CTTChar::AfterLoad;
    using CTTChar::TakePrivate;
};
// Naming the member through OpenChar gives access to it, yet the pointer's type is that of a
// CTTChar member, because the using-declaration brings in the base's own function. It can
// therefore be applied to a character that is no OpenChar.
void TakePrivate(CTTChar& ch) { (ch.*&OpenChar::TakePrivate)(); }
void AfterLoad(CTTChar& ch, int version, float size) { (ch.*&OpenChar::AfterLoad)(version, size); }

// A character record of version v (below 9) from a current character: the
// page-object part by hand, the glyph record with the style of version v.
Bytes OldCharRecord(CTavixDoc& doc, CTTChar& ch, WORD v)
{
    // The glyph record ends with the style, so cutting the style's length off its end leaves the
    // glyph fields. The first 52 bytes of the style, or 68 from version 6, then take its place,
    // the old records being the beginning of the present one.
    const Bytes style = Store([&](CArchive& ar) { ch.Glyph().m_Settings.Serialize(ar, 0); });
    Bytes glyph = Store([&](CArchive& ar) { const_cast<CChar&>(ch.Glyph()).Serialize(ar, 0); });
    glyph.resize(glyph.size() - style.size());
    glyph.insert(glyph.end(), style.begin(), style.begin() + (v < 6 ? 52 : 68));
    return HandRecord<CTTChar>(doc, v, [&](CArchive& ar) {
        OldDrawPart(ar, v, {});
        ar.Write(glyph.data(), UINT(glyph.size()));
        // The size was added in version 3; a version-2 record ends with the style.
        if (v >= 3)
            ar << float(ch.Glyph().m_dFontSize);
    });
}

std::unique_ptr<CTTChar> NewChar(BYTE code, const char* face = "Liberation Sans", BYTE underline = 0)
{
    // Makes a black, filled character of 12 points outside any block, owned by the caller.
    LOGFONT lf{};
    std::strcpy(lf.lfFaceName, face);
    lf.lfWeight = 400;
    lf.lfUnderline = underline;
    CSettings s;
    s.m_fillColor = s.m_lineColor = RGB(0, 0, 0);
    s.m_fillKind = kFillSolid;
    auto ch = std::make_unique<CTTChar>();
    ch->Create(code, lf, 12.0, s, CTransformator(), 1.0, 0);
    return ch;
}

} // namespace

TEST(TTCharArchive, Version2SizeComesFromTheEmHeight)
{
    Scope scope;
    auto ch = NewChar('A');
    // The em height for 12 points: 120 font units at 0.28 make 428.57143, in thousandths
    // 428571.43. The version-2 reader has to get back from this number to 12.
    ASSERT_NEAR(ch->Glyph().m_dEmHeight, 428571.43, 0.01);
    std::unique_ptr<CTTChar> v2(LoadIn<CTTChar>(scope.doc, OldCharRecord(scope.doc, *ch, 2)));
    ASSERT_TRUE(v2);
    EXPECT_NEAR(v2->Glyph().m_dFontSize, 12.0, 1e-4);
    EXPECT_GT(v2->Glyph().m_nFlatPoints, 0);
    // Version 5 stores the size, so it must agree with the one derived for version 2.
    std::unique_ptr<CTTChar> v5(LoadIn<CTTChar>(scope.doc, OldCharRecord(scope.doc, *ch, 5)));
    ASSERT_TRUE(v5);
    EXPECT_NEAR(v5->Glyph().m_dFontSize, 12.0, 1e-4);
}

TEST(TTCharArchive, DeformedVersion6CharacterIsNotFlattened)
{
    Scope scope;
    auto block = Deformed("A", kTransfoSpesSphere);
    // A copy of the character, with its transformation list, that can be changed without touching
    // the block's.
    std::unique_ptr<CTTChar> ch(static_cast<CTTChar*>(ArcCharAt(*block, 0).Clone()));
    bool deformItem = false;
    POSITION pos;
    ch->GetFirstTransformPosition(pos);
    while (pos)
        deformItem |= ch->GetNextTransform(pos)->m_kind == kTransformDeform;
    // Without a deforming element in the list the counts below would prove nothing.
    ASSERT_TRUE(deformItem);
    TakePrivate(*ch);
    // Counted after TakePrivate, so that only the flattening done by AfterLoad shows. A deformed
    // character must add none; the plain one further down, treated the same way, must add some.
    const int before = ch->FlattenCount();
    AfterLoad(*ch, 6, 12.0f);
    EXPECT_EQ(ch->FlattenCount(), before);
    std::unique_ptr<CTTChar> plain(static_cast<CTTChar*>(NewChar('A')->Clone()));
    TakePrivate(*plain);
    const int plainBefore = plain->FlattenCount();
    AfterLoad(*plain, 6, 12.0f);
    EXPECT_GT(plain->FlattenCount(), plainBefore);
}

// The underline is stored among the contours, so a reader that drew it again would leave two.
// Comparing the number of contours, and of flattened contours with 5 points, before and after
// shows that it is there once.
TEST(TTCharArchive, UnderlinedCharacterHasOneUnderlineContourAfterLoading)
{
    Scope scope;
    auto ch = NewChar('A', "Liberation Sans", 1);
    ch->EnsureOutline();
    const int contours = ch->Glyph().m_nContours;
    // The letter gives at least one contour and the underline another, which stands last.
    ASSERT_GE(contours, 2);
    ASSERT_EQ(ch->Glyph().m_pContourSizes.back(), 5);
    const Bytes bytes = StoreIn(scope.doc, [&](CArchive& ar) { ar << ch.get(); });
    std::unique_ptr<CTTChar> back(LoadIn<CTTChar>(scope.doc, bytes));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Glyph().m_nContours, contours);
    EXPECT_EQ(back->Glyph().m_LogFont.lfUnderline, 1);
    const std::vector<int>& flat = back->Glyph().m_pFlatSizes;
    EXPECT_EQ(std::count(flat.begin(), flat.end(), 5), std::count(ch->Glyph().m_pFlatSizes.begin(),
                                                                  ch->Glyph().m_pFlatSizes.end(), 5));
    EXPECT_EQ(flat.size(), ch->Glyph().m_pFlatSizes.size());
}

TEST(TTCharArchive, MissingFontIsSubstitutedAndTheBlockOpens)
{
    Scope scope;
    auto block = MakeBlock("AB", 1, 12.0);
    LOGFONT lf = block->m_lfTyping;
    std::strcpy(lf.lfFaceName, "Police Absente");
    CSettings s;
    ArcCharAt(*block, 0).GetSettings(&s);
    // In the compact form there is one font for the whole block; only the full form lets a single
    // letter carry another face.
    s.m_fillColor = RGB(0, 0, 200); // the full form
    ArcCharAt(*block, 0).ApplySettings(s, 0, FALSE);
    ArcCharAt(*block, 0).SetCharFormat(FALSE, 0, 0, "Police Absente", 0.0);
    const Bytes bytes = StoreIn(scope.doc, [&](CArchive& ar) { ar << block.get(); });
    // Read just before the load, as giving the letter its face above may already have counted.
    const int before = CTTChar::SubstitutionCount();
    std::unique_ptr<CTTBlock> back(LoadIn<CTTBlock>(scope.doc, bytes));
    ASSERT_TRUE(back);
    EXPECT_GT(CTTChar::SubstitutionCount(), before);
    EXPECT_STREQ(ArcCharAt(*back, 0).Glyph().m_LogFont.lfFaceName, "DejaVu Serif");
    // The letter has an outline, so the replacement font was really used to draw it and not only
    // noted by name.
    EXPECT_GT(ArcCharAt(*back, 0).Glyph().m_nFlatPoints, 0);
    EXPECT_EQ(TextOf(*back), CString("AB"));
}

TEST(TTCharArchive, SymbolKeepsItsClassAndIsAnEmbeddedObjectInABlock)
{
    Scope scope;
    auto block = MakeBlock("AB", 1, 12.0);
    auto* pSymbol = new CTTSymbol;
    CSettings s;
    ArcCharAt(*block, 0).GetSettings(&s);
    LOGFONT lf = block->m_lfTyping;
    // The qualified call uses the character's way of filling in the glyph.
    pSymbol->CTTChar::Create(BYTE(0xB7), lf, 12.0, s, CTransformator(), 1.0, 1);
    POINT p{0, 0};
    // As with any child put at the head, the offset list gets its entry too, and the parent is set
    // by hand.
    block->AddOffsetsHead(&p);
    block->AddChildHead(0, 0, pSymbol);
    pSymbol->SetParent(block.get());
    // Inside a block the symbol answers with 15, the code of an embedded object, and not with the
    // 0xB7 it was made from.
    EXPECT_EQ(block->GetCodeAt(block->FirstTextPos()), 15);
    // This sends the block into the full form. The compact one stores only codes and would lose
    // the symbol's class.
    EXPECT_FALSE(block->HasUniformStyle());
    const Bytes bytes = StoreIn(scope.doc, [&](CArchive& ar) { ar << block.get(); });
    const Bytes name{'C', 'T', 'T', 'S', 'y', 'm', 'b', 'o', 'l'};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), name.begin(), name.end()), bytes.end());
    std::unique_ptr<CTTBlock> back(LoadIn<CTTBlock>(scope.doc, bytes));
    ASSERT_TRUE(back);
    CDraw* pFirst = back->GetChildAtPos(back->FirstTextPos());
    EXPECT_TRUE(pFirst->IsKindOf(RUNTIME_CLASS(CTTSymbol)));
    EXPECT_TRUE(pFirst->IsTTSymbol());
    // Though it is built on CTTChar, a symbol does not count as a plain character; code that asks
    // IsTTChar passes it by.
    EXPECT_FALSE(pFirst->IsTTChar());
    EXPECT_EQ(back->GetCodeAt(back->FirstTextPos()), 15);
    std::unique_ptr<CDraw> copy(pFirst->Clone());
    EXPECT_TRUE(copy->IsKindOf(RUNTIME_CLASS(CTTSymbol)));
}

TEST(TTCharArchive, SizesBeyondAnyFontAreRefused)
{
    Scope scope;
    auto ch = NewChar('A');
    const Bytes bytes = StoreIn(scope.doc, [&](CArchive& ar) { ar << ch.get(); });
    std::unique_ptr<CTTChar> good(LoadIn<CTTChar>(scope.doc, bytes));
    ASSERT_TRUE(good);
    // Font size and base size stand side by side, both 12.0. Searching for the pair locates them;
    // the first case instead takes the last four bytes of the record, where the stored size is.
    const Bytes pair = Rec().f32(12.0f).f32(12.0f).bytes;
    struct Case {
        const char* what;
        Bytes part, with;
    };
    const Case cases[] = {
        {"stored size", Bytes(bytes.end() - 4, bytes.end()), Rec().f32(1.0e9f).bytes},
        {"base size", pair, Rec().f32(12.0f).f32(2.4e21f).bytes},
        {"font size", pair, Rec().f32(NAN).f32(12.0f).bytes},
    };
    for (const Case& c : cases) {
        Bytes bad = bytes;
        // Compares pointers, not text: true only for the first row. Its bytes are replaced at the
        // very end, because a search for a single 12.0 could stop at an earlier field.
        if (c.what == cases[0].what)
            std::copy(c.with.begin(), c.with.end(), bad.end() - 4);
        else
            bad = Patched(bytes, c.part, c.with);
        // Makes sure that the patch found its place; otherwise a good record would be loaded.
        ASSERT_NE(bad, bytes) << c.what;
        EXPECT_THROW(std::unique_ptr<CTTChar>(LoadIn<CTTChar>(scope.doc, bad)), CArchiveException) << c.what;
    }
}

namespace {

// What a block's deformation is: its kind, rectangle, flags, offset and
// handle list (a path's handles hold its points).
std::string DeformationOf(const CTTBlock& b)
{
    // Puts everything into one string, so that two deformations are compared by a single == and a
    // failed test prints both in full.
    const CTransfoSpes* d = b.m_pDeformation;
    if (!d)
        return "none";
    // GetHandles fills the buffer without being told its length, so there has to be enough room:
    // for a path, its points and three more entries; for the other kinds 16.
    std::vector<POINT> handles(d->GetTypeCode() == kTransfoSpesCourbe
                                   ? static_cast<const CTransfoSpesCourbe*>(d)->Points().size() + 3
                                   : 16);
    const int n = d->GetHandles(handles.data());
    const CRect rc = d->GetRect();
    std::string s = std::to_string(d->GetTypeCode()) + " rect " + std::to_string(rc.left) + " " +
                    std::to_string(rc.top) + " " + std::to_string(rc.right) + " " + std::to_string(rc.bottom) +
                    " flags " + std::to_string(d->IsProjected()) + std::to_string(d->IsCurved()) +
                    std::to_string(d->IsVertical()) + " offset " + std::to_string(d->GetOffset().x) + " " +
                    std::to_string(d->GetOffset().y) + " handles";
    for (int i = 0; i < n; ++i)
        s += " " + std::to_string(handles[size_t(i)].x) + "," + std::to_string(handles[size_t(i)].y);
    return s;
}

// Where the block's characters stand and what they cover.
std::string PlacesOf(CTTBlock& b)
{
    // One entry a character, the closing one included: its offset in the block and its bounding
    // rectangle, the first telling where it stands and the second whether its shape came back.
    std::string s;
    for (POSITION pos = b.FirstTextPos(); pos; b.NextTextPos(pos)) {
        CRect rc;
        b.GetChildAtPos(pos)->GetRect(&rc);
        const CPoint at = b.GetOffsetAt(pos);
        s += std::to_string(at.x) + "," + std::to_string(at.y) + " [" + std::to_string(rc.left) + " " +
             std::to_string(rc.top) + " " + std::to_string(rc.right) + " " + std::to_string(rc.bottom) + "] ";
    }
    return s;
}

// Saved, opened: the same deformation and characters; saved again: the
// same bytes.
void ExpectReadsBackAsSaved(Scope& scope, CTTBlock& block)
{
    // Compares the block with its copy, then the copy's bytes with the first ones. The second step
    // also finds a field that is read wrongly but that no accessor shows.
    const Bytes saved = StoreIn(scope.doc, [&](CArchive& ar) { ar << &block; });
    std::unique_ptr<CTTBlock> back;
    size_t left = 1;
    ASSERT_NO_THROW(back.reset(LoadIn<CTTBlock>(scope.doc, saved, &left)));
    ASSERT_TRUE(back);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(DeformationOf(*back), DeformationOf(block));
    EXPECT_EQ(TextOf(*back), TextOf(block));
    EXPECT_EQ(PlacesOf(*back), PlacesOf(block));
    const Bytes again = StoreIn(scope.doc, [&](CArchive& ar) { ar << back.get(); });
    // Finds the first byte that differs, so that a failure can show 24 bytes of each side from
    // there instead of two whole records.
    size_t at = 0;
    while (at < saved.size() && at < again.size() && saved[at] == again[at])
        ++at;
    EXPECT_TRUE(again == saved) << "sizes " << saved.size() << " and " << again.size() << ", first difference at "
                                << at << ": " << ::testing::PrintToString(Bytes(saved.begin() + long(std::min(at, saved.size())), saved.begin() + long(std::min(at + 24, saved.size())))) << " | " << ::testing::PrintToString(Bytes(again.begin() + long(std::min(at, again.size())), again.begin() + long(std::min(at + 24, again.size()))));
}

} // namespace

// Every kind over texts of 0, 1, 2, 3 and 50 characters, and the path of
// Bezier segments from handle lists of as many points.
TEST(DeformationRecords, EveryKindAndPointCountReadsBackAsSaved)
{
    Scope scope;
    const int counts[] = {0, 1, 2, 3, 50};
    for (DWORD code = kTransfoSpesCourbe; code <= kTransfoSpesCercle2; ++code)
        for (int count : counts) {
            // Names the kind and the length in the message of any failure inside the helper.
            SCOPED_TRACE("kind " + std::to_string(code) + ", " + std::to_string(count) + " characters");
            std::string text;
            for (int i = 0; i < count; ++i)
                text += char('a' + i % 26);
            auto block = Deformed(CString(text.c_str()), code);
            ASSERT_TRUE(block->m_pDeformation);
            ExpectReadsBackAsSaved(scope, *block);
        }
    for (int count : counts) {
        SCOPED_TRACE(std::to_string(count) + " path points");
        std::vector<POINT> handles;
        // The points advance by 60000 and go up and down by turns, so no two are equal and a lost
        // or shifted one is noticed.
        for (int i = 0; i < count; ++i)
            handles.push_back(POINT{60000 * i, i % 2 ? -80000 : 0});
        handles.push_back(POINT{3 * 256 + 1, 0}); // stretched, projected
        handles.push_back(POINT{kHandleSentinel, kHandleSentinel});
        auto block = MakeBlock("Chemin", 1, 12.0);
        block->SetDeformation(int(kTransfoSpesCourbe), handles.data());
        block->RecalcLayout(0);
        block->ApplyDeformation(TRUE);
        ASSERT_TRUE(block->m_pDeformation);
        const auto& points = static_cast<CTransfoSpesCourbe*>(block->m_pDeformation)->Points();
        // Whole segments only: the points after the last go, a last segment
        // short of points ends on the last one given.
        const size_t whole = 3 * size_t(count / 3) + 1;
        ASSERT_EQ(points.size(), whole);
        for (size_t i = 0; i < whole; ++i) {
            // With 3 given, the fourth point has nothing of its own and repeats handles[2]. With
            // none given, the single point is the origin; the flags at the head of the list must
            // not be taken for a place.
            const POINT expected = count == 0 ? POINT{0, 0} : handles[std::min(i, size_t(count - 1))];
            EXPECT_EQ(points[i], CPoint(expected)) << i;
        }
        ExpectReadsBackAsSaved(scope, *block);
    }
}

namespace {

// The page-object part of version 6: wrap values, the style record of that
// version (its first 68 bytes), then the transformation list.
void DrawPart6(CArchive& ar, const std::vector<CTransfItem*>& transforms)
{
    const Bytes style = Store([](CArchive& a) { CSettings().Serialize(a, 0); });
    ar << LONG(0) << LONG(0) << LONG(1000) << LONG(1000);
    ar << DWORD(0) << DWORD(0) << DWORD(0);
    ar << CString();
    ar << DWORD(0) << DWORD(0) << DWORD(0) << BYTE(0);
    // The version-6 style is the beginning of the present one, so the first 68 bytes serve.
    ar.Write(style.data(), 68);
    CTypedPtrList<CObList, CTransfItem*> list;
    for (CTransfItem* p : transforms)
        list.AddTail(p);
    WriteObjectList(ar, list);
    list.RemoveAll();
    ar.WriteCount(0);
}

// A sphere's record of generation 6: no offset.
void SphereRecord6(CArchive& ar)
{
    ar << LONG(0) << LONG(-400000) << LONG(900000) << LONG(0) << DWORD(1); // projected
    // A radius, the centre and a vector from it. Read back as handles they give centre plus vector
    // (550000,-250000), centre plus radius (950000,-200000) and the centre (450000,-200000).
    ar << DWORD(500000) << LONG(450000) << LONG(-200000) << LONG(100000) << LONG(-50000);
}

// A kind-10 element of version 6 carrying its own copy of the sphere.
class DeformItem6 : public CTransfItem {
public:
    void Serialize(CArchive& ar) override
    {
        // The element's own fields, then the code and the record of the deformation, as this
        // version stores it inside the element.
        ar << LONG(0) << LONG(0) << 0.0f << 0.0f << 0.0f << DWORD(kTransformDeform) << BYTE(1);
        ar << DWORD(kTransfoSpesSphere);
        SphereRecord6(ar);
    }
};

// A character of version v written into the archive being written: the
// page-object part of its version, the glyph record with the style of that
// version, its size from version 3.
class OldChar : public CTTChar {
public:
    // Prepares the glyph bytes at once, so that Serialize can later write the character as a child
    // in the middle of another archive. The transformation items are borrowed and must live until
    // then.
    OldChar(CTTChar& source, WORD v, std::vector<CTransfItem*> transforms)
        : m_v(v), m_transforms(std::move(transforms))
    {
        const Bytes style = Store([&](CArchive& ar) { source.Glyph().m_Settings.Serialize(ar, 0); });
        m_glyph = Store([&](CArchive& ar) { const_cast<CChar&>(source.Glyph()).Serialize(ar, 0); });
        m_glyph.resize(m_glyph.size() - style.size());
        m_glyph.insert(m_glyph.end(), style.begin(), style.begin() + (v < 6 ? 52 : 68));
        m_size = float(source.Glyph().m_dFontSize);
    }
    // The version decides the page-object part and whether the size follows; the glyph bytes were
    // already cut to the right style length.
    void Serialize(CArchive& ar) override
    {
        if (m_v >= 6)
            DrawPart6(ar, m_transforms);
        else
            OldDrawPart(ar, m_v, m_transforms);
        ar.Write(m_glyph.data(), UINT(m_glyph.size()));
        if (m_v >= 3)
            ar << m_size;
    }

private:
    WORD m_v;
    std::vector<CTransfItem*> m_transforms;
    Bytes m_glyph;
    float m_size = 0.0f;
};

// The composite part of a full block of version v: the page-object part,
// the extrusion block (below 9), the composite kind (from 6), the children
// with their two offset lists, the style (below 6) and the group.
void FullChildren(CArchive& ar, WORD v, const std::vector<CTransfItem*>& own, std::vector<OldChar*> children,
                  const std::vector<CPoint>& offsets)
{
    if (v >= 6)
        DrawPart6(ar, own);
    else
        OldDrawPart(ar, v, own);
    ar << 0.0f << 0.0f << DWORD(4) << 1.0f << BYTE(0) << BYTE(0);
    // The composite kind exists from version 6, and below that the style after the offsets takes
    // the older form.
    if (v >= 6)
        ar << DWORD(0);
    ar.WriteCount(DWORD(children.size()));
    for (OldChar* p : children)
        ar.WriteObject(p);
    // The offsets are stored in two lists of equal length, both filled with the same values here.
    for (int list = 0; list < 2; ++list) {
        ar.WriteCount(DWORD(offsets.size()));
        for (const CPoint& at : offsets) {
            const COwnPoint point(at.x, at.y);
            // An archive recognises shared objects by their address. These points are locals that
            // may reuse one address, so they are written unshared; otherwise a later one could be
            // stored as a reference to the first.
            ar.WriteUnsharedObject(&point);
        }
    }
    if (v < 6)
        for (DWORD d : {0u, 0u, 0u, 0u, 5u, 0u, 0x112233u, 0u, 0x112233u, 2u, 0u, 0u, 0u})
            ar << d;
    CTransformator().Serialize(ar);
}

// Where a current block of the text puts its characters, and their codes
// and sizes: what an older full block of that text must read as.
struct Expected {
    std::vector<BYTE> codes;
    std::vector<CPoint> offsets;
};

// Walks the text positions, closing 0 included, so two blocks compare equal only if they have as
// many characters.
Expected LaidOut(CTTBlock& b)
{
    Expected e;
    for (POSITION pos = b.FirstTextPos(); pos; b.NextTextPos(pos)) {
        e.codes.push_back(BYTE(b.GetCodeAt(pos)));
        e.offsets.push_back(b.GetOffsetAt(pos));
    }
    return e;
}

} // namespace

// A full block of version 6 keeps its deformation in the block's record and
// a copy in the kind-10 element of its own list and of each character's:
// read, every element holds the block's sphere.
TEST(TTBlockArchive, Version6FullFormTakesTheBlocksDeformationIntoEveryElement)
{
    Scope scope;
    auto source = MakeBlock("AB", 1, 12.0);
    // One element for the block and one for each letter. The closing character gets none, which
    // makes three in all.
    DeformItem6 ownItem, itemA, itemB;
    OldChar a(ArcCharAt(*source, 0), 6, {&itemA}), b(ArcCharAt(*source, 1), 6, {&itemB}),
        end(ArcCharAt(*source, 2), 6, {});
    const std::vector<CPoint> offsets = {source->GetOffsetAt(source->GetPositionAt(0)),
                                         source->GetOffsetAt(source->GetPositionAt(1)),
                                         source->GetOffsetAt(source->GetPositionAt(2))};
    const Bytes bytes = HandRecord<CTTBlock>(scope.doc, 6, [&](CArchive& ar) {
        // Both schemas are set before the first object of their class goes out, since the class
        // header is written only once in an archive.
        ar.SetStoreSchema(RUNTIME_CLASS(CTTChar), VERSIONABLE_SCHEMA | 6);
        ar.SetStoreSchema(RUNTIME_CLASS(CTransfItem), VERSIONABLE_SCHEMA | 6);
        CTransformator().Serialize(ar);
        ar << DWORD(1) << DWORD(kTransfoSpesSphere);
        SphereRecord6(ar);
        CTransformator().Serialize(ar);
        ar << BYTE(1) << DWORD(0) << DWORD(0) << DWORD(100) << DWORD(100) << DWORD(500000) << BYTE(1);
        // The DWORD 0 at the end selects the full form, so children follow instead of a font and a
        // text.
        ar << LONG(0) << LONG(0) << DWORD(0);
        FullChildren(ar, 6, {&ownItem}, {&a, &b, &end}, offsets);
    });
    std::unique_ptr<CTTBlock> back;
    size_t left = 1;
    ASSERT_NO_THROW(back.reset(LoadIn<CTTBlock>(scope.doc, bytes, &left)));
    ASSERT_TRUE(back);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(TextOf(*back), CString("AB"));
    ASSERT_TRUE(back->m_pDeformation);
    const std::string sphere = DeformationOf(*back);
    EXPECT_EQ(sphere, std::to_string(kTransfoSpesSphere) +
                          " rect 0 -400000 900000 0 flags 100 offset 0 0 handles 550000,-250000 950000,-200000 "
                          "450000,-200000");
    // Each kind-10 element, the block's and its characters', holds the
    // block's deformation.
    int elements = 0;
    // The lambda returns nothing, as ASSERT needs; a failed one leaves only this call, and the
    // count further down then falls short.
    const auto check = [&](CDraw& d) {
        POSITION pos;
        d.GetFirstTransformPosition(pos);
        while (pos) {
            CTransfItem* pItem = d.GetNextTransform(pos);
            if (pItem->m_kind != kTransformDeform)
                continue;
            ++elements;
            ASSERT_TRUE(pItem->m_pDeformation);
            EXPECT_EQ(pItem->m_pDeformation->GetTypeCode(), DWORD(kTransfoSpesSphere));
            POINT handles[3];
            ASSERT_EQ(pItem->m_pDeformation->GetHandles(handles), 3);
            // The third handle is the sphere's centre.
            EXPECT_EQ(CPoint(handles[2]), CPoint(450000, -200000));
            EXPECT_EQ(pItem->m_pDeformation->GetRect(), CRect(0, -400000, 900000, 0));
        }
    };
    check(*back);
    check(ArcCharAt(*back, 0));
    check(ArcCharAt(*back, 1));
    EXPECT_EQ(elements, 3);
    EXPECT_EQ(back->GetCodeAt(back->LastTextPos()), 0);
}

// Full blocks of versions 0 to 5: the header of their version, then the
// characters as objects of that version. Each reads as the text it holds,
// laid out as a current block of that text.
TEST(TTBlockArchive, OlderFullFormsReadAsTheirText)
{
    Scope scope;
    auto source = MakeBlock("Ob", 1, 12.0);
    // The reference is what the present program makes of the same text, taken once for all
    // versions.
    const Expected expected = LaidOut(*source);
    for (WORD v = 0; v <= 5; ++v) {
        SCOPED_TRACE("version " + std::to_string(v));
        OldChar o(ArcCharAt(*source, 0), v, {}), bb(ArcCharAt(*source, 1), v, {}), end(ArcCharAt(*source, 2), v, {});
        const Bytes bytes = HandRecord<CTTBlock>(scope.doc, v, [&](CArchive& ar) {
            ar.SetStoreSchema(RUNTIME_CLASS(CTTChar), VERSIONABLE_SCHEMA | v);
            CTransformator().Serialize(ar); // group
            CTransformator().Serialize(ar); // first transformation
            ar << DWORD(0);
            WriteFont(ar, "Liberation Sans", 120);
            ar << BYTE(1);
            // Twelve bytes more in versions 0 to 2; the two floats further on stand where later
            // versions have DWORDs.
            if (v < 3)
                ar << 0.0f << 0.0f << 0.0f;
            ar << 12.0f;
            ar << LONG(0) << LONG(0) << LONG(0) << LONG(120000) << 12.0f;
            ar << DWORD(0) << DWORD(0) << DWORD(0);
            if (v >= 3)
                ar << DWORD(0) << DWORD(0);
            else
                ar << 0.0f << 0.0f;
            ar << 0.0f;
            ar << DWORD(0) << DWORD(100) << DWORD(100) << DWORD(400000);
            ar << LONG(0) << LONG(-1000) << LONG(0) << LONG(0);
            ar << BYTE(1) << LONG(0) << LONG(0) << DWORD(0);
            // All offsets are written as zero, yet the letters are expected at the places of the
            // reference: the reader has to lay the old text out again and not trust the stored
            // places.
            FullChildren(ar, v, {}, {&o, &bb, &end}, {CPoint(0, 0), CPoint(0, 0), CPoint(0, 0)});
        });
        std::unique_ptr<CTTBlock> back;
        size_t left = 1;
        ASSERT_NO_THROW(back.reset(LoadIn<CTTBlock>(scope.doc, bytes, &left)));
        ASSERT_TRUE(back);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(back->GetFormatVersion(), v);
        EXPECT_EQ(TextOf(*back), CString("Ob"));
        const Expected got = LaidOut(*back);
        EXPECT_EQ(got.codes, expected.codes);
        EXPECT_EQ(got.offsets, expected.offsets);
        EXPECT_EQ(back->m_nTabStep, 400000);
        for (int i = 0; i < 2; ++i) {
            // Versions 0 to 2 hold no size, so here it comes from the em height; from version 3 it
            // is read. Both must give 12.
            EXPECT_NEAR(ArcCharAt(*back, i).Glyph().m_dFontSize, 12.0, 1e-4) << i;
            EXPECT_GT(ArcCharAt(*back, i).Glyph().m_nFlatPoints, 0) << i;
        }
    }
}
