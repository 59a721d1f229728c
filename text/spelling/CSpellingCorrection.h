#pragma once
// The records the spelling check exchanges with the view: a replacement to
// apply once the check is validated, and one step of the dialog's undo.
#include "platform/afx/CString.h"
#include "text/story/CTextPos.h"

class CNewBlock;

struct CSpellingCorrection {
    CNewBlock* story = nullptr;
    CTextPos start;
    // From the run's start to the word, in the run's text as already
    // changed by the earlier corrections of the run.
    int offset = 0;
    CString oldWord;   // a deleted doubled word carries one blank
    CString newWord;
};

struct CUndoSpelling {
    int itemIndex = 0;
    int offset = 0;
    CString oldWord;
    CString newWord;
};
