#pragma once
// Text and links written into HTML that other people open (pages sent by
// mail): every special character escaped, and links only to the web and to
// mail addresses.
#include "platform/afx/CString.h"

// The text with &, <, >, " and ' as character references: safe in element
// content and in attribute values between double quotes.
CString HtmlEscape(const CString& text);
// The length of the url's scheme when it is http://, https:// or mailto:
// (any case); 0 for every other address.
int SafeLinkSchemeLength(const CString& url);
inline bool IsSafeLink(const CString& url) { return SafeLinkSchemeLength(url) > 0; }
// A safe url as an attribute value: blanks, control and non-ASCII bytes and
// quotes percent-encoded, then escaped; empty for any other url.
CString HtmlLink(const CString& url);
