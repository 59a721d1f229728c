// The word-art styles 17 to 21: soft pictures, the extruded figure and the
// textures.
#include "figures/CFigure.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/wordart/CTagStyles3.h"
#include "pictures/CForeBmp.h"
#include "pictures/SEffet.h"
#include "platform/gdi/CDC.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/KeyboardLayout.h"
#include "tests/graphictext/WordArtFixture.h"
#include "tests/text/TestAppState.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using wordart_test::Pieces;

namespace {

// The content folder of the test: the texture pictures in a folder of
// their own; every look-up is recorded.
class W3ContentState : public text_test::TestState {
public:
    // The base is given the app state current at this moment, so the object has to be made before
    // SetAppState puts it in force.
    explicit W3ContentState(const QString& folder) : TestState(AppState()), m_folder(folder) {}
    // Finds illustrations only, and only those present in the test's folder. A hit returns 1 with
    // the full path; any other request returns 0 with an empty path.
    int ResolveResourcePath(CString& path, LPCTSTR sub, LPCTSTR name, int kind, int) override
    {
        // Recorded before the look-up, so requests that find nothing are listed too, in a form
        // such as TAGS/07.JPG.
        asked.push_back(CString(sub ? sub : "") + "/" + name);
        // The sub-folder is recorded but not searched, which is why Install writes its files
        // directly into the folder.
        const QString file = QDir(m_folder).filePath(QString::fromLatin1(name));
        path = kind == kResIllustrations && QFile::exists(file) ? CString::FromQString(file) : CString();
        return path.IsEmpty() ? 0 : 1;
    }
    std::vector<CString> asked;

private:
    QString m_folder;
};

// Each test runs with an empty texture folder of its own and has its message boxes counted. The
// constructor puts m_state in force and the destructor puts the former state back.
class WordArtStyles3 : public wordart_test::WordArtTest {
protected:
    WordArtStyles3() : m_state(m_installed.path())
    {
        m_previous = &AppState();
        SetAppState(&m_state);
        // A missing texture is reported only once, so a report made by an earlier test would
        // otherwise silence the one expected here.
        CTagB::ResetTextureReportForTest();
    }
    ~WordArtStyles3() override
    {
        // Has to happen here, because m_state is destroyed as soon as this body ends.
        SetAppState(m_previous);
    }
    // Writes a plain 32 x 32 picture. Call it before building the tag that needs it. JPEG may
    // shift the colour a little, so tests compare it within limits. A failed ASSERT leaves only
    // this function, and the calling test goes on.
    void Install(const char* name, QColor colour)
    {
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QDir(m_installed.path()).filePath(name), "JPG"));
    }

    // Declared before m_state, whose constructor reads this path; members are built in the order
    // of declaration.
    QTemporaryDir m_installed;
    W3ContentState m_state;
    CAppState* m_previous = nullptr;
    CMessageBoxScript m_boxes;
};

// Always 48 pt, with a black fill unless edit, which runs last, sets another.
std::unique_ptr<CTag> W3Make(int style, const char* text, const std::function<void(STagStyle&)>& edit = {})
{
    return wordart_test::MakeStyle(style, text, 48.0, [&](STagStyle& r) {
        r.fillColour = RGB(0, 0, 0), r.secondColour = RGB(0, 255, 0), r.lineColour = RGB(0, 0, 255);
        r.shadowColour = RGB(200, 0, 0);
        if (edit)
            edit(r);
    });
}

// Returns the frontmost picture piece, or null if the tag has none. The tag owns it, so a
// temporary tag must last until the end of the expression that uses the pointer.
CForeBmp* W3Picture(CTag& tag)
{
    for (CDraw* p : Pieces(tag))
        if (p->IsKindOf(RUNTIME_CLASS(CForeBmp)))
            return static_cast<CForeBmp*>(p);
    return nullptr;
}

// The object or one of its parts carries an extrusion.
bool W3Extruded(CDraw* p)
{
    if (p->HasExtrusion() || p->GetExtrusionObject())
        return true;
    if (CComplexDraw* group = CComplexDraw::AsComplex(p)) {
        POSITION pos = nullptr;
        group->GetFirstChildPosition(&pos);
        // GetNextChild moves pos on, and a null pos ends the walk. Groups inside groups are
        // covered by the recursion.
        while (pos)
            if (CDraw* child = group->GetNextChild(&pos); child && W3Extruded(child))
                return true;
    }
    return false;
}

// Reads the result bitmap, with the effects worked in; the texture tests read m_bmpOriginal
// instead.
QImage W3Shown(CForeBmp* p) { return L_BitmapToImage(&p->m_dib.m_bmpResult); }

