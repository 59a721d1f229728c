/*
 * Looks a font up by face name and character set, scanning from the end.
 */
#include "app/FontList.h"

int FontList::FindFont(LPCTSTR face, int charSet) const
{
    for (int i = GetSize() - 1; i >= 0; --i) {
        const Entry& e = m_entries[size_t(i)];
        if (int(e.charSet) == charSet && e.face == CString(face))
            return i;
    }
    return -1;
}
