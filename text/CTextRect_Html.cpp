// A text frame in an HTML page: its text as HTML in a placed one-cell table
// that carries the frame's border, spacing, fill and vertical alignment.
#include "text/CTextRect.h"

#include "document/CPage.h"
#include "drawing/CSettings.h"

namespace {

// A COLORREF holds red in its lowest byte, so the bytes are written from low to high: 0x000080FF
// becomes "#ff8000".
CString ColourValue(COLORREF c)
{
    CString s;
    s.Format("#%02x%02x%02x", unsigned(c & 0xFF), unsigned((c >> 8) & 0xFF), unsigned((c >> 16) & 0xFF));
    return s;
}

// Adding 0.5 before the cut rounds lengths from zero up to the nearest pixel: 10 at scale 0.25 is
// 2.5 and gives 3.
int Pixels(double length, double scale) { return int(length * scale + 0.5); }

} // namespace

BOOL CTextRect::ExportHtml(CString* pHtml, double scale, int* pZIndex, CString folder, BOOL bForMail,
                           CStringArray* pFiles, int options, BOOL bSmooth)
{
    // A shadow or a relief cannot be written as text: the frame goes as a picture.
    if (GetExtrusionObject())
        return CDraw::ExportHtml(pHtml, scale, pZIndex, folder, bForMail, pFiles, options, bSmooth);
    // Mode 0 places the frame in fixed pixels, mode 1 in percentages of the page width. Higher
    // modes write no DIV or table, only the story's own HTML.
    const int mode = options;
    if (mode <= 1) {
        const int width = m_rect.Width(), height = m_rect.Height();
        const CPoint at = HtmlPagePoint(CPoint(m_rect.left, m_rect.top));
        CPage* pPage = GetPage();
        // The export's counter names the DIV: unique in the page.
        const int identity = *pZIndex;
        const int top = Pixels(at.y, scale);
        const int padding = Pixels(m_nMargin, scale);
        const CString border = ColourValue(m_settings.m_lineColor);
        if (mode == 0) {
            // The id uses the copy because the order in which arguments are evaluated is not
            // fixed. A counter of 26 gives id "d1a" and z-index 26, and leaves 27 for the next
            // object.
            pHtml->AppendFormat("\n<DIV id=\"d%x\" style=\"position:absolute; z-index:%d; left: %dpx; top: %dpx; "
                                "height: %dpx; width: %dpx; overflow: hidden;\">",
                                unsigned(identity), (*pZIndex)++, Pixels(at.x, scale), top, Pixels(height, scale),
                                Pixels(width, scale));
            pHtml->AppendFormat("\n<Table width=\"%d\" height=\"%d\" border=\"%d\" cellpadding=\"%d\" cellspacing=\"0\" "
                                "bordercolor=\"%s\">",
                                Pixels(width, scale), Pixels(height, scale), m_settings.m_lineWidth, padding,
                                border.GetString());
        } else {
            // Without a page the width is 0 and both margins stay 0, which avoids a division by
            // zero. On a page 800 wide, a frame at 100 with width 300 gets left 13 and right 50.
            const int page = pPage ? int(pPage->GetPageSize().cx) : 0;
            const int left = page > 0 ? int(at.x * 100.0 / page + 0.5) : 0;
            const int right = page > 0 ? int((double(page) - at.x - width) * 100.0 / page + 0.5) : 0;
            pHtml->AppendFormat("\n<DIV id=\"d%x\" style=\"position:absolute; z-index:%d; left: %d%%; right: %d%%; "
                                "top: %dpx; overflow: hidden;\">",
                                unsigned(identity), (*pZIndex)++, left, right, top);
            // No height is given, so the table can grow when the browser breaks the text
            // differently.
            pHtml->AppendFormat("\n<Table width=\"100%%\" border=\"%d\" cellpadding=\"%d\" cellspacing=\"0\" "
                                "bordercolor=\"%s\">",
                                m_settings.m_lineWidth, padding, border.GetString());
        }
        if (m_settings.m_fillKind == kFillSolid)
            pHtml->AppendFormat("<tr bgcolor=\"%s\">", ColourValue(m_settings.m_fillColor).GetString());
        else
            *pHtml += "<tr>";
        const int v = m_nVerticalJustification;
        // Value 3 is written as top, like 0; a value outside 0 to 3 leaves the attribute empty.
        const char* const valign = v == 0 || v == 3 ? "top" : v == 1 ? "middle" : v == 2 ? "bottom" : "";
        pHtml->AppendFormat("<td valign=\"%s\"%s", valign, mode == 0 ? " nowrap>" : ">");
    }
    if (m_story)
        m_story->ExportHtml(*pHtml, scale, mode);
    // The same test as for the opening tags, so the two stay balanced.
    if (mode <= 1)
        *pHtml += "</td></tr></table></DIV>";
    return TRUE;
}
