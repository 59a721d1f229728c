// A story as HTML: a DIV per paragraph, a SPAN per run, links for the runs
// that carry one and for the web and mail addresses of the text.
#include "text/CNewBlock.h"

#include "drawing/HtmlText.h"
#include "platform/afx/CodePage.h"
#include "text/labels/CBulletIndent.h"
#include "text/labels/CNumberIndent.h"
#include "text/layout/CBlock.h"
#include "text/layout/CTextLine.h"

namespace {

// Indexed by m_alignment, so the order must follow its values 0 to 3.
const char* const kAlignments[] = {"right", "left", "justify", "center"};

// A COLORREF holds red in its lowest byte, while HTML writes red first: 0x0000FF becomes ff0000.
CString ColourHex(COLORREF c)
{
    CString s;
    s.Format("%02x%02x%02x", unsigned(c & 0xFF), unsigned((c >> 8) & 0xFF), unsigned((c >> 16) & 0xFF));
    return s;
}

// The same s also scales indents and cell widths, so the points are first brought to the units of
// the layout: 12 points are about 428571 of them.
double FontPixels(LONG points, double s) { return points * 1000.0 / 0.028 * s; }

CString Face(const LOGFONT& lf) { return HtmlEscape(CString(lf.lfFaceName, int(strnlen(lf.lfFaceName, LF_FACESIZE)))); }

void AppendGap(CString& out, double width)
{
    out.AppendFormat("<SPAN style=\"text-indent : 0px;width : %.1fpx;\">&nbsp;</span>", width);
}

void AppendRunStart(CString& out, const CCharAttr& a, double s)
{
    // Bits 2 and 3 of the flags hold the position: flags of 4 give 1, a subscript, and 8 give 2, a
    // superscript. The size is reduced as well, since vertical-align alone leaves it as it is.
    const int position = (a.m_flags >> 2) & 3;
    const char* const vertical = position == 1 ? "sub" : position == 2 ? "super" : "baseline";
    const double size = FontPixels(a.m_logFont.lfHeight, s) * (position != 0 ? 0.666 : 1.0);
    out.AppendFormat("\n<SPAN style=\"font-family : %s; font-size :%.1fpx; font-weight : %s; font-style : %s; "
                     "text-decoration : %s; font-variant : %s; text-transform : %s; color : #%s; vertical-align : %s;",
                     Face(a.m_logFont).GetString(), size, a.m_logFont.lfWeight == 400 ? "normal" : "bold",
                     a.m_logFont.lfItalic ? "italic" : "normal", a.m_logFont.lfUnderline ? "underline" : "none",
                     (a.m_flags & 2) ? "small-caps" : "normal", (a.m_flags & 1) ? "uppercase" : "none",
                     ColourHex(a.m_color).GetString(), vertical);
    if (a.m_highlight)
        out.AppendFormat(" background-color : #%s;", ColourHex(a.m_highlightColor).GetString());
    // The SPAN stays open; ExportHtml closes it when the run or the paragraph changes.
    out += "\">";
}

// The characters from pos up to the first blank, control, comma or
// semicolon; end after them.
CString AddressAt(const CNewBlock& story, CTextPos pos, CTextPos& end)
{
    CString word;
    while (!pos.IsAtEnd()) {
        // The unsigned byte matters: as a signed char, letters from 128 up would be negative and
        // would end the word as if they were controls.
        const BYTE ch = story.GetCharAt(pos);
        if (ch < 33 || ch == ',' || ch == ';')
            break;
        word += char(ch);
        pos.Next();
    }
    end = pos;
    return word;
}

// Trailing characters that are not part of a word left out.
void TrimTrailing(CString& word, CTextPos& end)
{
    // The word and end go back together, so the link closes right behind the last character kept
    // and the trimmed characters follow as plain text.
    while (!word.IsEmpty() && !CNewBlock::IsWordChar(BYTE(word[word.GetLength() - 1]))) {
        word = word.Left(word.GetLength() - 1);
        end.Previous();
    }
}

} // namespace

