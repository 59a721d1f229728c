#pragma once
// CSavedText: a stretch of a story kept whole so that it can be put back
// exactly: its characters, their attribute runs and the attributes of every
// paragraph it touches (the first one's included).
#include "platform/afx/CString.h"
#include "text/story/CCharAttr.h"
#include "text/story/CParAttr.h"

#include <utility>
#include <vector>

struct CSavedText {
    CString chars;                                   // 13 ends a paragraph
    std::vector<std::pair<unsigned, CCharAttr>> runs; // (first character, attributes)
    std::vector<CParAttr> parAttrs;                  // from the first paragraph to the last
    unsigned start = 0;                              // absolute offset it was taken from

    unsigned Count() const { return unsigned(chars.GetLength()); }
};
