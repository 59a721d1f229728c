// Graphic text in an HTML page: plain text stays text, in runs of one look;
// turned, slanted, deformed or vertical text goes as a picture.
#include "graphictext/CTTBlock.h"

#include "document/CPage.h"
#include "drawing/HtmlText.h"
#include "graphictext/CTTChar.h"
#include "platform/afx/CodePage.h"

#include <cstring>
#include <string_view>

namespace {

// Writes a block's characters as one HTML paragraph, or hands the whole block to CDraw::ExportHtml
// when it cannot stay text. ExportHtml opens a positioned DIV if the mode asks for one, then the
// paragraph and an optional link, walks the children and closes the tags in reverse order. A SPAN
// lasts until a character with another look comes; children that are not characters write
// themselves into the same string. The z-index counter belongs to the caller and moves on with the
// DIV.
constexpr BYTE kHtmlNoBreakSpace = 0xA1;

// The cases follow m_nAlignment. Its value 4, vertical text, does not get here because ExportHtml
// passes such a block on first.
const char* HtmlAlignWord(int alignment)
{
    switch (alignment) {
    case 0:
        return "right";
    case 2:
        return "justify";
    case 3:
        return "center";
    default:
        return "left";
    }
}

// The defaulted comparison covers all fields, so a change in one of them starts a new SPAN. The
// start colour -1 matches no RGB value, so the first character opens a run. The charset is left
// out because the text goes out as UTF-8.
struct HtmlRunLook {
    CString face;
    int colour = -1;
    double size = 0.0;
    BOOL bold = FALSE, italic = FALSE, underline = FALSE;
    bool operator==(const HtmlRunLook&) const = default;
};

} // namespace

BOOL CTTBlock::ExportHtml(CString* pHtml, double scale, int* pZIndex, CString folder, BOOL bForMail,
                          CStringArray* pFiles, int options, BOOL bSmooth)
{
    if (!m_bUpright || m_pDeformation || m_nAlignment == 4)
        return CDraw::ExportHtml(pHtml, scale, pZIndex, folder, bForMail, pFiles, options, bSmooth);
    const int mode = options;
    if (mode <= 1) {
        CRect r;
        GetRect(&r);
        const CPoint at = HtmlPagePoint(CPoint(r.left, r.top));
        CPage* pPage = GetPage();
        // Copied before the increment, so the id and the z-index agree whichever argument is
        // evaluated first.
        const int identity = *pZIndex;
        const int top = int(at.y * scale + 0.5);
        if (mode == 1) {
            // Mode 1 gives the left edge as a share of the page width: x 250 on a page 1000 wide
            // becomes 25%. Without a page or a width it is 0, which avoids a division by zero.
            const int pageWidth = pPage ? int(pPage->GetPageSize().cx) : 0;
            const int left = pageWidth > 0 ? int(at.x * 100.0 / pageWidth + 0.5) : 0;
            pHtml->AppendFormat("\n<DIV id=\"d%x\" style=\"position:absolute; z-index:%i; left: %d%%; top: %dpx;\">",
                                unsigned(identity), (*pZIndex)++, left, top);
        } else {
            pHtml->AppendFormat("\n<DIV id=\"d%x\" style=\"position:absolute; z-index:%i; left: %dpx; top: %dpx;\">",
                                unsigned(identity), (*pZIndex)++, int(at.x * scale + 0.5), top);
        }
    }
    pHtml->AppendFormat("<p align=\"%s\">", HtmlAlignWord(m_nAlignment));
    // Only web and mail addresses become links; the others are left out.
    const CString& name = GetInternalName();
    const CString link = name.Left(5) == "LINK:" ? HtmlLink(name.Mid(5)) : CString();
    if (!link.IsEmpty())
        pHtml->AppendFormat("<a href=\"%s\" target=\"_blank\" rel=\"noopener\" style=\"text-decoration : none;\">",
                            link.GetString());
    HtmlRunLook run;
    bool open = false;
    for (POSITION pos = GetFirstChildPosition(nullptr); pos;) {
        CDraw* pChild = GetNextChild(&pos);
        const CTTChar* pChar = CTTChar::AsTTChar(pChild);
        if (!pChar) {
            if (pChild && !pChild->ExportHtml(pHtml, scale, pZIndex, folder, bForMail, pFiles, options, bSmooth))
                return FALSE;
            continue;
        }
        const BYTE code = pChar->GetCode();
        if (code == 0)
            break;
        const char* face = nullptr;
        BYTE charset = 0;
        HtmlRunLook look;
        pChar->GetCharFormat(&face, &look.size, &look.bold, &look.italic, &look.underline, &charset);
        look.face = face ? CString(face) : CString();
        int second = 0, line = 0;
        pChar->GetColors(&look.colour, &second, &line);
        if (!(look == run)) {
            if (open)
                *pHtml += "</SPAN>";
            run = look;
            open = true;
            const unsigned c = unsigned(look.colour);
            // A COLORREF holds red in its low byte, so the bytes go out lowest first: 0x0000FF
            // becomes #ff0000.
            pHtml->AppendFormat("\n<SPAN style=\"font-family : %s; font-size : %.1fpx; font-weight : %s; "
                                "font-style : %s; text-decoration : %s; color : #%02x%02x%02x;\">",
                                HtmlEscape(look.face).GetString(), look.size * 1000 / 0.028 * scale,
                                look.bold ? "bold" : "normal", look.italic ? "italic" : "normal",
                                look.underline ? "underline" : "none", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        }
        if (code == 9) {
            *pHtml += " ";
        } else if (code == 10 || code == 11 || code == 13) {
            *pHtml += "<br>";
        } else if (code == kHtmlNoBreakSpace) {
            *pHtml += "&nbsp;";
        } else {
            // The character's own charset picks the code page, so neighbours in one SPAN may be
            // converted differently.
            const char byte = char(code);
            const std::string utf8 = CodePage::ToUtf8(std::string_view(&byte, 1), CodePage::FromCharset(charset));
            *pHtml += HtmlEscape(CString(utf8.c_str()));
        }
    }
    if (open)
        *pHtml += "</SPAN>";
    if (!link.IsEmpty())
        *pHtml += "</a>";
    *pHtml += "</p>";
    if (mode <= 1)
        *pHtml += "</div>";
    return TRUE;
}
