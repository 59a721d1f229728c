/*
 * Turns one line of a style library into a CTextStyle and back, choosing the field layout by
 * format kind. Parsing passes one cursor through small readers that move it only when they
 * succeed, and stops at the first field that does not convert; the fields before it are in the
 * entry by then. Formatting writes the same fields in the same order. The application defaults
 * live in one shared value that SetDefaults copies from.
 */
#include "text/CTextStyle.h"

#include <cstdio>
#include <cstring>

namespace {
CTextStyle::Defaults& StyleDefaults()
{
    static CTextStyle::Defaults values;
    return values;
}

// A name or face field: up to the next '|' (or the line's end); longer than
// 31 characters stops the conversion, as the fixed fields did.
bool ReadTextField(const char*& p, CString& out)
{
    const char* end = std::strpbrk(p, "|\r\n");
    const size_t length = end ? size_t(end - p) : std::strlen(p);
    // An empty field fails like an overlong one: "1||Arial|0" converts only the leading 1, and the
    // name keeps its value.
    if (length == 0 || length > 31)
        return false;
    out = CString(p, int(length));
    p += length;
    return true;
}

bool ReadInt(const char*& p, int& out)
{
    int consumed = 0;
    // %n does not count in sscanf's result, so one converted number answers 1 and consumed tells
    // how far to move.
    if (std::sscanf(p, "%d%n", &out, &consumed) != 1)
        return false;
    p += consumed;
    return true;
}

bool Bar(const char*& p)
{
    if (*p != '|')
        return false;
    ++p;
    return true;
}

// Fields in order: 'i' an int, 's' a text field; answers how many converted.
int ReadFields(const char* p, const char* layout, int* const* ints, CString* const* texts)
{
    int count = 0;
    for (const char* f = layout; *f; ++f) {
        if (f != layout && !Bar(p))
            break;
        // Each letter takes the next pointer of its own array, so an array needs an entry for
        // every letter of its type; a layout without 's' may pass null texts.
        const bool ok = *f == 'i' ? ReadInt(p, **ints++) : ReadTextField(p, **texts++);
        if (!ok)
            break;
        ++count;
    }
    return count;
}

} // namespace

void CTextStyle::SetDefaultValues(const Defaults& values) { StyleDefaults() = values; }

void CTextStyle::SetDefaults(int nKind)
{
    const Defaults& d = StyleDefaults();
    m_strFace = d.face;
    m_nCharSet = d.charSet;
    m_nSize = d.size;
    m_nJust = nKind == 0 ? 2 : 0;
}

int ParseTextStyleLine(const char* line, CTextStyle* pStyle, int nKind)
{
    if (!line || !pStyle)
        return 0;
    int valid = 0;
    switch (nKind) {
    case 0:
    case 1:
    case 2: {
        int* ints[] = {&valid, &pStyle->m_nCharSet};
        CString* texts[] = {&pStyle->m_strName, &pStyle->m_strFace};
        return ReadFields(line, "issi", ints, texts);
    }
    case 3: {
        int* ints[] = {&valid, &pStyle->m_nSpacing};
        CString* texts[] = {&pStyle->m_strName};
        return ReadFields(line, "isi", ints, texts);
    }
    case kStyleCellLine: {
        if (*line != '#')
            return 0;
        int* ints[] = {&pStyle->m_nCellKind, &pStyle->m_nRow, &pStyle->m_nColumn, &pStyle->m_nCharSet};
        CString* texts[] = {&pStyle->m_strFace};
        return ReadFields(line + 1, "iiisi", ints, texts);
    }
    case kStyleRowLine:
    case kStyleColumnLine: {
        // Compared as bytes, -93 matches 0xA3 whether char is signed or not.
        if (BYTE(*line) != BYTE(nKind) || line[1] != '|')
            return 0;
        pStyle->m_nCellKind = nKind;
        int* ints[] = {&pStyle->m_nRow, &pStyle->m_nColumn, &pStyle->m_nSpacing};
        return ReadFields(line + 2, "iii", ints, nullptr);
    }
    default:
        return nKind;
    }
}

// The leading line feed must be gone before a '#', '$' or 0xA3 line is parsed again, since those
// kinds test the first character.
void FormatTextStyleLine(char* buffer, const CTextStyle* s, int nKind)
{
    const int size = 512;
    switch (nKind) {
    case 0:
    case 1:
    case 2:
        std::snprintf(buffer, size, "\n1|%s|%s|%d", s->m_strName.GetString(), s->m_strFace.GetString(), s->m_nCharSet);
        break;
    case 3:
        std::snprintf(buffer, size, "\n1|%s|%d", s->m_strName.GetString(), s->m_nSpacing);
        break;
    case kStyleCellLine:
        std::snprintf(buffer, size, "\n#%d|%d|%d|%s|%d", s->m_nCellKind, s->m_nRow, s->m_nColumn,
                      s->m_strFace.GetString(), s->m_nCharSet);
        break;
    case kStyleRowLine:
    case kStyleColumnLine:
        std::snprintf(buffer, size, "\n%c|%d|%d|%d", char(nKind), s->m_nRow, s->m_nColumn, s->m_nSpacing);
        break;
    default:
        break;
    }
}

void DeleteTextStyle(CTextStyle* pStyle) { delete pStyle; }
