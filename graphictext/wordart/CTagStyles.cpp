/*
 * Builds word-art styles 0 to 7 as stacks of coloured pieces, and maps a style number to a new
 * object for the whole range of styles. A build takes a styled copy of the private text, sets its
 * fill and outline width, and adds clones or figures made from it, the back-most piece first.
 * Pieces() lists them the other way, front first, so the recolouring methods must count in step
 * with the order in which the build added them. Styles 1, 2 and 3 also do part of their work in
 * Draw, which paints the same piece several times.
 */
#include "graphictext/wordart/CTagStyles.h"
#include "graphictext/wordart/CTagStyles2.h"
#include "graphictext/wordart/CTagStyles3.h"
#include "graphictext/wordart/TagBuild.h"

#include "drawing/CStar.h"
#include "drawing/CTransformator.h"
#include "figures/CFigure.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"
#include "platform/gdi/CDC.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

// The first name is the class name that MFC writes into an archive and looks up on loading, so
// renaming a class breaks the reading of stored documents. The second name must be the real base
// class, since IsKindOf follows that chain.
IMPLEMENT_SERIAL(CTag01, CTag, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTag11, CTag01, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTag02, CTag, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTag03, CTag, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTag13, CTag03, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTag04, CTag, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTag05, CTag, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTag06, CTag, VERSIONABLE_SCHEMA | 10)

CTag* CTag::CreateFromStyle(int index)
{
    // The numbers match what GetStyleIndex returns and do not follow the class names: 6 gives
    // CTag11, a variant of style 0. The caller owns the new object and must expect null for a
    // number outside 0 to 21.
    switch (index) {
    case 0: return new CTag01;
    case 1: return new CTag02;
    case 2: return new CTag03;
    case 3: return new CTag13;
    case 4: return new CTag04;
    case 5: return new CTag05;
    case 6: return new CTag11;
    case 7: return new CTag06;
    case 8: return new CTag07;
    case 9: return new CTag07b;
    case 10: return new CTag07c;
    case 11: return new CTag08;
    case 12: return new CTag18;
    case 13: return new CTag18b;
    case 14: return new CTag09;
    case 15: return new CTag19;
    case 16: return new CTag29;
    case 17: return new CTagA1;
    case 18: return new CTagA2;
    case 19: return new CTagA3;
    case 20: return new CTagB;
    case 21: return new CTagB1;
    default: return nullptr;
    }
}

using namespace tagbuild;

// -- Style 0 and 6: concentric outlines. --

void CTag01::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                           int radius)
{
    // The copy is just a template here: the pieces are clones of it, and the unique_ptr frees it
    // at the end. s receives the size that the widths are scaled by.
    double s = 0.0;
    std::unique_ptr<CTTBlock> copy(
        StartBuild(pSource, charSet, face, paramA, paramB, shape, radius, s, FALSE, FALSE, FALSE));
    if (!copy)
        return;
    CSettings rec;
    copy->GetSettings(&rec);
    TagPlainSolid(rec);
    // The widest outline is added first and so lies at the back; i = 0 comes last, with no width,
    // and shows the plain letters. With paramB 4 and three colours, i = 3, 2, 1, 0 takes colours
    // 1, 3, 2, 1.
    for (int i = m_nParamB - 1; i >= 0; --i) {
        CDraw* pPiece = copy->Clone();
        rec.m_fillColor = rec.m_lineColor = Colour(i % m_nColourCount + 1);
        // The width grows evenly with i and with the text size. For paramA 2 and s 48 the pieces
        // from i = 3 down to 0 get 6, 4, 2 and 0.
        TagSetWidth(rec, int(std::trunc(unsigned(m_nParamA * i) * s / 48)));
        pPiece->ApplySettings(rec, 0, TRUE);
        AddPiece(pPiece);
    }
}

