/*
 * Builds word-art styles 8 to 16: outlined letters with shadows, randomly tilted letters, jittered
 * strokes, an extrusion painted while drawing, and a glow. The constructors put default colours
 * into the settings, the builds add pieces from the back to the front, and the recolouring methods
 * mostly count from the back to find which piece takes which colour. The two variants of the
 * tilted style run its build first and then turn the pieces into figures in place. Style 15 keeps
 * a single piece that Draw repeats, so its bounds are widened to match.
 */
#include "graphictext/wordart/CTagStyles2.h"

#include "drawing/CTransformator.h"
#include "graphictext/wordart/TagBuild.h"

#include <cmath>
#include <memory>
#include <numbers>

using namespace tagbuild;

IMPLEMENT_SERIAL(CTag07, CTag, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTag07b, CTag, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTag07c, CTag, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTag08, CTag, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTag18, CTag08, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTag18b, CTag08, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTag09, CTag, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTag19, CTag, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTag29, CTag, VERSIONABLE_SCHEMA | 10)

namespace {

// The values are Windows COLORREFs, with blue in the high byte and red in the low one: 0x00FFFF is
// yellow and 0x0000FF is red.
void Tag2SetColours(CSettings& s, COLORREF fill, COLORREF second, COLORREF line)
{
    s.m_fillColor = fill;
    s.m_secondColor = second;
    // COLORREF(-1) is a marker and not a colour, as colours here use 24 bits. It leaves the line
    // colour that the settings already had.
    if (line != COLORREF(-1))
        s.m_lineColor = line;
}

// The styled copy, made with the private text's character spacing set to
// paramA (below 100) meanwhile.
double Tag2SpacedCopy(CTag& tag, CTTBlock* pText, int paramA, CTTBlock** ppCopy, BOOL upper, BOOL bold,
                      BOOL italic)
{
    // A negative paramA, limited to 0 when stored, keeps the spacing as it
    // always did rather than piling the letters up.
    TagTightSpacing tight(pText, paramA > 0 ? paramA : 100);
    // The copy is made while the changed spacing is in force. The size is worked out before the
    // spacing object goes away at the end of the function, so the caller sees the text as it was.
    return tag.MakeTextCopy(ppCopy, upper, bold, italic);
}

// Outline under face, per character: alternating colour 2 and 1 from the
// back, the back-most piece (the shadow) colour 2 as well.
void Tag2ShadowColours(const std::vector<CDraw*>& pieces, COLORREF c1, COLORREF c2)
{
    // Counted from the back, five pieces for two letters take colours 2, 2, 1, 2, 1: the shadow,
    // then an outline and a face for each letter. This works as long as the builds add them in
    // that order.
    size_t i = 0;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it, ++i)
        TagRecolour(*it, i == 0 || i % 2 == 1 ? c2 : c1);
}

// A piece in the word art's list replaced by its figure with reshaping code
// 1; null (and the piece deleted) when it makes none.
CDraw* Tag2Angular(CDraw* pPiece, CTag* pParent)
{
    // The piece's ownership passes to the conversion. The list is not touched here, so the caller
    // must store the result in the record or remove the record.
    CDraw* pFigure = TagToFigure(pPiece, 1);
    if (pFigure)
        pFigure->SetParent(pParent);
    return pFigure;
}

} // namespace

// -- Styles 8, 9, 10: outlined letters. --

CTag07::CTag07() { Tag2SetColours(m_settings, 0x00FFFF, 0x000000, COLORREF(-1)); }
CTag07b::CTag07b() { Tag2SetColours(m_settings, 0x00FFFF, 0x000000, COLORREF(-1)); }
CTag07c::CTag07c() { Tag2SetColours(m_settings, 0x00FFFF, 0x000000, COLORREF(-1)); }

