// Word art: the style table, parameters, deformations, colours, the archive
// and the text from outside.
#include "data/CMergeDataSource.h"
#include "document/CTavixDoc.h"
#include "document/DocumentFormat.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "graphictext/wordart/CTagStyles.h"
#include "graphictext/wordart/CTagStyles2.h"
#include "platform/win/AfxMessageBox.h"
#include "drawing/CNameRef.h"
#include "drawing/CTransformator.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/FontMapper.h"
#include "platform/win/KeyboardLayout.h"
#include "platform/win/ZqMenu.h"
#include "tests/common/QuietUserServices.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/graphictext/WordArtFixture.h"
#include "tests/text/TestAppState.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>

using namespace pavo_test;
using graphictext_test::MakeBlock;

namespace wordart_test {

// Word art that stores a composite where its text block belongs.
class CWaOtherTextTag : public CTag01 {
    // Gives the class its own runtime class, under which the archive stores it and creates it
    // again on loading.
    DECLARE_SERIAL(CWaOtherTextTag)
public:
    // Loading goes through CTag::Serialize unchanged, so the real reader meets the odd data.
    // Storing writes the same sequence as a normal tag, except for the object in the text block's
    // place.
    void Serialize(CArchive& ar) override
    {
        if (!ar.IsStoring()) {
            CTag::Serialize(ar);
            return;
        }
        CComplexDraw::Serialize(ar);
        CComplexDraw other;
        // WriteObject stores the object's class with it, which is how the reader can tell that
        // this is no text block.
        ar.WriteObject(&other);
        // The rest of the tail is well formed, with the usual widths: face, character set as a
        // BYTE, then paramA, paramB, shape -1 and radius as DWORDs. Only the class of the block is
        // then left to be refused.
        ar << CString("Arial") << BYTE(0) << DWORD(5) << DWORD(4) << DWORD(0xFFFFFFFF) << DWORD(0);
    }
};
IMPLEMENT_SERIAL(CWaOtherTextTag, CTag01, VERSIONABLE_SCHEMA | 10)

} // namespace wordart_test

