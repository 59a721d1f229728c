/*
 * Manages the user lexicons of the spelling engine: which files are open, and the words, actions
 * and replacements in the current one. SetLexicons supplies the open lexicons before the dialog is
 * shown, and LoadWords reads the current one whenever the choice changes. File names and ids are
 * parallel arrays, as are words, replacements and actions, and their indexes are also the rows of
 * the combo box and the list. Edits go to the engine first and reach the arrays only if it accepts
 * them. The handlers test for a window before most control calls, so much of the state can change
 * without one.
 */
#include "view/dialogs/spelling/CDlgLexicons.h"

#include "view/dialogs/spelling/SpellEngineError.h"
#include "platform/afx/Utf8Text.h"
#include "platform/text/SpellEngine.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CFileDialog.h"
#include "platform/win/CWinApp.h"
#include "resources/DialogIds.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace {

constexpr int IDC_LEX_WORD = 1773, IDC_LEX_FILES = 1778, IDC_LEX_WORDS = 1809, IDC_LEX_ADD_WORD = 1810,
              IDC_LEX_DELETE_WORD = 1811, IDC_LEX_ADD_AUTO = 1812, IDC_LEX_REPLACEMENT = 1813,
              IDC_LEX_LANGUAGE = 1814, IDC_LEX_ADD_FILE = 1815, IDC_LEX_CREATE = 1816, IDC_LEX_REMOVE = 1817;
// Bounds what can be added; SetLexicons does not apply it to the list it is given.
constexpr int kLexMaxListed = 5;
constexpr const char* kLexFilter = "Fichiers dictionnaires (*.tlx)|*.tlx||";

const bool registeredLexicons = CDialogTemplate::Register(IDD_LEXICONS, [](CDialogTemplate& t) {
    t.SetCaption("Gestion des dictionnaires");
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(t.Static(IDC_STATIC, "&Fichier :"));
    fileRow->addWidget(t.ComboBox(IDC_LEX_FILES), 1);
    fileRow->addWidget(t.Static(IDC_LEX_LANGUAGE, ""));
    auto* grid = new QGridLayout;
    grid->addWidget(t.Edit(IDC_LEX_WORD), 0, 0);
    grid->addWidget(t.Button(IDC_LEX_ADD_WORD, "&Ajouter le mot"), 0, 1);
    // The style has no LBS_SORT, so the list keeps the order in which it is filled and a row
    // number is also an index into m_words.
    grid->addWidget(t.ListBox(IDC_LEX_WORDS, LBS_NOTIFY | WS_BORDER | WS_TABSTOP), 1, 0, 2, 1);
    grid->addWidget(t.Button(IDC_LEX_DELETE_WORD, "&Effacer le mot"), 1, 1);
    QGroupBox* auto_ = t.GroupBox(IDC_STATIC, "Correction automatique");
    auto* autoColumn = new QVBoxLayout(auto_);
    autoColumn->addWidget(t.Static(IDC_STATIC, "Mot de &remplacement :"));
    autoColumn->addWidget(t.Edit(IDC_LEX_REPLACEMENT));
    autoColumn->addWidget(t.Button(IDC_LEX_ADD_AUTO, "Ajouter"));
    grid->addWidget(auto_, 2, 1);
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(t.Button(IDC_LEX_ADD_FILE, "A&jouter un dictionnaire"));
    fileButtons->addWidget(t.Button(IDC_LEX_CREATE, Utf8("&Créer un dictionnaire")));
    fileButtons->addWidget(t.Button(IDC_LEX_REMOVE, "E&nlever le dictionnaire"));
    auto* column = new QVBoxLayout;
    column->addLayout(fileRow);
    column->addLayout(grid);
    column->addLayout(fileButtons);
    column->addLayout(t.OkCancelRow(0, false));
    t.SetLayout(column);
});

