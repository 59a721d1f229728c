#pragma once
// The installed fonts as the application object lists them: (face name,
// character set) pairs, one per pair, in the list's order. Filled by the
// caller; the settings look entries up by index.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

class FontList {
public:
    struct Entry {
        CString face;
        BYTE charSet = 0;
    };

    void Add(LPCTSTR face, BYTE charSet) { m_entries.push_back({CString(face), charSet}); }
    void RemoveAll() { m_entries.clear(); }
    int GetSize() const { return int(m_entries.size()); }
    bool IsValidIndex(int index) const { return index >= 0 && index < GetSize(); }
    // The index must be valid.
    const Entry& GetAt(int index) const { return m_entries[size_t(index)]; }

    // From the last entry down, the first with exactly this face name (case
    // counts) and character set; -1 when none.
    int FindFont(LPCTSTR face, int charSet) const;

private:
    std::vector<Entry> m_entries;
};
