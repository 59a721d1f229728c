#include "platform/afx/CodePage.h"

#include <QChar>
#include <QString>

#include <algorithm>
#include <array>
#include <iconv.h>
#include <memory>

namespace CodePage {
namespace {

// Conversion and case tables of one code page, built once from iconv.
struct Table {
    std::array<char16_t, 256> toUnicode{};
    std::unique_ptr<BYTE[]> fromUnicode{new BYTE[0x10000]()}; // 0: no byte (except U+0000)
    std::array<BYTE, 256> upper{};
    std::array<BYTE, 256> lower{};

    explicit Table(UINT codePage)
    {
        if (codePage == Symbol)
            buildSymbol();
        else
            buildFromIconv(codePage);
        for (int b = 1; b < 256; ++b)
            if (fromUnicode[toUnicode[b]] == 0)
                fromUnicode[toUnicode[b]] = BYTE(b);
        for (int b = 0; b < 256; ++b)
            upper[b] = lower[b] = BYTE(b);
        if (codePage != Symbol)
            buildCase(); // symbols have no case
    }

    void buildSymbol()
    {
        for (int b = 0; b < 256; ++b) {
            toUnicode[b] = char16_t(b);
            fromUnicode[0xF000 + b] = BYTE(b);
        }
    }

    void buildFromIconv(UINT codePage)
    {
        for (int b = 0; b < 256; ++b)
            toUnicode[b] = char16_t(b < 0xA0 ? b : 0xF000 + b);
        const std::string name = "CP" + std::to_string(codePage);
        iconv_t cd = iconv_open("UTF-16LE", name.c_str());
        if (cd == iconv_t(-1))
            return; // no converter: Latin-1 below 0xA0 keeps at least ASCII right
        for (int b = 0; b < 256; ++b) {
            char in = char(b);
            unsigned char out[4];
            char* pin = &in;
            char* pout = reinterpret_cast<char*>(out);
            size_t inLeft = 1, outLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &pin, &inLeft, &pout, &outLeft) != size_t(-1) && outLeft == 2)
                toUnicode[b] = char16_t(out[0] | (out[1] << 8));
        }
        iconv_close(cd);
    }

    // A byte changes case when its counterpart is in the same code page. The
    // micro sign never does (its capital is Greek Mu, present in 1253): it is
    // the field-reference marker.
    void buildCase()
    {
        for (int b = 0; b < 256; ++b) {
            const QChar c(toUnicode[b]);
            if (c.unicode() == 0x00B5)
                continue;
            const char16_t up = c.toUpper().unicode(), low = c.toLower().unicode();
            if (up != c.unicode() && fromUnicode[up])
                upper[b] = fromUnicode[up];
            if (low != c.unicode() && fromUnicode[low])
                lower[b] = fromUnicode[low];
        }
    }
};

template <UINT CP>
const Table& tableOf()
{
    static const Table table(CP);
    return table;
}

const Table& table(UINT codePage)
{
    switch (codePage) {
    case 1250: return tableOf<1250>();
    case 1251: return tableOf<1251>();
    case 1253: return tableOf<1253>();
    case 1254: return tableOf<1254>();
    case 1257: return tableOf<1257>();
    case Symbol: return tableOf<Symbol>();
    default: return tableOf<1252>();
    }
}

} // namespace

UINT FromCharset(int charset)
{
    switch (charset) {
    case 2: return Symbol;
    case 161: return 1253;
    case 162: return 1254;
    case 186: return 1257;
    case 204: return 1251;
    case 238: return 1250;
    default: return Ansi;
    }
}

QString ToUnicode(std::string_view bytes, UINT codePage)
{
    const Table& t = table(codePage);
    QString result(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar* out = result.data();
    for (size_t i = 0; i < bytes.size(); ++i)
        out[i] = QChar(t.toUnicode[BYTE(bytes[i])]);
    return result;
}

char16_t ToUnicode(char byte, UINT codePage)
{
    return table(codePage).toUnicode[BYTE(byte)];
}

std::string FromUnicode(const QString& text, UINT codePage)
{
    const Table& t = table(codePage);
    std::string result;
    result.reserve(size_t(text.size()));
    const QChar* p = text.constData();
    const QChar* end = p + text.size();
    for (; p != end; ++p) {
        const char16_t u = p->unicode();
        if (p->isHighSurrogate() && p + 1 != end && (p + 1)->isLowSurrogate())
            ++p; // one '?' for a character outside the BMP
        const BYTE b = t.fromUnicode[u];
        result += (b || u == 0) ? char(b) : '?';
    }
    return result;
}

std::string ToUtf8(std::string_view bytes, UINT codePage)
{
    return ToUnicode(bytes, codePage).toStdString();
}

std::string FromUtf8(std::string_view utf8, UINT codePage)
{
    // ASCII is the same bytes in every code page here, the symbol page too
    // (the string table at start-up is mostly ASCII).
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return BYTE(c) < 0x80; }))
        return std::string(utf8);
    return FromUnicode(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())), codePage);
}

char ToUpper(char c, UINT codePage)
{
    return char(table(codePage).upper[BYTE(c)]);
}

char ToLower(char c, UINT codePage)
{
    return char(table(codePage).lower[BYTE(c)]);
}

} // namespace CodePage
