/*
 * Converts a style record to and from one line of text whose fields are separated by bars.
 * StyleFieldsOf lists, for a format kind, pointers to the record's members in line order;
 * ParseTextStyleLine and FormatTextStyleLine both loop over that list, so reading and writing
 * share one order. StyleReadField and StyleWriteField pick the conversion by the field's type. The
 * readers advance the text pointer only on success, and the parser stops at the first field that
 * fails. Reset is separate: it fills a record from one static set of defaults, which
 * SetDefaultValues replaces.
 */
#include "text/styles/CTextStyle.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Built on the first call, so it does not depend on the order in which source files initialise
// their statics.
CTextStyle::Defaults& StyleDefaultValues()
{
    static CTextStyle::Defaults values;
    return values;
}

// One field of a library line.
struct StyleField {
    // Nothing checks that the type fits the pointer: kInt needs an int, kHex a COLORREF, kDouble a
    // double, kName a CString. kFace and kCharSet both point to the CFontCaract and choose one of
    // its members.
    enum Type { kInt, kHex, kDouble, kName, kFace, kCharSet } type;
    void* value;
};

// The fields of a kind, in the order of its line.
std::vector<StyleField> StyleFieldsOf(CTextStyle& s, int nKind)
{
    using F = StyleField;
    CSettings& st = s.m_settings;
    CExtrusionParams& ex = s.m_extrusion;
    // The order of each list is the line format itself: moving, adding or dropping an entry
    // changes how lines already written are read. The pointers lead into s, so a list must not
    // outlive it.
    switch (nKind) {
    case 0:
        return {{F::kInt, &s.m_nValid},          {F::kName, &s.m_strName},       {F::kFace, &s.m_font},
                {F::kCharSet, &s.m_font},        {F::kInt, &s.m_nJust},          {F::kInt, &s.m_nSize},
                {F::kInt, &s.m_nBold},           {F::kInt, &s.m_nItalic},        {F::kInt, &s.m_nUnderline},
                {F::kHex, &st.m_lineColor},      {F::kHex, &st.m_fillColor},     {F::kHex, &st.m_secondColor},
                {F::kHex, &st.m_shadowColor},    {F::kInt, &st.m_fillOpacity},   {F::kInt, &st.m_secondOpacity},
                {F::kInt, &st.m_fillKind},       {F::kInt, &st.m_fillStyle},     {F::kInt, &st.m_dashStyle},
                {F::kInt, &st.m_lineWidth},      {F::kInt, &st.m_rop},           {F::kDouble, &ex.dx},
                {F::kDouble, &ex.dy},            {F::kDouble, &ex.scale},        {F::kInt, &ex.fixedPoint},
                {F::kInt, &ex.type}};
    case 1:
        return {{F::kInt, &s.m_nValid},          {F::kName, &s.m_strName},       {F::kFace, &s.m_font},
                {F::kCharSet, &s.m_font},        {F::kInt, &s.m_nJust},          {F::kInt, &s.m_nVJust},
                {F::kInt, &s.m_nSize},           {F::kInt, &s.m_nBold},          {F::kInt, &s.m_nItalic},
                {F::kInt, &s.m_nUnderline},      {F::kInt, &s.m_nHighlight},     {F::kHex, &s.m_textColor},
                {F::kHex, &s.m_highlightColor},  {F::kHex, &st.m_lineColor},     {F::kHex, &st.m_fillColor},
                {F::kHex, &st.m_shadowColor},    {F::kInt, &st.m_fillKind},      {F::kInt, &st.m_dashStyle},
                {F::kInt, &st.m_lineWidth},      {F::kInt, &s.m_nInset},         {F::kDouble, &ex.dx},
                {F::kDouble, &ex.dy},            {F::kDouble, &ex.scale},        {F::kInt, &ex.fixedPoint},
                {F::kInt, &ex.type}};
    case 2:
        return {{F::kInt, &s.m_nValid},     {F::kName, &s.m_strName},      {F::kFace, &s.m_font},
                {F::kCharSet, &s.m_font},   {F::kInt, &s.m_nSize},         {F::kInt, &s.m_nBold},
                {F::kInt, &s.m_nItalic},    {F::kInt, &s.m_nUnderline},    {F::kInt, &s.m_nHighlight},
                {F::kHex, &s.m_textColor},  {F::kHex, &s.m_highlightColor}, {F::kHex, &st.m_shadowColor},
                {F::kDouble, &ex.dx},       {F::kDouble, &ex.dy},          {F::kInt, &ex.type}};
    case 3:
        return {{F::kInt, &s.m_nValid},   {F::kName, &s.m_strName}, {F::kInt, &s.m_nSpacing},
                {F::kDouble, &ex.dx},     {F::kDouble, &ex.dy},     {F::kDouble, &ex.scale},
                {F::kInt, &ex.fixedPoint}, {F::kInt, &ex.type}};
    case kStyleCellLine:
        // The cell kind is an ordinary number field here, while rows and columns get theirs from
        // the line's first character.
        return {{F::kInt, &s.m_nCellKind},    {F::kInt, &s.m_nRow},           {F::kInt, &s.m_nColumn},
                {F::kFace, &s.m_font},        {F::kCharSet, &s.m_font},       {F::kInt, &s.m_nJust},
                {F::kInt, &s.m_nVJust},       {F::kInt, &s.m_nSize},          {F::kInt, &s.m_nBold},
                {F::kInt, &s.m_nItalic},      {F::kHex, &s.m_textColor},      {F::kHex, &st.m_lineColor},
                {F::kHex, &st.m_fillColor},   {F::kHex, &st.m_secondColor},   {F::kHex, &st.m_shadowColor},
                {F::kInt, &st.m_fillKind},    {F::kInt, &st.m_fillStyle},     {F::kInt, &st.m_dashStyle},
                {F::kInt, &st.m_lineWidth},   {F::kInt, &s.m_nInset}};
    case kStyleRowLine:
    case kStyleColumnLine:
        return {{F::kInt, &s.m_nRow}, {F::kInt, &s.m_nColumn}, {F::kInt, &s.m_nSpacing}};
    default:
        // The empty list is how the parser and the writer recognise an unknown kind.
        return {};
    }
}

