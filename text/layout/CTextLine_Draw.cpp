// Drawing of a laid-out line: runs in their fonts and colours, case and
// position variants, justified underlines, hyphenation marks and leaders.
#include "text/layout/CTextLine.h"

#include "document/CAppState.h"
#include "drawing/DocUnits.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "text/layout/CBlock.h"
#include "platform/afx/CRect.h"
#include "text/story/CTextPos.h"
#include "text/story/CParagraph.h"

#include <cctype>
#include <cmath>
#include <string>

namespace {

constexpr COLORREF kGreyText = 0xC4C4C4;
constexpr COLORREF kLinkBlue = 0xFF0000;

BYTE UpperByte(BYTE ch) { return BYTE(std::toupper(ch)); }

bool IsFieldChar(BYTE ch) { return ch == 15 || (ch >= 20 && ch <= 30); }

} // namespace

void CTextLine::DrawChar(CDC* pDC, BYTE ch, int x, int y, int flags, CFont* pRunFont, CFont* pSmallCaps)
{
    switch (ch) {
    case CCharNewText::kTab:
    case CCharNewText::kNonBreakingSpace:
    case CCharNewText::kParagraphEnd:
    case CCharNewText::kLineBreak:
    case CCharNewText::kFrameBreak:
    case CCharNewText::kOptionalHyphen:
        return;
    default:
        break;
    }
    char out = char(ch);
    if (flags & 1) {
        out = char(UpperByte(ch));
    } else if ((flags & 2) && UpperByte(ch) != ch && pSmallCaps) {
        out = char(UpperByte(ch));
        pDC->SelectObject(pSmallCaps);
        pDC->TextOut(x, y, &out, 1);
        pDC->SelectObject(pRunFont);
        return;
    }
    pDC->TextOut(x, y, &out, 1);
}

