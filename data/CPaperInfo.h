#pragma once
// CPaperInfo: the description of a catalogue paper, with the edit zones and
// guide lines its designs carry. Sizes are whole millimetres.
#include "platform/afx/CString.h"

#include <vector>

struct CZEPRecord {
    int x = 0;
    int yFromBottom = 0;
    int width = 0;
    int height = 0;
};
using CZEPList = std::vector<CZEPRecord>;

struct CGLRecord {
    int kind = 0;
    int position = 0;
};
using CGLList = std::vector<CGLRecord>;

class CPaperInfo {
public:
    CString m_strReference;
    CString m_strFormattedReference;
    int m_nTwoSided = 0; // the kind flag
    int m_nKind = 0;     // the kind value, 0 or 1
    CString m_strPicture;
    CString m_strPrefix; // the picture's range code
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nGridId = -1;
    CZEPList m_zones;
    CGLList m_guides;
};
