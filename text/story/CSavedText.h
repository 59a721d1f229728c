#pragma once
// CSavedText: a stretch of a story kept so that it can be put back exactly,
// as four parallel records: its characters, the attributes of each saved
// run with the character index where the run begins (a closing 0 ends the
// starts), the attributes of the paragraph that follows each saved
// paragraph end, and those of the paragraph the stretch began in.
#include "platform/afx/CString.h"
#include "text/story/CCharAttr.h"
#include "text/story/CParAttr.h"

#include <vector>

struct CSavedText {
    CString chars;                   // 13 ends a paragraph
    std::vector<CCharAttr> runAttrs; // one per saved run
    std::vector<unsigned> runStarts; // each run's first character (the first 0), then a closing 0
    std::vector<CParAttr> following; // for each saved 13, the paragraph after it
    CParAttr first;                  // the paragraph the stretch began in
    unsigned start = 0;              // absolute offset it was taken from

    unsigned Count() const { return unsigned(chars.GetLength()); }
    // A stretch of one run over text in attr, its paragraphs all par.
    static CSavedText OfText(const CString& text, const CCharAttr& attr, const CParAttr& par);
};
