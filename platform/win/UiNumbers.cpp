/*
 * Converts between numbers and the text a user sees, taking the decimal separator from the default
 * QLocale on each call. Formatting lets CString::Format produce each conversion with '.', then
 * swaps in the user's separator. Scanning goes the other way: ScanUiDouble rebuilds the text with
 * '.' for std::from_chars, while both integer scanners share ScanMagnitude. A scanner returns the
 * position after the number, so calls can be chained along a text, and writes its output only on
 * success.
 */
#include "platform/win/UiNumbers.h"

#include <QLocale>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

char UiDecimalPoint()
{
    const QString point = QLocale().decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() < 0x80 && !point.at(0).isDigit())
        return char(point.at(0).unicode());
    return '.';
}

char UiListSeparator() { return UiDecimalPoint() == ',' ? ';' : ','; }

CString FormatUiNumbers(const char* format, std::initializer_list<double> values)
{
    const char point = UiDecimalPoint();
    const double* next = values.begin();
    std::string out;
    for (const char* p = format ? format : ""; *p;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            p += 2;
            continue;
        }
        // One conversion: flags, width, precision, then the letter.
        const char* start = p++;
        // The test for *p is needed because strchr also finds the terminating zero.
        while (*p && std::strchr("-+ #0", *p))
            ++p;
        while (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.')
            ++p;
        if (*p == 'l')
            ++p;
        if (!*p || !std::strchr("feEgGF", *p)) {
            // Only the part before the offending letter is copied; the main loop then copies the
            // letter. "%d" thus comes out as "%d" and uses up no value.
            out.append(start, size_t(p - start)); // not a floating conversion: kept as text
            continue;
        }
        const std::string conversion(start, size_t(p - start + 1));
        ++p;
        CString number;
        number.Format(conversion.c_str(), next != values.end() ? *next++ : 0.0);
        // Replacing inside this one result leaves literal dots in the format alone.
        if (point != '.')
            number.Replace('.', point);
        out += number.str();
    }
    return CString(out);
}

CString FormatUiNumber(const char* format, double value) { return FormatUiNumbers(format, {value}); }

namespace {

const char* SkipBlanks(const char* p)
{
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

double ReadUiNumber(const char* text)
{
    double value = 0;
    return ScanUiDouble(text, &value) ? value : 0.0;
}

// Null counts as blank, so check a scanner's result for null before passing it here.
bool IsUiBlank(const char* text) { return !text || *SkipBlanks(text) == '\0'; }

const char* ScanUiDouble(const char* text, double* value)
{
    if (!text)
        return nullptr;
    const char point = UiDecimalPoint();
    const char* p = SkipBlanks(text);
    std::string number; // the same number with '.', for from_chars
    // from_chars accepts no leading plus, so only a minus is carried over.
    if (*p == '+' || *p == '-') {
        if (*p == '-')
            number += '-';
        ++p;
    }
    // Counts digits on both sides of the separator: ",5" and "5," pass where it is a comma, a lone
    // "," does not.
    int digits = 0;
    for (; IsDigit(*p); ++p, ++digits)
        number += *p;
    if (*p == point) {
        number += '.';
        for (++p; IsDigit(*p); ++p, ++digits)
            number += *p;
    }
    if (digits == 0)
        return nullptr;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        std::string exponent = "e";
        if (*q == '+' || *q == '-')
            exponent += *q++;
        // An 'e' without digits is not part of the number: "2em" gives 2 and stops at the 'e'.
        if (IsDigit(*q)) {
            while (IsDigit(*q))
                exponent += *q++;
            number += exponent;
            p = q;
        }
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    if (ec != std::errc() || !std::isfinite(v))
        return nullptr;
    *value = v;
    return p;
}

namespace {

// Digits into a magnitude no larger than limit; null when there are none or
// the magnitude is larger.
const char* ScanMagnitude(const char* p, unsigned long long limit, unsigned long long* magnitude)
{
    if (!IsDigit(*p))
        return nullptr;
    unsigned long long v = 0;
    for (; IsDigit(*p); ++p) {
        // Checking after each digit keeps v within limit, so the next step cannot overflow 64
        // bits.
        v = v * 10 + unsigned(*p - '0');
        if (v > limit)
            return nullptr;
    }
    *magnitude = v;
    return p;
}

} // namespace

const char* ScanUiInt(const char* text, int* value)
{
    if (!text)
        return nullptr;
    const char* p = SkipBlanks(text);
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    unsigned long long magnitude = 0;
    // The negative side reaches one further: "-2147483648" is read, "2147483648" refused.
    p = ScanMagnitude(p, negative ? 1ULL + INT_MAX : unsigned(INT_MAX), &magnitude);
    if (!p)
        return nullptr;
    *value = negative ? int(-static_cast<long long>(magnitude)) : int(magnitude);
    return p;
}

const char* ScanUiUInt(const char* text, unsigned* value)
{
    if (!text)
        return nullptr;
    const char* p = SkipBlanks(text);
    // A minus is left in place, so ScanMagnitude refuses "-1".
    if (*p == '+')
        ++p;
    unsigned long long magnitude = 0;
    p = ScanMagnitude(p, UINT_MAX, &magnitude);
    if (!p)
        return nullptr;
    *value = unsigned(magnitude);
    return p;
}