CString LexLanguageText(int language)
{
    // The mask keeps the low 16 bits, undoing any sign extension of the engine's 16-bit code. An
    // unknown code gives an empty text, which leaves the label blank.
    switch (language & 0xFFFF) {
    case 0x616D: return "Anglais (US)";
    case 0x6272: return "Anglais (British)";
    case 0x6672: return Utf8("Français");
    case 0x6765: return "Allemand";
    case 0x7370: return "Espagnol";
    case 0x6974: return "Italien";
    case 0x6475: return Utf8("Néerlandais");
    case 0x7377: return Utf8("Suédois");
    case 0x7878: return Utf8("Langue non précisée");
    default: return CString();
    }
}

CString LexUserPath()
{
    // A negative answer from the engine is an error and gives an empty path.
    char buffer[500];
    return SSCE_GetUserLexPath(buffer, sizeof buffer) >= 0 ? CString(buffer) : CString();
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgLexicons, CDialog)
    ON_BN_CLICKED(IDC_LEX_ADD_WORD, OnAddWord)
    ON_BN_CLICKED(IDC_LEX_ADD_AUTO, OnAddAutoCorrection)
    ON_BN_CLICKED(IDC_LEX_DELETE_WORD, OnDeleteWord)
    ON_CONTROL(LBN_SELCHANGE, IDC_LEX_WORDS, OnSelectWord)
    ON_CBN_SELCHANGE(IDC_LEX_FILES, OnSelectLexicon)
    ON_BN_CLICKED(IDC_LEX_ADD_FILE, OnAddLexiconFile)
    ON_BN_CLICKED(IDC_LEX_CREATE, OnCreateLexicon)
    ON_BN_CLICKED(IDC_LEX_REMOVE, OnRemoveLexicon)
END_MESSAGE_MAP()

CDlgLexicons::CDlgLexicons(CWnd* pParent) : CDialog(IDD_LEXICONS, pParent) {}

// The count rules over the sizes of the vectors: ids {3, 4} with a count of 3 become {3, 4, -1},
// and longer vectors are cut. The count must not be negative. The first lexicon becomes current,
// or -1 marks that there is none.
void CDlgLexicons::SetLexicons(const std::vector<int16_t>& ids, const std::vector<CString>& files, int count)
{
    m_userLexIds = ids;
    m_userLexFiles = files;
    m_userLexCount = count;
    m_userLexIds.resize(size_t(count), -1);
    m_userLexFiles.resize(size_t(count));
    m_currentLexIndex = count > 0 ? 0 : -1;
    m_currentLexId = count > 0 ? m_userLexIds[0] : -1;
}

void CDlgLexicons::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The combo box and the list are attached by the first exchange, which the base OnInitDialog
    // runs; OnInitDialog can therefore fill them only after calling the base.
    DDX_Control(pDX, IDC_LEX_FILES, m_lexiconCombo);
    DDX_Control(pDX, IDC_LEX_WORDS, m_wordList);
    DDX_Text(pDX, IDC_LEX_WORD, m_word);
    DDX_Text(pDX, IDC_LEX_REPLACEMENT, m_replacement);
    DDX_Text(pDX, IDC_LEX_LANGUAGE, m_languageText);
}

void CDlgLexicons::Refresh()
{
    if (GetSafeHwnd())
        UpdateData(FALSE);
}

void CDlgLexicons::EnableWordControls(bool enable)
{
    if (!GetSafeHwnd())
        return;
    // The buttons that add and create a lexicon are left out, since they are the way forward when
    // no lexicon is open.
    for (int id : {IDC_LEX_WORD, IDC_LEX_ADD_WORD, IDC_LEX_DELETE_WORD, IDC_LEX_REPLACEMENT, IDC_LEX_ADD_AUTO,
                   IDC_LEX_REMOVE, IDC_LEX_WORDS})
        GetDlgItem(id)->EnableWindow(enable);
}