void CTag07::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                           int radius)
{
    CTag::BuildOutlines(pSource, charSet, face, paramA, paramB, shape, radius);
    CTTBlock* pCopy = nullptr;
    // Dividing by 48 makes u the scale for widths and offsets: 1 at a size of 48, 0.5 at 24.
    const double u = Tag2SpacedCopy(*this, m_pText, m_nParamA, &pCopy, TRUE, TRUE, TRUE) / 48;
    if (!pCopy)
        return;
    // The outline is twice the face's width. This one rounds up and the face's is cut off: with
    // paramB 1 and u 1.25 they are 3 and 1, so the outline keeps a visible edge.
    TagLayer(pCopy, Colour(2), int(std::ceil(2 * m_nParamB * u)));
    const CPoint shadow(int(std::trunc(300000 * u)), int(std::trunc(250000 * u)));
    // The copy itself becomes the shadow, set off to the right and down; at u 0.5 that is 150000
    // and 125000. The list owns it from here, but it can still be read below because it stays
    // alive there.
    AddPiece(pCopy, shadow, shadow);
    for (const TagCharPiece& c : TagAllCharPieces(*pCopy)) {
        // The clone needs no styling, since the copy already had the outline's colour and width.
        // Each letter's outline and face are added together, so a letter's outline can lie over
        // the face of the one before it.
        AddPiece(c.pChar->Clone(), c.layout, c.offset);
        CDraw* pFace = c.pChar->Clone();
        TagLayer(pFace, Colour(1), int(std::trunc(m_nParamB * u)));
        AddPiece(pFace, c.layout, c.offset);
    }
}

void CTag07::ApplyColours() { Tag2ShadowColours(Pieces(), Colour(1), Colour(2)); }

void CTag07b::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                            int radius)
{
    CTag::BuildOutlines(pSource, charSet, face, paramA, paramB, shape, radius);
    CTTBlock* pCopy = nullptr;
    const double u = Tag2SpacedCopy(*this, m_pText, m_nParamA, &pCopy, FALSE, TRUE, TRUE) / 48;
    if (!pCopy)
        return;
    TagLayer(pCopy, Colour(2), int(std::ceil(2 * m_nParamB * u)));
    // This variant works on whole blocks: the copy is the back piece and a narrower clone in
    // colour 1 the front one. All the outlines thus lie behind all the faces, which differs from
    // style 8.
    AddPiece(pCopy);
    CDraw* pFace = pCopy->Clone();
    TagLayer(pFace, Colour(1), int(std::trunc(m_nParamB * u)));
    AddPiece(pFace);
}

void CTag07b::ApplyColours()
{
    const std::vector<CDraw*> pieces = Pieces();
    // The last entry is the back piece and takes colour 2, the rest colour 1, as in the build.
    for (size_t i = 0; i < pieces.size(); ++i)
        TagRecolour(pieces[i], i + 1 == pieces.size() ? Colour(2) : Colour(1));
}

void CTag07c::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                            int radius)
{
    CTag::BuildOutlines(pSource, charSet, face, paramA, paramB, shape, radius);
    CTTBlock* pCopy = nullptr;
    const double u = Tag2SpacedCopy(*this, m_pText, m_nParamA, &pCopy, FALSE, TRUE, FALSE) / 48;
    if (!pCopy)
        return;
    TagLayer(pCopy, Colour(2), int(std::trunc(3 * (m_nParamB + 1) * u)));
    // This shadow falls straight down, by 100000 at u 0.5.
    const CPoint below(0, int(std::trunc(200000 * u)));
    AddPiece(pCopy, below, below);
    TagLayer(pCopy, Colour(2), int(std::trunc((2 * m_nParamB + 2) * u)));
    for (const TagCharPiece& c : TagAllCharPieces(*pCopy)) {
        // The face is cloned from the outline and then restyled before being added over it. With
        // paramB 3 and u 2 the outline is 16 wide and the face 6.
        CDraw* pOutline = c.pChar->Clone();
        CDraw* pFace = pOutline->Clone();
        AddPiece(pOutline, c.layout, c.offset);
        TagLayer(pFace, Colour(1), int(std::trunc(m_nParamB * u)));
        AddPiece(pFace, c.layout, c.offset);
    }
}

void CTag07c::ApplyColours() { Tag2ShadowColours(Pieces(), Colour(1), Colour(2)); }

