// Where the ink of the word-art styles lies, each drawn alone on a white
// image: inside the object's rectangle, and the styled fills inside the
// letters they fill.
#include "figures/CFigure.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "graphictext/wordart/CTag.h"
#include "graphictext/wordart/TagBuild.h"
#include "pictures/CForeBmp.h"
#include "platform/gdi/CDC.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/common/TestOutput.h"
#include "tests/graphictext/BlockFixture.h"
#include "tests/graphictext/WordArtFixture.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using wordart_test::Pieces;

namespace {

class WordArtGeometry : public wordart_test::WordArtTest {};

const RECT kAll{-100000000, -100000000, 100000000, 100000000};
constexpr double kZoom = 0.035;
constexpr int kMargin = 20;

// The style drawn with its rectangle's corner kMargin pixels from the
// image's; box is the rectangle in pixels.
QImage DrawStyle(CDraw& tag, QRect* box = nullptr)
{
    CRect rc;
    tag.GetRect(&rc);
    rc.NormalizeRect();
    const int margin = int(kMargin * 1000 / kZoom);
    const int w = int(rc.Width() * kZoom / 1000), h = int(rc.Height() * kZoom / 1000);
    QImage image(w + 2 * kMargin, h + 2 * kMargin, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    tag.Draw(margin - rc.left, margin - rc.top, &dc, kZoom, 0, 0, kAll, 0, 0, 0);
    dc.AttachImage(nullptr);
    if (box)
        *box = QRect(kMargin, kMargin, w, h);
    return image;
}

bool Inked(QRgb p) { return qRed(p) < 235 || qGreen(p) < 235 || qBlue(p) < 235; }

int CountIf(const QImage& image, const std::function<bool(int, int)>& pred)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += pred(x, y);
    return n;
}

} // namespace

// Every style keeps its ink within its rectangle (a pixel of rounding
// allowed), and draws some.
TEST_F(WordArtGeometry, EveryStyleInksOnlyItsRectangle)
{
    CMessageBoxScript boxes; // styles 20 and 21 without their textures
    for (int style = 0; style < 22; ++style) {
        tagrandom::FixSeedForTest(7);
        auto tag = wordart_test::MakeStyle(style, "Pavonel", 48, {});
        QRect box;
        const QImage image = DrawStyle(*tag, &box);
        const QRect allowed = box.adjusted(-1, -1, 1, 1);
        const int outside =
            CountIf(image, [&](int x, int y) { return !allowed.contains(x, y) && Inked(image.pixel(x, y)); });
        EXPECT_EQ(outside, 0) << "style " << style;
        if (outside)
            image.save(pavo_test::OutputFile(QString("style%1-astray.png").arg(style)));
        EXPECT_GT(CountIf(image, [&](int x, int y) { return Inked(image.pixel(x, y)); }), box.width() * box.height() / 20)
            << "style " << style;
    }
}

// Every preset envelope keeps the deformed letters' ink within the
// object's rectangle (a pixel of rounding allowed, and a hairline's), as
// graphic text from the shape palette (-1) and as word art of every style
// built on the shape (one case a style, so that the suite's shares split it).
class WordArtPresetGeometry : public wordart_test::WordArtTest, public ::testing::WithParamInterface<int> {};