// The kinds stay in the order of GetEffects, so the comparisons check the order of the effects as
// well as their presence.
std::vector<int> W3EffectKinds(CForeBmp* p)
{
    std::vector<SEffet> effects;
    p->m_dib.GetEffects(effects);
    std::vector<int> kinds;
    for (const SEffet& e : effects)
        kinds.push_back(e.m_nType);
    return kinds;
}

// 400 pixels on the longer side, more for a long text so that its letters
// keep 160 pixels of height, at most 2400.
TEST(WordArtSoftPicture, PictureSizeKeepsTheLettersTall)
{
    // In the first row a longer side of 400 would leave letters 100 high, so the height is raised
    // to 160 and the width to 640. In the last row 160 would need a width of 160000; the limit of
    // 2400 leaves 2.4, cut to 2.
    const struct {
        int w, h, cx, cy;
    } rows[] = {
        {8000, 2000, 640, 160},     // wide: the letters' height rules
        {4000, 2000, 400, 200},     // not so wide: the longer side rules
        {2000, 8000, 100, 400},     // tall
        {5000, 5000, 400, 400},     // square
        {3, 1000000, 1, 400},       // a sliver keeps one pixel
        {1000000, 1000, 2400, 2},   // a long line stops at the largest side
    };
    for (const auto& r : rows)
        EXPECT_EQ(CTagA::PictureSize(r.w, r.h), CSize(r.cx, r.cy)) << r.w << " x " << r.h;
}

// The alpha in the stem of a "T" and at its bottom-left corner.
TEST_F(WordArtStyles3, SoftPicturesSizeAndAlpha)
{
    for (int style : {17, 18}) {
        auto wide = W3Make(style, "TTTTTTTT");
        CForeBmp* picture = W3Picture(*wide);
        ASSERT_TRUE(picture) << style;
        ASSERT_EQ(wide->GetChildCount(), 1);
        const QImage shown = W3Shown(picture);
        // The margin lies on both sides and depends on paramA, so it is taken off before the
        // letter height is compared.
        const int border = 2 * CTagA::MarginPixels(wide->GetParamA());
        EXPECT_GE(shown.height() - border, CTagA::kLetterPixels - 1) << style;
        EXPECT_GT(shown.width(), shown.height()) << style;
        CRect frame;
        picture->GetRect(&frame);
        // The picture must have the proportions of its frame, or the letters would be stretched.
        // Rounding to whole pixels explains the tolerance.
        EXPECT_NEAR(shown.height(), double(frame.Height()) / frame.Width() * shown.width(), 1.5) << style;

        auto tall = W3Make(style, "T");
        const QImage one = W3Shown(W3Picture(*tall));
        // A single T is taller than wide, so the longer side rules and its height without the
        // border is 400.
        EXPECT_EQ(one.height() - border, 400) << style;
        EXPECT_LT(one.width(), one.height()) << style;
        // Style 17's mask is taken after the noise: the background is
        // transparent up to its grain.
        EXPECT_LE(qAlpha(one.pixel(0, one.height() - 1)), style == 17 ? 64 : 0)
            << style << ": the background is transparent";
        // The middle of the picture falls in the stem of the T.
        EXPECT_GT(qAlpha(one.pixel(one.width() / 2, one.height() / 2)), 200) << style << ": the letter is opaque";
    }
    // Style 17: soft edges.
    const QImage soft = W3Shown(W3Picture(*W3Make(17, "T")));
    int partial = 0;
    // The middle row crosses the stem, so partly transparent pixels come from its two edges. A
    // hard mask would give hardly any.
    for (int x = 0; x < soft.width(); ++x)
        partial += qAlpha(soft.pixel(x, soft.height() / 2)) > 0 && qAlpha(soft.pixel(x, soft.height() / 2)) < 255;
    EXPECT_GT(partial, 2);
}