namespace {

// The built-in state with the installed fonts, a "Fonts" profile section
// and the HTML setting under the test's control.
class WordArtState : public text_test::TestState {
public:
    // Collects the installed family names once; HasFont then answers from this set, whatever the
    // size asked for.
    WordArtState() : TestState(AppState())
    {
        for (const FontMapper::Family& f : FontMapper::Instance().Families())
            m_faces.insert(CString(f.name.c_str()));
    }
    BOOL HasFont(LPCTSTR face, int) const override { return m_faces.count(CString(face)) != 0; }
    // "Utopia" is the one name with a profile entry. Other names get the fallback back, as if the
    // section had no line for them.
    CString GetFontSubstitute(LPCTSTR name, LPCTSTR fallback) override
    {
        return CString(name) == "Utopia" ? CString("Liberation Serif") : CString(fallback);
    }

private:
    std::set<CString> m_faces;
};

// Keyboard in English unless a test says otherwise.
class WordArt : public wordart_test::WordArtTest {};

std::unique_ptr<CTag> WaMake(int style, const char* text, const std::function<void(STagStyle&)>& edit = {})
{
    return wordart_test::MakeStyle(style, text, 36.0, edit);
}

COLORREF WaFill(CDraw* p) { return wordart_test::StyleOf(p).m_fillColor; }

TEST_F(WordArt, FactoryAnswersEveryStyle)
{
    // The values next to the valid range on both sides, and one far outside it.
    for (int index : {-1, 22, 1000})
        EXPECT_EQ(CTag::CreateFromStyle(index), nullptr) << index;
    // In index order, which is not the order of the numbers in the names: index 3 is CTag13, index
    // 6 is CTag11 and index 12 is CTag18. Since the index chooses the class, a new entry in the
    // middle would shift those after it.
    const char* names[] = {"CTag01", "CTag02", "CTag03", "CTag13", "CTag04", "CTag05", "CTag11", "CTag06",
                           "CTag07", "CTag07b", "CTag07c", "CTag08", "CTag18", "CTag18b", "CTag09", "CTag19",
                           "CTag29", "CTagA1", "CTagA2", "CTagA3", "CTagB",  "CTagB1"};
    for (int index = 0; index < CTag::kStyleCount; ++index) {
        // The factory hands over a raw pointer, which the caller has to delete.
        std::unique_ptr<CTag> tag(CTag::CreateFromStyle(index));
        ASSERT_TRUE(tag) << index;
        EXPECT_EQ(tag->GetStyleIndex(), index);
        EXPECT_STREQ(tag->GetRuntimeClass()->m_lpszClassName, names[index]);
        EXPECT_TRUE(tag->IsTag());
        EXPECT_EQ(tag->GetRequiredFormatLevel(), 9);
        EXPECT_FALSE(tag->CanReshape());
        EXPECT_EQ(tag->GetShape(), -1);
    }
    // The base class belongs to no style, hence -1.
    EXPECT_EQ(CTag().GetStyleIndex(), -1);
    CString name;
    CTag01().GetTypeName(name);
    EXPECT_EQ(name, CString("Tag"));
}

// The transformation list is the private text's; each change rebuilds.
TEST_F(WordArt, TransformationsLiveInThePrivateText)
{
    auto tag = WaMake(4, "Rot", [](STagStyle& s) { s.paramA = 1; });
    // Counts the items by walking the list; pos stays null when the list is empty, so the loop is
    // not entered.
    auto count = [&] {
        int n = 0;
        POSITION pos = nullptr;
        tag->GetFirstTransformPosition(pos);
        while (pos && tag->GetNextTransform(pos))
            ++n;
        return n;
    };
    // The counter is shared by all tags, so the tests compare differences and not absolute values.
    const int builds = CTag::BuildCount();
    CRect before;
    tag->GetRect(&before);
    // Turns the text about the centre of its own bounds. The text is wider than high, so its
    // bounds must become higher.
    tag->Transform(COperation(kTransformRotate, 0.5, before.CenterPoint().x, before.CenterPoint().y), FALSE, TRUE,
                   TRUE);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(CTag::BuildCount(), builds + 1);
    // Three letters in two layers, the same count as before the turn: the rebuild replaces the
    // pieces and does not add to them.
    EXPECT_EQ(tag->GetChildCount(), 6);
    CRect turned;
    tag->GetRect(&turned);
    EXPECT_GT(turned.Height(), before.Height()) << "the pieces follow the turned text";
    tag->RemoveAllTransforms();
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(CTag::BuildCount(), builds + 2);
}

TEST_F(WordArt, DefaultsAndRanges)
{
    // One record serves for all the calls below, so a field that a call leaves alone still shows
    // the value from before.
    STagStyle r;
    CTag::GetStyleDefaults(5, r);
    EXPECT_STREQ(r.faceName, "Arial");
    EXPECT_EQ(r.paramA, 4);
    EXPECT_EQ(r.paramB, 27);
    EXPECT_EQ(r.fillColour, COLORREF(0x7CE6F7));
    EXPECT_EQ(r.shadowColour, COLORREF(0xFFFFFF));
    EXPECT_EQ(r.shape, -1);
    EXPECT_EQ(r.radius, 0);
    EXPECT_EQ(r.charSet, 0);
    CTag::GetStyleDefaults(2, r);
    EXPECT_STREQ(r.faceName, "Harpune");
    EXPECT_EQ(r.lineColour, COLORREF(0xFFFFFFFF)) << "an unused colour is -1";

    // Outside the table: empty face, paramB 0, paramA untouched.
    r.paramA = 77;
    // The 77 is a marker: it survives because an index outside the table does not write paramA,
    // while the face, paramB and the colours are reset.
    CTag::GetStyleDefaults(30, r);
    EXPECT_STREQ(r.faceName, "");
    EXPECT_EQ(r.paramA, 77);
    EXPECT_EQ(r.paramB, 0);
    EXPECT_EQ(r.fillColour, COLORREF(0xFFFFFFFF));

    int minA, maxA, minB, maxB;
    CTag::GetParamRanges(4, minA, maxA, minB, maxB);
    EXPECT_EQ(std::vector<int>({minA, maxA, minB, maxB}), std::vector<int>({1, 20, 0, 0})) << "hidden second";
    // An index outside the table gets 1 to 100 for both parameters.
    CTag::GetParamRanges(-1, minA, maxA, minB, maxB);
    EXPECT_EQ(std::vector<int>({minA, maxA, minB, maxB}), std::vector<int>({1, 100, 1, 100}));

    // A Cyrillic keyboard: character set 204 and the profile's face.
    WordArtState state;
    text_test::ScopedState scope(state);
    // 1049 is the Windows language identifier for Russian, and 204 is RUSSIAN_CHARSET. With it the
    // default face of style 0 goes through GetFontSubstitute of the state above, which answers
    // "Liberation Serif".
    SetKeyboardLanguageIdForTest(1049);
    CTag::GetStyleDefaults(0, r);
    EXPECT_EQ(r.charSet, 204);
    EXPECT_STREQ(r.faceName, "Liberation Serif");
    CTag::GetStyleDefaults(1, r);
    EXPECT_STREQ(r.faceName, "Arial") << "no profile entry";
}

TEST_F(WordArt, EveryDefaultFaceResolvesToAnInstalledFace)
{
    // Declared before the scope, so that the scope ends first and the state outlives its use.
    WordArtState state;
    text_test::ScopedState scope(state);
    for (int index = 0; index < CTag::kStyleCount; ++index) {
        STagStyle r;
        CTag::GetStyleDefaults(index, r);
        const CString face = CTag::ResolveFace(r.faceName, r.charSet);
        EXPECT_TRUE(state.HasFont(face, 0)) << index << " " << r.faceName << " -> " << face.GetString();
        // Only "Arial" itself goes to "Arial": the others have a face of their own look.
        if (std::strcmp(r.faceName, "Arial") != 0) {
            EXPECT_STRNE(face.GetString(), "Arial") << r.faceName;
        }
    }
    // A face that is not installed and has no replacement of its own ends at "Arial".
    EXPECT_EQ(CTag::ResolveFace("Police Absente", 0), CString("Arial"));
}

TEST_F(WordArt, ParametersKeepOrStore)
{
    auto tag = WaMake(5, "Abc");
    STagStyle r;
    tag->GetStyleRecord(r);
    EXPECT_EQ(r.paramA, 4);
    EXPECT_STREQ(r.faceName, "Liberation Sans");

    // Values that mean "keep what is there": the pair (0, 0), the radius 0 and the shape -2.
    r.paramA = 0;
    r.paramB = 0;
    r.radius = 0;
    r.shape = -2;
    tag->SetParams(nullptr, r);
    EXPECT_EQ(tag->GetParamA(), 4) << "(0, 0) keeps the pair";
    EXPECT_EQ(tag->GetParamB(), 27);
    EXPECT_EQ(tag->GetShape(), -1) << "-2 keeps the shape";

    // paramA is still 0 in the record. The pair is judged as a whole, so one value other than 0 is
    // enough to store both, the 0 included.
    r.paramB = 5;
    tag->SetParams(nullptr, r);
    EXPECT_EQ(tag->GetParamA(), 0) << "(0, 5) stores both";
    EXPECT_EQ(tag->GetParamB(), 5);

    r.radius = 3000;
    tag->SetParams(nullptr, r);
    r.radius = 0;
    tag->SetParams(nullptr, r);
    EXPECT_EQ(tag->GetRadius(), 3000) << "a radius of 0 keeps the radius";

    // Face names keep within the font's 31 characters.
    std::memset(r.faceName, 'F', sizeof(r.faceName));
    tag->SetParams(nullptr, r);
    EXPECT_EQ(std::strlen(tag->GetFont().lfFaceName), size_t(LF_FACESIZE - 1));
    STagStyle back;
    tag->GetStyleRecord(back);
    EXPECT_EQ(std::strlen(back.faceName), size_t(LF_FACESIZE - 1));

    // Limited to the style's maximum: two billion layers are never built.
    auto wide = WaMake(0, "A", [](STagStyle& s) { s.paramA = 2000000000, s.paramB = 2000000000; });
    EXPECT_EQ(wide->GetParamA(), 16);
    EXPECT_EQ(wide->GetParamB(), 7);
    EXPECT_EQ(wide->GetChildCount(), 7);
}

TEST_F(WordArt, CircleShapesPlaceTheStartAboveOrBelow)
{
    for (int shape = 20; shape <= 23; ++shape) {
        // The two low bits of the shape select the variant: 20 gives b0 = 0 and b1 = 0, 21 gives 1
        // and 0, 22 gives 0 and 1, 23 gives 1 and 1.
        const int b0 = shape & 1, b1 = (shape >> 1) & 1;
        auto tag = WaMake(7, "Cercle", [&](STagStyle& s) { s.shape = shape, s.radius = 5000000; });
        // Once the shape has been turned into a deformation of the private text, the tag reports
        // -3 and no longer the number it was given.
        EXPECT_EQ(tag->GetShape(), -3) << shape;
        CTransfoSpes* pDef = tag->GetPrivateText()->m_pDeformation;
        ASSERT_TRUE(pDef) << shape;
        EXPECT_EQ(pDef->GetTypeCode(), DWORD(kTransfoSpesCercle2));
        POINT h[3];
        pDef->GetHandles(h);
        // The third handle carries flags in its x, not a place: 3, 11, 35 and 43 for the shapes 20
        // to 23.
        EXPECT_EQ(h[2].x, 3 + 8 * b0 + 32 * b1) << shape;
        // y grows downwards, so the smaller y is the higher point. h[0] is the start and h[1] the
        // centre.
        if (b0) {
            EXPECT_LT(h[0].y, h[1].y) << shape << " start above the centre";
        } else {
            EXPECT_GT(h[0].y, h[1].y) << shape << " start below the centre";
        }
        EXPECT_GT(tag->GetChildCount(), 0);
    }

    // A clone inherits the applied deformation: shape -3, one kind-10 item.
    auto tag = WaMake(0, "Rond", [](STagStyle& s) { s.shape = 21, s.radius = 5000000; });
    std::unique_ptr<CDraw> copy(tag->Clone());
    auto* pClone = static_cast<CTag*>(copy.get());
    ASSERT_TRUE(pClone);
    EXPECT_EQ(pClone->GetStyleIndex(), 0);
    EXPECT_EQ(tag->GetShape(), -3);
    EXPECT_EQ(pClone->GetShape(), -3);
    // The clone has a private text of its own, so changing one tag leaves the text of the other
    // alone.
    EXPECT_NE(pClone->GetPrivateText(), tag->GetPrivateText());
    for (CTag* p : {tag.get(), pClone}) {
        int deformations = 0;
        POSITION pos = nullptr;
        p->GetFirstTransformPosition(pos);
        while (pos)
            deformations += p->GetNextTransform(pos)->m_kind == kTransformDeform;
        // Two items would mean that copying had applied the circle a second time on top of the
        // inherited one.
        EXPECT_EQ(deformations, 1);
    }
    EXPECT_EQ(pClone->GetChildCount(), tag->GetChildCount());
}

TEST_F(WordArt, ColourGroupsCopyAllFourColours)
{
    // Three layers, so that the fill, second and line colours each show in one piece. The shadow
    // colour can be checked through the record alone.
    auto tag = WaMake(0, "Abc", [](STagStyle& s) { s.paramB = 3; });
    CSettings in;
    in.m_fillColor = RGB(1, 2, 3);
    in.m_secondColor = RGB(4, 5, 6);
    in.m_lineColor = RGB(7, 8, 9);
    in.m_shadowColor = RGB(10, 11, 12);
    in.m_lineWidth = 999;
    // The number selects the group of settings to take over. Group 6 must leave the record alone
    // though the settings hold new colours; group 8 takes all four.
    tag->ApplySettings(in, 6, TRUE);
    STagStyle r;
    tag->GetStyleRecord(r);
    EXPECT_EQ(r.fillColour, COLORREF(0xFFFFFF)) << "group 6 changes nothing";
    tag->ApplySettings(in, 8, TRUE);
    tag->GetStyleRecord(r);
    EXPECT_EQ(std::vector<COLORREF>({r.fillColour, r.secondColour, r.lineColour, r.shadowColour}),
              std::vector<COLORREF>({RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12)}));
    const auto pieces = wordart_test::Pieces(*tag);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(WaFill(pieces[0]), RGB(1, 2, 3));
    EXPECT_EQ(WaFill(pieces[1]), RGB(4, 5, 6));
    EXPECT_EQ(WaFill(pieces[2]), RGB(7, 8, 9));
}