TEST_P(WordArtPresetGeometry, EveryPresetInksOnlyItsRectangle)
{
    CMessageBoxScript boxes; // styles 20 and 21 without their textures
    const int style = GetParam();
    const std::string what = style < 0 ? "graphic text" : "word art " + std::to_string(style);
    const std::string file = style < 0 ? "text" : "style" + std::to_string(style);
    auto make = [style](int shape) -> std::unique_ptr<CDraw> {
        if (style >= 0)
            return wordart_test::MakeStyle(style, "D\xE9" "formation", 48, [&](STagStyle& r) { r.shape = shape; });
        auto b = graphictext_test::MakeBlock("D\xE9" "formation", 1, 48);
        POINT h[16];
        b->GetPresetShapeHandles(h, shape); // as the shape palette does
        b->SetDeformation(kTransfoSpesLibre, h);
        b->ApplyDeformation(TRUE);
        return b;
    };
    for (int shape = 0; shape < 20; ++shape) {
        tagrandom::FixSeedForTest(7);
        auto object = make(shape);
        QRect box;
        const QImage image = DrawStyle(*object, &box);
        // A pixel of rounding, and one more where a piece has a hairline
        // outline: a device pixel drawn about the outline, which the
        // rectangle (no allowance for line widths) leaves out.
        bool hairline = false;
        if (CComplexDraw* group = CComplexDraw::AsComplex(object.get())) {
            POSITION pos = nullptr;
            group->GetFirstChildPosition(&pos);
            while (pos) {
                const CSettings s = wordart_test::StyleOf(group->GetNextChild(&pos));
                hairline = hairline || (s.m_lineWidth == 0 && s.m_dashStyle != 5);
            }
        }
        // Measured from the rectangle's exact edges, not its whole pixels.
        CRect rc;
        object->GetRect(&rc);
        rc.NormalizeRect();
        const double slack = hairline ? 2 : 1;
        const QRectF allowed(kMargin - slack, kMargin - slack, rc.Width() * kZoom / 1000 + 2 * slack,
                             rc.Height() * kZoom / 1000 + 2 * slack);
        // A pixel is allowed when it begins within the allowance.
        auto within = [&](int x, int y) {
            return x + 1 > allowed.left() && x < allowed.right() && y + 1 > allowed.top() && y < allowed.bottom();
        };
        const int outside = CountIf(image, [&](int x, int y) { return !within(x, y) && Inked(image.pixel(x, y)); });
        EXPECT_EQ(outside, 0) << what << ", shape " << shape;
        if (outside)
            image.save(pavo_test::OutputFile(QString("shape%1-%2-astray.png").arg(shape).arg(QString::fromStdString(file))));
        EXPECT_GT(CountIf(image, [&](int x, int y) { return Inked(image.pixel(x, y)); }), 500)
            << what << ", shape " << shape;
    }
}

INSTANTIATE_TEST_SUITE_P(GraphicTextAndStyles, WordArtPresetGeometry, ::testing::Range(-1, CTag::kStyleCount));

// Style 13's gradients fill the letters, not squares about them: drawn once
// with its gradients and once with solid faces, every gradient pixel lies in
// the solid letters.
TEST_F(WordArtGeometry, Style13GradientsFillTheLetters)
{
    tagrandom::FixSeedForTest(7);
    // Gradient from blue to red over a green back.
    auto tag = wordart_test::MakeStyle(13, "Pavonel", 48, [](STagStyle& r) {
        r.fillColour = RGB(255, 0, 0);
        r.secondColour = RGB(0, 255, 0);
        r.lineColour = RGB(0, 0, 255);
    });
    const QImage gradient = DrawStyle(*tag);
    int faces = 0;
    for (CDraw* p : Pieces(*tag)) {
        if (p->GetColorMark() == 0)
            continue;
        ++faces;
        CSettings s = wordart_test::StyleOf(p);
        s.m_fillKind = kFillSolid;
        p->ApplySettings(s, 14, TRUE); // drawn black
    }
    ASSERT_EQ(faces, 7);
    const QImage plain = DrawStyle(*tag);
    gradient.save(pavo_test::OutputFile("style13-gradient.png"));
    plain.save(pavo_test::OutputFile("style13-plain.png"));
    auto graded = [](QRgb p) { return qGreen(p) < 80 && (qRed(p) > 100 || qBlue(p) > 100); };
    auto letter = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint q(x + dx, y + dy);
                if (plain.valid(q) && qGray(plain.pixel(q)) < 60)
                    return true;
            }
        return false;
    };
    const int gradedPixels = CountIf(gradient, [&](int x, int y) { return graded(gradient.pixel(x, y)); });
    const int astray =
        CountIf(gradient, [&](int x, int y) { return graded(gradient.pixel(x, y)) && !letter(x, y); });
    EXPECT_GT(gradedPixels, 2000);
    EXPECT_EQ(astray, 0) << "of " << gradedPixels;
}

