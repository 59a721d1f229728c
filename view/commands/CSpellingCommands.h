#pragma once
// CSpellingCommands: the "Outils linguistiques": the spelling check of text
// frames, the user lexicons, the spelling options, the language and the
// automatic hyphenation of text; and Alt+F7, which takes a page's dressing
// apart.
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
    // The corrections into their stories; the number applied. A correction's
    // offset counts the earlier changes of its own run only, so each story's
    // runs go from the last to the first, a run's corrections in order.
    static int ApplyCorrections(const std::vector<CSpellingCorrection>& corrections);
    // The language code (0 to 9) a language command sets; -1 for another id.
    static int LanguageOfCommand(UINT nID);

    afx_msg void OnSpellCheck();
    afx_msg void OnUserDictionaries();
    afx_msg void OnSpellingOptions();
    afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);
    afx_msg void OnLanguage(UINT nID);
    afx_msg void OnUpdateLanguage(CCmdUI* pCmdUI);
    afx_msg void OnAutoHyphenation();
    afx_msg void OnUpdateAutoHyphenation(CCmdUI* pCmdUI);
    // "&Correction automatique": the user lexicons, where automatic
    // replacements are kept.
    afx_msg void OnAutoCorrection();
    // Alt+F7: the dressing of a marked page taken apart in one step.
    afx_msg void OnDissolvePaperWrap();

private:
    DECLARE_MESSAGE_MAP()
};