// Sets the format generation to 4 on entry and again on exit, so a changed value does not reach
// the next test. The constructor's body runs after the services and the document exist, the
// destructor's before they go; the document is destroyed before the services.
struct WaScope {
    WaScope() { SetFormatGeneration(4); }
    ~WaScope() { SetFormatGeneration(4); }
    QuietUserServices services;
    CTavixDoc doc;
};

TEST_F(WordArt, ArchiveTailAndLoadingBuildsNothing)
{
    WaScope scope;
    // Different numbers for each field, so that two fields swapped in the archive would show.
    auto tag = WaMake(0, "Abc", [](STagStyle& s) { s.paramA = 5, s.paramB = 4, s.radius = 1234; });
    const Bytes stored = Store([&](CArchive& ar) {
        ar.m_pDocument = &scope.doc;
        // Calls Serialize directly, so no class name comes first and the bytes can be compared
        // with those written by hand. The operator << further down stores the class too, which
        // loading needs to create the object.
        tag->Serialize(ar);
    });
    // The composite part, then the block, face, character set and four DWORDs.
    const Bytes byHand = Store([&](CArchive& ar) {
        ar.m_pDocument = &scope.doc;
        tag->CComplexDraw::Serialize(ar);
        ar.WriteObject(tag->GetPrivateText());
        // The DWORDs in order: paramA 5, paramB 4, shape -1 as 0xFFFFFFFF and radius 1234.
        ar << CString("Liberation Sans") << BYTE(0) << DWORD(5) << DWORD(4) << DWORD(0xFFFFFFFF) << DWORD(1234);
    });
    EXPECT_EQ(stored, byHand);

    const Bytes whole = Store([&](CArchive& ar) {
        ar.m_pDocument = &scope.doc;
        ar << static_cast<CObject*>(tag.get());
    });
    const int builds = CTag::BuildCount();
    CObject* pOb = nullptr;
    // Emptied before the load, so that nothing cached by an earlier one takes part.
    scope.doc.m_versionCache.clear();
    EXPECT_EQ(Load(whole, [&](CArchive& ar) { ar.m_pDocument = &scope.doc; ar >> pOb; }), 0u);
    std::unique_ptr<CObject> loaded(pOb);
    // The static_cast below checks nothing, so the class is confirmed here first.
    ASSERT_TRUE(loaded && loaded->IsKindOf(RUNTIME_CLASS(CTag01)));
    auto* back = static_cast<CTag*>(loaded.get());
    EXPECT_EQ(CTag::BuildCount(), builds) << "a loaded word art shows its stored pieces";
    // One piece for each of the paramB = 4 layers, read from the archive and not built.
    EXPECT_EQ(back->GetChildCount(), 4);
    EXPECT_EQ(back->GetParamA(), 5);
    EXPECT_EQ(back->GetRadius(), 1234);
    CString text;
    EXPECT_TRUE(back->GetTagText(text));
    EXPECT_EQ(text, CString("Abc"));

    // Damage: a stored paramA of two billion is limited; a private block of
    // another class is refused.
    auto load = [&](const Bytes& bytes) {
        CObject* p = nullptr;
        scope.doc.m_versionCache.clear();
        Load(bytes, [&](CArchive& ar) {
            ar.m_pDocument = &scope.doc;
            ar >> p;
        });
        return std::unique_ptr<CObject>(p);
    };
    Bytes huge = whole;
    const DWORD twoBillion = 2000000000;
    // The four DWORDs are the last 16 bytes: paramA lies at size - 16, paramB at size - 12, shape
    // at size - 8 and radius at size - 4. Anything stored after them would move this place.
    std::memcpy(huge.data() + huge.size() - 16, &twoBillion, 4);
    const auto big = load(huge);
    ASSERT_TRUE(big);
    // 16 is the maximum of style 0, the same limit that SetParams applies. The undamaged paramB
    // next to it stays 4.
    EXPECT_EQ(static_cast<CTag*>(big.get())->GetParamA(), 16);
    EXPECT_EQ(static_cast<CTag*>(big.get())->GetParamB(), 4);
    wordart_test::CWaOtherTextTag odd;
    const Bytes other = Store([&](CArchive& ar) {
        ar.m_pDocument = &scope.doc;
        ar << static_cast<CObject*>(&odd);
    });
    // Stays -1 if nothing is thrown, which then fails the comparison below.
    int cause = -1;
    try {
        load(other);
    } catch (CArchiveException& e) {
        cause = e.m_cause;
    }
    EXPECT_EQ(cause, int(CArchiveException::badClass));
}

