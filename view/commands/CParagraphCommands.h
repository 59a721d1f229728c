#pragma once
// CParagraphCommands: the paragraphs of the selected text frame (bullets and numbering, indents, tab strip,
// paragraph dialog), its text as a whole (find next and replace next, fitting, the select-all placeholder), the
// formatting-mark and frame-outline switches, and the insertions at the caret (breaks, special characters,
// page-number fields, counter, sum of cells, hyperlink).
#include "platform/afx/CRect.h"
#include "platform/afx/CString.h"
#include "text/story/CTab.h"
#include "text/story/Vector.h"
#include "view/commands/CViewCommands.h"

class CCmdUI;
class CIndent;
class CTextRect;

// The left indent after an indent command from left with the given step: up to the next multiple above, down to
// the multiple below; -1 when a decrease would go below 0.
int SteppedIndent(int left, int step, bool increase);
// The counter's start from what the user typed: a number for a numeric counter, minus the capital's code for a
// letter counter; FALSE for a number <= 0 or a character outside A-Z and a-z.
BOOL CounterStart(const CString& text, BOOL bLetters, int& value);
// The strip the tab ruler opens on, in window pixels, from a frame's text rectangle in window pixels: clamped to the
// window's left + 6, right - 6 and top + 64; FALSE when the frame lies outside the window. clampedBy is how far the
// left edge moved.
BOOL TabStripRect(const CRect& text, const CRect& window, CRect& strip, int& clampedBy);
// The recent links: the new one first, each once, at most ten earlier ones read ("link0" to "link9").
void RememberLink(const CString& link);

class CParagraphCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;
    // A merge field (value: the field's code) at the caret of the selected
    // text frame, text-block mode entered first; one undo step.
    void InsertMergeField(int value);

    // The paragraph dialog's values for the selected frame as one task (mask 1023); bReplace takes the dialog's
    // previous application back first. The default alignment becomes the one applied.
    void ApplyParagraphAttributes(const int measures[6], int alignment, int defaultTab, unsigned tabCount,
                                  const Vector<CTab>& tabs, const CIndent* pLabel, BOOL bReplace);
    // The next occurrence from the caret in the stored frame, wrapping to the start once; a beep and the selection
    // kept when there is none. Every search honours "Ignorer la casse" and "Mot entier seulement".
    BOOL FindNextText(const CString& sought, BOOL bIgnoreCase = FALSE, BOOL bWholeWord = FALSE);
    // The selected occurrence replaced (found first when nothing is selected).
    BOOL ReplaceNextText(const CString& sought, const CString& replacement, BOOL bIgnoreCase = FALSE,
                         BOOL bWholeWord = FALSE);
    // "Remplacer tout" over the frame as one task.
    void ReplaceAll(const CString& sought, const CString& replacement, BOOL bIgnoreCase, BOOL bWholeWord = FALSE);
    // The frame find and replace acts on.
    void SetSearchTarget(CTextRect* pFrame) { m_pSearchFrame = pFrame; }

    afx_msg void OnParagraphs();
    afx_msg void OnUpdateFrameCommand(CCmdUI* pCmdUI);
    afx_msg void OnBullets();
    afx_msg void OnNumbering();
    afx_msg void OnUpdateBullets(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNumbering(CCmdUI* pCmdUI);
    afx_msg void OnBulletsDialog();
    afx_msg void OnIndentDecrease();
    afx_msg void OnIndentIncrease();
    afx_msg void OnUpdateIndent(CCmdUI* pCmdUI);
    afx_msg void OnTabs();
    afx_msg void OnFitTextToFrame();
    // With vertical justification 3 the command is left to the next target.
    afx_msg BOOL OnFitFrameToText(UINT nID);
    afx_msg void OnTypeTextHere();
    afx_msg void OnShowSpecialChars();
    afx_msg void OnUpdateShowSpecialChars(CCmdUI* pCmdUI);
    afx_msg void OnDisplayBB();
    afx_msg void OnUpdateDisplayBB(CCmdUI* pCmdUI);
    afx_msg void OnInsertCharacter(UINT nID);
    afx_msg void OnInsertPageField(UINT nID);
    afx_msg void OnUpdateInsertPageField(CCmdUI* pCmdUI);
    afx_msg void OnInsertCounter();
    afx_msg void OnInsertSum();
    afx_msg void OnHyperlink();
    afx_msg void OnFindReplace();

private:
    // The single selected text frame; null otherwise.
    CTextRect* SelectedFrame() const;
    // A list kind (0 none, 1 bullets, 2 numbers) for the first selected frame, as one task.
    void SetListKind(int kind);
    void StepIndent(bool increase);
    // Into the text-frame mode unless text is being edited already.
    void EnterTextEditing();
    void InsertField(int value, int code);

    CTextRect* m_pSearchFrame = nullptr;

    DECLARE_MESSAGE_MAP()
};
