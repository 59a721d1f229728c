#pragma once
// Steps the word-art styles share while they cut the styled text copy into
// pieces.
#include "drawing/CComplexDraw.h"
#include "figures/CFigure.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"

#include <cmath>
#include <vector>

namespace tagbuild {

inline COLORREF TagBlend(COLORREF c1, COLORREF c2, int k, int n)
{
    if (n == 0)
        return c1;
    auto mix = [&](int shift) {
        const double a = (c1 >> shift) & 0xFF, b = (c2 >> shift) & 0xFF;
        return COLORREF(std::trunc(a + (b - a) * k / n)) & 0xFF;
    };
    return mix(0) | (mix(8) << 8) | (mix(16) << 16);
}

// A width of w points, in points and in document units.
inline void TagSetWidth(CSettings& s, int points)
{
    s.m_lineWidthPt = points;
    s.m_lineWidth = int(std::trunc(points * 35.71));
}

inline void TagPlainSolid(CSettings& s)
{
    s.m_fillKind = kFillSolid;
    s.m_dashStyle = 0;
}

inline void TagRecolour(CDraw* pPiece, COLORREF colour)
{
    CSettings s;
    pPiece->GetSettings(&s);
    s.m_fillColor = s.m_lineColor = colour;
    pPiece->ApplySettings(s, 11, TRUE);
}

struct TagCharPiece {
    CDraw* pChar;
    CPoint layout;
    CPoint offset;
};

// The copy's characters from the last to the first, its end marker left out.
inline std::vector<TagCharPiece> TagCharPieces(CTTBlock& copy)
{
    std::vector<TagCharPiece> pieces;
    for (POSITION pos = copy.FirstTextPos(); pos; copy.NextTextPos(pos))
        if (CDraw* p = copy.GetChildAtPos(pos))
            pieces.push_back({p, copy.GetLayoutPointAt(pos), copy.GetOffsetAt(pos)});
    if (!pieces.empty())
        pieces.pop_back();
    return {pieces.rbegin(), pieces.rend()};
}

inline BYTE TagCharCode(CDraw* p)
{
    const CTTChar* pChar = CTTChar::AsTTChar(p);
    return pChar ? pChar->GetCode() : BYTE(0x21);
}

// The batch reshaping on every part of a figure, or on the figure itself;
// a group of figures passes it to each one.
inline void TagReshape(CDraw* pFigure, int code)
{
    if (!pFigure)
        return;
    if (pFigure->IsKindOf(RUNTIME_CLASS(CFigure))) {
        auto* pFig = static_cast<CFigure*>(pFigure);
        std::vector<CFigure*> parts;
        POSITION pos = nullptr;
        pFig->GetFirstChildPosition(&pos);
        while (pos)
            if (CDraw* p = pFig->GetNextChild(&pos); p && p->IsKindOf(RUNTIME_CLASS(CFigure)))
                parts.push_back(static_cast<CFigure*>(p));
        if (parts.empty())
            pFig->BuildForTextShape(code);
        for (CFigure* p : parts)
            p->BuildForTextShape(code);
        return;
    }
    if (CComplexDraw* pGroup = CComplexDraw::AsComplex(pFigure)) {
        POSITION pos = nullptr;
        pGroup->GetFirstChildPosition(&pos);
        while (pos)
            TagReshape(pGroup->GetNextChild(&pos), code);
    }
}

// The figure of an object, which is deleted; null when it has none.
inline CDraw* TagToFigure(CDraw* pObject, int code)
{
    CDraw* pFigure = pObject->ConvertToFigure();
    delete pObject;
    TagReshape(pFigure, code);
    return pFigure;
}

// The private text's character spacing set to paramA (below 100) while
// the copy is made.
class TagTightSpacing {
public:
    TagTightSpacing(CTTBlock* pText, int paramA) : m_pText(pText)
    {
        if (!pText || unsigned(paramA) >= 100u)
            return;
        pText->GetSpacing(&m_para, &m_char, &m_line, &m_tab);
        pText->SetSpacing(m_para, paramA, m_line, m_tab);
        m_bSet = true;
    }
    ~TagTightSpacing()
    {
        if (m_bSet)
            m_pText->SetSpacing(m_para, m_char, m_line, m_tab);
    }
    TagTightSpacing(const TagTightSpacing&) = delete;
    TagTightSpacing& operator=(const TagTightSpacing&) = delete;

private:
    CTTBlock* m_pText;
    int m_para = 0, m_char = 0, m_line = 0, m_tab = 0;
    bool m_bSet = false;
};

} // namespace tagbuild

namespace tagbuild {

// Every child of the copy from the last (the end marker) to the first.
inline std::vector<TagCharPiece> TagAllCharPieces(CTTBlock& copy)
{
    std::vector<TagCharPiece> pieces;
    for (POSITION pos = copy.FirstTextPos(); pos; copy.NextTextPos(pos))
        if (CDraw* p = copy.GetChildAtPos(pos))
            pieces.push_back({p, copy.GetLayoutPointAt(pos), copy.GetOffsetAt(pos)});
    return {pieces.rbegin(), pieces.rend()};
}

// The layer style L(c, w): the copy's record in plain colour c with a solid
// line of w points.
inline void TagLayer(CDraw* pPiece, COLORREF colour, int points)
{
    CSettings s;
    pPiece->GetSettings(&s);
    s.m_fillColor = s.m_lineColor = colour;
    TagPlainSolid(s);
    TagSetWidth(s, points);
    pPiece->ApplySettings(s, 0, TRUE);
}

} // namespace tagbuild
