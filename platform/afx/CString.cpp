/*
 * Implements a byte string over the std::string m_str, with int lengths and indexes. Null text is
 * mostly read as empty, and indexes out of range are clamped, ignored or answered with a fixed
 * result. Formatting runs through appendFormatted, while case, collation and Unicode conversion
 * rely on CodePage. Trimming and case changes edit in place and return the string for chaining;
 * Mid, Left, Right and the Span methods return copies.
 */
#include "platform/afx/CString.h"

#include "platform/afx/CNumericLocale.h"
#include "platform/afx/CodePage.h"
#include "platform/afx/StringTable.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>

namespace {

const char* nonNull(const char* psz) { return psz ? psz : ""; }

// length must not be negative, as std::clamp needs ordered bounds.
int clampIndex(int index, int length) { return std::clamp(index, 0, length); }

bool isWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// printf in the C locale whatever the user's: files and messages never get a
// decimal comma.
void appendFormatted(std::string& out, const char* format, va_list args)
{
    CNumericLocale cLocale;
    char small[512];
    va_list copy;
    // The first pass uses up its argument list, and a long result needs a second one.
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, nonNull(format), copy);
    va_end(copy);
    if (n < 0)
        return;
    // n leaves out the terminator: 511 characters fit in the buffer, 512 take the second pass.
    if (size_t(n) < sizeof small) {
        out.append(small, size_t(n));
        return;
    }
    const size_t old = out.size();
    // The extra byte takes the terminator vsnprintf writes and is cut off below. format is not
    // null here, since null produced an empty result above.
    out.resize(old + size_t(n) + 1);
    std::vsnprintf(out.data() + old, size_t(n) + 1, format, args);
    out.resize(old + size_t(n));
}

} // namespace

CString::CString(const char* psz) : m_str(nonNull(psz)) {}

CString::CString(const char* pch, int length)
    : m_str(pch && length > 0 ? std::string(pch, size_t(length)) : std::string())
{
}

CString::CString(char ch, int repeat) : m_str(size_t(std::max(repeat, 0)), ch) {}

CString& CString::operator=(const char* psz)
{
    m_str = nonNull(psz);
    return *this;
}

CString& CString::operator=(char ch)
{
    m_str.assign(1, ch);
    return *this;
}

char CString::GetAt(int index) const
{
    return index >= 0 && index < GetLength() ? m_str[size_t(index)] : '\0';
}

void CString::SetAt(int index, char ch)
{
    if (index >= 0 && index < GetLength())
        m_str[size_t(index)] = ch;
}

// Grows but does not shrink. Added bytes are zeros, so ReleaseBuffer(-1) can find the end of what
// was written. The pointer holds until the string is next modified.
LPTSTR CString::GetBuffer(int minLength)
{
    if (minLength > GetLength())
        m_str.resize(size_t(minLength));
    return m_str.data();
}

LPTSTR CString::GetBufferSetLength(int length)
{
    m_str.resize(size_t(std::max(length, 0)));
    return m_str.data();
}

// A negative length means up to the first zero byte. A length past the current size is capped, so
// the string does not grow here.
void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        newLength = int(::strnlen(m_str.c_str(), m_str.size()));
    m_str.resize(size_t(std::min(newLength, GetLength())));
}

CString& CString::operator+=(const char* psz)
{
    m_str += nonNull(psz);
    return *this;
}

CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
CString operator+(const CString& a, const char* b) { return CString(a.m_str + nonNull(b)); }
CString operator+(const char* a, const CString& b) { return CString(nonNull(a) + b.m_str); }
CString operator+(const CString& a, char b) { return CString(a.m_str + b); }
CString operator+(char a, const CString& b) { return CString(a + b.m_str); }

int CString::Compare(const char* psz) const
{
    const int c = m_str.compare(nonNull(psz));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int CString::CompareNoCase(const char* psz, UINT codePage) const
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_str.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(nonNull(psz));
    // Stops at the first difference or at a zero in both, so anything after an embedded zero is
    // ignored. Unsigned bytes put values above 127 after ASCII.
    for (;; ++a, ++b) {
        const BYTE la = BYTE(CodePage::ToLower(char(*a), codePage));
        const BYTE lb = BYTE(CodePage::ToLower(char(*b), codePage));
        if (la != lb)
            return la < lb ? -1 : 1;
        if (!la)
            return 0;
    }
}