void StyleSkipBlanks(const char*& p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
}

// A decimal integer as "%d" reads it; out of range does not convert.
bool StyleReadInt(const char*& p, int& out)
{
    StyleSkipBlanks(p);
    // from_chars takes a minus but no plus, so a plus is stepped over. "+-5" keeps its plus and
    // fails instead of being read as -5.
    const char* start = p + (*p == '+' && p[1] != '-' ? 1 : 0);
    int value = 0;
    const auto [end, error] = std::from_chars(start, start + std::strlen(start), value);
    if (error != std::errc())
        return false;
    out = value;
    p = end;
    return true;
}

// A hexadecimal number as "%x" reads it (sign and "0x" allowed).
bool StyleReadHex(const char*& p, COLORREF& out)
{
    StyleSkipBlanks(p);
    const char* q = p;
    bool negative = false;
    if (*q == '+' || *q == '-')
        negative = *q++ == '-';
    // from_chars does not know the prefix either. It is skipped only before a hexadecimal digit;
    // otherwise the 0 is the number and reading stops at the x.
    if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X') && std::isxdigit(BYTE(q[2])))
        q += 2;
    // 64 bits leave room to notice a number that exceeds 32 bits and refuse it.
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(q, q + std::strlen(q), value, 16);
    if (error != std::errc() || value > 0xFFFFFFFFull)
        return false;
    // A minus wraps round in 32 bits: "-1" gives FFFFFFFF, the value of kStyleNoColor.
    out = COLORREF(negative ? 0u - unsigned(value) : unsigned(value));
    p = end;
    return true;
}

// from_chars expects a decimal point whatever the locale, which matches what StyleWriteField
// writes.
bool StyleReadDouble(const char*& p, double& out)
{
    StyleSkipBlanks(p);
    const char* start = p + (*p == '+' && p[1] != '-' ? 1 : 0);
    double value = 0.0;
    const auto [end, error] = std::from_chars(start, start + std::strlen(start), value);
    if (error != std::errc())
        return false;
    out = value;
    p = end;
    return true;
}