// Every style is stored under its class name and read back as that class,
// with its pieces as stored.
TEST_F(WordArt, EveryStyleRoundTrips)
{
    WaScope scope;
    // Must exist before the first tag is made, since building a style may already show a box.
    CMessageBoxScript boxes; // a texture missing from the test's content folder
    for (int style = 0; style < CTag::kStyleCount; ++style) {
        auto tag = WaMake(style, "Ab");
        const Bytes whole = Store([&](CArchive& ar) {
            ar.m_pDocument = &scope.doc;
            ar << static_cast<CObject*>(tag.get());
        });
        CObject* pOb = nullptr;
        scope.doc.m_versionCache.clear();
        EXPECT_EQ(Load(whole, [&](CArchive& ar) { ar.m_pDocument = &scope.doc; ar >> pOb; }), 0u) << style;
        std::unique_ptr<CObject> loaded(pOb);
        ASSERT_TRUE(loaded) << style;
        // Compares the runtime class itself and not with IsKindOf, so a base or derived class
        // would not pass.
        EXPECT_EQ(loaded->GetRuntimeClass(), tag->GetRuntimeClass()) << style;
        auto* back = static_cast<CTag*>(loaded.get());
        EXPECT_EQ(back->GetStyleIndex(), style);
        EXPECT_EQ(back->GetChildCount(), tag->GetChildCount()) << style;
        EXPECT_EQ(back->GetParamA(), tag->GetParamA()) << style;
    }
    std::unique_ptr<CTag> twelve(CTag::CreateFromStyle(12));
    EXPECT_TRUE(twelve->IsKindOf(RUNTIME_CLASS(CTag18)));
}

