/*
 * Walks a list of text runs through the SSCE spelling engine and stops at each word that needs a
 * decision. StartCheck loads the user lexicons, then CheckItems opens the lexicons of an item's
 * language, copies its text into an engine block and lets FindNextProblem search it. The button
 * handlers act on the word at the block's cursor and go on through Continue. A replacement changes
 * the block, the preview, the corrections and the undo records together, and these must stay in
 * step. The shared steps test GetSafeHwnd before touching controls, so the walk also runs before
 * the window exists.
 */
#include "view/dialogs/spelling/CDlgSpellChecking.h"

#include "view/dialogs/spelling/SpellEngineError.h"
#include "platform/afx/Utf8Text.h"
#include "platform/text/SpellEngine.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CDialogTemplate.h"
#include <QDir>
#include <QFileInfo>
#include "resources/DialogIds.h"
#include "text/CNewBlock.h"
#include "view/dialogs/spelling/CDlgLexicons.h"
#include "view/dialogs/spelling/CDlgSpellingOptions.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int IDC_SPELL_IGNORE = 1766, IDC_SPELL_IGNORE_ALL = 1767, IDC_SPELL_CHANGE = 1768,
              IDC_SPELL_CHANGE_ALL = 1769, IDC_SPELL_ADD = 1770, IDC_SPELL_AUTO = 1771, IDC_SPELL_LEXICON = 1772,
              IDC_SPELL_WORD = 1773, IDC_SPELL_MORE = 1774, IDC_SPELL_SUGGESTIONS = 1775, IDC_SPELL_UNDO = 1776,
              IDC_SPELL_OPTIONS = 1777, IDC_SPELL_MANAGE = 1778, IDC_SPELL_PREVIEW = 1780;