// Styles 14 and 15 stroke their letters' outlines opened (code 6): every
// letter keeps all its strokes, so the opened outline inks wherever the
// merely cut one (code 7) does ("o" is no "c", "l" no "]").
TEST_F(WordArtGeometry, OpenedOutlinesKeepEveryStrokeOfTheLetters)
{
    auto block = graphictext_test::MakeBlock("Pavonel", 1, 48);
    auto stroke = [](CDraw* pChar, int code) {
        std::unique_ptr<CDraw> figure(pChar->ConvertToFigure());
        auto* f = dynamic_cast<CFigure*>(figure.get());
        if (f)
            f->BuildForTextShape(code);
        CSettings s;
        figure->GetSettings(&s);
        tagbuild::TagPlainSolid(s);
        tagbuild::TagSetWidth(s, 1);
        figure->ApplySettings(s, 0, TRUE);
        QImage image(140, 140, QImage::Format_RGB32);
        image.fill(Qt::white);
        CDC dc;
        dc.AttachImage(&image);
        CRect rc;
        figure->GetRect(&rc);
        rc.NormalizeRect();
        figure->Draw(int(20 * 1000 / kZoom) - rc.left, int(20 * 1000 / kZoom) - rc.top, &dc, kZoom, 0, 0, kAll,
                     0, 0, 0);
        dc.AttachImage(nullptr);
        return image;
    };
    int letters = 0;
    for (POSITION pos = block->FirstTextPos(); pos; block->NextTextPos(pos)) {
        CDraw* pChar = block->GetChildAtPos(pos);
        if (!CTTChar::AsTTChar(pChar) || CTTChar::AsTTChar(pChar)->IsControlChar())
            continue;
        ++letters;
        const QImage cut = stroke(pChar, 7), opened = stroke(pChar, 6);
        const int inked = CountIf(cut, [&](int x, int y) { return Inked(cut.pixel(x, y)); });
        const int missing = CountIf(cut, [&](int x, int y) {
            if (!Inked(cut.pixel(x, y)))
                return false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (opened.valid(x + dx, y + dy) && Inked(opened.pixel(x + dx, y + dy)))
                        return false;
            return true;
        });
        EXPECT_GT(inked, 50) << "letter " << letters;
        EXPECT_EQ(missing, 0) << "letter " << letters << " of " << inked << " pixels";
    }
    EXPECT_EQ(letters, 7);
}

// Style 18 shows its blurred picture through the sharp letters: the soft
// mask's edge is the kit's 16-pixel neighbourhood (8 pixels each way), so
// the 400-pixel picture is transparent wherever no letter lies within 8
// pixels, and the letters' cores are opaque.
TEST_F(WordArtGeometry, Style18ShowsThroughTheLettersOnly)
{
    auto tag = wordart_test::MakeStyle(18, "Pavonel", 48, {});
    auto* picture = dynamic_cast<CForeBmp*>(Pieces(*tag).front());
    ASSERT_TRUE(picture);
    const QImage letters = L_BitmapToImage(&picture->m_dib.m_bmpOriginal);
    const QImage hidden = L_BitmapToImage(&picture->m_dib.m_bmpMask); // white: transparent
    ASSERT_EQ(letters.size(), hidden.size());
    auto near = [&](int x, int y, int r) {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (letters.valid(x + dx, y + dy) && qGray(letters.pixel(x + dx, y + dy)) < 128)
                    return true;
        return false;
    };
    int away = 0, showing = 0, cores = 0, opaque = 0;
    for (int y = 0; y < letters.height(); ++y)
        for (int x = 0; x < letters.width(); ++x) {
            const int transparency = qGray(hidden.pixel(x, y));
            if (!near(x, y, 9)) {
                ++away;
                showing += transparency < 250;
            } else if (qGray(letters.pixel(x, y)) < 128 && [&] {
                           for (int dy = -3; dy <= 3; ++dy)
                               for (int dx = -3; dx <= 3; ++dx)
                                   if (!letters.valid(x + dx, y + dy) || qGray(letters.pixel(x + dx, y + dy)) >= 128)
                                       return false;
                           return true;
                       }()) {
                ++cores;
                opaque += transparency < 128;
            }
        }
    EXPECT_GT(away, 1000);
    EXPECT_EQ(showing, 0) << "of " << away << " pixels away from the letters";
    EXPECT_GT(cores, 100);
    EXPECT_GT(opaque, cores * 9 / 10) << "of " << cores << " letter cores";
}

