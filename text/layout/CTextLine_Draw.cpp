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

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// COLORREF keeps blue in the high byte, so 0xFF0000 below is blue, not red.
constexpr COLORREF kGreyText = 0xC4C4C4;
constexpr COLORREF kLinkBlue = 0xFF0000;

// Taking a BYTE keeps values above 127 non-negative, as toupper requires; which of them change
// depends on the C locale.
BYTE UpperByte(BYTE ch) { return BYTE(std::toupper(ch)); }

// These bytes stand for a field: Draw replaces them with the text the story returns and never
// writes the byte itself.
bool IsFieldChar(BYTE ch) { return ch == 15 || (ch >= 20 && ch <= 30); }

// What DrawChar writes for ch: the byte, and whether in the small-capitals
// font; false for the marks and breaks, which write nothing.
bool CharToWrite(BYTE ch, int flags, bool haveSmallCaps, char& out, bool& smallCaps)
{
    switch (ch) {
    case CCharNewText::kTab:
    case CCharNewText::kNonBreakingSpace:
    case CCharNewText::kParagraphEnd:
    case CCharNewText::kLineBreak:
    case CCharNewText::kFrameBreak:
    case CCharNewText::kOptionalHyphen:
        return false;
    default:
        break;
    }
    out = char(ch);
    smallCaps = false;
    // Full capitals win when both bits are set. With bit 2 alone, 'a' becomes 'A' in the small
    // font, while 'A' stays in the run font at full size. If the small font could not be made, the
    // byte goes out unchanged.
    if (flags & 1) {
        out = char(UpperByte(ch));
    } else if ((flags & 2) && UpperByte(ch) != ch && haveSmallCaps) {
        out = char(UpperByte(ch));
        smallCaps = true;
    }
    return true;
}

// The text colour on the context and, on a print preview, on its printer.
void SetTextColour(CDC* pDC, COLORREF colour)
{
    pDC->SetTextColor(colour);
    if (pDC->IsPrintPreview())
        pDC->GetAttribDC()->SetTextColor(colour);
}

// Characters of one run and font written as one glyph run, each at its own
// cell's device x: the same pixels as one call per character, at a fraction
// of the cost. An underline or strike-out line is drawn once under the whole
// run, so with one the characters go together only while each one's line
// meets the next one's and ends no further than it: no gap is bridged.
class GlyphBatch {
public:
    GlyphBatch(CDC* pDC, int baseY, CFont* pRunFont, bool lined)
        : m_dc(pDC), m_baseY(baseY), m_runFont(pRunFont), m_lined(lined)
    {
    }
    ~GlyphBatch() { Flush(); }

    void Add(int x, char ch, CFont* pFont)
    {
        // The extent comes from the font selected at this moment, which is the run font. That
        // holds because Draw never batches a small capital in an underlined or struck-out run.
        const int end = m_lined ? x + m_dc->GetTextExtent(&ch, 1).cx : 0;
        // With the previous line ending at 50, a character starting at 52 would leave a gap, and
        // one ending at 49 would fall short of it; both start a new batch. Without lines, only a
        // change of font does.
        if (!m_text.empty() && (pFont != m_font || (m_lined && (m_end < x || m_end > end))))
            Flush();
        m_font = pFont;
        m_text.push_back(ch);
        m_x.push_back(x);
        m_end = end;
    }
    void Flush()
    {
        if (m_text.empty())
            return;
        // The run font is the one selected between calls, so only another font is switched in, and
        // it is switched out again below.
        if (m_font != m_runFont)
            m_dc->SelectObject(m_font);
        // Each advance is the distance to the next cell's x, not the glyph's own width: x values
        // 10, 18 and 25 give 8 and 7. The last character has no successor and takes its measured
        // width, which needs the batch's font already selected.
        std::vector<int> dx(m_text.size());
        for (size_t i = 0; i + 1 < m_text.size(); ++i)
            dx[i] = m_x[i + 1] - m_x[i];
        dx.back() = m_dc->GetTextExtent(&m_text.back(), 1).cx;
        m_dc->ExtTextOut(m_x.front(), m_baseY, 0, nullptr, m_text.data(), UINT(m_text.size()), dx.data());
        if (m_font != m_runFont)
            m_dc->SelectObject(m_runFont);
        m_text.clear();
        m_x.clear();
    }

private:
    CDC* m_dc;
    int m_baseY;
    CFont* m_runFont;
    bool m_lined;
    CFont* m_font = nullptr;
    int m_end = 0; // where the last character's line ends
    std::string m_text;
    std::vector<int> m_x;
};