void CTag01::ApplyColours()
{
    // Pieces() starts at the front, where the build put i = 0, so counting up from there gives the
    // same colours as the build's i % m_nColourCount + 1. Change both formulas together.
    int j = 0;
    for (CDraw* pPiece : Pieces())
        TagRecolour(pPiece, Colour(j++ % m_nColourCount + 1));
}

void CTag01::RecalcBounds(int dx, int dy, int mode)
{
    // Mode 2 keeps the parent from being told. The base is called with it because the rectangle is
    // not final until it has been grown below; the parent then hears of the finished bounds once.
    CTag::RecalcBounds(dx, dy, 2);
    int widest = 0;
    for (CDraw* pPiece : Pieces()) {
        CSettings s;
        pPiece->GetSettings(&s);
        widest = std::max(widest, s.m_lineWidth);
    }
    // A width counts a thousand document units per unit, half of it on
    // each side of the outline.
    if (GetChildCount() > 0 && widest > 0) {
        // The product is made in 64 bits and capped before it returns to int, as widths above
        // 4294967 would overflow a 32-bit product. A width of 6 grows the rectangle by 3000 on
        // each side; the cap takes hold above a width of 200000.
        const int half = int(std::min<std::int64_t>(std::int64_t(widest) * 500, 100000000));
        m_rect.InflateRect(half, half);
    }
    if (mode != 2 && m_pParent)
        m_pParent->RecalcBounds(dx, dy, 0);
}

void CTag11::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                           int radius)
{
    // The base build already cycles through four colours, because the constructor set
    // m_nColourCount to 4. The loop below changes just the shape of the pieces, not their order or
    // colours.
    CTag01::BuildOutlines(pSource, charSet, face, paramA, paramB, shape, radius);
    // From the back to the front, each piece becomes a figure in its place.
    for (POSITION pos = m_records.GetTailPosition(); pos;) {
        // GetPrev moves pos on before the record is touched, so removing the record at the saved
        // position does not upset the walk.
        POSITION at = pos;
        ChildRecord& r = m_records.GetPrev(pos);
        if (!r.pChild)
            continue;
        // The conversion takes the piece over, so the old pointer must not be used or deleted
        // afterwards. The record is given the result at once, even when it is null.
        CDraw* pFigure = TagToFigure(r.pChild, 1);
        Record(at).pChild = pFigure;
        if (pFigure) {
            pFigure->SetParent(this);
        } else {
            // No figure came out, so the record goes. RemoveAt acts on the list alone, which is
            // why the child count is lowered by hand; the two must stay equal.
            m_records.RemoveAt(at);
            --m_nChildCount;
        }
    }
    // The figures have replaced the children that the earlier bounds were taken from. The call
    // reaches the override in CTag01, so the outline's half width is added again, and mode 0
    // passes the change on to the parent.
    RecalcBounds(0, 0, 0);
}

// -- Style 1: embossed. --

double CTag02::TypingSize() const { return m_pText ? m_pText->m_dTypingSize : 0.0; }

void CTag02::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                           int radius)
{
    // Unlike style 0, the copy is released from its unique_ptr and becomes the back piece itself,
    // so the piece list takes over its ownership. The front piece is a clone with no outline
    // width. Draw relies on exactly these two pieces.
    double s = 0.0;
    CTTBlock* pCopy =
        StartBuild(pSource, charSet, face, paramA, paramB, shape, radius, s, FALSE, TRUE, FALSE).release();
    if (!pCopy)
        return;
    CSettings rec;
    pCopy->GetSettings(&rec);
    TagPlainSolid(rec);
    // With paramA 3 and s 96 the back piece gets a width of 6. The front clone is made after this
    // and differs from it in width alone.
    TagSetWidth(rec, int(std::trunc(m_nParamA * s / 48)));
    pCopy->ApplySettings(rec, 0, TRUE);
    AddPiece(pCopy);
    CDraw* pFront = pCopy->Clone();
    TagSetWidth(rec, 0);
    pFront->ApplySettings(rec, 6, TRUE);
    AddPiece(pFront);
}

