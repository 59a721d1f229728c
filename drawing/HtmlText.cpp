/*
 * Turns text and addresses into strings for HTML. HtmlLink first has the scheme checked through
 * IsSafeLink, then percent-encodes single bytes and hands the result to HtmlEscape, so character
 * references are written last.
 */
#include "drawing/HtmlText.h"

#include <cstring>

CString HtmlEscape(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        switch (const char c = text[i]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

int SafeLinkSchemeLength(const CString& url)
{
    for (const char* scheme : {"http://", "https://", "mailto:"}) {
        const CString prefix(scheme);
        if (url.Left(prefix.GetLength()).CompareNoCase(prefix) == 0)
            return prefix.GetLength();
    }
    return 0;
}

CString HtmlLink(const CString& url)
{
    if (!IsSafeLink(url))
        return CString();
    CString encoded;
    for (int i = 0; i < url.GetLength(); ++i) {
        // As a signed char, 0xE9 would be negative and print as FFFFFFE9; unsigned it gives %E9.
        const auto ch = static_cast<unsigned char>(url[i]);
        if (ch <= ' ' || ch >= 0x7F || ch == '"' || ch == '\'' || ch == '<' || ch == '>' || ch == '`')
            encoded.AppendFormat("%%%02X", unsigned(ch));
        else
            encoded += char(ch);
    }
    // An & between query parameters passes the loop unchanged and is escaped only here.
    return HtmlEscape(encoded);
}