int CNewBlock::DetectLink(const CTextPos& pos, CTextPos& end, CString& tag) const
{
    CTextPos p = pos;
    p.m_block = const_cast<CNewBlock*>(this);
    CString word = AddressAt(*this, p, end);
    const int at = word.Find('@');
    // There must be something before the only @ and at least two characters after it: a@bc passes,
    // a@b does not.
    if (at > 0 && word.Find('@', at + 1) < 0 && at < word.GetLength() - 2) {
        TrimTrailing(word, end);
        // The last dot must come after the @, so first.last@host is refused.
        if (word.ReverseFind('.') < at)
            return 0;
        tag.Format("<a href=\"%s\">", HtmlLink("mailto:" + word).GetString());
        return 1;
    }
    if ((word.Left(7) == "http://" || word.Left(8) == "https://") && word.Find('.') >= 0) {
        TrimTrailing(word, end);
        const int dot = word.ReverseFind('.');
        if (dot < 0 || word.GetLength() - dot - 1 < 2)
            return 0;
        tag.Format("<a href=\"%s\" target=\"_blank\">", HtmlLink(word).GetString());
        return 1;
    }
    // The last dot must lie beyond index 4, so that something stands between it and the dot of the
    // prefix.
    if (word.Left(4) == "www." && word.ReverseFind('.') > 4) {
        TrimTrailing(word, end);
        const int dot = word.ReverseFind('.');
        // Trimming may have removed the last dot. If the first dot is then also the last, just the
        // one after www is left and this is no address.
        if (dot < 0 || word.GetLength() - dot - 1 < 2 || dot == word.Find('.'))
            return 0;
        // Without a scheme a browser would take the address as relative to the page. Only the
        // target gets the prefix; the visible text stays as typed.
        tag.Format("<a href=\"%s\" target=\"_blank\">", HtmlLink("http://" + word).GetString());
        return 1;
    }
    return 0;
}