// The font of a mark: a face, character set and device height of its own.
bool MakeMarkFont(CFont& font, const char* face, BYTE charset, LONG height)
{
    LOGFONT lf;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    lf.lfCharSet = charset;
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    return font.CreateFontIndirect(&lf) != FALSE;
}

// A mark written in a font of its own, the run font selected again
// afterwards.
void WriteMarkIn(CDC* pDC, const char* face, BYTE charset, LONG height, int x, int y, char mark, CFont* pRunFont)
{
    // The font lives only in this call, so the run font must be selected again before it goes out
    // of scope. If it cannot be made, no mark is written and the context stays as it was.
    CFont font;
    if (!MakeMarkFont(font, face, charset, height))
        return;
    pDC->SelectObject(&font);
    pDC->TextOut(x, y, &mark, 1);
    pDC->SelectObject(pRunFont);
}

} // namespace

// Expects the run font to be selected and leaves it selected; only a small capital switches fonts
// in between. Draw uses this for characters that cannot join a batch.
void CTextLine::DrawChar(CDC* pDC, BYTE ch, int x, int y, int flags, CFont* pRunFont, CFont* pSmallCaps)
{
    char out = 0;
    bool small = false;
    if (!CharToWrite(ch, flags, pSmallCaps != nullptr, out, small))
        return;
    if (small) {
        pDC->SelectObject(pSmallCaps);
        pDC->TextOut(x, y, &out, 1);
        pDC->SelectObject(pRunFont);
        return;
    }
    pDC->TextOut(x, y, &out, 1);
}

bool CTextLine::ShowsFormattingMarks(const CDC* pDC)
{
    const std::optional<ModelSettings> settings = AppState().GetSettings();
    return settings && settings->showSpecialChar && !AppState().IsFullScreen() && !pDC->IsPrinting() &&
           pDC->IsWindowDC();
}

