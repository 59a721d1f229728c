// A table's look as style records: the comparisons and copies behind a saved table style.
#include "drawing/CSettings.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "text/styles/CTextStyle.h"
#include "text/styles/StyleGroups.h"

namespace {

// What the style capture reads of a cell.
struct CellLook {
    // Takes all values at once, so that two cells can be compared field by field without asking
    // them again. GetTypingColors also returns a third colour, which is not kept.
    explicit CellLook(CCell& cell)
    {
        cell.GetSettings(&settings);
        cell.GetCharFormat(face, size, bold, italic, underline, alignment, charSet);
        COLORREF third = 0;
        cell.GetTypingColors(textColor, highlight, third);
        margin = cell.GetMargin();
        vertJust = cell.GetVerticalJustification();
    }

    CSettings settings;
    CString face;
    int size = 0, alignment = 0, charSet = 0;
    BOOL bold = FALSE, italic = FALSE, underline = FALSE;
    COLORREF textColor = 0, highlight = 0;
    int margin = 0, vertJust = 0;
};

// The kind is stored in m_nCellKind and tells how a record's row and column fields are to be read.
enum TableStyleRecordKind { kStyleColumnRecord = 0, kStyleRunRecord = 1, kStyleLastCellRecord = 2 };

} // namespace

// Compares each cell with the top-left one, which is enough, since cells equal to the same one are
// equal to each other. A table without cells counts as uniform. Highlight and charSet take no
// part.
BOOL CTableau::HasUniformStyle()
{
    if (m_nRows <= 0 || m_nCols <= 0 || m_ppGrid.empty())
        return TRUE;
    const CellLook first(*Cell(0, 0));
    for (int c = 0; c < m_nCols; ++c) {
        for (int r = 0; r < m_nRows; ++r) {
            if (r == 0 && c == 0)
                continue;
            const CellLook other(*Cell(r, c));
            if (!(other.settings == first.settings) || other.face != first.face || other.size != first.size ||
                other.bold != first.bold || other.italic != first.italic || other.underline != first.underline ||
                other.alignment != first.alignment || other.textColor != first.textColor ||
                other.margin != first.margin || other.vertJust != first.vertJust)
                return FALSE;
        }
    }
    return TRUE;
}

// Only the groups switched on in o are compared, so with none on, any two cells match. A missing
// cell matches nothing, not even another missing one. Border and fill are compared by their own
// fields, so a difference in other settings is ignored.
BOOL CTableau::CompareCellStyle(const StyleGroups& o, CCell* pA, CCell* pB)
{
    if (!pA || !pB)
        return FALSE;
    const CellLook a(*pA), b(*pB);
    const CSettings &sa = a.settings, &sb = b.settings;
    if (o.m_bBorder &&
        (sa.m_dashStyle != sb.m_dashStyle || sa.m_lineWidth != sb.m_lineWidth || sa.m_lineColor != sb.m_lineColor))
        return FALSE;
    if (o.m_bFill && (sa.m_fillKind != sb.m_fillKind || sa.m_fillColor != sb.m_fillColor ||
                      sa.m_secondColor != sb.m_secondColor || sa.m_fillStyle != sb.m_fillStyle))
        return FALSE;
    if (o.m_bFont && a.face != b.face)
        return FALSE;
    if (o.m_bJust && a.alignment != b.alignment)
        return FALSE;
    if ((o.m_bBold && a.bold != b.bold) || (o.m_bItalic && a.italic != b.italic) ||
        (o.m_bUnderline && a.underline != b.underline) || (o.m_bSize && a.size != b.size))
        return FALSE;
    if (o.m_bTextColor && a.textColor != b.textColor)
        return FALSE;
    if ((o.m_bSpacing && a.margin != b.margin) || (o.m_bVJust && a.vertJust != b.vertJust))
        return FALSE;
    return TRUE;
}

// Groups that are off leave the style's values as they were, and without a cell the style is
// untouched.
void CTableau::CopyCellStyle(const StyleGroups& o, CCell* pCell, CTextStyle& style)
{
    if (!pCell)
        return;
    const CellLook look(*pCell);
    if (o.m_bFont) {
        style.m_font = CFontCaract(look.face, BYTE(look.charSet));
    }
    if (o.m_bJust)
        style.m_nJust = look.alignment;
    if (o.m_bBold)
        style.m_nBold = look.bold;
    if (o.m_bItalic)
        style.m_nItalic = look.italic;
    if (o.m_bUnderline)
        style.m_nUnderline = look.underline;
    if (o.m_bSize)
        style.m_nSize = look.size;
    if (o.m_bVJust)
        style.m_nVJust = look.vertJust;
    // The text colour group also brings the highlight with it, just as the font group brings the
    // charSet.
    if (o.m_bTextColor) {
        style.m_textColor = look.textColor;
        style.m_highlightColor = look.highlight;
    }
    if (o.m_bBorder) {
        style.m_settings.m_dashStyle = look.settings.m_dashStyle;
        style.m_settings.m_lineWidth = look.settings.m_lineWidth;
        style.m_settings.m_lineColor = look.settings.m_lineColor;
    }
    if (o.m_bFill) {
        style.m_settings.m_fillKind = look.settings.m_fillKind;
        style.m_settings.m_fillColor = look.settings.m_fillColor;
        style.m_settings.m_secondColor = look.settings.m_secondColor;
        style.m_settings.m_fillStyle = look.settings.m_fillStyle;
    }
    if (o.m_bSpacing)
        style.m_nInset = look.margin;
}

// Appends to list without clearing it: first the runs of like cells row by row, then one record
// per column, then one for the last cell. A uniform table of 2 rows and 3 columns gives 2 + 3 + 1
// = 6 records.
void CTableau::BuildStyleList(const StyleGroups& o, std::vector<std::unique_ptr<CTextStyle>>& list)
{
    if (m_nRows <= 0 || m_nCols <= 0 || m_ppGrid.empty())
        return;
    const auto append = [&](int kind, int row, int span, CCell* pCell) {
        auto style = std::make_unique<CTextStyle>();
        CopyCellStyle(o, pCell, *style);
        style->m_nCellKind = kind;
        style->m_nRow = row;
        style->m_nColumn = span;
        list.push_back(std::move(style));
    };
    for (int r = 0; r < m_nRows; ++r) {
        int start = 0;
        for (int c = 1; c < m_nCols; ++c) {
            // Each cell is compared with the first of its run, whose look the record stores, and
            // not with its left neighbour.
            if (!CompareCellStyle(o, Cell(r, c), Cell(r, start))) {
                // The low byte holds the run's first column and the byte above it the column after
                // the run. With 4 columns and a change at column 2, the first run gives 0x0200.
                append(kStyleRunRecord, r, c << 8 | start, Cell(r, start));
                start = c;
            }
        }
        // The run that reaches the end of the row has 0xFF in place of an end column, so the
        // second run of that example gives 0xFF02. A table with one column gets just this record.
        append(kStyleRunRecord, r, 0xFF00 | start, Cell(r, start));
    }
    // These records take their look from the bottom row and carry the row count as their row, one
    // past the last real row.
    for (int c = 0; c < m_nCols; ++c)
        append(kStyleColumnRecord, m_nRows, c, Cell(m_nRows - 1, c));
    append(kStyleLastCellRecord, m_nRows, m_nCols, Cell(m_nRows - 1, m_nCols - 1));
}