// Walks the laid-out text cell by cell and appends to out, opening and closing tags as the
// paragraph, the run or the link changes. The text must have been laid out already, as lines and
// cell widths are read from the frames. An empty story adds nothing.
void CNewBlock::ExportHtml(CString& out, double scale, int mode)
{
    if (m_paragraphCount == 0 || m_frameCount == 0 || IsEmpty())
        return;
    const double s = scale * 0.95;
    CTextPos p;
    p.Set(this, 0, 0, 0, 0, 0);
    // At most one DIV, one run SPAN and one link are open at a time, and they close in the reverse
    // order. runLinked and detected are never both set, so a single closing tag is enough for
    // either.
    bool paragraphOpen = false, runOpen = false, runLinked = false, detected = false;
    unsigned openParagraph = 0, openRun = 0, line = 0;
    CTextPos detectedEnd;
    // runLinked is left as it is; both places that go on after closing reset it before the next
    // run is opened.
    const auto closeLinks = [&] {
        if (detected || runLinked)
            out += "</a>";
        detected = false;
    };
    for (; !p.IsAtEnd(); p.Next()) {
        // detectedEnd lies behind the address, so the link is closed before the cell there is
        // written.
        if (detected && p == detectedEnd) {
            out += "</a>";
            detected = false;
        }
        const CBlock& frame = *m_frames[p.m_frame];
        if (p.m_line != line) {
            // Lines the frame cannot show are left out.
            if (frame.m_lines[p.m_line]->m_bottom > frame.m_height)
                break;
            line = p.m_line;
            // Mode 0 keeps the line breaks of the layout; in other modes the browser wraps the
            // text itself.
            if (line != 0 && mode == 0)
                out += "<br/>\n";
        }
        const CParagraph& par = *m_paragraphs[p.m_paragraph];
        if (!paragraphOpen || p.m_paragraph != openParagraph) {
            if (paragraphOpen) {
                closeLinks();
                out += "</SPAN></DIV>";
            }
            paragraphOpen = true;
            // Run indices start again in each paragraph. Without this reset, a paragraph starting
            // with the same index as the last run written would get no SPAN.
            runOpen = runLinked = false;
            openParagraph = p.m_paragraph;
            const CParAttr& attr = par.m_parAttr;
            // A value outside the table falls back to left, which keeps the lookup below within
            // bounds.
            const int alignment = attr.m_alignment >= 0 && attr.m_alignment <= 3 ? attr.m_alignment : CParAttr::kLeft;
            out.AppendFormat("\n<DIV align=\"%s\"", kAlignments[alignment]);
            if (mode <= 1) {
                const int height = frame.m_lines[p.m_line]->m_height;
                // A browser spreads the extra line-height half above and half below each line, so
                // half the line spacing is taken off both margins. The height of the paragraph's
                // first line stands for all its lines.
                out.AppendFormat(" style=\"text-indent : %.1fpx; margin-top : %.1fpx; margin-right : %.1fpx; "
                                 "margin-bottom : %.1fpx; margin-left : %.1fpx; line-height : %.1fpx;\"",
                                 attr.m_firstLineIndent * s, (attr.m_spaceBefore - attr.m_lineSpacing / 2) * s,
                                 attr.m_rightIndent * s, (attr.m_spaceAfter - attr.m_lineSpacing / 2) * s,
                                 attr.m_leftIndent * s, (attr.m_lineSpacing + height) * s);
            }
            out += ">";
            const CIndent& label = attr.GetIndent();
            if (label.GetKind() == CIndent::kBullet || label.GetKind() == CIndent::kNumber) {
                const CCharAttr& a = *label.GetCharAttr();
                CString text;
                if (label.GetKind() == CIndent::kBullet)
                    text = CString(char(static_cast<const CBulletIndent&>(label).m_glyph.m_ch), 1);
                else
                    text = static_cast<const CNumberIndent&>(label).m_text;
                out.AppendFormat("\n<SPAN style=\"font-family : %s; font-size : %.1fpx; color : #%s;\">%s</SPAN>",
                                 Face(a.m_logFont).GetString(), FontPixels(a.m_logFont.lfHeight, s),
                                 ColourHex(a.m_color).GetString(), HtmlEscape(text).GetString());
                // The label has already used up its own width, so the gap is just the rest of the
                // label indent.
                AppendGap(out, (label.GetLabelIndent() - label.GetLabelWidth()) * s);
            }
        }
        const unsigned run = par.GetRunIndexAt(p.m_offset);
        if (!runOpen || run != openRun) {
            if (runOpen) {
                closeLinks();
                out += "</SPAN>";
            }
            runOpen = true;
            openRun = run;
            const CCharAttr& a = par.m_runs[run];
            AppendRunStart(out, a, s);
            runLinked = false;
            if (!a.m_link.IsEmpty()) {
                // When HtmlLink gives nothing, runLinked stays false and the text of the run is
                // still searched for addresses below.
                const CString href = HtmlLink(a.m_link);
                // Other addresses give the text alone.
                if (!href.IsEmpty()) {
                    out.AppendFormat("<a href=\"%s\" target=\"_blank\">", href.GetString());
                    runLinked = true;
                }
            }
        }
        // This is tried at every character outside a link, so a web address behind an opening
        // bracket is found too. A found address that runs into another run was closed with its
        // SPAN, and the rest is tested afresh.
        if (!runLinked && !detected) {
            CString tag;
            if (DetectLink(p, detectedEnd, tag)) {
                out += tag;
                detected = true;
            }
        }
        const CCharNewText& cell = frame.m_lines[p.m_line]->m_cells[p.m_column];
        const BYTE ch = cell.m_ch;
        if (ch == CCharNewText::kTab) {
            AppendGap(out, cell.m_width * s);
        } else if (ch == CCharNewText::kLineBreak || ch == CCharNewText::kOptionalHyphen) {
            // The line change writes the break; an optional hyphen is left out.
        } else if (ch == CCharNewText::kNonBreakingSpace) {
            out += "&nbsp;";
        } else if (IsFieldCode(ch)) {
            // Field codes are tested before the controls, as that branch would drop any code below
            // 32. The value is turned into UTF-8 by the character set of its run and then escaped.
            CString value;
            GetFieldText(ch, par.m_runs[run], value);
            out += HtmlEscape(CString(CodePage::ToUtf8(std::string_view(value.GetString(), size_t(value.GetLength())),
                                                       CodePage::FromCharset(par.m_runs[run].m_logFont.lfCharSet))
                                          .c_str()));
        } else if (ch == CCharNewText::kParagraphEnd || ch < 32) {
            // The paragraph's end is its DIV's; other controls are not text.
        } else if (ch < 128) {
            out += HtmlEscape(CString(char(ch), 1));
        } else {
            // Bytes from 128 up mean different letters in different character sets, so the run's
            // own set decides. None of them is an HTML special character, so no escaping is
            // needed.
            const char bytes[1] = {char(ch)};
            out += CodePage::ToUtf8(std::string_view(bytes, 1), CodePage::FromCharset(par.m_runs[run].m_logFont.lfCharSet))
                       .c_str();
        }
    }
    // Reached both at the end of the text and after the break for hidden lines, so the tags are
    // balanced either way.
    if (paragraphOpen) {
        closeLinks();
        out += "</SPAN></DIV>";
    }
}
