#pragma once
// The one place where 8-bit text meets Unicode. A font charset names a
// Windows ANSI code page; text of that charset is stored as bytes of the code
// page and converted here, at the Qt edges only.
//
// Code pages: charset 0 (ANSI) and every charset not listed -> 1252, 161 ->
// 1253, 162 -> 1254, 186 -> 1257, 204 -> 1251, 238 -> 1250, 2 (symbol) ->
// CodePage::Symbol.
// - Symbol: byte b is U+00bb (Latin-1), so symbol text survives any round
//   trip; from Unicode, U+F0bb (the private-use form symbol fonts use) also
//   gives byte b. Glyph lookup in a symbol font is the painter's business.
// - Bytes a code page leaves undefined (0x81 in 1252, ...) become U+0080 to
//   U+009F as control characters, or U+F000 + b above 0x9F, and come back
//   unchanged.
// - Going to a code page, characters it lacks become '?'.
#include "platform/afx/AfxTypes.h"

#include <string>
#include <string_view>

class QString;

namespace CodePage {

constexpr UINT Ansi = 1252;
constexpr UINT Symbol = 42;

UINT FromCharset(int charset);

QString ToUnicode(std::string_view bytes, UINT codePage = Ansi);
char16_t ToUnicode(char byte, UINT codePage = Ansi);
std::string FromUnicode(const QString& text, UINT codePage = Ansi);

std::string ToUtf8(std::string_view bytes, UINT codePage = Ansi);
std::string FromUtf8(std::string_view utf8, UINT codePage = Ansi);

// Case of one character under the code page's rules; characters without a
// counterpart in the same code page (ß) and the micro sign 0xB5 stay as they are.
char ToUpper(char c, UINT codePage = Ansi);
char ToLower(char c, UINT codePage = Ansi);

} // namespace CodePage