// Registration happens during static initialization, so the layout is known before a dialog with
// this id is built. The constant exists only to make that call run.
const bool registeredSpellChecking = CDialogTemplate::Register(IDD_SPELL_CHECKING, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Vérification Orthographique"));
    QGroupBox* correction = t.GroupBox(IDC_STATIC, "Correction");
    auto* grid = new QGridLayout(correction);
    grid->addWidget(t.Static(IDC_STATIC, "Absent du &dictionnaire :"), 0, 0);
    grid->addWidget(t.Edit(IDC_SPELL_WORD), 0, 1);
    grid->addWidget(t.Button(IDC_SPELL_IGNORE, "&Ignorer"), 0, 2);
    grid->addWidget(t.Static(IDC_STATIC, "&Suggestions :"), 1, 0, Qt::AlignTop);
    QListWidget* list = t.ListBox(IDC_SPELL_SUGGESTIONS);
    // The list starts at row 1 and spans five rows, beside the five buttons placed in rows 1 to 5
    // of the third column.
    grid->addWidget(list, 1, 1, 5, 1);
    grid->addWidget(t.Button(IDC_SPELL_IGNORE_ALL, "&Toujours Ignorer"), 1, 2);
    grid->addWidget(t.Button(IDC_SPELL_CHANGE, "&Remplacer"), 2, 2);
    grid->addWidget(t.Button(IDC_SPELL_CHANGE_ALL, "Remplacer &partout"), 3, 2);
    grid->addWidget(t.Button(IDC_SPELL_MORE, "Plus de s&uggestions"), 4, 2);
    QPushButton* undo = t.Button(IDC_SPELL_UNDO, Utf8("A&nnuler dernière correction"));
    undo->setEnabled(false);
    grid->addWidget(undo, 5, 2);
    QGroupBox* lexicons = t.GroupBox(IDC_STATIC, "Modification du dictionnaire");
    auto* lexRow = new QHBoxLayout(lexicons);
    lexRow->addWidget(t.ComboBox(IDC_SPELL_LEXICON));
    lexRow->addWidget(t.Button(IDC_SPELL_ADD, "&Ajouter au dictionnaire"));
    lexRow->addWidget(t.Button(IDC_SPELL_AUTO, "&Correction automatique"));
    lexRow->addWidget(t.Button(IDC_SPELL_MANAGE, "&Gestion des dictionnaires..."));
    auto* previewRow = new QHBoxLayout;
    previewRow->addWidget(t.Static(IDC_STATIC, Utf8("Aperçu :")), 0, Qt::AlignTop);
    QLabel* preview = t.Static(IDC_SPELL_PREVIEW, "");
    preview->setWordWrap(true);
    preview->setMinimumHeight(t.DialogUnits(0, 30).height());
    previewRow->addWidget(preview, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(t.Button(IDC_SPELL_OPTIONS, "&Options..."));
    buttons->addStretch(1);
    buttons->addWidget(t.Button(IDOK, "&Valider et quitter", BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addWidget(t.Button(IDCANCEL, "Tout annuler et &quitter"));
    auto* column = new QVBoxLayout;
    column->addWidget(correction);
    column->addWidget(lexicons);
    column->addLayout(previewRow);
    column->addLayout(buttons);
    t.SetLayout(column);
});

struct SpellLanguageFiles {
    const char* main;
    const char* second;
    const char* title;
};

// The lexicons and title of a text language; null files for none.
SpellLanguageFiles SpellFilesOf(int language)
{
    // Languages 4 and 5 share one set of files, while 1 and 2 have different files under the same
    // title. A language outside 1 to 9 gives three null pointers, so test main or title before
    // using them.
    switch (language) {
    case 1: return {"sscebr.tlx", "sscebr2.clx", "Vérification orthographique (Anglais)"};
    case 2: return {"ssceam.tlx", "ssceam2.clx", "Vérification orthographique (Anglais)"};
    case 3: return {"sscefr.tlx", "sscefr2.clx", "Vérification orthographique (Français)"};
    case 4:
    case 5: return {"sscege.tlx", "sscege2.clx", "Vérification orthographique (Allemand)"};
    case 6: return {"sscesp.tlx", "sscesp2.clx", "Vérification orthographique (Espagnol)"};
    case 7: return {"ssceit.tlx", "ssceit2.clx", "Vérification orthographique (Italien)"};
    case 8: return {"sscedu.tlx", "sscedu2.clx", "Vérification orthographique (Néerlandais)"};
    case 9: return {"sscesw.tlx", "sscesw2.clx", "Vérification orthographique (Suédois)"};
    default: return {nullptr, nullptr, nullptr};
    }
}

// Asks the engine for the length first, then copies the text into a buffer one byte larger and
// cuts that byte off again: 5 characters use a 6-byte buffer. An engine error gives an empty
// string, which looks the same as an empty block.
CString SpellBlockText(int16_t block)
{
    int32_t length = 0;
    if (SSCE_GetBlockInfo(SSCE_GetSid(), block, &length, nullptr, nullptr, nullptr) < 0)
        return CString();
    std::string text(size_t(length) + 1, '\0');
    if (SSCE_GetBlock(SSCE_GetSid(), block, text.data(), length + 1) < 0)
        return CString();
    text.resize(size_t(length));
    return CString(std::move(text));
}

int32_t SpellCursor(int16_t block)
{
    int32_t cursor = 0;
    SSCE_GetBlockInfo(SSCE_GetSid(), block, nullptr, nullptr, &cursor, nullptr);
    return cursor;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgSpellChecking, CDialog)
    ON_BN_CLICKED(IDC_SPELL_IGNORE, OnIgnore)
    ON_BN_CLICKED(IDC_SPELL_IGNORE_ALL, OnIgnoreAll)
    ON_BN_CLICKED(IDC_SPELL_CHANGE, OnChange)
    ON_BN_CLICKED(IDC_SPELL_CHANGE_ALL, OnChangeAll)
    ON_BN_CLICKED(IDC_SPELL_ADD, OnAddToLexicon)
    ON_BN_CLICKED(IDC_SPELL_AUTO, OnAutoCorrect)
    ON_BN_CLICKED(IDC_SPELL_MORE, OnMoreSuggestions)
    ON_BN_CLICKED(IDC_SPELL_UNDO, OnUndoLast)
    ON_BN_CLICKED(IDC_SPELL_OPTIONS, OnOptions)
    ON_BN_CLICKED(IDC_SPELL_MANAGE, OnManageLexicons)
    ON_EN_CHANGE(IDC_SPELL_WORD, OnWordEdited)
    ON_CONTROL(LBN_SELCHANGE, IDC_SPELL_SUGGESTIONS, OnSuggestionChanged)
END_MESSAGE_MAP()

CDlgSpellChecking::CDlgSpellChecking(CWnd* pParent) : CDialog(IDD_SPELL_CHECKING, pParent) {}

// Hands the list back to the engine in the comma-separated form that LoadUserLexicons splits, so
// "a.tlx" and "b.tlx" become "a.tlx,b.tlx". Lexicons added or removed in the manager are passed on
// this way.
CDlgSpellChecking::~CDlgSpellChecking()
{
    CString list;
    for (size_t i = 0; i < m_userLexFiles.size(); ++i)
        list += (i ? "," : "") + m_userLexFiles[i];
    Report(SSCE_SetUserLexFiles(list));
}

// Negative engine results are errors; zero and above pass, so lexicon ids and counts can be given
// to it directly. The error has already been shown when this returns false, and the caller only
// has to stop.
bool CDlgSpellChecking::Report(int result)
{
    if (result >= 0)
        return true;
    ShowSpellEngineError(result);
    return false;
}

void CDlgSpellChecking::LoadUserLexicons()
{
    char buffer[500];
    m_userLexPath = SSCE_GetUserLexPath(buffer, sizeof buffer) >= 0 ? CString(buffer) : CString();
    m_userLexFiles.clear();
    m_userLexIds.clear();
    // The buffer is reused here, which works because the path was already copied into
    // m_userLexPath. The test for an empty list matters: the loop below would otherwise run once
    // and add an empty name.
    if (SSCE_GetUserLexFiles(buffer, sizeof buffer) >= 0 && buffer[0]) {
        CString list(buffer);
        int from = 0;
        // For "a.tlx,b.tlx" (11 characters) the comma at 5 gives Mid(0, 5) and from = 6; no
        // further comma is found, so Mid(6, 5) follows and from = 12 ends the loop.
        while (from <= list.GetLength()) {
            int comma = list.Find(',', from);
            if (comma < 0)
                comma = list.GetLength();
            m_userLexFiles.push_back(list.Mid(from, comma - from));
            from = comma + 1;
        }
    }
    m_userLexCount = int(m_userLexFiles.size());
    // Every id starts at -1 so that the ids stay parallel to the names even if the loop below
    // returns early. CloseEngineObjects skips the entries that were not opened.
    m_userLexIds.assign(m_userLexFiles.size(), -1);
    for (size_t i = 0; i < m_userLexFiles.size(); ++i) {
        CString path = m_userLexFiles[i];
        path.Replace('\\', '/');
        // A name with a separator is taken only as an existing absolute file.
        if (path.Find('/') >= 0) {
            const QFileInfo info(path.ToQString());
            if (!info.isAbsolute() || !info.isFile()) {
                ShowSpellEngineError(SSCE_FILE_NOT_FOUND_ERR);
                return;
            }
        } else {
            path = m_userLexPath + "/" + path;
        }
        int16_t id = SSCE_GetLexId(path);
        // Only a bare name is created on demand, in the user lexicon folder, which mkpath makes
        // first if it is absent. The original name is tested here because path already has the
        // folder in front.
        if (id == SSCE_FILE_NOT_FOUND_ERR && m_userLexFiles[i].Find('/') < 0 && m_userLexFiles[i].Find('\\') < 0) {
            QDir().mkpath(m_userLexPath.ToQString());
            id = SSCE_CreateLex(SSCE_GetSid(), path, SSCE_ANY_LANG);
        }
        if (!Report(id))
            return;
        m_userLexIds[i] = id;
    }
}

// Keeps the addresses of both vectors, not copies, so they must outlive the check and the dialog.
// m_finalTexts gets one slot per item because FindNextProblem stores finished texts by item index.
bool CDlgSpellChecking::StartCheck(std::vector<CSpellingToCheck>& items, std::vector<CSpellingCorrection>& corrections)
{
    LoadUserLexicons();
    m_items = &items;
    m_corrections = &corrections;
    m_blockId = m_mainLexId = m_secondLexId = m_sessionLexId = -1;
    corrections.clear();
    m_language = 0;
    m_itemIndex = 0;
    m_finalTexts.assign(items.size(), CString());
    m_aborted = false;
    if (!CheckItems()) {
        // An aborted walk has shown its error; it did not finish.
        if (!m_aborted) {
            AfxMessageBox(Utf8("La vérification orthographique est terminée."), MB_OK);
            m_finished = true;
        }
        // No dialog follows a false result, so OnOK and OnCancel will not run and the engine
        // objects have to be closed here.
        CloseEngineObjects();
        return false;
    }
    return true;
}

// Keeps the open lexicons while consecutive items share a language. Otherwise the old pair is
// closed before the new one is opened, the main lexicon first and the second only if the main one
// opened.
bool CDlgSpellChecking::OpenLanguage(int language)
{
    if (language == m_language)
        return true;
    const int16_t sid = SSCE_GetSid();
    if (m_mainLexId >= 0)
        SSCE_CloseLex(sid, m_mainLexId);
    if (m_secondLexId >= 0)
        SSCE_CloseLex(sid, m_secondLexId);
    m_mainLexId = m_secondLexId = -1;
    m_language = language;
    const SpellLanguageFiles files = SpellFilesOf(language);
    if (!files.main)
        AfxMessageBox(Utf8("Langue non supportée"), MB_OK);
    if (GetSafeHwnd())
        SetWindowText(files.title ? Utf8(files.title) : CString());
    char folder[512];
    if (SSCE_GetMainLexPath(folder, sizeof folder) < 0)
        folder[0] = 0;
    m_mainLexId = SSCE_OpenLex(sid, CString(folder) + "/" + (files.main ? files.main : ""), 0);
    if (m_mainLexId >= 0)
        m_secondLexId = SSCE_OpenLex(sid, CString(folder) + "/" + (files.second ? files.second : ""), 0);
    const int16_t failure = m_mainLexId < 0 ? m_mainLexId : m_secondLexId;
    if (failure < 0) {
        // The ids must not keep an error code: a failed main lexicon goes from, say, -20 to -1. If
        // only the second failed, a main id such as 3 stays, and the next OpenLanguage or
        // CloseEngineObjects closes it.
        m_mainLexId = std::max<int16_t>(m_mainLexId, -1);
        m_secondLexId = -1;
        m_language = 0;   // the next attempt opens them again
        ShowSpellEngineError(failure);
        return false;
    }
    return true;
}

// Closes the previous block first, so the dialog holds one block at a time. Any text still needed
// from the old block must have been saved before this call.
bool CDlgSpellChecking::OpenBlockOn(const CString& text)
{
    if (m_blockId >= 0)
        SSCE_CloseBlock(SSCE_GetSid(), m_blockId);
    m_blockId = SSCE_OpenBlock(SSCE_GetSid(), text, text.GetLength(), 2 * text.GetLength(), 1);
    if (m_blockId < 0) {
        ShowSpellEngineError(m_blockId);
        m_blockId = -1;
        return false;
    }
    return true;
}

// The index is a member so that the walk can resume. It stays on the item whose problem is shown,
// and Continue advances it once that item is finished.
bool CDlgSpellChecking::CheckItems()
{
    for (; m_items && m_itemIndex < int(m_items->size()); ++m_itemIndex) {
        const CSpellingToCheck& item = (*m_items)[size_t(m_itemIndex)];
        m_itemStory = item.story;
        CTextPos start = item.start, end = item.end;
        // A run may be given with its ends reversed. The earlier end becomes m_itemStart, the
        // position recorded with each correction made in this item.
        if (end.IsBefore(start))
            std::swap(start, end);
        m_itemStart = start;
        if (item.language == 0) {
            AfxMessageBox(Utf8("Aucune langue n'est définie pour ce texte."), MB_OK);
            continue;
        }
        if (!OpenLanguage(item.language)) {
            m_aborted = true;
            return false;
        }
        const std::unique_ptr<char[]> text = item.story ? item.story->GetTextBetween(start, end) : nullptr;
        m_preview = text ? CString(text.get()) : CString();
        if (!OpenBlockOn(m_preview)) {
            m_aborted = true;
            return false;
        }
        if (FindNextProblem(true))
            return true;
    }
    return false;
}

// With automatic set, words the engine marks for automatic change are replaced at once and the
// search goes on behind them. OnUndoLast passes false so that a word it has just restored is
// offered to the user instead of being changed again.
bool CDlgSpellChecking::FindNextProblem(bool automatic)
{
    char word[64], other[64];
    for (;;) {
        m_problem = SSCE_CheckBlock(SSCE_GetSid(), m_blockId, word, 64, other, 64);
        if (m_problem < 0) {
            ShowSpellEngineError(m_problem);
            m_problem = 0;
            break;
        }
        m_currentWord = m_wordField = word;
        // The field shows a doubled word twice, as in "the the", while m_currentWord keeps a
        // single copy for the later steps.
        if (m_problem & SSCE_DOUBLED_WORD_RSLT)
            m_wordField = m_currentWord + " " + m_currentWord;
        if (!automatic || !(m_problem & SSCE_AUTO_CHANGE_WORD_RSLT))
            break;
        if (!ReplaceWord(other))
            break;
    }
    // With none of these bits set the item is finished. Its text is saved now because the next
    // item closes this block, and OnUndoLast needs the copy to reopen the item.
    if (!(m_problem & 0x83)) {
        if (m_itemIndex < int(m_finalTexts.size()))
            m_finalTexts[size_t(m_itemIndex)] = SpellBlockText(m_blockId);
        return false;
    }
    // Each new problem starts again at 70, so a threshold lowered by OnMoreSuggestions applies to
    // the current word only.
    m_scoreThreshold = 70;
    FillSuggestions();
    return true;
}

void CDlgSpellChecking::FillSuggestions()
{
    if (m_problem & SSCE_DOUBLED_WORD_RSLT) {
        m_suggestions = {m_currentWord};
        m_suggestionCount = 1;
        if (GetSafeHwnd())
            GetDlgItem(IDC_SPELL_MORE)->EnableWindow(FALSE);
    } else {
        char buffer[1000] = {};
        const int16_t n = SSCE_Suggest(SSCE_GetSid(), m_currentWord, 10, buffer, 1000, m_scores, 50);
        if (!Report(n))
            return;
        m_suggestions.clear();
        // The suggestions lie one after another, each ended by a zero, and an empty string ends
        // the list. With "cat" and "cart" the pointer moves by 4, then by 5, and stops on the
        // final zero.
        for (const char* p = buffer; *p && p < buffer + sizeof buffer; p += std::strlen(p) + 1)
            m_suggestions.emplace_back(p);
        m_suggestionCount = int(m_suggestions.size());
        if (GetSafeHwnd())
            GetDlgItem(IDC_SPELL_MORE)->EnableWindow(TRUE);
    }
    FillSuggestionList(true);
}

std::vector<CString> CDlgSpellChecking::ShownSuggestions() const
{
    if (m_problem & SSCE_DOUBLED_WORD_RSLT)
        return m_suggestions;
    std::vector<CString> shown;
    // Stops at the first score that is not above the threshold, so it relies on the engine giving
    // the best first. Scores 90, 75 and 70 show two words at threshold 70, and all three at 60. A
    // shown index is therefore also an index into m_suggestions.
    for (int i = 0; i < m_suggestionCount && i < 50 && m_scores[i] > m_scoreThreshold; ++i)
        shown.push_back(m_suggestions[size_t(i)]);
    return shown;
}

void CDlgSpellChecking::FillSuggestionList(bool select)
{
    const std::vector<CString> shown = ShownSuggestions();
    // The selection is set before the window test, so a check without a window also has its first
    // suggestion chosen.
    m_selected = select && !shown.empty() ? 0 : -1;
    if (!GetSafeHwnd())
        return;
    m_suggestionList.ResetContent();
    for (const CString& s : shown)
        m_suggestionList.AddString(s);
    m_suggestionList.SetCurSel(m_selected);
    UpdateData(FALSE);
}

void CDlgSpellChecking::SelectSuggestion(int index)
{
    m_selected = index;
    if (GetSafeHwnd())
        m_suggestionList.SetCurSel(index);
}

// Shows more of the suggestions already fetched, without asking the engine again. Six calls take
// the threshold from 70 to 10, where it stays. The selection is cleared, so NewWord uses the word
// field until the user picks an entry.
void CDlgSpellChecking::OnMoreSuggestions()
{
    if (m_scoreThreshold > 10)
        m_scoreThreshold -= 10;
    FillSuggestionList(false);
}

// A selected suggestion wins over the word field. Typing in the field clears the selection through
// OnWordEdited, which is how typed text gets used.
CString CDlgSpellChecking::NewWord()
{
    if (GetSafeHwnd()) {
        UpdateData(TRUE);
        m_selected = m_suggestionList.GetCurSel();
    }
    const std::vector<CString> shown = ShownSuggestions();
    if (m_selected >= 0 && m_selected < int(shown.size()))
        return shown[size_t(m_selected)];
    return m_wordField;
}

bool CDlgSpellChecking::ReplaceWord(const CString& newWord)
{
    const int16_t sid = SSCE_GetSid();
    // Read before the replacement, while the cursor still stands on the old word; the preview and
    // both records need that offset.
    const int32_t cursor = SpellCursor(m_blockId);
    int16_t r = SSCE_ReplaceBlockWord(sid, m_blockId, newWord);
    if (r >= 0) {
        r = SSCE_NextBlockWord(sid, m_blockId);
        // No next word only means that the replaced word was the last of the block, so it is not
        // reported as an error.
        if (r == SSCE_WORD_NOT_FOUND_ERR)
            r = 0;
    }
    if (!Report(r))
        return false;
    // In "a teh b" with the cursor at 2, Left(2) and "the" are joined to Mid(5), giving "a the b".
    m_preview = m_preview.Left(cursor) + newWord + m_preview.Mid(cursor + m_currentWord.GetLength());
    // The offset counts in the block as earlier replacements have left it, so the corrections of
    // an item depend on their order.
    m_corrections->push_back({m_itemStory, m_itemStart, cursor, m_currentWord, newWord});
    m_undoRecords.push_back({m_itemIndex, cursor, m_currentWord, newWord});
    if (GetSafeHwnd())
        GetDlgItem(IDC_SPELL_UNDO)->EnableWindow(TRUE);
    return true;
}

bool CDlgSpellChecking::DeleteDoubledWord()
{
    const int32_t r = SSCE_DelBlockWord(SSCE_GetSid(), m_blockId, nullptr, 0);
    if (!Report(r))
        return false;
    // Here the cursor is read after the deletion, and the preview is taken from the block, since
    // the engine decides exactly what it removes. The record holds the word with a space and an
    // empty new word, so an undo deletes nothing and inserts the pair's missing half.
    const int32_t cursor = SpellCursor(m_blockId);
    m_preview = SpellBlockText(m_blockId);
    const CString oldWord = m_currentWord + " ";
    m_corrections->push_back({m_itemStory, m_itemStart, cursor, oldWord, CString()});
    m_undoRecords.push_back({m_itemIndex, cursor, oldWord, CString()});
    if (GetSafeHwnd())
        GetDlgItem(IDC_SPELL_UNDO)->EnableWindow(TRUE);
    return true;
}

void CDlgSpellChecking::Continue()
{
    if (!FindNextProblem(true)) {
        // CheckItems starts at the current index, so without this step it would open the finished
        // item again.
        ++m_itemIndex;
        if (!CheckItems()) {
            // An aborted walk stays on its last word with its error shown.
            if (m_aborted)
                return;
            AfxMessageBox(Utf8("La vérification orthographique est terminée."), MB_OK);
            m_finished = true;
            if (GetSafeHwnd())
                OnOK();
            return;
        }
    }
    RefreshControls();
}

void CDlgSpellChecking::RefreshControls()
{
    if (GetSafeHwnd())
        UpdateData(FALSE);
}

// Also the way past the word for OnIgnoreAll and OnAddToLexicon. Running out of words is accepted,
// because the search in Continue then finds the item finished.
void CDlgSpellChecking::OnIgnore()
{
    const int16_t r = SSCE_NextBlockWord(SSCE_GetSid(), m_blockId);
    if (r < 0 && r != SSCE_WORD_NOT_FOUND_ERR) {
        ShowSpellEngineError(r);
        return;
    }
    Continue();
}

int16_t CDlgSpellChecking::SessionLexicon()
{
    // Made with the window; a check driven without one makes it on first use.
    if (m_sessionLexId < 0) {
        const int16_t id = SSCE_CreateLex(SSCE_GetSid(), "", SSCE_ANY_LANG);
        // Only a valid id is kept; after a failure the member stays at -1 and the next call tries
        // again.
        if (id >= 0)
            m_sessionLexId = id;
        return id;
    }
    return m_sessionLexId;
}

void CDlgSpellChecking::OnIgnoreAll()
{
    if (Report(SSCE_AddToLex(SSCE_GetSid(), SessionLexicon(), m_currentWord, SSCE_IGNORE_ACTION, "")))
        OnIgnore();
}

void CDlgSpellChecking::OnAddToLexicon()
{
    // Without a window the first user lexicon is used. The range test below covers both no
    // selection (-1) and an empty list.
    const int index = GetSafeHwnd() ? m_lexiconCombo.GetCurSel() : 0;
    if (index < 0 || index >= int(m_userLexIds.size()))
        return;
    if (Report(SSCE_AddToLex(SSCE_GetSid(), m_userLexIds[size_t(index)], m_currentWord, SSCE_IGNORE_ACTION, "")))
        OnIgnore();
}

void CDlgSpellChecking::OnChange()
{
    if (m_problem & SSCE_DOUBLED_WORD_RSLT) {
        if (!DeleteDoubledWord())
            return;
    } else if (!ReplaceWord(NewWord())) {
        return;
    }
    Continue();
}

// Adds the change to the session lexicon, then replaces the current occurrence itself. Later
// occurrences are left to the automatic branch of FindNextProblem, and text already passed is not
// searched again.
void CDlgSpellChecking::OnChangeAll()
{
    const CString word = NewWord();
    if (!Report(SSCE_AddToLex(SSCE_GetSid(), SessionLexicon(), m_currentWord, SSCE_AUTO_CHANGE_ACTION, word)))
        return;
    if (ReplaceWord(word))
        Continue();
}

// Works like OnChangeAll but puts the rule in the chosen user lexicon instead of the session one.
void CDlgSpellChecking::OnAutoCorrect()
{
    const CString word = NewWord();
    const int index = GetSafeHwnd() ? m_lexiconCombo.GetCurSel() : 0;
    if (index < 0 || index >= int(m_userLexIds.size()))
        return;
    if (!Report(SSCE_AddToLex(SSCE_GetSid(), m_userLexIds[size_t(index)], m_currentWord, SSCE_AUTO_CHANGE_ACTION, word)))
        return;
    if (ReplaceWord(word))
        Continue();
}

void CDlgSpellChecking::OnUndoLast()
{
    if (m_undoRecords.empty())
        return;
    const CUndoSpelling record = m_undoRecords.back();
    m_undoRecords.pop_back();
    if (GetSafeHwnd() && m_undoRecords.empty())
        GetDlgItem(IDC_SPELL_UNDO)->EnableWindow(FALSE);
    const int16_t sid = SSCE_GetSid();
    // The last replacement may belong to an earlier item, whose block is closed by now, so its
    // language and saved text are opened again. The items after it have no replacements left to
    // lose, and Continue will walk them again.
    if (record.itemIndex != m_itemIndex) {
        m_itemIndex = record.itemIndex;
        const CSpellingToCheck& item = (*m_items)[size_t(m_itemIndex)];
        m_itemStory = item.story;
        m_itemStart = item.end.IsBefore(item.start) ? item.end : item.start;
        if (!OpenLanguage(item.language))
            return;
        m_preview = m_finalTexts[size_t(m_itemIndex)];
        if (!OpenBlockOn(m_preview))
            return;
    }
    // If "the" replaced "teh" at offset 2, this goes to 2, deletes 3 characters and inserts "teh".
    // Offsets fit only when undoing in reverse order, hence the stack.
    if (!Report(SSCE_SetBlockCursor(sid, m_blockId, record.offset)) ||
        !Report(SSCE_DelBlockText(sid, m_blockId, record.newWord.GetLength())) ||
        !Report(SSCE_InsertBlockText(sid, m_blockId, record.oldWord)))
        return;
    m_preview = SpellBlockText(m_blockId);
    // The matching correction goes too, or the view would still apply a change that was undone.
    if (!m_corrections->empty())
        m_corrections->pop_back();
    FindNextProblem(false);
    RefreshControls();
}

// Ids at -1 were never opened and are skipped. The members keep their values afterwards, so this
// should run once, at the end of a check.
void CDlgSpellChecking::CloseEngineObjects()
{
    const int16_t sid = SSCE_GetSid();
    if (m_blockId >= 0)
        SSCE_CloseBlock(sid, m_blockId);
    for (int16_t id : {m_mainLexId, m_secondLexId, m_sessionLexId})
        if (id >= 0)
            SSCE_CloseLex(sid, id);
    for (int16_t id : m_userLexIds)
        if (id >= 0)
            SSCE_CloseLex(sid, id);
}

void CDlgSpellChecking::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SPELL_SUGGESTIONS, m_suggestionList);
    DDX_Control(pDX, IDC_SPELL_LEXICON, m_lexiconCombo);
    DDX_Text(pDX, IDC_SPELL_WORD, m_wordField);
    DDX_Text(pDX, IDC_SPELL_PREVIEW, m_preview);
}