// -- Styles 11, 12, 13: tilted letters. --

CTag08::CTag08() { Tag2SetColours(m_settings, 0xFFFFFF, 0x000000, COLORREF(-1)); }
// In the same byte order, 0x007FFF is orange. The base constructor has already run, so these
// values replace the ones it set.
CTag18::CTag18() { Tag2SetColours(m_settings, 0x00FFFF, 0x007FFF, COLORREF(-1)); }
// This style sets the line colour as well, to red; the others in this group leave it alone.
CTag18b::CTag18b() { Tag2SetColours(m_settings, 0x00FFFF, 0x000000, 0x0000FF); }

void CTag08::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                           int radius)
{
    double s = 0.0;
    std::unique_ptr<CTTBlock> copy(
        StartBuild(pSource, charSet, face, paramA, paramB, shape, radius, s, TRUE, TRUE, FALSE));
    if (!copy)
        return;
    // The back's width counts both parameters and the face's just paramA, so paramB is what shows
    // around the face. For s 50, paramA 4 and paramB 6 they are 2 and 5.
    const int wF = int(std::trunc(m_nParamA * s / 100));
    const int wB = int(std::trunc((m_nParamA + m_nParamB) * s / 100));
    // The back's style goes on the whole copy, so clones of its characters carry it already. The
    // faces replace it with their own before they are transformed.
    TagLayer(copy.get(), Colour(2), wB);
    SeedRandom();
    for (const TagCharPiece& c : TagCharPieces(*copy)) {
        CRect rc;
        c.pChar->GetRect(&rc);
        rc.NormalizeRect();
        // The centre is taken once, before any change, and serves both pieces and both transforms.
        // Reading it again after the rotation could move the face against its back.
        const CPoint centre = rc.CenterPoint();
        // The random number maps to -15 degrees at 0 and +15 at 32767. It is drawn once for a
        // character, so that the back and the face tilt alike.
        const double a = tagrandom::Next() * 30 / 32767.0 - 15.0;
        // The face takes its outline before it is tilted and widened like
        // the back: a copy of a tilted character given a new outline drew
        // upright, or nothing.
        auto tilted = [&](CDraw* pPiece) {
            // The rotation must come before the widening: done in this order, the tilted letter is
            // stretched by 1.55 straight across, not along its own slanted baseline.
            pPiece->Transform(COperation(kTransformRotate, a * std::numbers::pi / 180, centre.x, centre.y), TRUE,
                              TRUE, TRUE);
            pPiece->Transform(COperation(kTransformScale, 1.55, centre.x, centre.y, 1.0), TRUE, TRUE, TRUE);
            return pPiece;
        };
        CDraw* pFace = c.pChar->Clone();
        TagLayer(pFace, Colour(1), wF);
        // The back goes in before its face, so from the back of the list even places are backs and
        // odd ones faces. ApplyColours and the variants below count on that pairing.
        AddPiece(tilted(c.pChar->Clone()), c.layout, c.offset);
        AddPiece(tilted(pFace), c.layout, c.offset);
    }
}

void CTag08::ApplyColours()
{
    const std::vector<CDraw*> pieces = Pieces();
    size_t i = 0;
    // Even places from the back are the letters' backs and take colour 2; odd ones are faces and
    // take colour 1.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it, ++i)
        TagRecolour(*it, i % 2 == 0 ? Colour(2) : Colour(1));
}

void CTag18::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                           int radius)
{
    CTag08::BuildOutlines(pSource, charSet, face, paramA, paramB, shape, radius);
    for (POSITION pos = m_records.GetTailPosition(); pos;) {
        // The position is saved because GetPrev has already moved pos to the next record by the
        // time this one may be removed.
        POSITION at = pos;
        ChildRecord& r = m_records.GetPrev(pos);
        CDraw* pFigure = nullptr;
        // Blanks are deleted here, while a piece that does convert is taken over by the
        // conversion, so nothing is freed twice. A blank's back and face go together, which keeps
        // the alternation of the rest.
        if (r.pChild && TagCharCode(r.pChild) > 0x20)
            pFigure = Tag2Angular(r.pChild, this);
        else
            delete r.pChild;
        r.pChild = pFigure;
        if (!pFigure) {
            // The list and the child count must shrink together. The reference r is no longer
            // valid after this line.
            m_records.RemoveAt(at);
            --m_nChildCount;
        }
    }
}