namespace {

// The letters of a block filled whole, counters and all, where they were
// just drawn at (x, y).
void FillLetters(CDraw* pPiece, int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin)
{
    // A character is filled directly, and a block passes the work on to its children, so nested
    // blocks are handled by recursion. A piece of another kind is left as it was drawn.
    if (pPiece->IsTTChar()) {
        CTTChar::AsTTChar(pPiece)->FillContours(x, y, pDC, zoom, xOrigin, yOrigin);
        return;
    }
    if (!pPiece->IsKindOf(RUNTIME_CLASS(CTTBlock)))
        return;
    const auto* pBlock = static_cast<CTTBlock*>(pPiece);
    for (POSITION pos = pBlock->FirstTextPos(); pos; pBlock->NextTextPos(pos)) {
        // A child's offset is relative to its block, so the offsets add up on the way down.
        // ClampedSum is used in place of a plain addition so that far-off places do not overflow.
        const CPoint at = ClampedSum(CPoint(x, y), pBlock->GetOffsetAt(pos));
        FillLetters(pBlock->GetChildAtPos(pos), at.x, at.y, pDC, zoom, xOrigin, yOrigin);
    }
}

} // namespace

void CTag02::Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
                  COLORREF color, INT_PTR flag)
{
    const std::vector<CDraw*> pieces = Pieces();
    // The stepped drawing needs the pair made by BuildOutlines, with the front piece at index 0
    // and the back one at 1. Any other number of pieces, or a missing device context, goes to the
    // base drawing.
    if (pieces.size() != 2 || !pDC) {
        CTag::Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, color, flag);
        return;
    }
    // One step in document units. A typing size of 48 and paramB 2 give 2000, so the back passes
    // lie at 8000, 6000, 4000, 2000 and 0, and the front ones at -4000, -3000, -2000, -1000 and 0.
    const double d = TypingSize() * 1000 * m_nParamB / 48;
    CPoint back, front;
    GetDirectChildOffset(&back, pieces[1]);
    GetDirectChildOffset(&front, pieces[0]);
    // The steps are often finer than a pixel of the screen. Each pass is
    // drawn at a sixteen times finer scale, mapped back and moved by its step
    // on the device, with smoothed edges, so that the passes keep their
    // document places on a bitmap as on paper, rather than each point
    // rounding to a whole pixel its own way. A metafile keeps whole units
    // and its pens' widths untransformed: the passes are placed there as
    // they are.
    constexpr double kFine = 16;
    const bool record = pDC->GetDeviceCaps(TECHNOLOGY) == DT_METAFILE;
    const bool smooth = pDC->SetSmoothFigures(true);
    // The back layer is a raised slab: its stroke is narrower than the
    // counters of wide letters, so each of its letters is also filled whole,
    // lest the earlier passes show through a hole in the last one.
    auto pass = [&](CDraw* pPiece, const CPoint& at, int step, bool solid) {
        if (record) {
            pPiece->Draw(x + at.x + step, y + at.y + step, pDC, zoom, xOrigin, yOrigin, clip, 1, 0, 0);
            if (solid)
                FillLetters(pPiece, x + at.x + step, y + at.y + step, pDC, zoom, xOrigin, yOrigin);
            return;
        }
        const double shift = step * zoom / 1000;
        // Setting no transform returns the one in force, which is then combined with the fine
        // scale and put back after the pass. Without that, the next pass would start from this
        // one's transform.
        const std::optional<QTransform> previous = pDC->SetDrawingTransform(std::nullopt);
        QTransform fine;
        // QTransform applies the later call first: points are shrunk by 16 and then shifted, so
        // the shift stays in whole device units. A step of 2000 at zoom 0.5 moves the pass by 1.
        // The product with the previous transform likewise applies the fine one first.
        fine.translate(shift, shift);
        fine.scale(1 / kFine, 1 / kFine);
        pDC->SetDrawingTransform(fine * previous.value_or(QTransform()));
        pPiece->Draw(x + at.x, y + at.y, pDC, zoom * kFine, xOrigin, yOrigin, clip, 1, 0, 0);
        if (solid)
            FillLetters(pPiece, x + at.x, y + at.y, pDC, zoom * kFine, xOrigin, yOrigin);
        pDC->SetDrawingTransform(previous);
    };
    // The far passes come first and j = 4 lands on the piece's own place, covering the others.
    // TagRecolour changes the piece itself, so both pieces keep the colours of their last passes
    // after drawing.
    for (int j = 0; j <= 4; ++j) {
        TagRecolour(pieces[1], TagBlend(Colour(3), Colour(2), j, 4));
        pass(pieces[1], back, int(std::trunc((4 - j) * d)), true);
    }
    // The front passes come from the upper left at half the back's distance. They must follow all
    // the back passes, which are filled whole and would hide them.
    for (int j = 0; j <= 4; ++j) {
        TagRecolour(pieces[0], TagBlend(Colour(3), Colour(1), j, 4));
        pass(pieces[0], front, -int(std::trunc((4 - j) * d / 2)), false);
    }
    // The smoothing found on entry is put back, as the device context is shared with whatever is
    // drawn next.
    pDC->SetSmoothFigures(smooth);
}

