#pragma once
// CSpellingCommands: the spelling check of text frames, the user lexicons
// and the spelling options, from "Outils linguistiques".
#include "view/commands/CViewCommands.h"

#include <vector>

class CCmdUI;
struct CSpellingCorrection;

class CSpellingCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;

    // Names the engine's settings and writes their defaults back; 1 after a
    // reported failure, else 0.
    int InitSpellEngine();
    // The corrections into their stories, in order; the number applied.
    static int ApplyCorrections(const std::vector<CSpellingCorrection>& corrections);

    afx_msg void OnSpellCheck();
    afx_msg void OnUserDictionaries();
    afx_msg void OnSpellingOptions();
    afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);

private:
    DECLARE_MESSAGE_MAP()
};