BOOL CDlgLexicons::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    if (m_userLexCount == 0) {
        EnableWordControls(false);
        m_currentLexIndex = -1;
    } else {
        // Added in array order, so that the combo box selection can index m_userLexIds directly.
        for (const CString& file : m_userLexFiles)
            m_lexiconCombo.AddString(file);
        m_lexiconCombo.SetCurSel(0);
        m_currentLexIndex = 0;
        m_currentLexId = m_userLexIds[0];
        LoadWords();
    }
    GetDlgItem(IDC_LEX_ADD_FILE)->EnableWindow(m_userLexCount < kLexMaxListed);
    return result;
}

// Reads the whole current lexicon from the engine, splits it into the three word arrays, sorts
// them together and selects the first word. The language text is set on the way and shown by the
// final Refresh.
void CDlgLexicons::LoadWords()
{
    const int16_t sid = SSCE_GetSid();
    int32_t size = 0;
    int16_t language = 0;
    if (const int16_t r = SSCE_GetLexInfo(sid, m_currentLexId, &size, nullptr, &language); r < 0)
        return ShowSpellEngineError(r);
    m_languageText = LexLanguageText(language);
    // The engine's size sets the buffer, with at least two bytes so that an empty lexicon still
    // has a buffer to read into.
    std::vector<char> buffer(size_t(std::max(size, 2)), '\0');
    const int32_t n = SSCE_GetLex(sid, m_currentLexId, buffer.data(), int32_t(buffer.size()));
    if (n < 0)
        return ShowSpellEngineError(n);
    m_words.clear();
    m_otherWords.clear();
    m_actions.clear();
    if (GetSafeHwnd())
        m_wordList.ResetContent();
    // The entries are strings one after another, each with its terminator, and an empty string or
    // the end of the returned length stops the loop. An entry is the word, a tab, one action
    // character and the other word: "teh\tathe" gives "teh", action 'a' and "the".
    for (const char* p = buffer.data(); p < buffer.data() + n && *p; p += std::strlen(p) + 1) {
        const char* tab = std::strchr(p, '\t');
        if (!tab)
            continue;
        const CString word(p, int(tab - p));
        const char action = tab[1];
        m_words.push_back(word);
        // strchr also finds the terminating zero of its string, so a zero action needs the second
        // test. A character outside the set is stored as 0.
        m_actions.push_back(std::strchr("ACacei", action) && action ? action : 0);
        // With no action character, tab + 1 is already the terminator and tab + 2 would lie beyond
        // the entry, hence the empty text.
        m_otherWords.emplace_back(action ? tab + 2 : "");
    }
    // The list is sorted: the arrays follow its order.
    std::vector<size_t> order(m_words.size());
    // Indexes are sorted rather than words, so that one order can be applied to all three arrays.
    // For "b", "A", "c" the order is 1, 0, 2.
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return m_words[a].CompareNoCase(m_words[b]) < 0;
    });
    std::vector<CString> words, others;
    std::vector<int> actions;
    for (size_t i : order) {
        words.push_back(m_words[i]);
        others.push_back(m_otherWords[i]);
        actions.push_back(m_actions[i]);
    }
    m_words.swap(words);
    m_otherWords.swap(others);
    m_actions.swap(actions);
    m_wordCount = int(m_words.size());
    if (GetSafeHwnd())
        for (const CString& w : m_words)
            m_wordList.AddString(w);
    // The index is 0 even for an empty lexicon; OnDeleteWord checks it against m_wordCount before
    // using it.
    m_currentWordIndex = 0;
    m_word = m_wordCount ? m_words[0] : CString();
    m_replacement = m_wordCount ? m_otherWords[0] : CString();
    if (GetSafeHwnd())
        m_wordList.SetCurSel(m_wordCount ? 0 : -1);
    Refresh();
}