void CTag02::RecalcBounds(int dx, int dy, int mode)
{
    CTag::RecalcBounds(dx, dy, 2);
    if (GetChildCount() > 0) {
        // This equals the farthest back step in Draw, four times its d: paramB 2 at size 48 gives
        // 8000. If the number of steps or the formula changes there, it must change here too.
        const int grow = int(std::trunc(4.0 * m_nParamB * TypingSize() * 1000 / 48));
        m_rect.right += grow;
        m_rect.bottom += grow;
    }
    if (mode != 2 && m_pParent)
        m_pParent->RecalcBounds(dx, dy, 0);
}

// -- Styles 2 and 3: extruded letters. --

CTTBlock* CTag03::MakeExtrudedCopy(double* pSize, COLORREF shadow)
{
    CTTBlock* pCopy = nullptr;
    {
        // The inner block limits the life of the object that tightens the private text's spacing.
        // The copy has to be made inside it, and the text has its own spacing again by the time
        // the block ends.
        TagTightSpacing tight(m_pText, m_nParamA);
        *pSize = MakeTextCopy(&pCopy, TRUE, TRUE, FALSE);
    }
    if (!pCopy)
        return nullptr;
    CSettings rec;
    pCopy->GetSettings(&rec);
    rec.m_fillColor = Colour(1);
    rec.m_lineColor = Colour(3);
    // The callers pass the same colour that ExtrusionColour returns for their class, since
    // ApplySettings later puts that one back. The two must agree, or the extrusions change colour
    // on the first settings change.
    rec.m_shadowColor = shadow;
    TagPlainSolid(rec);
    TagSetWidth(rec, 0);
    pCopy->ApplySettings(rec, 0, TRUE);
    return pCopy;
}

void CTag03::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                           int radius)
{
    // The base build comes first because MakeExtrudedCopy takes no parameters from here: it reads
    // m_pText and m_nParamA as members.
    CTag::BuildOutlines(pSource, charSet, face, paramA, paramB, shape, radius);
    double s = 0.0;
    std::unique_ptr<CTTBlock> copy(MakeExtrudedCopy(&s, Colour(4)));
    if (!copy)
        return;
    // The depth depends on paramB alone and not on the text size: paramB 1 gives about 35714 both
    // across and down.
    const double d = m_nParamB * 1000 / 0.028;
    const CExtrusionParams params(d, d, 1.0, 4, 0);
    for (const TagCharPiece& c : TagCharPieces(*copy)) {
        CDraw* pPiece = c.pChar->Clone();
        AddPiece(pPiece, c.layout, c.offset);
        pPiece->BuildExtrusion(&params);
    }
}