void CTag18b::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                            int radius)
{
    CTag08::BuildOutlines(pSource, charSet, face, paramA, paramB, shape, radius);
    // i counts the records as the base build left them, and the loop raises it even when a record
    // is removed. Odd values therefore still mean faces after a space has dropped out.
    int i = 0;
    for (POSITION pos = m_records.GetTailPosition(); pos; ++i) {
        POSITION at = pos;
        ChildRecord& r = m_records.GetPrev(pos);
        CDraw* pFigure = nullptr;
        if (r.pChild && TagCharCode(r.pChild) > 0x20) {
            pFigure = Tag2Angular(r.pChild, this);
        } else {
            delete r.pChild;
        }
        r.pChild = pFigure;
        if (!pFigure) {
            m_records.RemoveAt(at);
            --m_nChildCount;
            continue;
        }
        if (i % 2 == 1) {
            TagReshape(pFigure, 4);
            // The reshaping changes the outline, so the bounds are worked out again before the
            // gradient's point is taken from their upper right corner.
            pFigure->RecalcBounds(0, 0, 0);
            CRect rc;
            pFigure->GetRect(&rc);
            rc.NormalizeRect();
            // The face starts from a fresh record and not from its own settings, so what is not
            // named below has the default of CSettings.
            CSettings face;
            face.m_lineJoin = 1;
            face.m_lineCap = 2;
            face.m_fillColor = Colour(3);
            face.m_secondColor = Colour(1);
            face.m_gradientPoint = CPoint(rc.right, rc.top);
            face.m_fillKind = kFillGradient;
            face.m_fillStyle = 4000;
            face.m_dashStyle = 5;
            pFigure->ApplySettings(face, 0, TRUE);
        }
        // The mark records the role for good: 1 for a face, 0 for a back. ApplyColours and
        // Transform go by it, and so do not depend on places in the list.
        pFigure->SetColorMark(BYTE(i % 2));
    }
}

void CTag18b::ApplyColours()
{
    for (CDraw* pPiece : Pieces()) {
        CSettings s;
        // The piece's own settings are read first and just the colours replaced, so the gradient's
        // point and style of a face stay as they are.
        pPiece->GetSettings(&s);
        if (pPiece->GetColorMark() != 0) {
            s.m_fillColor = Colour(3);
            s.m_secondColor = Colour(1);
        } else {
            s.m_fillColor = s.m_lineColor = Colour(2);
        }
        pPiece->ApplySettings(s, 9, TRUE);
        pPiece->ApplySettings(s, 11, TRUE);
    }
}

void CTag18b::Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout)
{
    // The base call must come first, since the faces' rectangles are read afterwards. The
    // gradient's point is a fixed coordinate and would otherwise stay at the old corner after a
    // move or a change of size.
    CTag::Transform(op, bAboutCentre, bRecord, bRelayout);
    for (CDraw* pPiece : Pieces()) {
        // Backs have a plain fill without a gradient point to follow, so they are passed over.
        if (pPiece->GetColorMark() == 0)
            continue;
        CRect rc;
        pPiece->GetRect(&rc);
        rc.NormalizeRect();
        CSettings s;
        pPiece->GetSettings(&s);
        s.m_gradientPoint = CPoint(rc.right, rc.top);
        pPiece->ApplySettings(s, 18, TRUE);
    }
}

// -- Style 14: jittered strokes. --

