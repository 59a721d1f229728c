#pragma once
// The installed fonts as the application object lists them: (face name,
// character set) pairs, one per pair, sorted by face name without regard to
// case. Filled at start-up (CTavixApp::EnumerateFonts); the settings look
// entries up by index.
#include "widgets/PavoUIO.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

class PAVOUIO_EXPORT FontList {
public:
    struct Entry {
        CString face;
        BYTE charSet = 0;
    };

    void Add(LPCTSTR face, BYTE charSet) { m_entries.push_back({CString(face), charSet}); }
    // Sorted insertion: from the last entry down, right after the first
    // entry whose face compares smaller without regard to case (at 0 when
    // none), so a new entry goes before those of an equal name. Faces keep
    // at most 31 characters. Returns the new entry's index.
    int Insert(LPCTSTR face, BYTE charSet);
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