void CTag03::Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT, COLORREF,
                  INT_PTR)
{
    if (!pDC)
        return;
    // The walk goes from the tail, so the back-most piece is drawn first. The mode, colour and
    // flag of the caller are ignored.
    for (POSITION pos = m_records.GetTailPosition(); pos;) {
        const ChildRecord& r = m_records.GetPrev(pos);
        if (!r.pChild)
            continue;
        const int px = x + r.current.x, py = y + r.current.y;
        if (CTTChar* pChar = CTTChar::AsTTChar(r.pChild)) {
            // A piece is drawn twice, with mode 0x20 and then over that with mode 1. Both passes
            // finish before the next piece starts, so a piece further forward can cover all of one
            // behind it. Style 3's pieces are figures and take the other branch.
            pChar->DrawGlyph(px, py, pDC, zoom, xOrigin, yOrigin, clip, 0x20, 1, 0x02000000, 0);
            pChar->DrawGlyph(px, py, pDC, zoom, xOrigin, yOrigin, clip, 1, 0, 0, 0);
        } else {
            r.pChild->Draw(px, py, pDC, zoom, xOrigin, yOrigin, clip, 0x20, 0, 0);
            r.pChild->Draw(px, py, pDC, zoom, xOrigin, yOrigin, clip, 1, 0, 0);
        }
    }
}

void CTag03::ApplySettings(CSettings settings, int group, BOOL)
{
    // The caller's last argument is not used: the record goes to the children in every case. The
    // pieces' shadow colour is then corrected below, so that step must stay after this call.
    CComplexDraw::ApplySettings(settings, group, TRUE);
    // The record's shadow colour is not the extrusions' (style 3's is the
    // second colour): the pieces take theirs back, so that their faces, and
    // those a copy of a piece builds again, show the style's colour.
    CSettings shadow = settings;
    shadow.m_shadowColor = ExtrusionColour();
    for (CDraw* pPiece : Pieces())
        pPiece->ApplySettings(shadow, 15, TRUE);
}

void CTag13::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                           int radius)
{
    CTag::BuildOutlines(pSource, charSet, face, paramA, paramB, shape, radius);
    double s = 0.0;
    std::unique_ptr<CTTBlock> copy(MakeExtrudedCopy(&s, Colour(2)));
    if (!copy)
        return;
    // Here the depth follows the text size. With paramB 2 and s 50 it is about 35714, half of what
    // style 2 makes of the same paramB; at s 100 the two are equal.
    const double d = m_nParamB * s / 100 * 1000 / 0.028;
    const CExtrusionParams params(d, d, 1.0, 4, 0);
    for (const TagCharPiece& c : TagCharPieces(*copy)) {
        // Spaces and control characters are passed over before anything is cloned, so "A B" gives
        // two pieces. The gap remains, because the letters keep their own offsets.
        if (TagCharCode(c.pChar) <= 0x20)
            continue;
        // The conversion takes over the clone, so there is nothing to free when it returns null.
        CDraw* pFigure = TagToFigure(c.pChar->Clone(), 0);
        if (!pFigure)
            continue;
        pFigure->SetParent(this);
        pFigure->BuildExtrusion(&params);
        AddPiece(pFigure, c.layout, c.offset);
    }
}

// -- Style 4: gradient outlines, slanted. --

