#pragma once
// CDlgSpellChecking: "Vérification Orthographique" (dialog 606) and the
// check it carries. The runs are copied into engine blocks one at a time;
// replacements change the blocks only and are recorded as corrections,
// which the view applies to the stories once the dialog is validated.
#include "platform/afx/CString.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialog.h"
#include "platform/win/CListBox.h"
#include "text/spelling/CSpellingCorrection.h"
#include "text/spelling/CSpellingToCheck.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDlgSpellChecking : public CDialog {
public:
    explicit CDlgSpellChecking(CWnd* pParent = nullptr);
    ~CDlgSpellChecking() override;

    // Runs the check to the first problem; true when the dialog must be
    // shown. False after the finished message or an aborted walk
    // (Aborted()); the corrections recorded so far stay valid either way.
    bool StartCheck(std::vector<CSpellingToCheck>& items, std::vector<CSpellingCorrection>& corrections);
    void LoadUserLexicons();
    // Walks the items from the current one; true when a problem is shown.
    bool CheckItems();
    // Checks the block from its cursor; false when the item is finished.
    bool FindNextProblem(bool automatic);
    void FillSuggestions();
    bool ReplaceWord(const CString& newWord);
    bool DeleteDoubledWord();
    void CloseEngineObjects();
    // The view's lexicon command: the manager over the loaded lexicons.
    void ManageLexicons();

    // The walk met an engine failure and ended without finishing.
    bool Aborted() const { return m_aborted; }

    // Commands (also driven by tests without a window).
    void OnIgnore();
    void OnIgnoreAll();
    void OnChange();
    void OnChangeAll();
    void OnAddToLexicon();
    void OnAutoCorrect();
    void OnMoreSuggestions();
    void OnUndoLast();

    const CString& CurrentWord() const { return m_currentWord; }
    const CString& Preview() const { return m_preview; }
    int ScoreThreshold() const { return m_scoreThreshold; }
    // The suggestions the list shows.
    std::vector<CString> ShownSuggestions() const;
    // Selects a shown suggestion, -1 none (the word field is used).
    void SelectSuggestion(int index);
    void SetWordField(const CString& text) { m_wordField = text; SelectSuggestion(-1); }
    int Problem() const { return m_problem; }
    bool Finished() const { return m_finished; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnOptions();
    void OnManageLexicons();
    void OnWordEdited();
    void OnSuggestionChanged();

    DECLARE_MESSAGE_MAP()

private:
    bool OpenLanguage(int language);
    bool OpenBlockOn(const CString& text);
    void Continue();
    CString NewWord();
    void RefreshControls();
    void FillSuggestionList(bool select);
    bool Report(int result);
    int16_t SessionLexicon();

    int16_t m_blockId = -1;
    int16_t m_mainLexId = -1;
    int16_t m_secondLexId = -1;
    int16_t m_sessionLexId = -1;
    int m_problem = 0;
    CString m_userLexPath;
    int m_userLexCount = 0;
    std::vector<int16_t> m_userLexIds;
    std::vector<CString> m_userLexFiles;
    CNewBlock* m_itemStory = nullptr;
    CTextPos m_itemStart;
    std::vector<CString> m_suggestions;
    int m_suggestionCount = 0;
    CString m_currentWord;
    CString m_wordField;
    CString m_preview;
    CListBox m_suggestionList;
    CComboBox m_lexiconCombo;
    std::vector<CSpellingToCheck>* m_items = nullptr;
    std::vector<CSpellingCorrection>* m_corrections = nullptr;
    int m_language = 0;
    int m_itemIndex = 0;
    int m_scoreThreshold = 70;
    int16_t m_scores[50] = {};
    std::vector<CUndoSpelling> m_undoRecords;
    std::vector<CString> m_finalTexts;
    int m_selected = 0;    // selected suggestion without a window; -1 none
    bool m_aborted = false;
    bool m_finished = false;
};