BOOL CDlgSpellChecking::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    // StartCheck found the first problem before the window existed, so its suggestions are put
    // into the list here.
    FillSuggestionList(true);
    const SpellLanguageFiles files = SpellFilesOf(m_language);
    if (!files.title) {
        AfxMessageBox(Utf8("Langue non supportée"), MB_OK);
        return result;
    }
    SetWindowText(Utf8(files.title));
    m_sessionLexId = SSCE_CreateLex(SSCE_GetSid(), "", SSCE_ANY_LANG);
    if (!Report(m_sessionLexId)) {
        m_sessionLexId = -1;
        return result;
    }
    // The combo must keep the order of m_userLexIds, because its selection is used directly as an
    // index into that vector.
    for (const CString& file : m_userLexFiles)
        m_lexiconCombo.AddString(file);
    m_lexiconCombo.SetCurSel(0);
    GetDlgItem(IDC_SPELL_UNDO)->EnableWindow(!m_undoRecords.empty());
    GetDlgItem(IDC_SPELL_ADD)->EnableWindow(m_userLexCount > 0);
    GetDlgItem(IDC_SPELL_AUTO)->EnableWindow(m_userLexCount > 0);
    GetDlgItem(IDC_SPELL_MORE)->EnableWindow(!(m_problem & SSCE_DOUBLED_WORD_RSLT));
    return result;
}