void CTag04::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                           int radius)
{
    double s = 0.0;
    std::unique_ptr<CTTBlock> copy(
        StartBuild(pSource, charSet, face, paramA, paramB, shape, radius, s, FALSE, TRUE, FALSE));
    if (!copy)
        return;
    CRect rc;
    copy->GetRect(&rc);
    rc.NormalizeRect();
    copy->Transform(COperation(kTransformScale, 1.2, rc.CenterPoint().x, rc.CenterPoint().y, 1.0), TRUE, TRUE,
                    TRUE);
    // The rectangle is read again because widening about the centre moved its left edge, which the
    // slant is anchored to. A box from 0 to 100 now runs from -10 to 110.
    copy->GetRect(&rc);
    rc.NormalizeRect();
    // paramB is in degrees and the transform takes radians: 10 becomes about -0.175.
    copy->Transform(COperation(kTransformSlantY, -m_nParamB * std::numbers::pi / 180, rc.left, rc.top), TRUE, TRUE,
                    TRUE);
    // Below its range paramA builds as its least value.
    const int layers = std::max(m_nParamA, 1);
    CSettings rec;
    copy->GetSettings(&rec);
    // Both ends count, so there are layers + 1 layers, the widest at the back. With paramA 3 and s
    // 34 the widths are 6, 4, 2 and 0. The one copy is restyled for each layer and its characters
    // are cloned afterwards.
    for (int k = layers; k >= 0; --k) {
        rec.m_fillColor = rec.m_lineColor = TagBlend(Colour(1), Colour(2), k, layers);
        TagSetWidth(rec, int(std::trunc(k * s / 17)));
        copy->ApplySettings(rec, 0, TRUE);
        for (const TagCharPiece& c : TagCharPieces(*copy)) {
            // Spaces stay plain character clones while the others become figures. Spaces thus
            // still add a piece to every layer, which ApplyColours counts on when it divides the
            // list evenly.
            CDraw* pPiece = c.pChar->Clone();
            if (TagCharCode(c.pChar) > 0x20)
                pPiece = TagToFigure(pPiece, 4);
            if (pPiece)
                AddPiece(pPiece, c.layout, c.offset);
        }
    }
}

void CTag04::ApplyColours()
{
    std::vector<CDraw*> pieces = Pieces();
    const int layers = std::max(m_nParamA, 1);
    // Pieces per layer, on the footing that the layers are equally large: 12 pieces with paramA 3
    // make 3 in each of 4 layers. The result is 0 with fewer pieces than layers, and nothing is
    // recoloured.
    const size_t n = pieces.size() / size_t(layers + 1);
    if (n == 0)
        return;
    // From the back: layer paramA first.
    size_t i = pieces.size();
    // k falls as in the build while i moves from the back of the list to the front, a whole layer
    // at a time. The test on i stops the walk before it would pass the start of the list.
    for (int k = layers; k >= 0 && i >= n; --k)
        for (size_t j = 0; j < n; ++j)
            TagRecolour(pieces[--i], TagBlend(Colour(1), Colour(2), k, layers));
}

// -- Style 5: stars. --