// A name or face: up to the next '|'. Empty does not convert; 32 bytes or
// more empty the field and stop the line, as a 32-byte field did.
bool StyleReadText(const char*& p, CString& out)
{
    // Blanks are not skipped, so spaces beside a bar become part of the name.
    const size_t length = std::strcspn(p, "|\r\n");
    if (length == 0)
        return false;
    if (length > 31) {
        // Here the old value is lost although the field counts as not converted; an empty text
        // above leaves it alone.
        out.Empty();
        return false;
    }
    out = CString(p, int(length));
    p += length;
    return true;
}

bool StyleReadField(const char*& p, const StyleField& field)
{
    switch (field.type) {
    case StyleField::kInt:
        return StyleReadInt(p, *static_cast<int*>(field.value));
    case StyleField::kHex:
        return StyleReadHex(p, *static_cast<COLORREF*>(field.value));
    case StyleField::kDouble:
        return StyleReadDouble(p, *static_cast<double*>(field.value));
    case StyleField::kName:
        return StyleReadText(p, *static_cast<CString*>(field.value));
    case StyleField::kFace:
        return StyleReadText(p, static_cast<CFontCaract*>(field.value)->m_strFace);
    case StyleField::kCharSet: {
        int charSet = 0;
        if (!StyleReadInt(p, charSet))
            return false;
        // The number is cut to a byte: 238 stays 238, but 300 becomes 44.
        static_cast<CFontCaract*>(field.value)->m_nCharSet = BYTE(charSet);
        return true;
    }
    }
    return false;
}

void StyleWriteField(std::string& out, const StyleField& field)
{
    char number[64] = {};
    switch (field.type) {
    case StyleField::kInt:
        std::snprintf(number, sizeof number, "%d", *static_cast<const int*>(field.value));
        out += number;
        return;
    case StyleField::kCharSet:
        std::snprintf(number, sizeof number, "%d", int(static_cast<const CFontCaract*>(field.value)->m_nCharSet));
        out += number;
        return;
    case StyleField::kHex:
        // Written without "0x" or padding; a colour that is not set becomes ffffffff, which
        // StyleReadHex takes back.
        std::snprintf(number, sizeof number, "%x", unsigned(*static_cast<const COLORREF*>(field.value)));
        out += number;
        return;
    case StyleField::kDouble: {
        // "%lf" with six decimals, with a point whatever the locale.
        const auto result = std::to_chars(number, number + sizeof number - 1, *static_cast<const double*>(field.value),
                                          std::chars_format::fixed, 6);
        out.append(number, result.ptr);
        return;
    }
    case StyleField::kName:
        out += static_cast<const CString*>(field.value)->GetString();
        return;
    case StyleField::kFace:
        out += static_cast<const CFontCaract*>(field.value)->m_strFace.GetString();
        return;
    }
}

} // namespace

CTextStyle::CTextStyle()
{
    m_font.m_strFace = "0";
    m_font.m_nCharSet = 0;
    m_settings.m_dashStyle = -1;
    m_settings.m_fillColor = kStyleNoColor;
    m_settings.m_secondColor = kStyleNoColor;
    m_settings.m_lineColor = kStyleNoColor;
    m_settings.m_shadowColor = kStyleNoColor;
    m_settings.m_fillKind = -1;
}

// Reset copies these values, so records it has already filled do not change.
void CTextStyle::SetDefaultValues(const Defaults& values) { StyleDefaultValues() = values; }

