/*
 * Looks fonts up and inserts them in order, in both cases scanning from the end.
 */
#include "widgets/FontList.h"

int FontList::FindFont(LPCTSTR face, int charSet) const
{
    for (int i = GetSize() - 1; i >= 0; --i) {
        const Entry& e = m_entries[size_t(i)];
        if (int(e.charSet) == charSet && e.face == CString(face))
            return i;
    }
    return -1;
}

int FontList::Insert(LPCTSTR face, BYTE charSet)
{
    CString name(face);
    if (name.GetLength() > 31)
        name = name.Left(31);
    int at = 0;
    // With Arial, Courier, Courier, a new "courier" stops at Arial and goes in at 1; later indexes
    // move up by one.
    for (int i = GetSize() - 1; i >= 0; --i)
        if (m_entries[size_t(i)].face.CompareNoCase(name) < 0) {
            at = i + 1;
            break;
        }
    m_entries.insert(m_entries.begin() + at, Entry{name, charSet});
    return at;
}