// Sets up the context, narrows the line to the cells inside the clip, then walks them one
// attribute run at a time. Within a run, plain characters collect in a GlyphBatch, while fields,
// hyphenation variants, tabs and marked cells are drawn singly. Context state changed here is put
// back at the end, so a new early return must come before the first change or restore it.
void CTextLine::Draw(int x, int y, CDC* pDC, double zoom, int originX, int originY, const CRect& clip,
                     const CTextPos& first, const CParagraph& par, int mode) const
{
    if (!pDC || m_cellCount == 0)
        return;
    // Dropped so that the comparisons with 1 and 0x20 still match: 0x101 is handled as 1.
    mode &= ~0x100;
    const UINT oldAlign = pDC->SetTextAlign(TA_BASELINE | TA_LEFT);
    const int oldBkMode = pDC->SetBkMode(TRANSPARENT);
    // This one colour serves the whole line unless mode is 1, where each run sets its own further
    // down.
    COLORREF lineColour = kGreyText;
    if (mode == 0x20 && m_owner && m_owner->m_owner) {
        CSettings style;
        if (m_owner->m_owner->GetSettings(&style))
            lineColour = style.m_shadowColor;
    }
    const COLORREF oldColour = pDC->GetTextColor();
    const COLORREF oldAttribColour = pDC->IsPrintPreview() ? pDC->GetAttribDC()->GetTextColor() : 0;
    SetTextColour(pDC, lineColour);
    const BOOL htmlLinks = AppState().IsHtmlMail() && !pDC->IsPrintPreview();
    const bool marks = ShowsFormattingMarks(pDC);
    const CNewBlock* story = m_owner ? m_owner->m_story : nullptr;

    // Moves the clip into frame coordinates, so cell x values compare with it directly: a clip
    // left of 500 with the frame at 300 becomes 200.
    CRect frameClip = clip;
    frameClip.OffsetRect(-x, -y);

    if (first.StartsParagraphLine())
        par.m_parAttr.GetIndent().Draw(x, y, pDC, zoom, originX, originY, m_bottom - m_descent, m_cells[0].m_x,
                                       mode == 1);

    // Visible cells: trailing spaces are drawn only to show their marks.
    unsigned begin = 0;
    // Stopping one short of the count keeps at least one cell, so begin is a valid index and the
    // loop below leaves end above begin.
    while (begin + 1 < m_cellCount && m_cells[begin].m_x + m_cells[begin].m_width < frameClip.left)
        ++begin;
    unsigned end = m_cellCount;
    while (end > begin + 1) {
        const CCharNewText& cell = m_cells[end - 1];
        if (cell.m_x > frameClip.right || (cell.m_ch == CCharNewText::kSpace && !marks))
            --end;
        else
            break;
    }

    const BOOL justified = par.m_parAttr.m_alignment == CParAttr::kJustified;
    unsigned k = begin;
    // k counts cells of the line and offset counts characters of the paragraph; they must advance
    // by the same amount or cells get the attributes of other characters.
    unsigned offset = first.m_offset + begin;
    while (k < end) {
        CCharAttr run;
        unsigned count = par.GetRunAt(offset, run);
        // Runs that differ only in a field's parameter draw alike (a merged
        // value and the text around it): they go out as one, unless a later
        // one holds a field character, whose text its parameter names.
        while (count > 0 && k + count < end) {
            CCharAttr next;
            const unsigned more = std::min(par.GetRunAt(offset + count, next), end - k - count);
            // The parameter is swapped for the current run's so that the comparison ignores it,
            // while extra keeps the real value for the field check below.
            const int extra = std::exchange(next.m_extra, run.m_extra);
            if (more == 0 || !(next == run))
                break;
            bool field = false;
            // Scans only when the parameters differ. A field character in the first run is no
            // obstacle, because its own parameter is the one kept in run.
            for (unsigned i = k + count; extra != run.m_extra && i < k + count + more && !field; ++i)
                field = IsFieldChar(m_cells[i].m_ch);
            if (field)
                break;
            count += more;
        }
        // At least one cell is consumed on each pass, otherwise an empty run would loop forever.
        if (count == 0)
            count = 1;
        if (count > end - k)
            count = end - k;
        if (mode == 1)
            SetTextColour(pDC, !run.m_link.IsEmpty() && htmlLinks ? kLinkBlue : run.m_color);
        LOGFONT lf = run.m_logFont;
        if (!run.m_link.IsEmpty() && htmlLinks)
            lf.lfUnderline = 1;
        // Turns the size into a negative device height, rounding its magnitude up: size 12 at zoom
        // 0.03 gives 12.857, so -13.
        lf.lfHeight = -LONG(std::ceil(run.m_logFont.lfHeight * 1000.0 / 0.028 * zoom / 1000.0));
        // Bits 4 and 8 mark the lowered and raised variants, drawn at about two thirds size: -13
        // becomes -8, as the cast drops the fraction.
        if (run.m_flags & 0xC)
            lf.lfHeight = LONG(lf.lfHeight * 0.666);
        CFont runFont, smallCaps;
        bool haveSmallCaps = false;
        if (run.m_flags != 0) {
            LOGFONT sc = lf;
            // Derived from the height after the reduction above, so small capitals shrink along
            // with lowered or raised text. Dividing the weight by 0.8 makes it heavier: 400
            // becomes 500.
            sc.lfHeight = LONG(lf.lfHeight * 0.8);
            sc.lfWeight = LONG(lf.lfWeight / 0.8);
            haveSmallCaps = smallCaps.CreateFontIndirect(&sc) != FALSE;
        }
        // Without a font the run is skipped, but both indices still move on so that later runs
        // stay aligned with their cells.
        if (!runFont.CreateFontIndirect(&lf)) {
            k += count;
            offset += count;
            continue;
        }
        CFont* pSmallCaps = haveSmallCaps ? &smallCaps : nullptr;
        CFont* pOld = pDC->SelectObject(&runFont);
        int baseY = DocToDevice(m_bottom - m_descent + y - originY, zoom);
        TEXTMETRIC tm{};
        // Read after the run font is selected, so the shifts below are fractions of the reduced
        // size. Device y grows downwards: with a tmHeight of 10 and internal leading of 2, bit 4
        // moves the baseline down by 1 and bit 8 up by 5.
        pDC->GetTextMetrics(&tm);
        if (run.m_flags & 4)
            baseY += int((tm.tmHeight - tm.tmInternalLeading) * 0.2);
        else if (run.m_flags & 8)
            baseY += int((tm.tmHeight - tm.tmInternalLeading) * -0.7);
        // A rotated run turns about each character's own point.
        const bool batched = lf.lfEscapement == 0;
        const bool lined = lf.lfUnderline || lf.lfStrikeOut;
        GlyphBatch batch(pDC, baseY, &runFont, lined);

        for (unsigned n = 0; n < count; ++n, ++k) {
            const CCharNewText& cell = m_cells[k];
            int devX = DocToDevice(cell.m_x + x - originX, zoom);
            char out = 0;
            bool small = false;
            // Plain characters, the most of any text, go out together.
            if (batched && run.m_flag2 != 11 && run.m_flag2 != 3 && run.m_flag2 != 7 && !IsFieldChar(cell.m_ch) &&
                CharToWrite(cell.m_ch, run.m_flags, haveSmallCaps, out, small) && !(lined && small) &&
                !(marks && cell.m_ch == CCharNewText::kSpace) &&
                !(lined && justified && cell.m_ch == CCharNewText::kSpace)) {
                // Batched cells skip DrawMark below. That loses nothing, because CharToWrite
                // refuses the other marked characters and the condition keeps spaces out while
                // marks are shown. A mark added to DrawMark for some other character needs an
                // exclusion here too.
                batch.Add(devX, out, small ? pSmallCaps : &runFont);
                continue;
            }
            // Pending characters go out before this cell is drawn on its own, which keeps the
            // drawing in cell order.
            batch.Flush();
            if (IsFieldChar(cell.m_ch)) {
                CString text;
                // Without a story the text stays empty and the field draws nothing.
                if (story)
                    story->GetFieldText(cell.m_ch, run, text);
                if (!text.IsEmpty() && pDC->GetAttribDC()) {
                    int sum = 0;
                    int px = devX;
                    for (int i = 0; i < text.GetLength(); ++i) {
                        const BYTE c = BYTE(text[i]);
                        DrawChar(pDC, c, px, baseY, run.m_flags, &runFont, pSmallCaps);
                        sum += story ? story->MeasureChar(c, run) : run.GetCharWidth(c);
                        // Converts the running total from the cell's start instead of adding up
                        // rounded device widths, so rounding errors do not build up along the
                        // text.
                        px = DocToDevice(cell.m_x + x - originX + sum, zoom);
                    }
                }
            } else {
                if (run.m_flag2 == 11) {
                    // Writes 'k' in place of the cell's own character. The shift by the difference
                    // in widths lets the hyphen code below, which adds the cell's width, land
                    // right after the 'k': with 'k' 60 wide and the cell 50, it adds 10 and then
                    // 50.
                    DrawChar(pDC, 'k', devX, baseY, run.m_flags, &runFont, pSmallCaps);
                    devX += DocToDevice(run.GetCharWidth('k') - cell.m_width, zoom);
                } else {
                    DrawChar(pDC, cell.m_ch, devX, baseY, run.m_flags, &runFont, pSmallCaps);
                }
                // Justified underline: fill the stretched gap with spaces.
                if (lf.lfUnderline && cell.m_ch == CCharNewText::kSpace && justified && k + 1 < m_cellCount) {
                    // Works backwards from the next cell so that the underline meets it exactly.
                    // With this cell at 100, the next at 125 and a space 8 wide, spaces go to 117,
                    // 109 and 101; the overlap with the space already drawn at 100 does not show.
                    // A width of zero would never end the loop.
                    const int w = pDC->GetTextExtent(" ", 1).cx;
                    const int next = DocToDevice(m_cells[k + 1].m_x + x - originX, zoom);
                    if (w > 0)
                        for (int px = next - w; px > devX; px -= w)
                            pDC->TextOut(px, baseY, " ", 1);
                }
                const int cellW = DocToDevice(cell.m_width, zoom);
                // An optional hyphen shows as a hyphen only as the last cell of its line;
                // elsewhere DrawChar writes nothing for it.
                if (run.m_flag2 == 3 || run.m_flag2 == 11 ||
                    (cell.m_ch == CCharNewText::kOptionalHyphen && k + 1 == m_cellCount)) {
                    pDC->TextOut(devX + cellW, baseY, "-", 1);
                } else if (run.m_flag2 == 7) {
                    // This variant writes the character twice before the hyphen: for a cell 8 wide
                    // at 100, the copies stand at 100 and 108 and the hyphen at 116.
                    devX += cellW;
                    DrawChar(pDC, cell.m_ch, devX, baseY, run.m_flags, &runFont, pSmallCaps);
                    pDC->TextOut(devX + cellW, baseY, "-", 1);
                }
                if (cell.m_ch == CCharNewText::kTab)
                    DrawLeader(pDC, par, cell, devX, baseY, cellW);
            }
            if (marks)
                DrawMark(pDC, k, devX, baseY, zoom, lf, &runFont, x - originX);
        }
        // Must happen while the run font is still selected. Left to the destructor, the last batch
        // would be written after the old font is back.
        batch.Flush();
        offset += count;
        // The run font is destroyed at the end of this pass, so something else has to be selected
        // even when no earlier font was returned.
        if (pOld)
            pDC->SelectObject(pOld);
        else
            pDC->SelectStockObject(SYSTEM_FONT);
    }
    pDC->SetTextAlign(oldAlign);
    pDC->SetBkMode(oldBkMode);
    pDC->SetTextColor(oldColour);
    if (pDC->IsPrintPreview())
        pDC->GetAttribDC()->SetTextColor(oldAttribColour);
}