void CTextLine::Draw(int x, int y, CDC* pDC, double zoom, int originX, int originY, const CRect& clip,
                     const CTextPos& first, const CParagraph& par, int mode) const
{
    if (!pDC || m_cellCount == 0)
        return;
    mode &= ~0x100;
    const UINT oldAlign = pDC->SetTextAlign(TA_BASELINE | TA_LEFT);
    const int oldBkMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF lineColour = kGreyText;
    if (mode == 0x20 && m_owner && m_owner->m_owner) {
        CSettings style;
        if (m_owner->m_owner->GetSettings(&style))
            lineColour = style.m_shadowColor;
    }
    const COLORREF oldColour = pDC->SetTextColor(lineColour);
    const BOOL htmlLinks = AppState().IsHtmlMail();

    CRect frameClip = clip;
    frameClip.OffsetRect(-x, -y);

    if (first.StartsParagraphLine())
        par.m_parAttr.GetIndent().Draw(x, y, pDC, zoom, originX, originY, m_bottom - m_descent, m_cells[0].m_x,
                                       mode == 1);

    // Visible cells: trailing spaces are not drawn.
    unsigned begin = 0;
    while (begin + 1 < m_cellCount && m_cells[begin].m_x + m_cells[begin].m_width < frameClip.left)
        ++begin;
    unsigned end = m_cellCount;
    while (end > begin + 1) {
        const CCharNewText& cell = m_cells[end - 1];
        if (cell.m_x > frameClip.right || cell.m_ch == CCharNewText::kSpace)
            --end;
        else
            break;
    }

    const BOOL justified = par.m_parAttr.m_alignment == CParAttr::kJustified;
    unsigned k = begin;
    unsigned offset = first.m_offset + begin;
    while (k < end) {
        CCharAttr run;
        unsigned count = par.GetRunAt(offset, run);
        if (count == 0)
            count = 1;
        if (count > end - k)
            count = end - k;
        if (mode == 1)
            pDC->SetTextColor(!run.m_link.IsEmpty() && htmlLinks ? kLinkBlue : run.m_color);
        LOGFONT lf = run.m_logFont;
        if (!run.m_link.IsEmpty() && htmlLinks)
            lf.lfUnderline = 1;
        lf.lfHeight = -LONG(std::ceil(run.m_logFont.lfHeight * 1000.0 / 0.028 * zoom / 1000.0));
        if (run.m_flags & 0xC)
            lf.lfHeight = LONG(lf.lfHeight * 0.666);
        CFont runFont, smallCaps;
        bool haveSmallCaps = false;
        if (run.m_flags != 0) {
            LOGFONT sc = lf;
            sc.lfHeight = LONG(lf.lfHeight * 0.8);
            sc.lfWeight = LONG(lf.lfWeight / 0.8);
            haveSmallCaps = smallCaps.CreateFontIndirect(&sc) != FALSE;
        }
        if (!runFont.CreateFontIndirect(&lf)) {
            k += count;
            offset += count;
            continue;
        }
        CFont* pOld = pDC->SelectObject(&runFont);
        int baseY = DocToDevice(m_bottom - m_descent + y - originY, zoom);
        TEXTMETRIC tm{};
        pDC->GetTextMetrics(&tm);
        if (run.m_flags & 4)
            baseY += int((tm.tmHeight - tm.tmInternalLeading) * 0.2);
        else if (run.m_flags & 8)
            baseY += int((tm.tmHeight - tm.tmInternalLeading) * -0.7);

        for (unsigned n = 0; n < count; ++n, ++k) {
            const CCharNewText& cell = m_cells[k];
            int devX = DocToDevice(cell.m_x + x - originX, zoom);
            if (IsFieldChar(cell.m_ch)) {
                continue; // field texts come with the field Part
            }
            if (run.m_flag2 == 11) {
                DrawChar(pDC, 'k', devX, baseY, run.m_flags, &runFont, haveSmallCaps ? &smallCaps : nullptr);
                devX += DocToDevice(run.GetCharWidth('k') - cell.m_width, zoom);
            } else {
                DrawChar(pDC, cell.m_ch, devX, baseY, run.m_flags, &runFont, haveSmallCaps ? &smallCaps : nullptr);
            }
            // Justified underline: fill the stretched gap with spaces.
            if (lf.lfUnderline && cell.m_ch == CCharNewText::kSpace && justified && k + 1 < m_cellCount) {
                const int w = pDC->GetTextExtent(" ", 1).cx;
                const int next = DocToDevice(m_cells[k + 1].m_x + x - originX, zoom);
                if (w > 0)
                    for (int px = next - w; px > devX; px -= w)
                        pDC->TextOut(px, baseY, " ", 1);
            }
            const int cellW = DocToDevice(cell.m_width, zoom);
            if (run.m_flag2 == 3 || run.m_flag2 == 11 ||
                (cell.m_ch == CCharNewText::kOptionalHyphen && k + 1 == m_cellCount)) {
                pDC->TextOut(devX + cellW, baseY, "-", 1);
            } else if (run.m_flag2 == 7) {
                devX += cellW;
                DrawChar(pDC, cell.m_ch, devX, baseY, run.m_flags, &runFont, haveSmallCaps ? &smallCaps : nullptr);
                pDC->TextOut(devX + cellW, baseY, "-", 1);
            }
            if (cell.m_ch == CCharNewText::kTab && par.m_parAttr.m_tabCount > 0) {
                const CParAttr& pa = par.m_parAttr;
                unsigned t = 0;
                while (t + 1 < pa.m_tabCount && pa.m_tabs[t].m_position <= cell.m_x)
                    ++t;
                const CTab& stop = pa.m_tabs[t];
                const char leader = char((DWORD(stop.m_kind) >> 16) & 0xFF);
                if (stop.m_position > cell.m_x && leader != 0) {
                    const int w = pDC->GetTextExtent(&leader, 1).cx;
                    if (w > 0) {
                        const int repeat = cellW / w;
                        if (repeat > 0) {
                            const std::string dots(size_t(repeat), leader);
                            pDC->TextOut(devX + DivideRound(cellW - repeat * w, 2.0), baseY, dots.c_str(),
                                         repeat);
                        }
                    }
                }
            }
        }
        offset += count;
        if (pOld)
            pDC->SelectObject(pOld);
        else
            pDC->SelectStockObject(SYSTEM_FONT);
    }
    pDC->SetTextAlign(oldAlign);
    pDC->SetBkMode(oldBkMode);
    pDC->SetTextColor(oldColour);
}
