#pragma once
// CDlgLexicons: "Gestion des dictionnaires" (dialog 610): the user
// lexicons (at most five listed), and the words of the current one.
// Changes reach the engine at once; the caller takes the lists back.
#include "platform/afx/CString.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialog.h"
#include "platform/win/CListBox.h"

#include <cstdint>
#include <vector>

class CDlgLexicons : public CDialog {
public:
    explicit CDlgLexicons(CWnd* pParent = nullptr);

    void SetLexicons(const std::vector<int16_t>& ids, const std::vector<CString>& files, int count);
    void LoadWords();
    void AddWord(const CString& word, int action, const CString& otherWord);
    void AddLexicon(const CString& path, const CString& fileName);
    // The file dialogs' answers (tests drive these without the dialogs).
    void CreateLexicon(const CString& path, const CString& fileName);

    void OnAddWord();
    void OnAddAutoCorrection();
    void OnDeleteWord();
    void OnRemoveLexicon();

    CString m_word;
    CString m_replacement;
    int m_userLexCount = 0;
    std::vector<int16_t> m_userLexIds;
    std::vector<CString> m_userLexFiles;
    int m_currentLexIndex = -1;
    int16_t m_currentLexId = -1;
    int m_currentWordIndex = 0;
    int m_wordCount = 0;
    std::vector<CString> m_words;
    std::vector<CString> m_otherWords;
    std::vector<int> m_actions;
    CString m_languageText;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnSelectWord();
    void OnSelectLexicon();
    void OnAddLexiconFile();
    void OnCreateLexicon();

    DECLARE_MESSAGE_MAP()

private:
    void EnableWordControls(bool enable);
    void Refresh();
    int FindListed(const CString& fileName) const;
    CComboBox m_lexiconCombo;
    CListBox m_wordList;
};
