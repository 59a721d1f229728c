#pragma once
// CString: the framework's 8-bit string. Its bytes are characters of a
// Windows ANSI code page (1252 unless the text belongs to a font of another
// charset); lengths and indices count bytes, and every byte value, the
// field-reference marker 0xB5 included, is kept as it is. Text crosses to
// Unicode only through ToQString/FromQString (see CodePage.h).
#include "platform/afx/AfxTypes.h"

#include <compare>
#include <cstdarg>
#include <cstring>
#include <string>
#include <string_view>

class QString;

class CString {
public:
    CString() = default;
    CString(const char* psz);                 // null gives an empty string
    CString(const char* pch, int length);     // exactly length bytes, NULs included
    CString(const unsigned char* psz) : CString(reinterpret_cast<const char*>(psz)) {}
    explicit CString(char ch, int repeat = 1);
    CString(const std::string& s) : m_str(s) {}
    CString(std::string&& s) noexcept : m_str(std::move(s)) {}
    CString(std::string_view s) : m_str(s) {}

    CString& operator=(const char* psz);
    CString& operator=(char ch);

    // Size and access
    int GetLength() const { return int(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    char GetAt(int index) const;
    void SetAt(int index, char ch);
    char operator[](int index) const { return GetAt(index); }
    operator LPCTSTR() const { return m_str.c_str(); }
    LPCTSTR GetString() const { return m_str.c_str(); }
    const std::string& str() const { return m_str; }

    // Direct buffer access: write into the buffer, then ReleaseBuffer(-1)
    // takes the length up to the first NUL (or ReleaseBuffer(n) sets it).
    LPTSTR GetBuffer(int minLength);
    LPTSTR GetBuffer() { return m_str.data(); }
    LPTSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    void Preallocate(int length) { m_str.reserve(size_t(length > 0 ? length : 0)); }

    // Concatenation
    CString& operator+=(const CString& s) { m_str += s.m_str; return *this; }
    CString& operator+=(const char* psz);
    CString& operator+=(char ch) { m_str += ch; return *this; }
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const char* b);
    friend CString operator+(const char* a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(char a, const CString& b);

    // Comparison: Compare is bytewise (unsigned); CompareNoCase folds case
    // with the code page's rules; Collate orders as French text does.
    int Compare(const char* psz) const;
    int CompareNoCase(const char* psz, UINT codePage = 1252) const;
    int Collate(const char* psz, UINT codePage = 1252) const;
    int CollateNoCase(const char* psz, UINT codePage = 1252) const;
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    // Ordering agrees with ==: whole byte strings, unsigned, so map keys
    // holding a NUL byte stay apart.
    friend std::strong_ordering operator<=>(const CString& a, const CString& b)
    {
        const size_t n = a.m_str.size() < b.m_str.size() ? a.m_str.size() : b.m_str.size();
        const int c = n ? std::memcmp(a.m_str.data(), b.m_str.data(), n) : 0; // memcmp is unsigned
        return c != 0 ? c <=> 0 : a.m_str.size() <=> b.m_str.size();
    }
    friend std::strong_ordering operator<=>(const CString& a, const char* b)
    {
        return a.Compare(b) <=> 0;
    }

    // Extraction (out-of-range arguments are clamped, never fail)
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* charSet) const;
    CString SpanExcluding(const char* charSet) const;
    // Next token after position start; start becomes -1 after the last one.
    CString Tokenize(const char* delimiters, int& start) const;

    // Searching: byte index or -1
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* charSet) const;

    // Editing; counts returned are of replaced/removed occurrences,
    // Insert and Delete return the new length.
    int Replace(char chOld, char chNew);
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* psz);
    int Delete(int index, int count = 1);
    CString& Trim();
    CString& Trim(char ch);
    CString& Trim(const char* charSet);
    CString& TrimLeft();
    CString& TrimLeft(char ch);
    CString& TrimLeft(const char* charSet);
    CString& TrimRight();
    CString& TrimRight(char ch);
    CString& TrimRight(const char* charSet);

    // Case follows the code page: é/É in 1252, Cyrillic in 1251, ...
    CString& MakeUpper(UINT codePage = 1252);
    CString& MakeLower(UINT codePage = 1252);
    CString& MakeReverse();

    // printf forms; numbers always use the C locale (decimal point '.').
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);
    void AppendFormatV(const char* format, va_list args);

    // Text of the string table; a missing id empties the string and returns FALSE.
    BOOL LoadString(UINT id);

    // Unicode edges. charset is a font charset (0 ANSI, 2 symbol, 204
    // Cyrillic, ...) naming the code page; characters the code page lacks
    // become '?'.
    QString ToQString(int charset = 0) const;
    static CString FromQString(const QString& text, int charset = 0);
    // UTF-8 for file names and other system edges (code page 1252).
    std::string ToUtf8() const;
    static CString FromUtf8(std::string_view utf8);

private:
    std::string m_str;
};

// The %1 ... %9 substitution of the framework's messages: each %n is
// replaced by strings[n - 1]; substituted texts are never scanned again.
void AfxFormatStrings(CString& result, const char* format, const char* const* strings, int count);
void AfxFormatStrings(CString& result, UINT id, const char* const* strings, int count);
void AfxFormatString1(CString& result, UINT id, const char* string1);
void AfxFormatString2(CString& result, UINT id, const char* string1, const char* string2);