// Style 11's letters are tilted and widened, each face with its back: drawn
// alone, every face's ink lies on its back's (the faces of copied tilted
// letters once drew upright, or not at all after their outline changed).
TEST_F(WordArtGeometry, Style11FacesLieOnTheirBacks)
{
    tagrandom::FixSeedForTest(7);
    auto tag = wordart_test::MakeStyle(11, "LOT", 48, [](STagStyle& r) {
        r.fillColour = RGB(255, 0, 0);
        r.secondColour = RGB(0, 0, 255);
    });
    CRect rc;
    tag->GetRect(&rc);
    rc.NormalizeRect();
    auto draw = [&](CDraw* piece) {
        QImage image(int(rc.Width() * kZoom / 1000) + 2 * kMargin, int(rc.Height() * kZoom / 1000) + 2 * kMargin,
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        CDC dc;
        dc.AttachImage(&image);
        CPoint at;
        tag->GetDirectChildOffset(&at, piece);
        piece->Draw(int(kMargin * 1000 / kZoom) - rc.left + at.x, int(kMargin * 1000 / kZoom) - rc.top + at.y, &dc,
                    kZoom, 0, 0, kAll, 0, 0, 0);
        dc.AttachImage(nullptr);
        return image;
    };
    const std::vector<CDraw*> pieces = Pieces(*tag);
    ASSERT_EQ(pieces.size(), 6u); // face, back for each letter, the first letter in front
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
        const QImage face = draw(pieces[i]), back = draw(pieces[i + 1]);
        const int faceInk = CountIf(face, [&](int x, int y) { return Inked(face.pixel(x, y)); });
        const int astray = CountIf(face, [&](int x, int y) {
            if (!Inked(face.pixel(x, y)))
                return false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (back.valid(x + dx, y + dy) && Inked(back.pixel(x + dx, y + dy)))
                        return false;
            return true;
        });
        EXPECT_GT(faceInk, 300) << "letter " << i / 2;
        EXPECT_EQ(astray, 0) << "letter " << i / 2 << ": of " << faceInk;
    }
}

// Every accent of "Noël Été Ça" shows in every style: the greeting drawn
// whole and with one accent left off differs by ink (not paper) in at least
// one place of a few pixels, for each of the four accents (one at a time, so
// that a style that blurs neighbouring accents into one patch still shows
// each).
TEST_F(WordArtGeometry, EveryStyleShowsTheAccents)
{
    CMessageBoxScript boxes; // styles 20 and 21 without their textures
    const char* whole = "No\xEBl \xC9t\xE9 \xC7" "a";
    const struct {
        const char* text;
        const char* accent;
    } without[] = {{"Noel \xC9t\xE9 \xC7" "a", "\xEB"},
                   {"No\xEBl Et\xE9 \xC7" "a", "\xC9"},
                   {"No\xEBl \xC9te \xC7" "a", "\xE9"},
                   {"No\xEBl \xC9t\xE9 Ca", "\xC7"}};
    for (int style = 0; style < 22; ++style) {
        tagrandom::FixSeedForTest(7);
        auto accented = wordart_test::MakeStyle(style, whole, 48, {});
        for (const auto& w : without) {
            tagrandom::FixSeedForTest(7);
            auto plain = wordart_test::MakeStyle(style, w.text, 48, {});
            // Both drawn about the same point: an accent may make the one
            // rectangle taller.
            CRect a, b;
            accented->GetRect(&a);
            plain->GetRect(&b);
            a.NormalizeRect();
            b.NormalizeRect();
            const CRect all = a | b;
            auto draw = [&](CTag& tag) {
                QImage image(int(all.Width() * kZoom / 1000) + 2 * kMargin,
                             int(all.Height() * kZoom / 1000) + 2 * kMargin, QImage::Format_RGB32);
                image.fill(Qt::white);
                CDC dc;
                dc.AttachImage(&image);
                tag.Draw(int(kMargin * 1000 / kZoom) - all.left, int(kMargin * 1000 / kZoom) - all.top, &dc, kZoom, 0,
                         0, kAll, 0, 0, 0);
                dc.AttachImage(nullptr);
                return image;
            };
            const QImage with = draw(*accented), left = draw(*plain);
            const int width = with.width(), h = with.height();
            std::vector<char> mark(size_t(width * h), 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < width; ++x)
                    mark[size_t(y * width + x)] = with.pixel(x, y) != left.pixel(x, y) && Inked(with.pixel(x, y));
            // The largest place, 8-connected.
            int largest = 0;
            std::vector<int> stack;
            for (int start = 0; start < width * h; ++start) {
                if (mark[size_t(start)] != 1)
                    continue;
                int size = 0;
                stack.push_back(start);
                mark[size_t(start)] = 2;
                while (!stack.empty()) {
                    const int p = stack.back();
                    stack.pop_back();
                    ++size;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int x = p % width + dx, y = p / width + dy;
                            if (x >= 0 && y >= 0 && x < width && y < h && mark[size_t(y * width + x)] == 1) {
                                mark[size_t(y * width + x)] = 2;
                                stack.push_back(y * width + x);
                            }
                        }
                }
                largest = std::max(largest, size);
            }
            EXPECT_GE(largest, 4) << "style " << style << ": the accent of "
                                  << CString(w.accent).ToUtf8() << " does not show";
        }
    }
}