TEST_F(WordArtStyles3, Style18MaskFollowsTheSourceAndMosaicIsOptional)
{
    // Across the middle of the letters, the border (as wide as the blur
    // asks) left out.
    auto alphaRow = [](CTag& tag) {
        const QImage shown = W3Shown(W3Picture(tag));
        const int border = CTagA::MarginPixels(tag.GetParamA());
        std::vector<int> row;
        // The margin grows with paramA, so rows taken with the border for 3 and 60 would differ in
        // length even where the letters match.
        for (int x = border; x < shown.width() - border; ++x)
            row.push_back(qAlpha(shown.pixel(x, shown.height() / 2)));
        return row;
    };
    auto light = W3Make(18, "T", [](STagStyle& s) { s.paramA = 3, s.paramB = 0; });
    auto heavy = W3Make(18, "T", [](STagStyle& s) { s.paramA = 60, s.paramB = 0; });
    EXPECT_EQ(alphaRow(*light), alphaRow(*heavy)) << "the mask does not take the blur";
    // paramB stays 0 here, so the two pictures compared differ only in their blur.
    auto seventeen = [](int blur) { return W3Make(17, "T", [&](STagStyle& s) { s.paramA = blur, s.paramB = 0; }); };
    EXPECT_NE(alphaRow(*seventeen(3)), alphaRow(*seventeen(60))) << "style 17's mask does";

    EXPECT_EQ(W3EffectKinds(W3Picture(*light)), (std::vector<int>{2}));
    // Any paramB above 0 should add the second effect: with 0 the list is just 2, with 8 it is 2
    // and then 4.
    auto tiled = W3Make(18, "T", [](STagStyle& s) { s.paramB = 8; });
    EXPECT_EQ(W3EffectKinds(W3Picture(*tiled)), (std::vector<int>{2, 4}));
    EXPECT_EQ(W3Picture(*tiled)->m_dib.GetColorAdjustments().m_nBrightness, 30);
    EXPECT_EQ(W3EffectKinds(W3Picture(*seventeen(5))), (std::vector<int>{2, 1}));
}

TEST_F(WordArtStyles3, ColourChangesRebuildOnlyThePictureStyles)
{
    CSettings s;
    s.m_fillColor = RGB(10, 20, 30), s.m_secondColor = 1, s.m_lineColor = 2, s.m_shadowColor = RGB(1, 2, 3);
    // Styles 20 and 21 look up a texture while building, so the files are put in place first.
    Install("07.JPG", Qt::red);
    Install("01.JPG", Qt::red);
    for (int style : {17, 18, 19, 20, 21}) {
        auto tag = W3Make(style, "Ab");
        // The counter is shared by all tags, so it is read after W3Make and only the increase
        // caused by ApplySettings counts.
        const int before = CTag::BuildCount();
        tag->ApplySettings(s, 0, TRUE);
        const bool rebuilt = CTag::BuildCount() > before;
        // Styles 17 to 19 have to be built again to show new colours. Styles 20 and 21 keep their
        // pieces and pass the colours on, which the loop below checks on the shadow colour.
        EXPECT_EQ(rebuilt, style <= 19) << style;
        if (style >= 20)
            for (CDraw* p : Pieces(*tag)) {
                CSettings got;
                p->GetSettings(&got);
                EXPECT_EQ(got.m_shadowColor, RGB(1, 2, 3)) << style;
            }
    }
}

TEST_F(WordArtStyles3, Style19ExtrudedFigure)
{
    auto tag = W3Make(19, "Ab", [](STagStyle& s) { s.fillColour = RGB(255, 0, 0), s.shadowColour = RGB(0, 0, 255); });
    ASSERT_EQ(tag->GetChildCount(), 1);
    CDraw* figure = Pieces(*tag).front();
    EXPECT_TRUE(figure->HasExtrusion());
    // Drawn: the extrusion faces in the shadow colour behind the face.
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    const RECT clip{-100000000, -100000000, 100000000, 100000000};
    CRect rc;
    tag->GetRect(&rc);
    // The shift of 200000 and 400000 units leaves 10 pixels at the left and 20 at the top, so
    // extrusion faces outside the bounds still land in the image.
    tag->Draw(-rc.left + 200000, -rc.top + 400000, &dc, 0.05, 0, 0, clip, 0, 0, 0);
    dc.AttachImage(nullptr);
    long face = 0, sides = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            face += image.pixel(x, y) == qRgb(255, 0, 0);
            // Anything neither pure red nor white counts, since the shade of an extrusion face
            // need not be the plain shadow colour.
            sides += image.pixel(x, y) != qRgb(255, 0, 0) && image.pixel(x, y) != qRgb(255, 255, 255);
        }
    EXPECT_GT(face, 100);
    EXPECT_GT(sides, 10);
}