void CTag05::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                           int radius)
{
    double s = 0.0;
    CTTBlock* pCopy =
        StartBuild(pSource, charSet, face, paramA, paramB, shape, radius, s, FALSE, TRUE, FALSE).release();
    if (!pCopy)
        return;
    TagRecolour(pCopy, Colour(1));
    // The wave: the characters, from the last, step down and up by a third
    // of their height.
    int q = 0;
    int i = 0;
    std::vector<POSITION> positions;
    for (POSITION pos = pCopy->FirstTextPos(); pos; pCopy->NextTextPos(pos))
        positions.push_back(pos);
    if (!positions.empty())
        positions.pop_back(); // the end marker
    // i is raised before it is used, so the last character gets 0, the one before it 1, then 0,
    // then -1. At a height of 300 those are shifts of 0, 100 down, 0 and 100 up. Missing children
    // are not counted.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        POSITION pos = *it;
        CDraw* pChar = pCopy->GetChildAtPos(pos);
        if (!pChar)
            continue;
        ++i;
        static constexpr int kWave[4] = {-1, 0, 1, 0};
        const int m = kWave[i % 4];
        CRect rc;
        pChar->GetRect(&rc);
        rc.NormalizeRect();
        const int dy = rc.Height() * m / 3;
        POSITION p = pos;
        // The current and the untransformed offset move by the same amount, so the two records of
        // the layout stay in step. The position is copied afresh for each call because both take
        // it by address.
        pCopy->GetOffsetPtrAt(&p)->y += dy;
        p = pos;
        pCopy->GetNextUntransformedOffsetPtr(&p)->y += dy;
        // This is overwritten on every turn, and the loop runs backwards, so it ends as a quarter
        // of the first character's width: 400 gives 100. It becomes the outer radius of the stars.
        q = rc.Width() / 4;
    }
    // The figure is made in the frame of its first letter (the conversion
    // keeps the others' offsets from it): put back that letter's offset,
    // wave included, so that the figure lies where the copy's letters did.
    CPoint first;
    for (POSITION pos = pCopy->FirstTextPos(); pos; pCopy->NextTextPos(pos)) {
        const int code = pCopy->GetCodeAt(pos);
        if (code != 0 && code != 10 && code != 13 && code != 32) {
            first = pCopy->GetOffsetAt(pos);
            break;
        }
    }
    // The conversion takes over the copy, so the first letter's offset had to be read before this.
    CDraw* pF = TagToFigure(pCopy, 0);
    if (!pF)
        return;
    pF->Transform(COperation(kTransformTranslate, first.x, 0, 0, first.y), TRUE, FALSE, TRUE);
    pF->SetParent(this);
    // The middle layer is the figure with an outline, and the back layer a clone of that, enlarged
    // by about 7 percent around its centre. The order of cloning matters, as the back layer
    // inherits the outline.
    CDraw* pL1 = pF->Clone();
    pL1->SetParent(this);
    CSettings rec;
    pL1->GetSettings(&rec);
    TagPlainSolid(rec);
    TagSetWidth(rec, int(std::trunc(m_nParamB * s / 100)));
    pL1->ApplySettings(rec, 0, TRUE);
    TagRecolour(pL1, Colour(3));
    CDraw* pL2 = pL1->Clone();
    pL2->SetParent(this);
    TagRecolour(pL2, Colour(2));
    CRect rc;
    pL2->GetRect(&rc);
    rc.NormalizeRect();
    const double grow = double(1.07f);
    pL2->Transform(COperation(kTransformScale, grow, rc.CenterPoint().x, rc.CenterPoint().y, grow), TRUE, FALSE,
                   TRUE);
    // The order of adding sets the depth: enlarged layer, outlined layer, stars, and last the
    // letters. ApplyColours finds the pieces by these places.
    AddPiece(pL2);
    AddPiece(pL1);
    // Without a character there is no star size: no stars.
    if (q > 0 && m_nParamA > 0) {
        const double inner = double(0.3f) * q;
        // A closed line takes its first two points again after the others.
        POINT points[20];
        // Nine points stand 40 degrees apart, with an inner corner halfway between neighbours. The
        // first points straight up: for q = 100 the array starts with (0, -100) and (10, -28).
        for (int k = 0; k < 9; ++k) {
            const double a = (-90.0 + 40.0 * k) * std::numbers::pi / 180;
            const double b = a + 20.0 * std::numbers::pi / 180;
            points[2 * k] = {LONG(std::trunc(q * std::cos(a))), LONG(std::trunc(q * std::sin(a)))};
            points[2 * k + 1] = {LONG(std::trunc(inner * std::cos(b))), LONG(std::trunc(inner * std::sin(b)))};
        }
        points[18] = points[0];
        points[19] = points[1];
        CSettings white;
        white.m_fillColor = white.m_lineColor = RGB(255, 255, 255);
        white.m_fillKind = kFillSolid;
        white.m_dashStyle = 0;
        TagSetWidth(white, 0);
        CStar star(3);
        // Only 18 of the 20 entries are counted; the last two are the repeated start. This star is
        // a local pattern, and the ones added are its clones.
        star.Create(points, 18, 1.0, white, TRUE, TRUE, FALSE);
        SeedRandom();
        std::vector<CRect> parts;
        if (CComplexDraw* pGroup = CComplexDraw::AsComplex(pL2); pGroup && pGroup->GetChildCount() > 0) {
            POSITION pos = nullptr;
            pGroup->GetLastChildPosition(&pos);
            while (pos) {
                CDraw* pPart = pGroup->GetPrevChild(&pos);
                CPoint at;
                pGroup->GetDirectChildOffset(&at, pPart);
                CRect r;
                pPart->GetRect(&r);
                r.NormalizeRect();
                // A part's rectangle is in its own frame, so its offset in the group is added. The
                // stars are then spread over each part separately: 5 parts with paramA 4 get 20
                // stars.
                r.OffsetRect(at);
                parts.push_back(r);
            }
        } else {
            CRect r;
            pL2->GetRect(&r);
            r.NormalizeRect();
            parts.push_back(r);
        }
        for (const CRect& r : parts) {
            for (int n = 0; n < m_nParamA; ++n) {
                const int r1 = tagrandom::Next(), r2 = tagrandom::Next();
                // The random number becomes a fraction of the box: a width of 300 and r1 = 16384
                // give 150. The product is made in double so that a large box does not overflow an
                // int.
                const CPoint at(r.left + int(std::trunc(double(r.Width()) * r1 / 32767)),
                                r.top + int(std::trunc(double(r.Height()) * r2 / 32767)));
                CDraw* pStar = star.Clone();
                const double scale = tagrandom::Next() / 32767.0;
                // The star is drawn around (0, 0) and scaled about the same point, so its middle
                // stays at the chosen place whatever its size.
                pStar->Transform(COperation(kTransformScale, scale, 0, 0, scale), FALSE, TRUE, TRUE);
                AddPiece(pStar, at, at);
            }
        }
    }
    AddPiece(pF);
}