// Uses the first tab stop beyond the cell's x to find the leader, then fills the cell's width with
// whole copies of it.
void CTextLine::DrawLeader(CDC* pDC, const CParagraph& par, const CCharNewText& cell, int devX, int baseY,
                           int cellW)
{
    const CParAttr& pa = par.m_parAttr;
    if (pa.m_tabCount == 0)
        return;
    unsigned t = 0;
    // The search stops at the last stop without testing it, so the check below rejects a stop that
    // does not lie past the cell.
    while (t + 1 < pa.m_tabCount && pa.m_tabs[t].m_position <= cell.m_x)
        ++t;
    const CTab& stop = pa.m_tabs[t];
    // The leader character sits in bits 16 to 23 of the kind: 0x2E there gives a dot, and 0 means
    // no leader.
    const char leader = char((DWORD(stop.m_kind) >> 16) & 0xFF);
    if (stop.m_position <= cell.m_x || leader == 0)
        return;
    const int w = pDC->GetTextExtent(&leader, 1).cx;
    if (w <= 0)
        return;
    // Only whole characters are drawn: a cell 50 wide with a leader of 4 takes 12, and the 2 left
    // over are split so that the row starts 1 in. A cell narrower than one leader stays blank.
    const int repeat = cellW / w;
    if (repeat > 0) {
        const std::string dots(size_t(repeat), leader);
        pDC->TextOut(devX + DivideRound(cellW - repeat * w, 2.0), baseY, dots.c_str(), repeat);
    }
}