// Adds a word to the current lexicon, or gives a listed word a new action and replacement. If the
// engine refuses, the arrays and the list stay as they were.
void CDlgLexicons::AddWord(const CString& word, int action, const CString& otherWord)
{
    if (const int16_t r = SSCE_AddToLex(SSCE_GetSid(), m_currentLexId, word, action, otherWord); r < 0)
        return ShowSpellEngineError(r);
    int i = 0;
    // The comparison ignores case, so "Paris" takes the row of "paris" instead of adding a second
    // one.
    for (; i < m_wordCount; ++i)
        if (m_words[size_t(i)].CompareNoCase(word) == 0)
            break;
    if (i == m_wordCount) {
        // The binary search needs the same case-insensitive order that LoadWords sorted by. Adding
        // "dent" to "chat" and "lit" gives index 1.
        i = int(std::lower_bound(m_words.begin(), m_words.end(), word,
                                 [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; }) -
                m_words.begin());
        m_words.insert(m_words.begin() + i, word);
        // Placeholders keep the three arrays the same length; the real values are written below,
        // for new and listed words alike.
        m_otherWords.insert(m_otherWords.begin() + i, CString());
        m_actions.insert(m_actions.begin() + i, 0);
        ++m_wordCount;
        if (GetSafeHwnd())
            m_wordList.InsertString(i, word);
    }
    m_otherWords[size_t(i)] = otherWord;
    m_actions[size_t(i)] = action;
    m_currentWordIndex = i;
    if (GetSafeHwnd())
        m_wordList.SetCurSel(i);
    Refresh();
}

void CDlgLexicons::OnAddWord()
{
    if (GetSafeHwnd())
        UpdateData(TRUE);
    AddWord(m_word, SSCE_IGNORE_ACTION, CString());
    // AddWord has already refreshed the edits with the old replacement still in m_replacement, so
    // it is emptied and shown again.
    m_replacement.Empty();
    Refresh();
}

void CDlgLexicons::OnAddAutoCorrection()
{
    if (GetSafeHwnd())
        UpdateData(TRUE);
    // The same path as a plain word, but with the automatic change action and the typed
    // replacement, which stays in its edit.
    AddWord(m_word, SSCE_AUTO_CHANGE_ACTION, m_replacement);
}

void CDlgLexicons::OnDeleteWord()
{
    if (GetSafeHwnd())
        UpdateData(TRUE);
    // The word deleted in the engine is the one in the edit; an error returns before any array
    // changes.
    if (const int16_t r = SSCE_DelFromLex(SSCE_GetSid(), m_currentLexId, m_word); r < 0)
        return ShowSpellEngineError(r);
    if (m_currentWordIndex >= 0 && m_currentWordIndex < m_wordCount) {
        const size_t i = size_t(m_currentWordIndex);
        m_words.erase(m_words.begin() + long(i));
        m_otherWords.erase(m_otherWords.begin() + long(i));
        m_actions.erase(m_actions.begin() + long(i));
        if (GetSafeHwnd())
            m_wordList.DeleteString(UINT(i));
        --m_wordCount;
    }
    // The index stays in place, so the word after the deleted one is selected. After deleting the
    // last of three words, index 2 is beyond the new count of 2 and drops to 1.
    if (m_wordCount > 0) {
        if (m_currentWordIndex >= m_wordCount)
            m_currentWordIndex = m_wordCount - 1;
        m_word = m_words[size_t(m_currentWordIndex)];
        m_replacement = m_otherWords[size_t(m_currentWordIndex)];
        if (GetSafeHwnd())
            m_wordList.SetCurSel(m_currentWordIndex);
    } else {
        m_word.Empty();
        m_replacement.Empty();
        if (GetSafeHwnd())
            m_wordList.SetCurSel(-1);
    }
    Refresh();
}