void CTag09::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                           int radius)
{
    CTag::BuildOutlines(pSource, charSet, face, paramA, paramB, shape, radius);
    CTTBlock* pCopy = nullptr;
    const double u = MakeTextCopy(&pCopy, FALSE, TRUE, FALSE) / 48;
    if (!pCopy)
        return;
    CSettings rec;
    // The settings are read before the conversion takes over the copy.
    pCopy->GetSettings(&rec);
    std::unique_ptr<CDraw> figure(TagToFigure(pCopy, 6));
    if (!figure)
        return;
    figure->SetParent(this);
    TagPlainSolid(rec);
    TagSetWidth(rec, int(std::trunc(m_nParamB * u)));
    // The common outline is set on the figure once. The figure is a pattern owned by the
    // unique_ptr, and the strokes in the list are its clones.
    figure->ApplySettings(rec, 0, TRUE);
    SeedRandom();
    for (int k = 0; k < m_nParamA; ++k) {
        // The shift runs from -50000 to +50000 units at u 1, and shrinks or grows with the text.
        // dx takes the first random number and dy the second; swapping the lines would change the
        // picture for the same sequence.
        const int dx = int(std::trunc(tagrandom::Next() * 100000.0 * u / 32767 - 50000 * u));
        const int dy = int(std::trunc(tagrandom::Next() * 100000.0 * u / 32767 - 50000 * u));
        CDraw* pStroke = figure->Clone();
        // The four colours go round: k = 0 to 3 take colours 1 to 4, and k = 4 takes 1 again.
        rec.m_fillColor = rec.m_lineColor = Colour(k % 4 + 1);
        pStroke->ApplySettings(rec, 0, TRUE);
        AddPiece(pStroke, CPoint(dx, dy), CPoint(dx, dy));
    }
}

void CTag09::ApplyColours()
{
    const std::vector<CDraw*> pieces = Pieces();
    int n = 0;
    // The first stroke added lies at the back, so n counted from there equals the build's k.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it, ++n)
        TagRecolour(*it, Colour(n % 4 + 1));
}

// -- Style 15: extruded while drawing. --

CTag19::CTag19() { Tag2SetColours(m_settings, 0x00FFFF, 0x00007F, 0x00FFFF); }

void CTag19::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                           int radius)
{
    double s = 0.0;
    CTTBlock* pCopy =
        StartBuild(pSource, charSet, face, paramA, paramB, shape, radius, s, FALSE, FALSE, FALSE).release();
    if (!pCopy)
        return;
    CSettings rec;
    pCopy->GetSettings(&rec);
    // The figure made here is the one piece of this style and goes into the list itself, without a
    // clone. Draw paints it again and again to give the depth.
    CDraw* pFigure = TagToFigure(pCopy, 6);
    if (!pFigure)
        return;
    pFigure->SetParent(this);
    TagPlainSolid(rec);
    TagSetWidth(rec, int(std::trunc(s / 24)));
    pFigure->ApplySettings(rec, 0, TRUE);
    AddPiece(pFigure);
}

void CTag19::StepOffset(double steps, int* pDx, int* pDy) const
{
    const double size = m_pText ? m_pText->m_dTypingSize : 0.0;
    // A step is 10000 units at size 48, in a direction of paramB degrees. With y pointing down, 90
    // degrees gives dx 0 and dy 10000. The rounding is done on the whole distance, so it does not
    // add up over many steps.
    const double r = steps * size * 10000 / 48;
    const double t = unsigned(m_nParamB) * std::numbers::pi / 180;
    *pDx = int(std::trunc(r * std::cos(t)));
    *pDy = int(std::trunc(r * std::sin(t)));
}

void CTag19::Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
                  COLORREF color, INT_PTR flag)
{
    const std::vector<CDraw*> pieces = Pieces();
    // Without exactly one piece the repeated drawing has nothing to work on, and the base draws
    // whatever there is.
    if (pieces.size() != 1 || !pDC) {
        CTag::Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, color, flag);
        return;
    }
    CDraw* pPiece = pieces[0];
    CPoint o;
    GetDirectChildOffset(&o, pPiece);
    // The farthest copy comes first: with paramA 5 the distances are 5, 4, 3, 2 and 1 steps. With
    // paramA 0 the loop is skipped, so the blend is not asked to divide a range of nothing.
    for (int k = 0; k < m_nParamA; ++k) {
        TagRecolour(pPiece, TagBlend(Colour(3), Colour(2), k, m_nParamA));
        int dx = 0, dy = 0;
        StepOffset(m_nParamA - k, &dx, &dy);
        pPiece->Draw(x + o.x + dx, y + o.y + dy, pDC, zoom, xOrigin, yOrigin, clip, 1, 0, 0);
    }
    // The face goes over all the copies at the piece's own place. It also leaves the piece itself
    // in colour 1 after drawing.
    TagRecolour(pPiece, Colour(1));
    pPiece->Draw(x + o.x, y + o.y, pDC, zoom, xOrigin, yOrigin, clip, 1, 0, 0);
}

