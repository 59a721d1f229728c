#pragma once
// CSpellingToCheck: a stretch of a story in one language, as the spelling
// check takes it.
#include "text/story/CTextPos.h"

class CNewBlock;

struct CSpellingToCheck {
    CNewBlock* story = nullptr;
    CTextPos start;
    CTextPos end;
    int language = 0;
};