void CDlgLexicons::OnSelectWord()
{
    const int sel = m_wordList.GetCurSel();
    // The selection is -1 when no row is selected.
    if (sel < 0 || sel >= m_wordCount)
        return;
    m_currentWordIndex = sel;
    m_word = m_words[size_t(sel)];
    m_replacement = m_otherWords[size_t(sel)];
    Refresh();
}

void CDlgLexicons::OnSelectLexicon()
{
    const int sel = m_lexiconCombo.GetCurSel();
    if (sel < 0 || sel >= m_userLexCount)
        return;
    m_currentLexIndex = sel;
    // The id follows the index before LoadWords runs, because LoadWords reads by m_currentLexId
    // and not by index.
    m_currentLexId = m_userLexIds[size_t(sel)];
    LoadWords();
}

// The search starts at the current lexicon, not at the top of the list, so a caller that wants the
// whole list must set m_currentLexIndex to 0 first. The names must match exactly, in the form
// AddLexicon lists them.
int CDlgLexicons::FindListed(const CString& fileName) const
{
    for (int i = std::max(m_currentLexIndex, 0); i < m_userLexCount; ++i)
        if (m_userLexFiles[size_t(i)] == fileName)
            return i;
    return -1;
}

// Opens a lexicon file and makes it current. A file already found in the list is selected and
// reloaded instead of being opened a second time.
void CDlgLexicons::AddLexicon(const CString& path, const CString& fileName)
{
    CString folder = path.Left(std::max(path.ReverseFind('/'), 0));
    CString userFolder = AfxGetApp() ? AfxGetApp()->GetProfileString("SSCE", "UserLexPath", "") : LexUserPath();
    // The folder of the path was cut at '/', so the stored folder must use the same separator to
    // compare equal.
    userFolder.Replace('\\', '/');
    // A file in the user folder is listed by its name alone, any other by its full path. With the
    // user folder "/lex", "/lex/a.tlx" is listed as "a.tlx" and "/tmp/a.tlx" in full.
    const CString listed = folder == userFolder ? fileName : path;
    if (m_currentLexIndex >= 0) {
        if (const int found = FindListed(listed); found >= 0) {
            m_currentLexIndex = found;
            m_currentLexId = m_userLexIds[size_t(found)];
            if (GetSafeHwnd())
                m_lexiconCombo.SetCurSel(found);
            LoadWords();
            return;
        }
    }
    // Tested here as well as on the add button, because CreateLexicon also arrives here.
    if (m_userLexCount >= kLexMaxListed)
        return;
    const int16_t id = SSCE_OpenLex(SSCE_GetSid(), path, 0);
    if (id < 0)
        return ShowSpellEngineError(id);
    // With no lexicon the index is -1, which is no place to insert at, so it becomes 0 first. The
    // word controls were disabled until now.
    if (m_currentLexIndex < 0) {
        m_currentLexIndex = 0;
        EnableWordControls(true);
    }
    // The new lexicon takes the current position and the former one moves down: adding C while B
    // is current in A, B gives A, C, B. The index therefore stays right and only the id changes.
    m_userLexFiles.insert(m_userLexFiles.begin() + m_currentLexIndex, listed);
    m_userLexIds.insert(m_userLexIds.begin() + m_currentLexIndex, id);
    ++m_userLexCount;
    m_currentLexId = id;
    if (GetSafeHwnd()) {
        m_lexiconCombo.InsertString(m_currentLexIndex, listed);
        m_lexiconCombo.SetCurSel(m_currentLexIndex);
        GetDlgItem(IDC_LEX_ADD_FILE)->EnableWindow(m_userLexCount < kLexMaxListed);
    }
    LoadWords();
}