void CDlgSpellChecking::OnOK()
{
    CloseEngineObjects();
    EndDialog(IDOK);
}

// Leaves the recorded corrections in the caller's vector, as OnOK does; only the dialog result
// tells the two apart.
void CDlgSpellChecking::OnCancel()
{
    CloseEngineObjects();
    EndDialog(IDCANCEL);
}

void CDlgSpellChecking::OnOptions()
{
    CDlgSpellingOptions dialog(this);
    // Must come before DoModal, since the check boxes are filled from the fields when the dialog
    // opens.
    dialog.LoadOptions();
    dialog.DoModal();
}

void CDlgSpellChecking::OnWordEdited()
{
    if (m_suggestionList.GetSafeHwnd())
        m_suggestionList.SetCurSel(-1);
    m_selected = -1;
}

void CDlgSpellChecking::OnSuggestionChanged() { m_selected = m_suggestionList.GetCurSel(); }

void CDlgSpellChecking::OnManageLexicons()
{
    ManageLexicons();
    m_lexiconCombo.ResetContent();
    for (const CString& file : m_userLexFiles)
        m_lexiconCombo.AddString(file);
    m_lexiconCombo.SetCurSel(0);
    GetDlgItem(IDC_SPELL_ADD)->EnableWindow(m_userLexCount > 0);
    GetDlgItem(IDC_SPELL_AUTO)->EnableWindow(m_userLexCount > 0);
}

// Names, ids and count are taken back together, whatever way the manager was closed, to keep them
// parallel.
void CDlgSpellChecking::ManageLexicons()
{
    CDlgLexicons dialog(this);
    dialog.SetLexicons(m_userLexIds, m_userLexFiles, m_userLexCount);
    dialog.DoModal();
    m_userLexCount = dialog.m_userLexCount;
    m_userLexFiles = dialog.m_userLexFiles;
    m_userLexIds = dialog.m_userLexIds;
}