void CTag05::ApplyColours()
{
    // The two outline layers are the last in the list and the letters the first. The stars between
    // them are passed over and stay white.
    const std::vector<CDraw*> pieces = Pieces();
    if (pieces.size() < 3)
        return;
    TagRecolour(pieces.back(), Colour(2));
    TagRecolour(pieces[pieces.size() - 2], Colour(3));
    TagRecolour(pieces.front(), Colour(1));
}

// -- Style 7: gradient outlines. --

void CTag06::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                           int radius)
{
    CTag::BuildOutlines(pSource, charSet, face, paramA, paramB, shape, radius);
    CTTBlock* pCopy = nullptr;
    double s = 0.0;
    {
        TagTightSpacing tight(m_pText, m_nParamA);
        s = MakeTextCopy(&pCopy, FALSE, TRUE, FALSE);
    }
    if (!pCopy)
        return;
    CSettings rec;
    // The settings must be read before the next step, which takes over the copy.
    pCopy->GetSettings(&rec);
    CDraw* pF = TagToFigure(pCopy, 0);
    if (!pF)
        return;
    pF->SetParent(this);
    // Below its range paramB builds as its least value.
    const int layers = std::max(m_nParamB, 2);
    for (int j = layers - 1; j >= 0; --j) {
        // The rear layers are clones, and the figure itself goes in last as the front one. It
        // passes to the piece list on that final turn, so it must not be cloned or freed after the
        // loop.
        CDraw* pLayer = j == 0 ? pF : pF->Clone();
        // With at least two layers the divisor is at least 1, and the blend runs over its full
        // range from j = layers - 1 to 0.
        rec.m_fillColor = rec.m_lineColor = TagBlend(Colour(1), Colour(2), j, layers - 1);
        // Rounding up keeps small sizes visible: with s 17, j = 3, 2, 1, 0 gives 2, 1, 1, 0, where
        // cutting off would leave j = 1 without an outline.
        TagSetWidth(rec, int(std::trunc(std::ceil(j * s / 34))));
        pLayer->ApplySettings(rec, 0, TRUE);
        AddPiece(pLayer);
    }
}

void CTag06::ApplyColours()
{
    const std::vector<CDraw*> pieces = Pieces();
    const int layers = std::max(m_nParamB, 2);
    int j = layers - 1;
    // Counting down from the back repeats the build's j. Should the list hold more pieces than
    // layers, the surplus ones take the colour of j = 0.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it, --j)
        TagRecolour(*it, TagBlend(Colour(1), Colour(2), std::max(j, 0), layers - 1));
}