namespace {
int collate(const CString& a, const char* b, UINT codePage, bool caseSensitive)
{
    // Each thread has its own pair, one per case mode, index 0 ignoring case. The order is French
    // whatever the user's locale.
    thread_local QCollator collator[2] = {QCollator(QLocale(QLocale::French)),
                                          QCollator(QLocale(QLocale::French))};
    QCollator& c = collator[caseSensitive];
    c.setCaseSensitivity(caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    const int r = c.compare(CodePage::ToUnicode(a.str(), codePage),
                            CodePage::ToUnicode(nonNull(b), codePage));
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}
} // namespace

int CString::Collate(const char* psz, UINT codePage) const
{
    return collate(*this, psz, codePage, true);
}

int CString::CollateNoCase(const char* psz, UINT codePage) const
{
    return collate(*this, psz, codePage, false);
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    // first is clamped before count, whose limit depends on it. With "abcde", Mid(3, 10) gives
    // "de" and Mid(-1, 2) gives "ab".
    first = clampIndex(first, GetLength());
    count = clampIndex(count, GetLength() - first);
    return CString(m_str.substr(size_t(first), size_t(count)));
}

CString CString::Left(int count) const
{
    return CString(m_str.substr(0, size_t(clampIndex(count, GetLength()))));
}

CString CString::Right(int count) const
{
    count = clampIndex(count, GetLength());
    return CString(m_str.substr(size_t(GetLength() - count)));
}

// The scan stops at a zero byte. A null or empty set gives an empty string here and, in
// SpanExcluding, all text up to the first zero.
CString CString::SpanIncluding(const char* charSet) const
{
    return Left(int(std::strspn(m_str.c_str(), nonNull(charSet))));
}

CString CString::SpanExcluding(const char* charSet) const
{
    return Left(int(std::strcspn(m_str.c_str(), nonNull(charSet))));
}

// Call with start 0 and repeat until start is -1. Runs of delimiters are skipped, so no empty
// token comes between them: "a,,b" split at commas gives "a" with start 2, then "b" with start 5,
// then -1.
CString CString::Tokenize(const char* delimiters, int& start) const
{
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    const std::string_view set = nonNull(delimiters);
    const size_t first = m_str.find_first_not_of(set, size_t(start));
    if (first == std::string::npos) {
        start = -1;
        return CString();
    }
    size_t end = m_str.find_first_of(set, first);
    if (end == std::string::npos)
        end = m_str.size();
    start = int(end) + 1;
    return CString(m_str.substr(first, end - first));
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    const size_t pos = m_str.find(ch, size_t(start));
    return pos == std::string::npos ? -1 : int(pos);
}

int CString::Find(const char* sub, int start) const
{
    // start may equal the length here, unlike in the char overload: an empty sub is then found at
    // the end.
    if (!sub || start < 0 || start > GetLength())
        return -1;
    const size_t pos = m_str.find(sub, size_t(start));
    return pos == std::string::npos ? -1 : int(pos);
}

int CString::ReverseFind(char ch) const
{
    const size_t pos = m_str.rfind(ch);
    return pos == std::string::npos ? -1 : int(pos);
}

int CString::FindOneOf(const char* charSet) const
{
    const size_t pos = m_str.find_first_of(nonNull(charSet));
    return pos == std::string::npos ? -1 : int(pos);
}

int CString::Replace(char chOld, char chNew)
{
    int count = 0;
    for (char& c : m_str)
        if (c == chOld) {
            c = chNew;
            ++count;
        }
    return count;
}

int CString::Replace(const char* oldText, const char* newText)
{
    const std::string_view from = nonNull(oldText);
    const std::string_view to = nonNull(newText);
    // Empty text would match everywhere without moving pos forward, and the loop would not end.
    if (from.empty())
        return 0;
    std::string result;
    int count = 0;
    size_t pos = 0;
    // The search resumes after each hit in the old text, so replacements are not searched again:
    // "aaa" with "aa" replaced by "a" gives "aa" and a count of 1.
    for (size_t hit; (hit = m_str.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        result.append(m_str, pos, hit - pos).append(to);
        ++count;
    }
    if (count) {
        result.append(m_str, pos);
        m_str = std::move(result);
    }
    return count;
}

int CString::Remove(char ch)
{
    const size_t before = m_str.size();
    std::erase(m_str, ch);
    return int(before - m_str.size());
}

int CString::Insert(int index, char ch)
{
    // An index outside the string inserts at the nearer end.
    m_str.insert(size_t(clampIndex(index, GetLength())), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* psz)
{
    m_str.insert(size_t(clampIndex(index, GetLength())), nonNull(psz));
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // A count past the end removes just what is there; an index out of range or a count of 0 or
    // less changes nothing.
    if (index >= 0 && index < GetLength() && count > 0)
        m_str.erase(size_t(index), size_t(count));
    return GetLength();
}

// Trimming the right end first leaves fewer bytes for TrimLeft to shift.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const char* charSet) { return TrimRight(charSet).TrimLeft(charSet); }

CString& CString::TrimLeft()
{
    m_str.erase(m_str.begin(), std::find_if_not(m_str.begin(), m_str.end(), isWhitespace));
    return *this;
}

CString& CString::TrimLeft(char ch)
{
    // If all characters match, the search gives npos, the largest size_t, and min turns it into
    // the full length.
    m_str.erase(0, std::min(m_str.find_first_not_of(ch), m_str.size()));
    return *this;
}

CString& CString::TrimLeft(const char* charSet)
{
    m_str.erase(0, std::min(m_str.find_first_not_of(nonNull(charSet)), m_str.size()));
    return *this;
}

CString& CString::TrimRight()
{
    // base() is the position just after the last character kept, or the start when all is
    // whitespace.
    m_str.erase(std::find_if_not(m_str.rbegin(), m_str.rend(), isWhitespace).base(), m_str.end());
    return *this;
}

CString& CString::TrimRight(char ch)
{
    const size_t last = m_str.find_last_not_of(ch);
    // npos means that no other character was found, so everything goes.
    m_str.erase(last == std::string::npos ? 0 : last + 1);
    return *this;
}

CString& CString::TrimRight(const char* charSet)
{
    const size_t last = m_str.find_last_not_of(nonNull(charSet));
    m_str.erase(last == std::string::npos ? 0 : last + 1);
    return *this;
}

CString& CString::MakeUpper(UINT codePage)
{
    for (char& c : m_str)
        c = CodePage::ToUpper(c, codePage);
    return *this;
}

CString& CString::MakeLower(UINT codePage)
{
    for (char& c : m_str)
        c = CodePage::ToLower(c, codePage);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args)
{
    std::string result;
    appendFormatted(result, format, args);
    m_str = std::move(result); // the arguments may point into this string
}

void CString::AppendFormatV(const char* format, va_list args)
{
    // Built apart, because an argument may point into this string, which appending could move.
    std::string tail;
    appendFormatted(tail, format, args);
    m_str += tail;
}

BOOL CString::LoadString(UINT id)
{
    const std::string* text = StringTable::Find(id);
    // An unknown id clears the string as well as returning FALSE.
    m_str = text ? *text : std::string();
    return text != nullptr;
}

QString CString::ToQString(int charset) const
{
    return CodePage::ToUnicode(m_str, CodePage::FromCharset(charset));
}

CString CString::FromQString(const QString& text, int charset)
{
    return CString(CodePage::FromUnicode(text, CodePage::FromCharset(charset)));
}

std::string CString::ToUtf8() const
{
    return CodePage::ToUtf8(m_str);
}

CString CString::FromUtf8(std::string_view utf8)
{
    return CString(CodePage::FromUtf8(utf8));
}

void AfxFormatStrings(CString& result, const char* format, const char* const* strings, int count)
{
    const std::string_view f = format ? format : "";
    std::string out;
    out.reserve(f.size());
    for (size_t i = 0; i < f.size(); ++i) {
        // Only one digit is read, so %12 is string 1 followed by a 2, and a % at the end gives -1.
        // A number above count stays in the text as written.
        const int n = i + 1 < f.size() && f[i] == '%' ? f[i + 1] - '1' : -1;
        if (n >= 0 && n < 9 && n < count) {
            // Inserted text is not scanned, so a %1 inside it stays.
            out += nonNull(strings[n]);
            ++i;
        } else {
            out += f[i];
        }
    }
    // Assigned last, so the strings may point into result's old text.
    result = CString(std::move(out));
}

void AfxFormatStrings(CString& result, UINT id, const char* const* strings, int count)
{
    CString format;
    // An unknown id leaves format empty, and result becomes empty too.
    format.LoadString(id);
    AfxFormatStrings(result, format, strings, count);
}

void AfxFormatString1(CString& result, UINT id, const char* string1)
{
    AfxFormatStrings(result, id, &string1, 1);
}

void AfxFormatString2(CString& result, UINT id, const char* string1, const char* string2)
{
    const char* strings[2] = {string1, string2};
    AfxFormatStrings(result, id, strings, 2);
}