// Members not assigned here, among them the name, m_nValid, m_nHighlight and m_nVJust, keep what
// they held, so a reused record is not wholly cleared.
void CTextStyle::Reset(int nKind)
{
    const Defaults& d = StyleDefaultValues();
    m_font = CFontCaract(d.face, BYTE(d.charSet));
    m_nJust = d.just;
    m_nSize = d.size;
    m_nBold = d.bold;
    m_nItalic = d.italic;
    m_nUnderline = d.underline;
    m_nInset = d.inset;
    m_nSpacing = d.spacing;
    m_textColor = m_settings.m_fillColor = m_settings.m_lineColor = d.color;
    m_highlightColor = m_settings.m_secondColor = 0x0000FFFF;
    m_settings.m_shadowColor = d.shadowColor;
    m_extrusion.dx = m_extrusion.dy = 0.0;
    m_extrusion.scale = 100.0;
    m_settings.m_dashStyle = 0;
    m_settings.m_lineWidthPt = 0;
    m_settings.m_lineWidth = 0;
    // Differs from the -2 of a new record, so the shadow type now counts as set.
    m_extrusion.type = -1;
    m_settings.m_fillKind = nKind == 0 ? kFillSolid : 0;
    m_extrusion.fixedPoint = 4;
}

int ParseTextStyleLine(const char* line, CTextStyle* pStyle, int nKind)
{
    // Built before the line is looked at, so an unknown kind answers the kind even for a null
    // line, while a null style answers 0.
    const std::vector<StyleField> fields = pStyle ? StyleFieldsOf(*pStyle, nKind) : std::vector<StyleField>();
    if (fields.empty())
        return pStyle ? nKind : 0;
    if (!line)
        return 0;
    char cut[512] = {};
    // The array starts zeroed and its last byte is never copied to, so the text is terminated even
    // when the line is longer.
    std::strncpy(cut, line, sizeof cut - 1);
    const char* p = cut;
    // Table lines begin with their character; rows and columns take it as
    // their record kind.
    if (nKind == kStyleRowLine || nKind == kStyleColumnLine) {
        // Stored before the check, so a refused line still leaves its kind in the entry.
        pStyle->m_nCellKind = nKind;
        // Plain char may be signed or unsigned, so both sides go through BYTE: -93 and the byte
        // 0xA3 both become 163.
        if (BYTE(p[0]) != BYTE(nKind) || p[1] != '|')
            return 0;
        p += 2;
    } else if (nKind == kStyleCellLine) {
        if (*p != '#')
            return 0;
        // No bar follows the '#': the cell kind comes directly after it, as in "#0|3|1".
        ++p;
    }
    int count = 0;
    for (const StyleField& field : fields) {
        // Each field but the first needs a bar right before it, so "12 |" stops after the 12. For
        // kind 2, "1|Title|Arial|x" answers 3, since x is no character set.
        if (count > 0) {
            if (*p != '|')
                break;
            ++p;
        }
        if (!StyleReadField(p, field))
            break;
        ++count;
    }
    return count;
}

void FormatTextStyleLine(char* buffer, const CTextStyle* pStyle, int nKind)
{
    if (!buffer || !pStyle)
        return;
    // The copy lets the record be written with m_nValid 1 while the caller's entry stays as it is.
    CTextStyle copy(*pStyle);
    copy.m_nValid = 1;
    const std::vector<StyleField> fields = StyleFieldsOf(copy, nKind);
    if (fields.empty())
        return;
    // The number readers do not skip a line feed, so a record goes back to the parser without this
    // first byte.
    std::string out = "\n";
    // Rows and columns take their first character from m_nCellKind, not nKind, so the entry must
    // already hold it. Row 3, column -1 and spacing 20 give "$|3|-1|20".
    if (nKind == kStyleCellLine)
        out += '#';
    else if (nKind == kStyleRowLine || nKind == kStyleColumnLine)
        out += std::string(1, char(copy.m_nCellKind)) + '|';
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += '|';
        StyleWriteField(out, fields[i]);
    }
    // 511 bytes, line feed included, and the terminator fill the buffer; a longer record loses its
    // end.
    const size_t length = out.size() < 511 ? out.size() : 511;
    std::memcpy(buffer, out.data(), length);
    buffer[length] = '\0';
}

// The entry must come from new. Null is allowed, and the virtual destructor lets a derived style
// be released through this pointer.
void DeleteTextStyle(CTextStyle* pStyle) { delete pStyle; }