void CTag19::RecalcBounds(int dx, int dy, int mode)
{
    CTag::RecalcBounds(dx, dy, 2);
    if (GetChildCount() > 0 && m_nParamA > 0) {
        int sx = 0, sy = 0;
        // This is the same distance as the first copy in Draw, so the bounds reach as far as the
        // drawing. The copies between lie on a straight line and fall inside the union of the two
        // ends.
        StepOffset(m_nParamA, &sx, &sy);
        CRect rc(m_rect);
        // UnionRect treats a rectangle with swapped sides as empty, so the sides are put in order
        // first.
        rc.NormalizeRect();
        CRect farthest(rc);
        farthest.OffsetRect(sx, sy);
        rc.UnionRect(rc, farthest);
        m_rect = rc;
    }
    if (mode != 2 && m_pParent)
        m_pParent->RecalcBounds(dx, dy, 0);
}

// -- Style 16: glow. --

void CTag29::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                           int radius)
{
    double s = 0.0;
    CTTBlock* pCopy =
        StartBuild(pSource, charSet, face, paramA, paramB, shape, radius, s, FALSE, TRUE, FALSE).release();
    if (!pCopy)
        return;
    CSettings rec;
    pCopy->GetSettings(&rec);
    // Here the copy is not taken over by the conversion, so it is deleted by hand, after its
    // settings were read. The figure serves as a pattern for the levels.
    std::unique_ptr<CDraw> figure(pCopy->ConvertToFigure());
    delete pCopy;
    if (!figure)
        return;
    figure->SetParent(this);
    // Only the parts are cut open; a figure without parts stays closed.
    if (CComplexDraw* pGroup = CComplexDraw::AsComplex(figure.get()); pGroup && pGroup->GetChildCount() > 0) {
        // The parts are reshaped once on the pattern, before any cloning, so all the levels share
        // the same cut outlines.
        POSITION pos = nullptr;
        pGroup->GetFirstChildPosition(&pos);
        while (pos)
            TagReshape(pGroup->GetNextChild(&pos), 7);
    }
    TagPlainSolid(rec);
    // A stored paramA of 0 builds as 1 rather than dividing by it.
    const int n = Levels();
    // There are n + 1 levels, from the widest at the back to one without width at the front.
    for (int k = n; k >= 0; --k) {
        const double f = double(k) / n;
        rec.m_fillColor = rec.m_lineColor = TagBlend(Colour(1), Colour(2), k, n);
        rec.m_lineWidthPt = int(std::trunc(m_nParamB * s * f / 17));
        // Both widths come from the same unrounded product, so the finer one does not inherit the
        // other's rounding. For paramB 2, s 34 and n 2 the levels have 4, 2, 0 and 142, 71, 0.
        rec.m_lineWidth = int(std::trunc(m_nParamB * s * f * 35.71 / 17));
        CDraw* pLevel = figure->Clone();
        pLevel->SetParent(this);
        pLevel->ApplySettings(rec, 0, TRUE);
        AddPiece(pLevel);
    }
}

void CTag29::ApplyColours()
{
    const std::vector<CDraw*> pieces = Pieces();
    const int n = Levels();
    // k starts at n for the back piece, as in the build. It is held at 0 if there are more pieces
    // than levels.
    int k = n;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it, --k)
        TagRecolour(*it, TagBlend(Colour(1), Colour(2), std::max(k, 0), n));
}
