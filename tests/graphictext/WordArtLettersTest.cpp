// Every word-art style draws its letters in the shapes of the glyphs of its
// own face: each letter of the face layer, drawn alone, is compared with the
// glyph's outline read by Qt from the same font file, placed in the
// letter's cell (the advance box, carried through the letter's own
// transformations) and widened by the layer's stated outline.
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"
#include "graphictext/wordart/CTag.h"
#include "graphictext/wordart/TagBuild.h"
#include "figures/CFigure.h"
#include "pictures/CForeBmp.h"
#include "platform/afx/CodePage.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/FontFace.h"
#include "platform/gdi/FontMapper.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/common/TestOutput.h"
#include "tests/graphictext/WordArtFixture.h"
#include "tests/graphictext/WordArtFaces.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using wordart_test::Pieces;

// Named: the test files are compiled together.
namespace wordart_letters {

const RECT kAll{-100000000, -100000000, 100000000, 100000000};
// About 100 pixels for a 48-point letter.
constexpr double kZoom = 0.06;
constexpr int kMargin = 30;
// What antialiasing and whole-unit cells may move an edge by, in pixels.
constexpr int kEdge = 2;
const QRgb kPaper = qRgb(37, 201, 99);

// The glyph of a character, from the font file the program reads it from,
// in the character's own frame (document units, baseline at 0), mapped
// into its cell: the advance box on the baseline carried to the cell's
// corners as the letter's transformations put them.
QPainterPath GlyphInCell(const CTTChar& c)
{
    const CChar& g = c.Glyph();
    LOGFONT lf = g.m_LogFont;
    std::shared_ptr<FontFace> face = FontMapper::Instance().Match(lf);
    if (!face)
        return {};
    // The character's byte in its font's code page (œ is 0x9C in 1252).
    const char32_t code = CodePage::ToUnicode(char(c.GetCode()), CodePage::FromCharset(lf.lfCharSet));
    const unsigned glyph = face->Glyph(code, false);
    const QRawFont raw = face->Raw(face->UnitsPerEm());
    const QPainterPath path = raw.pathForGlyph(glyph);
    const POINT* ref = g.m_ptCellRef; // bottom-left, top-left, top-right, bottom-right
    const POINT* cell = g.m_ptCell;
    const double advance = face->Advance(glyph);
    const double w = double(ref[3].x) - ref[0].x, h = double(ref[0].y) - ref[1].y;
    if (advance <= 0 || w <= 0 || h <= 0)
        return {};
    // Design units to the reference frame: one scale, the advance's.
    const double k = w / advance;
    // The reference box to the cell: (u, v) over the box's width and height.
    const double ux = (double(cell[3].x) - cell[0].x) / w, uy = (double(cell[3].y) - cell[0].y) / w;
    const double vx = (double(cell[1].x) - cell[0].x) / h, vy = (double(cell[1].y) - cell[0].y) / h;
    // p = cell[0] + (x - ref0.x) * u + (ref0.y - y) * v
    QTransform toCell(ux, uy, -vx, -vy, cell[0].x - ref[0].x * ux + ref[0].y * vx,
                      cell[0].y - ref[0].x * uy + ref[0].y * vy);
    return (QTransform::fromScale(k, k) * toCell).map(path);
}

// The letters of a layer as the style drew them (each alone, or the
// layer at once when it is one figure of the whole text), and where their
// glyphs belong.
struct Layer {
    std::vector<std::unique_ptr<CDraw>> owned; // clones drawn instead of pieces
    std::vector<std::pair<CDraw*, CPoint>> drawn; // with their offsets in the word art
    std::vector<QPainterPath> glyphs;             // in the word art's frame
    double halo = 0;      // outline beyond the glyphs' edges, document units
    double edge = kEdge;  // what the edges may move by, pixels
    bool strokes = false; // drawn as the outlines' strokes only
    // One figure of the whole text: its smoothed outline may move its box a
    // little, so the glyphs are centred on the ink first (by no more than
    // the edge allowance).
    bool centred = false;
    int astrayPercent = 1; // of the ink, at most
    // What differs from the paper by less is no ink beyond the glyphs (a
    // picture's faint tails: noise over its background, a soft mask's last
    // levels); inside them a visible tint is.
    int faint = 0;
};

// The leaves of a piece (characters, or a letter's figure), front first,
// with their offsets; spaces and control characters left out.
void Leaves(CDraw* p, CPoint at, std::vector<std::pair<CDraw*, CPoint>>& out)
{
    if (const CTTChar* c = CTTChar::AsTTChar(p)) {
        if (!c->IsControlChar() && c->GetCode() > 0x20)
            out.emplace_back(p, at);
        return;
    }
    CComplexDraw* group = CComplexDraw::AsComplex(p);
    const bool letterFigure = p->IsKindOf(RUNTIME_CLASS(CFigure)) && [&] {
        // A letter's figure holds its contours, none of which has parts.
        POSITION pos = nullptr;
        group->GetFirstChildPosition(&pos);
        while (pos) {
            CComplexDraw* child = CComplexDraw::AsComplex(group->GetNextChild(&pos));
            if (!child || child->GetChildCount() > 0 || !child->IsKindOf(RUNTIME_CLASS(CFigure)))
                return false;
        }
        return true;
    }();
    if (!group || letterFigure) {
        out.emplace_back(p, at);
        return;
    }
    POSITION pos = nullptr;
    group->GetFirstChildPosition(&pos);
    while (pos) {
        CDraw* child = group->GetNextChild(&pos);
        POINT o{};
        group->GetDirectChildOffset(&o, child);
        Leaves(child, at + CPoint(o), out);
    }
}

// The characters of a block with their offsets in it, in text order.
std::vector<std::pair<CTTChar*, CPoint>> CharsOf(CTTBlock& block, CPoint at = {})
{
    std::vector<std::pair<CTTChar*, CPoint>> out;
    for (POSITION pos = block.FirstTextPos(); pos; block.NextTextPos(pos))
        if (CTTChar* c = CTTChar::AsTTChar(block.GetChildAtPos(pos)); c && !c->IsControlChar() && c->GetCode() > 0x20)
            out.emplace_back(c, at + block.GetOffsetAt(pos));
    return out;
}

QPainterPath Placed(const QPainterPath& path, CPoint at) { return QTransform::fromTranslate(at.x, at.y).map(path); }

// Ink compared with each glyph, in pixels of an image of the word art's
// rectangle; a pixel counts for the glyph whose box lies nearest.
struct Match {
    int ink = 0;    // pixels the letter inks
    int astray = 0; // ink farther than the edge allowance from the glyph (and its halo)
    int core = 0;   // glyph pixels farther inside it than the allowance
    int bare = 0;   // of which the letter leaves bare
};

std::vector<Match> Compare(CTag& tag, const Layer& l, const char* save = nullptr)
{
    CRect all;
    tag.GetRect(&all);
    all.NormalizeRect();
    const int width = int(all.Width() * kZoom / 1000) + 2 * kMargin;
    const int height = int(all.Height() * kZoom / 1000) + 2 * kMargin;
    const double ox = kMargin * 1000 / kZoom - all.left, oy = kMargin * 1000 / kZoom - all.top;
    QImage drawn(width, height, QImage::Format_RGB32);
    drawn.fill(kPaper);
    {
        CDC dc;
        dc.AttachImage(&drawn);
        for (const auto& [p, at] : l.drawn)
            p->Draw(int(ox) + at.x, int(oy) + at.y, &dc, kZoom, 0, 0, kAll, 0, 0, 0);
        dc.AttachImage(nullptr);
    }
    QTransform toPixels = QTransform::fromScale(kZoom / 1000, kZoom / 1000) * QTransform::fromTranslate(ox * kZoom / 1000, oy * kZoom / 1000);
    if (l.centred) {
        QRectF glyphs;
        for (const QPainterPath& g : l.glyphs)
            glyphs = glyphs.united(toPixels.map(g).boundingRect());
        int left = width, top = height, right = -1, bottom = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (drawn.pixel(x, y) != kPaper) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
        if (right > left) {
            const QPointF shift = QRectF(QPointF(left, top), QPointF(right, bottom)).center() - glyphs.center();
            // Only by what the edges may move: a figure built off its
            // letters' places would otherwise pass.
            EXPECT_LE(std::abs(shift.x()), l.edge) << "the figure lies off its letters";
            EXPECT_LE(std::abs(shift.y()), l.edge) << "the figure lies off its letters";
            toPixels = toPixels * QTransform::fromTranslate(shift.x(), shift.y());
        }
    }
    const double halo = l.halo * kZoom / 1000;
    QPainterPathStroker edge;
    edge.setJoinStyle(Qt::RoundJoin);
    edge.setCapStyle(Qt::RoundCap);
    // Each glyph in pixels: where ink may lie (near), and its inside (inner).
    QImage near(width, height, QImage::Format_RGB32);
    near.fill(Qt::white);
    std::vector<QImage> inner;
    std::vector<QRectF> boxes;
    for (const QPainterPath& g : l.glyphs) {
        const QPainterPath glyph = toPixels.map(g);
        boxes.push_back(glyph.boundingRect());
        auto band = [&](double half) {
            edge.setWidth(2 * half);
            return edge.createStroke(glyph);
        };
        {
            QPainter p(&near);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            if (!l.strokes)
                p.drawPath(glyph);
            p.drawPath(band(halo + l.edge + 0.5));
        }
        QImage in(width, height, QImage::Format_RGB32);
        in.fill(Qt::white);
        QPainter p(&in);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        if (l.strokes) {
            p.drawPath(band(std::max(0.0, halo - l.edge)));
        } else {
            p.drawPath(glyph);
            p.setBrush(Qt::white);
            p.drawPath(band(l.edge + 0.5));
        }
        p.end();
        inner.push_back(in);
    }
    auto nearest = [&](int x, int y) {
        size_t best = 0;
        double bestDistance = 1e300;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const QRectF& b = boxes[i];
            const double dx = std::max({b.left() - x, 0.0, x - b.right()});
            const double dy = std::max({b.top() - y, 0.0, y - b.bottom()});
            const double d = dx * dx + dy * dy;
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return best;
    };
    std::vector<Match> m(l.glyphs.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb c = drawn.pixel(x, y);
            const int difference = std::max({std::abs(qRed(c) - qRed(kPaper)), std::abs(qGreen(c) - qGreen(kPaper)),
                                             std::abs(qBlue(c) - qBlue(kPaper))});
            // Faint ink counts where the letter should be, not beyond it.
            const bool inked = difference > l.faint, tinted = difference > std::min(l.faint, 12);
            if (inked) {
                Match& n = m[nearest(x, y)];
                ++n.ink;
                n.astray += qGray(near.pixel(x, y)) > 128;
            }
            for (size_t i = 0; i < inner.size(); ++i)
                if (qGray(inner[i].pixel(x, y)) < 128) {
                    ++m[i].core;
                    m[i].bare += !tinted;
                }
        }
    if (save) {
        QImage both = drawn;
        QPainter p(&both);
        p.setPen(QPen(Qt::red, 0));
        p.setBrush(Qt::NoBrush);
        for (const QPainterPath& g : l.glyphs)
            p.drawPath(toPixels.map(g));
        p.end();
        both.save(pavo_test::OutputFile(save));
    }
    return m;
}

// Half an outline's width, in document units (its stroke spans 1000 units
// per unit of the record's width).
double HalfLine(CDraw* p) { return 500.0 * wordart_test::StyleOf(p).m_lineWidth; }

// A clone without its extrusion (drawn in the shadow colour, or not at all).
std::unique_ptr<CDraw> Flat(CDraw* p)
{
    std::unique_ptr<CDraw> flat(p->Clone());
    flat->RemoveExtrusion();
    return flat;
}

struct StyleCase {
    int style;
    // The copy's case, weight and slant, for the styles whose letters are
    // figures: their glyphs are placed in the cells of the copy's
    // characters (the style's own copy, made again).
    bool upper, bold, italic;
};

class WordArtLetters : public wordart_test::WordArtTest {};

// Each letter of each style's face layer inks where its glyph lies, and
// nowhere else: at most a few pixels beyond the glyph's edge and its stated
// outline, and the glyph's inside covered. The letters' pieces are the
// style's own: characters placed in their cells (which carry their tilts
// and widenings), or figures made from the copy's characters, compared
// with the cells of those characters made again.
TEST_F(WordArtLetters, EveryStyleInksItsGlyphs)
{
    CMessageBoxScript boxes; // styles 20 and 21 without their textures
    wordart_test::OwnFaces faces;
    for (const char* text : {"Joyeux No\xEBl", "PAVONEL", "B\x9C" "uf", "OQ0 xyz"}) {
        for (int style = 0; style < 22; ++style) {
            if (style == 17 || style == 18 || style == 20 || style == 21)
                continue; // pictures of the whole text: the next test
            SCOPED_TRACE(std::string("style ") + std::to_string(style) + ", " + CString(text).ToUtf8());
            tagrandom::FixSeedForTest(7);
            auto tag = wordart_test::MakeStyleInOwnFace(style, text, 48, {});
            const std::vector<CDraw*> pieces = Pieces(*tag);
            ASSERT_FALSE(pieces.empty());
            // The face layer's pieces.
            std::vector<CDraw*> face;
            switch (style) {
            case 0: case 1: case 5: case 6: case 7: case 9: case 14: case 15: case 16: case 19:
                face = {pieces.front()};
                break;
            case 2: case 3:
                face = pieces;
                break;
            case 4: {
                const size_t letters = pieces.size() / size_t(tag->GetParamA() + 1);
                face.assign(pieces.begin(), pieces.begin() + long(letters));
                break;
            }
            case 8: case 10: case 11: case 12:
                for (size_t i = 0; i < pieces.size(); i += 2)
                    face.push_back(pieces[i]);
                if (style == 8 || style == 10)
                    face.pop_back(); // the shadow
                break;
            case 13:
                for (CDraw* p : pieces)
                    if (p->GetColorMark() != 0)
                        face.push_back(p);
                break;
            default: FAIL();
            }
            std::vector<std::pair<CDraw*, CPoint>> leaves;
            for (CDraw* p : face) {
                POINT at{};
                tag->GetDirectChildOffset(&at, p);
                Leaves(p, CPoint(at), leaves);
            }
            // Where each letter's glyph lies. A figure of the whole text lies
            // at its piece's offset (style 14's jitter, style 19's corner).
            POINT faceAt{};
            tag->GetDirectChildOffset(&faceAt, face.front());
            std::vector<QPainterPath> glyphs;
            std::unique_ptr<CTag> twin;
            std::unique_ptr<CTTBlock> copy;
            auto fromChars = [&](const std::vector<std::pair<CTTChar*, CPoint>>& chars) {
                for (const auto& [c, at] : chars)
                    glyphs.push_back(Placed(GlyphInCell(*c), at));
            };
            auto fromCopy = [&](BOOL upper, BOOL bold, BOOL italic, int spacing) {
                CTTBlock* made = nullptr;
                {
                    tagbuild::TagTightSpacing tight(tag->GetPrivateText(), spacing);
                    tag->MakeTextCopy(&made, upper, bold, italic);
                }
                copy.reset(made);
                return copy.get();
            };
            switch (style) {
            case 3: case 12: case 13: {
                // The characters the figures were made from: style 2's (the
                // same copy) or style 11's (the same tilts, from the same
                // seed).
                tagrandom::FixSeedForTest(7);
                twin = wordart_test::MakeStyleInOwnFace(style == 3 ? 2 : 11, text, 48, [&](STagStyle& r) {
                    STagStyle own;
                    CTag::GetStyleDefaults(style, own);
                    std::strcpy(r.faceName, own.faceName);
                    r.paramA = own.paramA;
                });
                std::vector<std::pair<CDraw*, CPoint>> chars;
                const std::vector<CDraw*> twinPieces = Pieces(*twin);
                for (size_t i = 0; i < twinPieces.size(); i += style == 3 ? 1 : 2) {
                    POINT at{};
                    twin->GetDirectChildOffset(&at, twinPieces[i]);
                    Leaves(twinPieces[i], CPoint(at), chars);
                }
                for (const auto& [c, at] : chars)
                    glyphs.push_back(Placed(GlyphInCell(*CTTChar::AsTTChar(c)), at));
                break;
            }
            case 4: {
                // The bold copy widened about its centre and slanted from its
                // top-left corner, as the style states.
                CTTBlock* c = fromCopy(FALSE, TRUE, FALSE, 100);
                CRect rc;
                c->GetRect(&rc);
                rc.NormalizeRect();
                c->Transform(COperation(kTransformScale, 1.2, rc.CenterPoint().x, rc.CenterPoint().y, 1.0), TRUE,
                             TRUE, TRUE);
                c->GetRect(&rc);
                rc.NormalizeRect();
                c->Transform(COperation(kTransformSlantY, -tag->GetParamB() * std::numbers::pi / 180, rc.left, rc.top),
                             TRUE, TRUE, TRUE);
                fromChars(CharsOf(*c));
                break;
            }
            case 5: {
                // The bold copy's letters in a wave: down a third of their
                // height, none, up a third, none, from the last character
                // (a space takes its step too).
                CTTBlock* c = fromCopy(FALSE, TRUE, FALSE, 100);
                std::vector<std::pair<CTTChar*, CPoint>> chars;
                for (POSITION pos = c->FirstTextPos(); pos; c->NextTextPos(pos))
                    if (CTTChar* ch = CTTChar::AsTTChar(c->GetChildAtPos(pos)); ch && !ch->IsControlChar())
                        chars.emplace_back(ch, c->GetOffsetAt(pos));
                int i = 1;
                for (auto it = chars.rbegin(); it != chars.rend(); ++it, ++i) {
                    CRect r;
                    it->first->GetRect(&r);
                    r.NormalizeRect();
                    static const int wave[4] = {-1, 0, 1, 0}; // i mod 4 = 0, 1, 2, 3
                    it->second.y += r.Height() * wave[i % 4] / 3;
                }
                std::erase_if(chars, [](const auto& ch) { return ch.first->GetCode() <= 0x20; });
                fromChars(chars);
                break;
            }
            case 6: fromChars(CharsOf(*fromCopy(FALSE, FALSE, FALSE, 100))); break;
            case 7: fromChars(CharsOf(*fromCopy(FALSE, TRUE, FALSE, tag->GetParamA()), faceAt)); break;
            case 14: case 16: case 19: fromChars(CharsOf(*fromCopy(FALSE, TRUE, FALSE, 100), faceAt)); break;
            case 15: fromChars(CharsOf(*fromCopy(FALSE, FALSE, FALSE, 100), faceAt)); break;
            default:
                // The letters are characters: each in its own cell.
                for (const auto& [p, at] : leaves)
                    glyphs.push_back(Placed(GlyphInCell(*CTTChar::AsTTChar(p)), at));
            }
            const size_t letters = std::strlen(text) - (std::strchr(text, ' ') ? 1 : 0);
            ASSERT_EQ(glyphs.size(), letters);
            const bool whole = leaves.size() == 1 && letters > 1; // one figure of the whole text
            ASSERT_TRUE(whole || leaves.size() == letters) << leaves.size() << " pieces";
            auto layer = [&](size_t i) {
                Layer l;
                auto take = [&](std::pair<CDraw*, CPoint> leaf) {
                    if (style == 2 || style == 3 || style == 19) {
                        l.owned.push_back(Flat(leaf.first));
                        leaf.first = l.owned.back().get();
                    }
                    l.drawn.push_back(leaf);
                };
                if (whole) {
                    take(leaves.front());
                    l.glyphs = glyphs;
                } else {
                    take(leaves[i]);
                    l.glyphs = {glyphs[i]};
                }
                l.halo = HalfLine(l.drawn.front().first);
                if (style == 13)
                    // Widened by its outline (reshaping code 4), drawn without.
                    l.halo = 10000.0 * wordart_test::StyleOf(pieces[1]).m_lineWidthPt;
                l.strokes = style == 14 || style == 15;
                l.centred = whole;
                if (style == 3 || style == 5 || style == 7)
                    // Smoothed (every segment a curve, every corner rounded):
                    // a tenth of the em, and a little more astray where the
                    // whole text is one figure, centred by its ink's box.
                    l.edge = 0.1 * 48 * (1000.0 / 0.028) * kZoom / 1000;
                if (style == 5 || style == 7)
                    l.astrayPercent = 4;
                return l;
            };
            for (size_t i = 0; i < (whole ? 1 : letters); ++i) {
                const Layer l = layer(i);
                const std::vector<Match> matches = Compare(*tag, l);
                bool failed = false;
                for (size_t j = 0; j < matches.size(); ++j) {
                    const Match& m = matches[j];
                    const size_t n = whole ? j : i;
                    EXPECT_GT(m.ink, 200) << "letter " << n;
                    EXPECT_LE(m.astray, m.ink * l.astrayPercent / 100) << "letter " << n << ": of " << m.ink << " inked pixels";
                    EXPECT_LE(m.bare, m.core / 50) << "letter " << n << ": of " << m.core << " inside pixels";
                    failed = failed || m.astray > m.ink * l.astrayPercent / 100 || m.bare > m.core / 50;
                }
                if (failed)
                    Compare(*tag, l, ("letters-s" + std::to_string(style) + "-" + std::to_string(i) + ".png").c_str());
            }
        }
    }
}

// The styles that show a picture through their letters are compared as a
// whole text: the glyphs of the bold copy against the picture's ink. Style
// 17's letters are soft: its blur (paramA picture pixels across) and its
// mask's (16) spread the ink beyond the glyphs by half of each. Style 18's
// mask follows the sharp letters, softened by its 16-pixel edge; a
// picture's faintest tails are not counted. Styles 20
// and 21 show their texture through the text piece's letters, drawn without
// the extrusion (which lies beside them by design).
TEST_F(WordArtLetters, PictureStylesInkTheirGlyphs)
{
    CMessageBoxScript boxes;
    wordart_test::OwnFaces faces;
    for (const char* text : {"Joyeux No\xEBl", "PAVONEL", "B\x9C" "uf", "OQ0 xyz"})
        for (int style : {17, 18, 20, 21}) {
            SCOPED_TRACE(std::string("style ") + std::to_string(style) + ", " + CString(text).ToUtf8());
            auto tag = wordart_test::MakeStyleInOwnFace(style, text, 48, {});
            const std::vector<CDraw*> pieces = Pieces(*tag);
            ASSERT_FALSE(pieces.empty());
            Layer l;
            std::unique_ptr<CTTBlock> copy;
            if (style == 17 || style == 18) {
                CTTBlock* made = nullptr;
                tag->MakeTextCopy(&made, FALSE, TRUE, FALSE);
                copy.reset(made);
                for (const auto& [c, at] : CharsOf(*copy))
                    l.glyphs.push_back(Placed(GlyphInCell(*c), at));
                POINT at{};
                tag->GetDirectChildOffset(&at, pieces.front());
                l.drawn = {{pieces.front(), CPoint(at)}};
                CRect picture;
                pieces.front()->GetRect(&picture);
                picture.NormalizeRect();
                const auto* shown = static_cast<CForeBmp*>(pieces.front());
                ASSERT_GT(shown->m_dib.m_bmpOriginal.Width, 0);
                const double pixel = double(picture.Width()) / shown->m_dib.m_bmpOriginal.Width;
                l.halo = (style == 17 ? tag->GetParamA() / 2.0 + 8 : 8) * pixel;
            } else {
                for (CDraw* p : pieces)
                    p->RemoveExtrusion();
                auto* letters = dynamic_cast<CTTBlock*>(pieces.front());
                ASSERT_TRUE(letters);
                POINT at{};
                tag->GetDirectChildOffset(&at, letters);
                for (const auto& [c, cAt] : CharsOf(*letters, CPoint(at)))
                    l.glyphs.push_back(Placed(GlyphInCell(*c), cAt));
                l.drawn = {{tag.get(), CPoint(0, 0)}};
            }
            // Style 17's noise (10 x paramB tenths of a per cent of the full
            // scale) lies over its whole picture, faintly where the mask is.
            if (style == 17)
                l.faint = 10 * tag->GetParamB() * 255 / 1000 + 12;
            if (style == 18)
                l.faint = 32;
            ASSERT_EQ(l.glyphs.size(), std::strlen(text) - (std::strchr(text, ' ') ? 1 : 0));
            const std::vector<Match> matches = Compare(*tag, l);
            bool failed = false;
            for (size_t i = 0; i < matches.size(); ++i) {
                const Match& m = matches[i];
                EXPECT_GT(m.ink, 200) << "letter " << i;
                EXPECT_LE(m.astray, m.ink / 100) << "letter " << i << ": of " << m.ink << " inked pixels";
                EXPECT_LE(m.bare, m.core / 50) << "letter " << i << ": of " << m.core << " inside pixels";
                failed = failed || m.astray > m.ink / 100 || m.bare > m.core / 50;
            }
            if (failed)
                Compare(*tag, l, ("letters-s" + std::to_string(style) + ".png").c_str());
        }
}

// The embossed style's back layer is a slab under its letters: at the
// contact sheet's zoom its stroke is narrower than the counters of "a" and
// "o", which must still show the back layer's colour, not an earlier pass's
// grey through a hole in the last one. Counters are where the glyph's
// contours enclose but its fill leaves out, kept 3 pixels off every edge
// (the front passes' grey rims lie along them).
TEST_F(WordArtLetters, EmbossedCountersShowTheBackLayer)
{
    wordart_test::OwnFaces faces;
    constexpr double kSheetZoom = 0.035;
    constexpr int kMarginPx = 20;
    for (const char* text : {"Pavonel", "ao"}) {
        SCOPED_TRACE(text);
        auto tag = wordart_test::MakeStyleInOwnFace(1, text, 48, {});
        const std::vector<CDraw*> pieces = Pieces(*tag);
        ASSERT_EQ(pieces.size(), 2u);
        CRect rc;
        tag->GetRect(&rc);
        rc.NormalizeRect();
        const int margin = int(kMarginPx * 1000 / kSheetZoom);
        QImage image(int(rc.Width() * kSheetZoom / 1000) + 2 * kMarginPx,
                     int(rc.Height() * kSheetZoom / 1000) + 2 * kMarginPx, QImage::Format_RGB32);
        image.fill(Qt::white);
        const CPoint origin(margin - rc.left, margin - rc.top);
        {
            CDC dc;
            dc.AttachImage(&image);
            tag->Draw(origin.x, origin.y, &dc, kSheetZoom, 0, 0, kAll, 0, 0, 0);
            dc.AttachImage(nullptr);
        }
        image.save(pavo_test::OutputFile(QString("embossed-%1.png").arg(text)));
        STagStyle record;
        CTag::GetStyleDefaults(1, record);
        const QRgb back = qRgb(GetRValue(record.secondColour), GetGValue(record.secondColour), GetBValue(record.secondColour));
        POINT backAt{};
        tag->GetDirectChildOffset(&backAt, pieces[1]);
        auto* block = dynamic_cast<CTTBlock*>(pieces[1]);
        ASSERT_NE(block, nullptr);
        const QTransform toDevice = QTransform::fromScale(kSheetZoom / 1000, kSheetZoom / 1000);
        int counters = 0;
        for (const auto& [c, at] : CharsOf(*block, origin + CPoint(backAt))) {
            if (c->GetCode() != 'a' && c->GetCode() != 'o')
                continue;
            const QPainterPath glyph = toDevice.map(Placed(GlyphInCell(*c), at));
            ASSERT_FALSE(glyph.isEmpty());
            QPainterPathStroker band;
            band.setWidth(6);
            const QPainterPath nearEdge = band.createStroke(glyph);
            const QList<QPolygonF> contours = glyph.toSubpathPolygons();
            int inside = 0, off = 0;
            QRgb worst = back;
            const QRect box = glyph.boundingRect().toAlignedRect();
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x) {
                    const QPointF p(x + 0.5, y + 0.5);
                    if (glyph.contains(p) || nearEdge.contains(p))
                        continue;
                    bool enclosed = false;
                    for (const QPolygonF& contour : contours)
                        enclosed = enclosed || contour.containsPoint(p, Qt::OddEvenFill);
                    if (!enclosed)
                        continue;
                    ++inside;
                    const QRgb px = image.pixel(x, y);
                    const int distance = std::max({std::abs(qRed(px) - qRed(back)), std::abs(qGreen(px) - qGreen(back)),
                                                   std::abs(qBlue(px) - qBlue(back))});
                    if (distance > 24) {
                        ++off;
                        worst = px;
                    }
                }
            ++counters;
            EXPECT_GT(inside, 10) << char(c->GetCode()) << ": a counter of some pixels";
            EXPECT_EQ(off, 0) << char(c->GetCode()) << ": counter pixels not of the back layer's colour, e.g. "
                              << QColor(worst).name().toStdString();
        }
        EXPECT_EQ(counters, 2);
    }
}

} // namespace wordart_letters
