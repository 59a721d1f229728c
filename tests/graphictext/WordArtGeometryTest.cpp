// Where the ink of the word-art styles lies, each drawn alone on a white
// image: inside the object's rectangle, and the styled fills inside the
// letters they fill.
#include "figures/CFigure.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"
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
#include <functional>
#include <memory>

using wordart_test::Pieces;

namespace {

class WordArtGeometry : public wordart_test::WordArtTest {};

const RECT kAll{-100000000, -100000000, 100000000, 100000000};
constexpr double kZoom = 0.035;
constexpr int kMargin = 20;

// The style drawn with its rectangle's corner kMargin pixels from the
// image's; box is the rectangle in pixels.
QImage DrawStyle(CTag& tag, QRect* box = nullptr)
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