void CDlgLexicons::CreateLexicon(const CString& path, const CString& fileName)
{
    // An existing file is replaced. If it is in the list, its lexicon is closed and taken out
    // before the file is deleted, so that the engine does not keep an entry for it.
    if (QFile::exists(path.ToQString())) {
        CString folder = path.Left(std::max(path.ReverseFind('/'), 0));
        const CString listed = folder == LexUserPath() ? fileName : path;
        const int saved = m_currentLexIndex;
        // FindListed starts at the current index, so 0 makes it search the whole list; the saved
        // index is put back when nothing is found.
        m_currentLexIndex = 0;
        if (const int found = FindListed(listed); found >= 0) {
            m_currentLexIndex = found;
            m_currentLexId = m_userLexIds[size_t(found)];
            // OnRemoveLexicon works on the current lexicon, which is why the index and the id were
            // both moved to the one found.
            OnRemoveLexicon();
        } else {
            m_currentLexIndex = saved;
        }
        QFile::remove(path.ToQString());
    }
    // On success the result is the id of the new, open lexicon. It is closed at once, because
    // AddLexicon opens the file itself and lists the id it gets then.
    if (const int16_t r = SSCE_CreateLex(SSCE_GetSid(), path, SSCE_ANY_LANG); r < 0)
        return ShowSpellEngineError(r);
    else
        SSCE_CloseLex(SSCE_GetSid(), r);
    AddLexicon(path, fileName);
}

void CDlgLexicons::OnAddLexiconFile()
{
    CFileDialog dialog(TRUE, "tlx", LexUserPath() + "/*.tlx", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLESIZING,
                       kLexFilter, this);
    if (dialog.DoModal() == IDOK)
        AddLexicon(dialog.GetPathName(), dialog.GetFileName());
}

void CDlgLexicons::OnCreateLexicon()
{
    // FALSE makes this a save dialog, whose overwrite prompt asks the user before CreateLexicon
    // deletes an existing file.
    CFileDialog dialog(FALSE, "tlx", "*.tlx",
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLESIZING | OFN_PATHMUSTEXIST, kLexFilter, this);
    dialog.m_ofn.lpstrInitialDir = LexUserPath();
    if (dialog.DoModal() == IDOK)
        CreateLexicon(dialog.GetPathName(), dialog.GetFileName());
}

// Closes the current lexicon and takes it off the list; the file stays on disk. CreateLexicon also
// calls this, for a file it is about to replace.
void CDlgLexicons::OnRemoveLexicon()
{
    if (m_currentLexIndex < 0 || m_currentLexIndex >= m_userLexCount)
        return;
    if (const int16_t r = SSCE_CloseLex(SSCE_GetSid(), m_currentLexId); r < 0)
        return ShowSpellEngineError(r);
    m_userLexFiles.erase(m_userLexFiles.begin() + m_currentLexIndex);
    m_userLexIds.erase(m_userLexIds.begin() + m_currentLexIndex);
    --m_userLexCount;
    if (GetSafeHwnd())
        m_lexiconCombo.DeleteString(UINT(m_currentLexIndex));
    // Removing the last row moves the choice up one, and removing the only one gives -1, the mark
    // for no lexicon.
    if (m_currentLexIndex >= m_userLexCount)
        m_currentLexIndex = m_userLexCount - 1;
    if (m_userLexCount > 0) {
        m_currentLexId = m_userLexIds[size_t(m_currentLexIndex)];
        if (GetSafeHwnd())
            m_lexiconCombo.SetCurSel(m_currentLexIndex);
        LoadWords();
    } else {
        // With no lexicon left there is nothing for LoadWords to read, so the word state is
        // emptied by hand and shown before the controls are disabled.
        m_currentLexId = -1;
        m_word.Empty();
        m_replacement.Empty();
        m_words.clear();
        m_otherWords.clear();
        m_actions.clear();
        m_wordCount = 0;
        if (GetSafeHwnd())
            m_wordList.ResetContent();
        Refresh();
        EnableWordControls(false);
    }
    // There is room for another lexicon again, so the add button is brought up to date.
    if (GetSafeHwnd())
        GetDlgItem(IDC_LEX_ADD_FILE)->EnableWindow(m_userLexCount < kLexMaxListed);
}
