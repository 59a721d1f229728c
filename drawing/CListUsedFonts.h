#pragma once
// CListUsedFonts: the faces a document's objects use, each once, with the
// bits of what uses it ORed together (1 text, 4 a bullet, 8 a number label).
#include "platform/afx/CString.h"

#include <vector>

struct CUsedFont {
    CString m_face;
    int m_flags = 0;
};

class CListUsedFonts {
public:
    int GetCount() const { return int(m_fonts.size()); }
    const CUsedFont& GetAt(int i) const { return m_fonts[size_t(i)]; }

    std::vector<CUsedFont> m_fonts; // in the order first met
};

// Appends the face, or ORs the flags into its entry (faces compared case
// sensitively).
void AddUsedFont(CListUsedFonts& list, const CString& face, int flags);