// Relies on the run font and left baseline alignment being set, and each case leaves them that way
// for the next character.
void CTextLine::DrawMark(CDC* pDC, unsigned k, int devX, int baseY, double zoom, const LOGFONT& lf,
                         CFont* pRunFont, int cellOffsetX) const
{
    const CCharNewText& cell = m_cells[k];
    const int cellW = DocToDevice(cell.m_width, zoom);
    // Clips marks that could be wider than their cell, reaching from the baseline up by the cell's
    // height.
    const CRect box(devX, baseY - DocToDevice(cell.m_height, zoom), devX + cellW, baseY);
    switch (cell.m_ch) {
    case CCharNewText::kSpace:
        pDC->TextOut(devX, baseY, "\xB7", 1);
        break;
    case CCharNewText::kNonBreakingSpace:
        pDC->ExtTextOut(devX, baseY, ETO_CLIPPED, &box, "\xB0", 1, nullptr);
        break;
    case CCharNewText::kParagraphEnd:
        // A symbol face has no pilcrow of its own.
        if (lf.lfCharSet == SYMBOL_CHARSET)
            WriteMarkIn(pDC, "Times New Roman", DEFAULT_CHARSET, lf.lfHeight, devX, baseY, '\xB6', pRunFont);
        else
            pDC->TextOut(devX, baseY, "\xB6", 1);
        break;
    case CCharNewText::kFrameBreak:
        pDC->TextOut(devX, baseY, "\xA7", 1);
        break;
    case CCharNewText::kLineBreak:
        WriteMarkIn(pDC, "Wingdings", SYMBOL_CHARSET, lf.lfHeight, devX, baseY, '\xC3', pRunFont);
        break;
    case CCharNewText::kTab: {
        // A fixed device height, so the tab mark keeps its size at any zoom.
        constexpr LONG kTabMarkHeight = 10;
        CFont font;
        if (!MakeMarkFont(font, "Wingdings", SYMBOL_CHARSET, kTabMarkHeight))
            break;
        // The glyph has to be measured in this font before it can be centred, which is why
        // WriteMarkIn does not serve here.
        pDC->SelectObject(&font);
        const int glyph = pDC->GetTextExtent("\xF0", 1).cx;
        const int mx = devX + DivideRound(cellW - glyph, 2.0);
        // The middle of the cell lies half its height less the line's descent above the baseline;
        // with height 100 and descent 20 that is 30 units. Adding half the mark's height then
        // lowers its baseline so that the mark straddles that middle.
        const int my = baseY - DocToDevice(DivideRound(cell.m_height, 2.0) - m_descent, zoom) +
                       DivideRound(kTabMarkHeight, 2.0);
        pDC->ExtTextOut(mx, my, ETO_CLIPPED, &box, "\xF0", 1, nullptr);
        pDC->SelectObject(pRunFont);
        break;
    }
    case CCharNewText::kOptionalHyphen:
        if (k + 1 < m_cellCount) {
            // The mark is centred on the boundary with the next cell and hangs from the baseline
            // at half size. The alignment is put back because later characters are placed by their
            // left end on the baseline. In the last cell Draw has already written a real hyphen,
            // so no mark is added.
            const UINT align = pDC->SetTextAlign(TA_CENTER | TA_TOP);
            const int nextX = DocToDevice(m_cells[k + 1].m_x + cellOffsetX, zoom);
            WriteMarkIn(pDC, "Wingdings", SYMBOL_CHARSET, lf.lfHeight / 2, nextX, baseY, '\xD9', pRunFont);
            pDC->SetTextAlign(align);
        }
        break;
    default:
        break;
    }
}