// The texture comes from the content folder, never from the current
// directory, and a number outside the style's range opens nothing.
TEST_F(WordArtStyles3, TexturesComeFromTheContentFolderOnly)
{
    Install("07.JPG", QColor(255, 0, 0));
    QTemporaryDir elsewhere;
    QImage decoy(32, 32, QImage::Format_RGB32);
    decoy.fill(QColor(0, 0, 255));
    ASSERT_TRUE(decoy.save(QDir(elsewhere.path()).filePath("07.JPG"), "JPG"));
    const QString previous = QDir::currentPath();
    // The decoy has the same file name but is blue, so the colour of the picture shows which
    // folder was read. The directory is changed back before the first check that could leave the
    // test.
    QDir::setCurrent(elsewhere.path());
    auto tag = W3Make(20, "Ab", [](STagStyle& s) { s.paramA = 7, s.paramB = 0; });
    QDir::setCurrent(previous);
    CForeBmp* picture = W3Picture(*tag);
    ASSERT_TRUE(picture);
    const QImage shown = L_BitmapToImage(&picture->m_dib.m_bmpOriginal);
    const QRgb centre = shown.pixel(shown.width() / 2, shown.height() / 2);
    EXPECT_GT(qRed(centre), 200);
    EXPECT_LT(qBlue(centre), 60);
    EXPECT_EQ(m_boxes.Count(), 0);

    // Cleared so that the list holds only the look-ups of the next build.
    m_state.asked.clear();
    auto limited = W3Make(20, "Ab", [](STagStyle& s) { s.paramA = 99; });
    for (const CString& name : m_state.asked)
        EXPECT_EQ(name, CString("TAGS/07.JPG")) << "99 is limited to the style's range";
    m_state.asked.clear();
    auto none = W3Make(21, "Ab", [](STagStyle& s) { s.paramA = 0, s.paramB = 5; });
    EXPECT_TRUE(m_state.asked.empty()) << "0 is outside style 21's range";
    // Even without a texture number the tag still gets its picture piece.
    EXPECT_TRUE(W3Picture(*none));
    // 07.JPG is installed, so the empty path comes from the range of style 21 and not from a
    // missing file.
    EXPECT_EQ(CTagB::TexturePath(21, 7), CString());
    EXPECT_EQ(CTagB::TexturePath(20, 1), CString());
}

TEST_F(WordArtStyles3, MissingTextureIsReportedOnceAndShowsGrey)
{
    auto first = W3Make(21, "Ab", [](STagStyle& s) { s.paramA = 3; });
    auto second = W3Make(21, "Ab", [](STagStyle& s) { s.paramA = 4; });
    // Nothing is installed, so both builds miss their texture, but only the first, number 3,
    // brings up a box.
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_GE(m_boxes.Boxes()[0].text.Find("03.JPG"), 0);
    const QImage grey = L_BitmapToImage(&W3Picture(*second)->m_dib.m_bmpOriginal);
    ASSERT_FALSE(grey.isNull());
    EXPECT_EQ(qRed(grey.pixel(0, 0)), 128);
    // The missing file costs neither piece: the second tag still has its text and a grey picture,
    // and remains a masked picture.
    EXPECT_EQ(second->GetChildCount(), 2);
    EXPECT_EQ(second->GetComplexType(), int(kComplexMaskedPicture));
}

TEST_F(WordArtStyles3, TextureBoundsAndExtrusion)
{
    Install("07.JPG", QColor(255, 0, 0));
    // paramB is the depth: 0 must leave the text flat and 4 must extrude it.
    for (int depth : {0, 4}) {
        auto tag = W3Make(20, "Ab", [&](STagStyle& s) { s.paramB = depth; });
        const auto pieces = Pieces(*tag);
        ASSERT_EQ(pieces.size(), 2u);
        CDraw* text = pieces.front();
        EXPECT_TRUE(text->IsKindOf(RUNTIME_CLASS(CTTBlock)));
        EXPECT_TRUE(pieces.back()->IsKindOf(RUNTIME_CLASS(CForeBmp)));
        CRect bounds, piece;
        tag->GetRect(&bounds);
        text->GetRect(&piece);
        CPoint at;
        tag->GetDirectChildOffset(&at, text);
        // The text's rectangle is moved by its offset into the tag's coordinates. The tag's bounds
        // must equal it exactly, so the picture behind adds nothing to them.
        piece.OffsetRect(at);
        EXPECT_EQ(bounds, piece) << depth;
        EXPECT_EQ(W3Extruded(text), depth != 0) << depth;
    }
    Install("01.JPG", QColor(255, 0, 0));
    auto whole = W3Make(21, "Ab", [](STagStyle& s) { s.paramA = 1, s.paramB = 5; });
    // Here the search starts at the tag itself, so the extrusion may sit on the group or on one of
    // its parts.
    EXPECT_TRUE(W3Extruded(whole.get()));
}

} // namespace