namespace {

// Where a piece's ink lies when drawn alone at its offset, in the word art's
// document units: the box of the pixels that differ from an unlikely
// background (pieces may be white or black), at a tenth of a pixel per
// hundredth of a millimetre.
struct PieceInk {
    QRectF box;
    QPointF mean; // the centroid of the ink, which turns with the piece
    int pixels = 0;
    QPointF Centre() const { return box.center(); }
};

PieceInk InkOf(CTag& tag, CDraw* piece, CDraw* drawn = nullptr)
{
    constexpr double zoom = 0.1;
    constexpr int margin = 60;
    CRect all;
    tag.GetRect(&all);
    all.NormalizeRect();
    const QRgb paper = qRgb(37, 201, 99);
    QImage image(int(all.Width() * zoom / 1000) + 2 * margin, int(all.Height() * zoom / 1000) + 2 * margin,
                 QImage::Format_RGB32);
    image.fill(paper);
    CDC dc;
    dc.AttachImage(&image);
    CPoint at;
    tag.GetDirectChildOffset(&at, piece);
    (drawn ? drawn : piece)->Draw(int(margin * 1000 / zoom) - all.left + at.x, int(margin * 1000 / zoom) - all.top + at.y,
                                  &dc, zoom, 0, 0, kAll, 0, 0, 0);
    dc.AttachImage(nullptr);
    PieceInk ink;
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    double sx = 0, sy = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != paper) {
                ++ink.pixels;
                sx += x + 0.5;
                sy += y + 0.5;
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    if (ink.pixels > 0) {
        auto doc = [&](int px, int origin) { return (px - margin) * 1000 / zoom + origin; };
        ink.box = QRectF(QPointF(doc(left, all.left), doc(top, all.top)), QPointF(doc(right, all.left), doc(bottom, all.top)));
        ink.mean = QPointF((sx / ink.pixels - margin) * 1000 / zoom + all.left, (sy / ink.pixels - margin) * 1000 / zoom + all.top);
    }
    return ink;
}

// The placed rectangle of a piece (its rectangle at its offset).
QRectF PlacedRect(CTag& tag, CDraw* piece)
{
    CRect r;
    piece->GetRect(&r);
    r.NormalizeRect();
    CPoint at;
    tag.GetDirectChildOffset(&at, piece);
    return QRectF(QPointF(r.left + at.x, r.top + at.y), QPointF(r.right + at.x, r.bottom + at.y));
}

} // namespace

