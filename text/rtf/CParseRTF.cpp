#include "text/rtf/CParseRTF.h"

#include "platform/afx/CodePage.h"

#include <QString>

#include <climits>
#include <cstring>
#include <new>

namespace {

// What a table row does: print a character, skip the rest of the group, set a property, or run an
// action of ParseSpecial.
enum RtfKind { kRtfChar, kRtfDest, kRtfProp, kRtfSpec };

enum RtfProp {
    kPropBold,
    kPropItalic,
    kPropUnderline,
    kPropLeftIndent,
    kPropRightIndent,
    kPropFirstIndent,
    kPropColumns,
    kPropPageNumberX,
    kPropPageNumberY,
    kPropPaperWidth,
    kPropPaperHeight,
    kPropMarginLeft,
    kPropMarginRight,
    kPropMarginTop,
    kPropMarginBottom,
    kPropFirstPage,
    kPropSectionBreak,
    kPropPageNumberFormat,
    kPropFacing,
    kPropLandscape,
    kPropJust,
};

// Actions that change how the following input is read, and so cannot be expressed as a character
// or a property value.
enum RtfSpecial { kSpecBin, kSpecHex, kSpecSkipDest, kSpecUnicode, kSpecFallbackCount };

// The meaning of index depends on kind: the character code for kRtfChar, an RtfProp for kRtfProp,
// an RtfSpecial for kRtfSpec, and nothing for kRtfDest. The default value applies when the word
// has no number, or even with one when forceDefault is set. It matters only for kRtfProp rows.
struct RtfKeyword {
    const char* keyword;
    int defaultValue;
    bool forceDefault;
    RtfKind kind;
    int index;
};

// Searched in order by exact, case-sensitive comparison. "\ul" and
// "\ulnone" are the underline of today's word processors; "\u" is a Unicode
// character, "\uc" the count of the characters standing in for it.
const RtfKeyword kRtfKeywords[] = {
    {"b", 1, false, kRtfProp, kPropBold},
    {"ul", 1, false, kRtfProp, kPropUnderline},
    {"ulnone", 0, true, kRtfProp, kPropUnderline},
    {"i", 1, false, kRtfProp, kPropItalic},
    {"li", 0, false, kRtfProp, kPropLeftIndent},
    {"ri", 0, false, kRtfProp, kPropRightIndent},
    {"fi", 0, false, kRtfProp, kPropFirstIndent},
    {"cols", 1, false, kRtfProp, kPropColumns},
    {"sbknone", 0, true, kRtfProp, kPropSectionBreak},
    {"sbkcol", 1, true, kRtfProp, kPropSectionBreak},
    {"sbkeven", 2, true, kRtfProp, kPropSectionBreak},
    {"sbkodd", 3, true, kRtfProp, kPropSectionBreak},
    {"sbkpage", 4, true, kRtfProp, kPropSectionBreak},
    {"pgnx", 0, false, kRtfProp, kPropPageNumberX},
    {"pgny", 0, false, kRtfProp, kPropPageNumberY},
    {"pgndec", 0, true, kRtfProp, kPropPageNumberFormat},
    {"pgnucrm", 1, true, kRtfProp, kPropPageNumberFormat},
    {"pgnlcrm", 2, true, kRtfProp, kPropPageNumberFormat},
    {"pgnucltr", 3, true, kRtfProp, kPropPageNumberFormat},
    {"pgnlcltr", 4, true, kRtfProp, kPropPageNumberFormat},
    {"qc", 2, true, kRtfProp, kPropJust},
    {"ql", 0, true, kRtfProp, kPropJust},
    {"qr", 1, true, kRtfProp, kPropJust},
    {"qj", 3, true, kRtfProp, kPropJust},
    {"paperw", 12240, false, kRtfProp, kPropPaperWidth},
    {"paperh", 15480, false, kRtfProp, kPropPaperHeight},
    {"margl", 1800, false, kRtfProp, kPropMarginLeft},
    {"margr", 1800, false, kRtfProp, kPropMarginRight},
    {"margt", 1440, false, kRtfProp, kPropMarginTop},
    {"margb", 1440, false, kRtfProp, kPropMarginBottom},
    {"pgnstart", 1, true, kRtfProp, kPropFirstPage},
    {"facingp", 1, true, kRtfProp, kPropFacing},
    {"landscape", 1, true, kRtfProp, kPropLandscape},
    {"par", 0, false, kRtfChar, 10},
    {"\n", 0, false, kRtfChar, 10},
    {"\r", 0, false, kRtfChar, 10},
    {"line", 0, false, kRtfChar, 11},
    {"tab", 0, false, kRtfChar, 9},
    {"ldblquote", 0, false, kRtfChar, '"'},
    {"rdblquote", 0, false, kRtfChar, '"'},
    {"{", 0, false, kRtfChar, '{'},
    {"}", 0, false, kRtfChar, '}'},
    {"\\", 0, false, kRtfChar, '\\'},
    {"bin", 0, false, kRtfSpec, kSpecBin},
    {"'", 0, false, kRtfSpec, kSpecHex},
    {"*", 0, false, kRtfSpec, kSpecSkipDest},
    {"u", 0, false, kRtfSpec, kSpecUnicode},
    {"uc", 1, false, kRtfSpec, kSpecFallbackCount},
    {"author", 0, false, kRtfDest, 0},
    {"buptim", 0, false, kRtfDest, 0},
    {"colortbl", 0, false, kRtfDest, 0},
    {"comment", 0, false, kRtfDest, 0},
    {"creatim", 0, false, kRtfDest, 0},
    {"doccomm", 0, false, kRtfDest, 0},
    {"fonttbl", 0, false, kRtfDest, 0},
    {"footer", 0, false, kRtfDest, 0},
    {"footerf", 0, false, kRtfDest, 0},
    {"footerl", 0, false, kRtfDest, 0},
    {"footerr", 0, false, kRtfDest, 0},
    {"footnote", 0, false, kRtfDest, 0},
    {"ftncn", 0, false, kRtfDest, 0},
    {"ftnsep", 0, false, kRtfDest, 0},
    {"ftnsepc", 0, false, kRtfDest, 0},
    {"header", 0, false, kRtfDest, 0},
    {"headerf", 0, false, kRtfDest, 0},
    {"headerl", 0, false, kRtfDest, 0},
    {"headerr", 0, false, kRtfDest, 0},
    {"info", 0, false, kRtfDest, 0},
    {"keywords", 0, false, kRtfDest, 0},
    {"operator", 0, false, kRtfDest, 0},
    {"pict", 0, false, kRtfDest, 0},
    {"printim", 0, false, kRtfDest, 0},
    {"private1", 0, false, kRtfDest, 0},
    {"revtim", 0, false, kRtfDest, 0},
    {"rxe", 0, false, kRtfDest, 0},
    {"stylesheet", 0, false, kRtfDest, 0},
    {"subject", 0, false, kRtfDest, 0},
    {"tc", 0, false, kRtfDest, 0},
    {"title", 0, false, kRtfDest, 0},
    {"txe", 0, false, kRtfDest, 0},
    {"xe", 0, false, kRtfDest, 0},
};

// Longer than any keyword in the table, so a name cut off at this length cannot match a row by
// accident.
constexpr int kRtfMaxKeyword = 31;
constexpr int kRtfMaxDigits = 19;
// The deepest nesting of groups; each open group holds one SavedState on the heap.
constexpr int kRtfMaxDepth = 4096;

bool RtfIsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool RtfIsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of one hexadecimal digit in either case, or -1 for any other character, which Parse
// turns into kInvalidHex.
int RtfHexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// What a group can change and its closing brace must undo. The states form a linked stack with the
// innermost group first, owned by the parser through m_saved.
struct CParseRTF::SavedState {
    SavedState* next = nullptr;
    CharProps chp;
    ParaProps pap;
    SectProps sep;
    DocProps dop;
    int destination = 0;
    int input = 0;
    int fallbackCount = 1;
};

// A parse that stopped on an error or on an unclosed group leaves states on the stack, and they
// are released here.
CParseRTF::~CParseRTF() { FreeStates(); }

void CParseRTF::FreeStates()
{
    while (m_saved) {
        // The link is read before the delete, since it lies in the state being freed.
        SavedState* next = m_saved->next;
        delete m_saved;
        m_saved = next;
    }
}

int CParseRTF::PrintChar(BYTE) { return kOk; }

int CParseRTF::Parse(const char* text, size_t length)
{
    if (!text)
        return kOk;
    // A zero byte ends the text.
    const void* zero = std::memchr(text, 0, length);
    m_pos = text;
    m_end = zero ? static_cast<const char*>(zero) : text + length;
    while (m_pos < m_end) {
        if (m_depth < 0)
            return kStackUnderflow;
        const char ch = *m_pos++;
        int result = kOk;
        // Binary data is tested first, because its bytes may be braces, backslashes or line ends
        // and must not act as such.
        if (m_input == 1) {
            result = ParseChar(BYTE(ch));
        } else if (ch == '\n' || ch == '\r') {
            // Raw line ends are only layout of the RTF source. A paragraph end is "\par", or a
            // backslash directly before the line end, which goes through ParseControlWord.
            continue;
        } else if (ch == '\\') {
            result = ParseControlWord();
        } else if (ch == '{') {
            m_fallbackLeft = 0;
            result = PushState();
        } else if (ch == '}') {
            m_fallbackLeft = 0;
            result = PopState();
        } else if (m_input == 2) {
            const int digit = RtfHexValue(ch);
            if (digit < 0)
                return kInvalidHex;
            // Two digits make one byte, high digit first: "\'e9" gives 14, then 14 * 16 + 9 = 233.
            // The mode returns to normal before that byte goes to ParseChar.
            m_hexValue = m_hexValue * 16 + digit;
            if (++m_hexDigits == 2) {
                const BYTE value = BYTE(m_hexValue);
                m_input = 0;
                m_hexValue = m_hexDigits = 0;
                result = ParseChar(value);
            }
        } else if (m_input == 0) {
            result = ParseChar(BYTE(ch));
        } else {
            return kAssertion;
        }
        if (result != kOk)
            return result;
    }
    if (m_depth < 0)
        return kStackUnderflow;
    // Every "{" must have met its "}" by the end of the text; a surplus "}" was already reported
    // by PopState.
    if (m_depth > 0)
        return kUnmatchedBrace;
    return kOk;
}

// Saves the current state on "{". The properties and the destination stay in force inside the new
// group, so a group nested in a skipped destination is skipped too.
int CParseRTF::PushState()
{
    // Real documents nest a few dozen groups; a text of nothing but "{"
    // would otherwise take memory by the gigabyte.
    if (m_depth >= kRtfMaxDepth)
        return kStackOverflow;
    auto* saved = new (std::nothrow) SavedState;
    if (!saved)
        return kStackOverflow;
    saved->next = m_saved;
    saved->chp = m_chp;
    saved->pap = m_pap;
    saved->sep = m_sep;
    saved->dop = m_dop;
    saved->destination = m_destination;
    saved->input = m_input;
    saved->fallbackCount = m_fallbackCount;
    m_saved = saved;
    ++m_depth;
    // The new group starts in normal input, whatever mode was saved with the outer one.
    m_input = 0;
    m_hexValue = m_hexDigits = 0;
    return kOk;
}

int CParseRTF::PopState()
{
    SavedState* saved = m_saved;
    if (!saved)
        return kStackUnderflow;
    m_chp = saved->chp;
    m_pap = saved->pap;
    m_sep = saved->sep;
    m_dop = saved->dop;
    m_destination = saved->destination;
    m_input = saved->input;
    m_fallbackCount = saved->fallbackCount;
    m_hexValue = m_hexDigits = 0;
    m_saved = saved->next;
    delete saved;
    --m_depth;
    return kOk;
}

// Reads what follows a backslash: either one symbol, or letters with an optional sign and number.
// Text that ends before the character after the word gives kEndOfFile, so a final "\par" with
// nothing behind it is an error.
int CParseRTF::ParseControlWord()
{
    if (m_pos >= m_end)
        return kEndOfFile;
    char keyword[kRtfMaxKeyword + 1] = {};
    char ch = *m_pos++;
    if (!RtfIsLetter(ch)) {
        // Symbols such as "\{", "\*" and "\'" take no number, and a space after them is text.
        keyword[0] = ch;
        return TranslateKeyword(keyword, 0, false);
    }
    // Letters and digits beyond the buffers are read and dropped.
    int letters = 0;
    while (RtfIsLetter(ch)) {
        if (letters < kRtfMaxKeyword)
            keyword[letters++] = ch;
        if (m_pos >= m_end)
            return kEndOfFile;
        ch = *m_pos++;
    }
    bool negative = false;
    if (ch == '-') {
        negative = true;
        if (m_pos >= m_end)
            return kEndOfFile;
        ch = *m_pos++;
    }
    bool hasParam = false;
    long long magnitude = 0;
    int digits = 0;
    while (RtfIsDigit(ch)) {
        hasParam = true;
        if (digits < kRtfMaxDigits) {
            ++digits;
            magnitude = magnitude * 10 + (ch - '0');
            // Held at INT_MAX, so both the value and its negative fit an int: "\li99999999999"
            // gives 2147483647.
            if (magnitude > INT_MAX)
                magnitude = INT_MAX; // stays below LLONG_MAX / 10 for the next digit
        }
        if (m_pos >= m_end)
            return kEndOfFile;
        ch = *m_pos++;
    }
    m_param = int(magnitude);
    const int param = negative ? -int(magnitude) : int(magnitude);
    // One space ends the word and belongs to it; any other character is put back for Parse. "\b
    // Text" prints "Text", while in "\b\i" the second backslash starts the next word.
    if (ch != ' ')
        --m_pos;
    return TranslateKeyword(keyword, param, hasParam);
}

// Finds the keyword and carries it out. Unknown words are ignored, except directly after "\*",
// where they make the rest of the group a skipped destination.
int CParseRTF::TranslateKeyword(const char* keyword, int param, bool hasParam)
{
    const RtfKeyword* found = nullptr;
    for (const RtfKeyword& row : kRtfKeywords) {
        if (std::strcmp(row.keyword, keyword) == 0) {
            found = &row;
            break;
        }
    }
    // A control word read while the stand-ins of "\uN" are skipped is one of
    // them; hexadecimal bytes count when they arrive, binary data acts.
    const bool acts = found && found->kind == kRtfSpec && (found->index == kSpecHex || found->index == kSpecBin);
    if (m_fallbackLeft > 0 && !acts) {
        --m_fallbackLeft;
        m_skipUnknown = 0;
        return kOk;
    }
    if (!found) {
        if (m_skipUnknown)
            m_destination = 1;
        m_skipUnknown = 0;
        return kOk;
    }
    // Cleared before the switch, because "\*" itself comes through here and sets it again for the
    // next keyword.
    m_skipUnknown = 0;
    switch (found->kind) {
    case kRtfChar:
        return ParseChar(BYTE(found->index));
    case kRtfDest:
        m_destination = 1;
        return kOk;
    case kRtfProp:
        // "\b" gives 1 and "\b0" gives 0, but "\qc5" still gives 2, since that row forces its
        // default.
        return ApplyProperty(found->index, found->forceDefault || !hasParam ? found->defaultValue : param);
    case kRtfSpec:
        if (found->index == kSpecBin && m_fallbackLeft > 0)
            --m_fallbackLeft;
        return ParseSpecial(found->index, param, hasParam);
    }
    return kBadTable;
}

// Stores the value in the property group it belongs to. Inside a skipped destination nothing
// changes, so formatting in a header or a style sheet leaves the body text as it was.
int CParseRTF::ApplyProperty(int property, int value)
{
    if (m_destination == 1)
        return kOk;
    switch (property) {
    case kPropBold: m_chp.bold = BYTE(value); break;
    case kPropItalic: m_chp.italic = BYTE(value); break;
    case kPropUnderline: m_chp.underline = BYTE(value); break;
    case kPropLeftIndent: m_pap.leftIndent = value; break;
    case kPropRightIndent: m_pap.rightIndent = value; break;
    case kPropFirstIndent: m_pap.firstIndent = value; break;
    case kPropJust: m_pap.just = value; break;
    case kPropColumns: m_sep.columns = value; break;
    case kPropSectionBreak: m_sep.breakKind = value; break;
    case kPropPageNumberX: m_sep.pageNumberX = value; break;
    case kPropPageNumberY: m_sep.pageNumberY = value; break;
    case kPropPageNumberFormat: m_sep.pageNumberFormat = value; break;
    case kPropPaperWidth: m_dop.paperWidth = value; break;
    case kPropPaperHeight: m_dop.paperHeight = value; break;
    case kPropMarginLeft: m_dop.marginLeft = value; break;
    case kPropMarginRight: m_dop.marginRight = value; break;
    case kPropMarginTop: m_dop.marginTop = value; break;
    case kPropMarginBottom: m_dop.marginBottom = value; break;
    case kPropFirstPage: m_dop.firstPage = value; break;
    case kPropFacing: m_dop.facing = BYTE(value); break;
    case kPropLandscape: m_dop.landscape = BYTE(value); break;
    default: return kBadTable;
    }
    return kOk;
}

int CParseRTF::ParseSpecial(int action, int param, bool hasParam)
{
    // "\bin" must work even in skipped text, or braces in its data would be taken for groups. The
    // digits of "\'" need no special mode there, as ParseChar drops them like other characters.
    if (m_destination == 1 && action != kSpecBin)
        return kOk;
    switch (action) {
    case kSpecBin: {
        // The count never reaches past the text.
        const long long left = m_end - m_pos;
        // With 4 bytes left, "\bin10" reads 4. A count of zero leaves the input mode alone, since
        // ParseChar ends binary mode only on a byte it receives.
        m_binCount = m_param < left ? m_param : left;
        if (m_binCount > 0)
            m_input = 1;
        return kOk;
    }
    case kSpecHex:
        m_input = 2;
        m_hexValue = m_hexDigits = 0;
        return kOk;
    case kSpecSkipDest:
        m_skipUnknown = 1;
        return kOk;
    case kSpecUnicode: {
        if (!hasParam)
            return kOk;
        // RTF writes the number as a signed 16-bit value, so codes above 32767 may come negative:
        // -3913 means 61623.
        const int code = param < 0 ? param + 65536 : param;
        const int result = code >= 0 && code <= 0xFFFF ? PrintUnicode(code) : kOk;
        m_fallbackLeft = m_fallbackCount;
        return result;
    }
    case kSpecFallbackCount:
        m_fallbackCount = !hasParam ? 1 : param < 0 ? 0 : param > 16 ? 16 : param;
        return kOk;
    default:
        return kBadTable;
    }
}

// A character of the code page, or nothing when the code page lacks it.
int CParseRTF::PrintUnicode(int code)
{
    // One UTF-16 unit is converted at a time, and half of a surrogate pair is no character by
    // itself, so it prints nothing.
    const QChar unicode{char16_t(code)};
    if (unicode.isSurrogate())
        return kOk;
    const std::string bytes = CodePage::FromUnicode(QString(unicode), m_codePage);
    // A "?" in the result counts as a failed conversion unless code 63, the question mark, was
    // asked for. Results of several bytes are dropped too, as ParseChar takes one.
    if (bytes.size() != 1 || (bytes[0] == '?' && code != '?'))
        return kOk;
    return ParseChar(BYTE(bytes[0]));
}

// The common end of plain, hexadecimal, binary and Unicode characters, which decides whether a
// character is printed.
int CParseRTF::ParseChar(BYTE ch)
{
    // Counted before the tests below, so that binary mode ends at the right byte even when the
    // data is skipped. After "\bin3" the third byte brings the count to 0 and is still handled
    // here as data.
    if (m_input == 1 && --m_binCount <= 0)
        m_input = 0;
    if (m_destination == 1)
        return kOk;
    if (m_fallbackLeft > 0) {
        --m_fallbackLeft;
        return kOk;
    }
    return PrintChar(ch);
}