// Where each piece lies, front to back, and what it is.
std::vector<std::string> WaLayout(CTag& tag)
{
    std::vector<std::string> out;
    for (CDraw* p : wordart_test::Pieces(tag)) {
        CRect rc;
        p->GetRect(&rc);
        CPoint at;
        tag.GetDirectChildOffset(&at, p);
        // GetRect is relative to the piece; with its offset the rectangle is in the tag's
        // coordinates, and a piece that merely moved is noticed too.
        rc.OffsetRect(at);
        out.push_back(std::string(p->GetRuntimeClass()->m_lpszClassName) + " " + std::to_string(rc.left) + "," +
                      std::to_string(rc.top) + "," + std::to_string(rc.right) + "," + std::to_string(rc.bottom));
    }
    return out;
}

// The word art drawn over white, its rectangle's corner at (10, 10).
QImage WaDrawn(CTag& tag)
{
    CRect rc;
    tag.GetRect(&rc);
    rc.NormalizeRect();
    constexpr double zoom = 0.05;
    // Coordinates become pixels by zoom / 1000: a width of 1000000 gives 1000000 * 0.05 / 1000 =
    // 50 pixels, and the 20 leaves 10 on either side.
    QImage image(int(rc.Width() * zoom / 1000) + 20, int(rc.Height() * zoom / 1000) + 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    const RECT all{-100000000, -100000000, 100000000, 100000000};
    // The same scale backwards: 10 * 1000 / 0.05 = 200000 units are 10 pixels. Taking off rc.left
    // and rc.top brings the corner there wherever the tag lies. The huge rectangle keeps all
    // pieces inside the drawn area.
    tag.Draw(int(10 * 1000 / zoom) - rc.left, int(10 * 1000 / zoom) - rc.top, &dc, zoom, 0, 0, all, 0, 0, 0);
    // Detached before the image leaves the function, so the device context does not hold on to it.
    dc.AttachImage(nullptr);
    return image;
}

// A copy (the one printing makes) shows the pieces of its original though
// the clock, which seeds the random choices, has moved on; so does a
// rebuild of the copy (a merge record giving it the same text).
TEST_F(WordArt, CopiesKeepTheRandomChoices)
{
    CMessageBoxScript boxes; // a texture missing from the test's content folder
    for (int style = 0; style < CTag::kStyleCount; ++style) {
        // The seed is fixed before the build, because the random choices are made while the pieces
        // are built.
        tagrandom::FixSeedForTest(1);
        auto tag = WaMake(style, "Tour");
        // The colours given again, as the view does after making it.
        CSettings colours;
        tag->GetSettings(&colours);
        // Done before the layout is recorded, as it may rebuild the pieces.
        tag->ApplySettings(colours, 0, TRUE);
        const std::vector<std::string> shown = WaLayout(*tag);
        ASSERT_FALSE(shown.empty()) << style;
        // From here on, a new random choice would start from another seed, so a layout that stays
        // equal shows that the stored choices were used.
        tagrandom::FixSeedForTest(2);
        const int builds = CTag::BuildCount();
        std::unique_ptr<CDraw> copy(tag->Clone());
        auto* pCopy = static_cast<CTag*>(copy.get());
        ASSERT_TRUE(pCopy) << style;
        EXPECT_EQ(CTag::BuildCount(), builds) << style << ": the copy was built again";
        EXPECT_EQ(WaLayout(*pCopy), shown) << style;
        const QImage drawn = WaDrawn(*tag), copied = WaDrawn(*pCopy);
        // The pixel loop below reads both images with the bounds of the first, so the sizes must
        // agree before it runs.
        ASSERT_EQ(drawn.size(), copied.size()) << style;
        int differ = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differ += drawn.pixel(x, y) != copied.pixel(x, y);
        EXPECT_EQ(differ, 0) << style << ": the copy draws otherwise";
        CRect a, b;
        tag->GetRect(&a);
        pCopy->GetRect(&b);
        EXPECT_EQ(a, b) << style;
        // The same text again still rebuilds. Only the random choices kept by the copy can give
        // the same layout under the second seed.
        pCopy->SetText("Tour");
        EXPECT_EQ(WaLayout(*pCopy), shown) << style << ": rebuilt with other choices";
    }
}

TEST_F(WordArt, GeneratorSequence)
{
    tagrandom::Seed(1);
    std::vector<int> got;
    for (int i = 0; i < 5; ++i)
        got.push_back(tagrandom::Next());
    // The sequence that rand() of the Microsoft C runtime gives after srand(1). Stored choices and
    // recorded places depend on the generator, so these numbers must not change.
    EXPECT_EQ(got, std::vector<int>({41, 18467, 6334, 26500, 19169}));
}

TEST_F(WordArt, TextUpdateFromTheMergeData)
{
    CTavixDoc doc;
    doc.m_pMergeSource = new CMergeDataSource;
    CMergeDataSource& source = *doc.m_pMergeSource;
    source.m_nFields = 3;
    source.m_nCurrent = 3;
    source.m_nRecords = 10;
    source.m_arrDisplay.SetSize(23);
    // The fields <<0>>, <<1>> and <<2>> are read from the slots 20, 21 and 22.
    source.m_arrDisplay[20] = "Jean";
    source.m_arrDisplay[21] = "C:\\new";
    source.m_arrDisplay[22] = "abcde";
    // The character that makes an internal name a merge expression; without it the name is plain
    // text, as the last case shows.
    const CString mark = CString() + char(kFieldMark);
    // An expression, the current record and the text it must give. "@#/" at record 3 of 10 gives
    // "3/10" and "@#A" at record 2 gives "B". The backslash in "C:\\new" must come through
    // unchanged, "L2" turns the first space into a line break, and <<9>>, beyond the three fields,
    // adds nothing.
    struct Row {
        const char* name;
        int record;
        const char* text;
    } rows[] = {
        {"@<<0>>+\" \"+<<1>>", 3, "Jean C:\\new"},
        {"@#/", 3, "3/10"},
        {"@#A", 2, "B"},
        {"@#", 4, "4"},
        {"@<<2>>+*020", 3, "abcdeabcde - abcde - abcde - "},
        {"L2@\"Jean Pierre Dupont\"+<<9>>", 3, "Jean\rPierre Dupont"},
    };
    for (const Row& row : rows) {
        auto tag = WaMake(0, "x", [](STagStyle& s) { s.paramB = 1; });
        // Set before the merge call, which reads the record number from the source.
        source.m_nCurrent = row.record;
        tag->SetInternalName(mark + row.name);
        tag->ApplyMergeRecord(&source, nullptr);
        CString text;
        tag->GetTagText(text);
        EXPECT_EQ(std::string(text.GetString()), row.text) << row.name;
        EXPECT_EQ(tag->GetChildCount(), 1);
    }
    // Without the mark nothing changes and nothing is rebuilt.
    auto tag = WaMake(0, "x");
    tag->SetInternalName("@#/");
    const int builds = CTag::BuildCount();
    tag->ApplyMergeRecord(&source, nullptr);
    EXPECT_EQ(CTag::BuildCount(), builds);
}

// Name references read the word art's text; an "FX" name measures nothing.
TEST_F(WordArt, NameReferences)
{
    auto tag = WaMake(4, "Mot");
    tag->SetInternalName("FX");
    CObList list;
    tag->CollectNameRefs(&list);
    ASSERT_EQ(list.GetCount(), 1);
    // The list holds plain pointers and does not delete them, so the reference is taken over here.
    std::unique_ptr<CNameRef> ref(static_cast<CNameRef*>(list.GetHead()));
    EXPECT_EQ(ref->m_pObject, tag.get());
    EXPECT_EQ(ref->m_nValue, 0);
    CString text;
    tag->GetMergeText(text);
    EXPECT_EQ(text, CString("Mot"));
}

TEST_F(WordArt, ReplaceTextWholeOrEveryOccurrence)
{
    auto tag = WaMake(0, "la la");
    const int builds = CTag::BuildCount();
    // TRUE asks for the whole text to match: "la" is not "la la". A refused replacement must not
    // rebuild either.
    EXPECT_FALSE(tag->ReplaceText("la", "do", TRUE)) << "whole text differs";
    EXPECT_EQ(CTag::BuildCount(), builds);
    EXPECT_FALSE(tag->ReplaceText("mi", "do", FALSE));
    EXPECT_TRUE(tag->ReplaceText("la", "do", FALSE));
    CString text;
    tag->GetTagText(text);
    EXPECT_EQ(text, CString("do do"));
    EXPECT_TRUE(tag->ReplaceText("do do", "fin", TRUE));
    tag->GetTagText(text);
    EXPECT_EQ(text, CString("fin"));
    // Two successful calls, two builds: the two occurrences of "la" are replaced together in one
    // rebuild.
    EXPECT_EQ(CTag::BuildCount(), builds + 2);
}

TEST_F(WordArt, ContextMenuOffersHyperlinkOnlyWithHtml)
{
    WordArtState state;
    text_test::ScopedState scope(state);
    for (BOOL html : {FALSE, TRUE}) {
        // Set before the menu is loaded, since loading asks the state whether HTML is on.
        state.html = html;
        CTag01 tag;
        ZqMenu menu;
        ASSERT_TRUE(tag.LoadContextMenu(menu));
        const auto items = menu.Items();
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items.front().nID, 33095u);
        // The two escapes are the UTF-8 bytes of the capital E with acute accent. The literal is
        // split because the "d" that follows is a hexadecimal digit and would otherwise become
        // part of the second escape.
        EXPECT_EQ(items.front().text, "&\xC3\x89" "diter le texte...");
        bool hyperlink = false, other = false, remove = false;
        for (const auto& item : items) {
            hyperlink |= item.nID == 33395 && item.text == "Hyperlien";
            other |= item.nID == 33089;
            remove |= item.nID == 33097;
        }
        // Present exactly when HTML is on, while the other two commands must be there in both
        // passes.
        EXPECT_EQ(hyperlink, bool(html));
        EXPECT_TRUE(other && remove);
    }
}

} // namespace