// Every layer of every style lies where the style puts it, measured by where
// each piece's ink is when drawn alone: layers of one text or one letter
// about a common centre, shadows at their stated distance, tilted and
// widened letters about their own centres, jittered strokes at their
// offsets within their range, pictures over the text they picture.
TEST_F(WordArtGeometry, EveryLayerLiesAtItsStatedOffset)
{
    CMessageBoxScript boxes; // styles 20 and 21 without their textures
    // A pixel and a half at the measuring zoom, in document units.
    constexpr double tolerance = 15000;
    // 48-point text: the size unit is 1.
    constexpr double u = 1.0;
    auto make = [](int style) {
        tagrandom::FixSeedForTest(7);
        return wordart_test::MakeStyle(style, "PAVONEL", 48, {});
    };
    auto near = [&](QPointF a, QPointF b) {
        return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
    };
    auto text = [](QPointF p) { return std::to_string(long(p.x())) + ", " + std::to_string(long(p.y())); };
    // The pieces of each group share the centre of their ink.
    auto concentric = [&](int style, CTag& tag, const std::vector<std::vector<int>>& groups) {
        const std::vector<CDraw*> pieces = Pieces(tag);
        for (const auto& group : groups) {
            const PieceInk first = InkOf(tag, pieces[size_t(group[0])]);
            ASSERT_GT(first.pixels, 0) << "style " << style << ", piece " << group[0];
            for (int i : group) {
                const PieceInk ink = InkOf(tag, pieces[size_t(i)]);
                EXPECT_TRUE(near(ink.Centre(), first.Centre()))
                    << "style " << style << ", piece " << i << " about " << text(ink.Centre()) << ", piece " << group[0]
                    << " about " << text(first.Centre());
            }
        }
    };
    auto pairs = [](int count) {
        std::vector<std::vector<int>> groups;
        for (int i = 0; i + 1 < count; i += 2)
            groups.push_back({i, i + 1});
        return groups;
    };
    // The union of the ink of some pieces.
    auto inkOfAll = [](CTag& tag, const std::vector<CDraw*>& pieces) {
        QRectF box;
        for (CDraw* p : pieces)
            if (const PieceInk ink = InkOf(tag, p); ink.pixels > 0)
                box = box.isNull() ? ink.box : box.united(ink.box);
        return box;
    };
    // A shadow of the whole text at (dx, dy) from the letters' outlines: the
    // letters' pieces in pairs (face, outline) ending with the end marker's,
    // the shadow last.
    auto shadowed = [&](int style, double dx, double dy) {
        auto tag = make(style);
        const std::vector<CDraw*> pieces = Pieces(*tag);
        ASSERT_EQ(pieces.size() % 2, 1u) << "style " << style;
        concentric(style, *tag, pairs(int(pieces.size()) - 3));
        std::vector<CDraw*> outlines;
        for (size_t i = 1; i + 1 < pieces.size(); i += 2)
            outlines.push_back(pieces[i]);
        const QPointF letters = inkOfAll(*tag, outlines).center();
        const QPointF shadow = InkOf(*tag, pieces.back()).Centre();
        EXPECT_TRUE(near(shadow - letters, QPointF(dx, dy)))
            << "style " << style << ": the shadow lies " << text(shadow - letters) << " from the letters";
    };
    for (int style = 0; style < 22; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        auto tag = make(style);
        const std::vector<CDraw*> pieces = Pieces(*tag);
        const int n = int(pieces.size());
        ASSERT_GT(n, 0);
        switch (style) {
        case 0: case 1: case 6: case 7: case 9: case 16: {
            std::vector<int> every;
            for (int i = 0; i < n; ++i)
                every.push_back(i);
            concentric(style, *tag, {every});
            break;
        }
        case 2: case 3: case 15: case 19:
            // One layer: each piece at its letter's offset or the text's.
            for (CDraw* p : pieces)
                EXPECT_GT(InkOf(*tag, p).pixels, 0);
            break;
        case 4: {
            // paramA + 1 layers of the letters: each letter's layers about
            // one centre.
            const int letters = n / (10 + 1);
            ASSERT_EQ(letters * 11, n);
            std::vector<std::vector<int>> groups(static_cast<size_t>(letters));
            for (int i = 0; i < n; ++i)
                groups[size_t(i % letters)].push_back(i);
            concentric(style, *tag, groups);
            break;
        }
        case 5:
            // The text, its outline layer and the enlarged layer behind.
            concentric(style, *tag, {{0, n - 2, n - 1}});
            break;
        case 8: shadowed(8, 300000 * u, 250000 * u); break;
        case 10: shadowed(10, 0, 200000 * u); break;
        case 11: case 12: case 13: {
            concentric(style, *tag, pairs(n));
            // Each letter tilted and widened about its own centre: the
            // centroid of its ink where the upright letter's is (style 2's
            // pieces: the bold capitals of the same copy at their natural
            // spacing, without their extrusion), within a tenth of its
            // width (turned about its rectangle's centre, not exactly its
            // centroid). Widened from its left side, it would lie a quarter
            // of its width to the right.
            auto upright = wordart_test::MakeStyle(2, "PAVONEL", 48, [](STagStyle& r) { r.paramA = 100; });
            const std::vector<CDraw*> letters = Pieces(*upright);
            ASSERT_EQ(letters.size() * 2, pieces.size());
            for (size_t i = 0; i < letters.size(); ++i) {
                std::unique_ptr<CDraw> flat(letters[i]->Clone());
                flat->RemoveExtrusion();
                const PieceInk was = InkOf(*upright, letters[i], flat.get());
                const QPointF is = InkOf(*tag, pieces[2 * i]).mean;
                const QPointF d = is - was.mean;
                EXPECT_LE(std::hypot(d.x(), d.y()), was.box.width() / 10)
                    << "letter " << i << " about " << text(is) << ", upright about " << text(was.mean);
            }
            break;
        }
        case 14: {
            // Each stroke layer is the text moved by its offset, within
            // 50000 size units each way.
            const PieceInk first = InkOf(*tag, pieces[0]);
            CPoint firstAt;
            tag->GetDirectChildOffset(&firstAt, pieces[0]);
            for (CDraw* p : pieces) {
                CPoint at;
                tag->GetDirectChildOffset(&at, p);
                EXPECT_LE(std::abs(at.x), 50000 * u);
                EXPECT_LE(std::abs(at.y), 50000 * u);
                const QPointF moved = InkOf(*tag, p).Centre() - first.Centre();
                EXPECT_TRUE(near(moved, QPointF(at.x - firstAt.x, at.y - firstAt.y)))
                    << "moved " << text(moved) << " for offsets " << at.x - firstAt.x << ", " << at.y - firstAt.y;
            }
            break;
        }
        case 17: case 18: {
            // The picture over the letters it pictures: those of style 16's
            // front layer (the same bold copy, no outline).
            auto plain = make(16);
            const QRectF letters = InkOf(*plain, Pieces(*plain).front()).box;
            // The picture holds a border of the same width each side, so
            // that the blur does not cut the first and last letters.
            const QRectF picture = PlacedRect(*tag, pieces[0]);
            const QPointF before = letters.topLeft() - picture.topLeft(), after = picture.bottomRight() - letters.bottomRight();
            EXPECT_TRUE(near(before, after) && near(QPointF(before.x(), before.x()), before) && before.x() > 0)
                << "picture " << text(picture.topLeft()) << " to " << text(picture.bottomRight()) << ", letters "
                << text(letters.topLeft()) << " to " << text(letters.bottomRight());
            break;
        }
        case 20: case 21: {
            // The texture behind covers the letters it shows through (their
            // faces: the extrusion is drawn in the shadow colour).
            std::unique_ptr<CDraw> faces(pieces[0]->Clone());
            faces->RemoveExtrusion();
            const QRectF letters = InkOf(*tag, pieces[0], faces.get()).box;
            const QRectF texture = PlacedRect(*tag, pieces[1]);
            EXPECT_TRUE(texture.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(letters))
                << "texture " << text(texture.topLeft()) << " to " << text(texture.bottomRight()) << ", letters "
                << text(letters.topLeft()) << " to " << text(letters.bottomRight());
            break;
        }
        default: FAIL() << "no stated offset";
        }
    }
}
