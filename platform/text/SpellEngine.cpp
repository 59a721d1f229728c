/*
 * Checks spelling behind the SSCE_ functions, with hunspell dictionaries for the main lexicons and
 * small word lists for the user ones. One static SpellState holds the open lexicons, the text
 * blocks and the options; it has no lock, so calls must come one at a time. A caller opens
 * lexicons, copies a text into a block, then alternates SSCE_CheckBlock, which stops with the
 * cursor on a reported word, with calls that edit the block or move the cursor on. A word is
 * looked up in the user entries first, then passed by the options, then given to hunspell, and
 * last cut into parts.
 */
#include "platform/text/SpellEngine.h"

#include "platform/afx/CString.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CWinApp.h"

#include "platform/win/LateLibrary.h"

#include "LateLibraries.h"

#include <QString>
#include <hunspell/hunspell.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// One list yields both the members of HunspellApi and their binding in HunspellLibrary, so a
// function added here is declared and bound together.
#define PAVO_HUNSPELL_FUNCTIONS(F) \
    F(Hunspell_create) F(Hunspell_destroy) F(Hunspell_spell) F(Hunspell_analyze) F(Hunspell_suggest) \
    F(Hunspell_free_list) F(Hunspell_get_dic_encoding)

struct HunspellApi {
    PAVO_HUNSPELL_FUNCTIONS(PAVO_LATE_MEMBER)
};

// hunspell, opened at the first dictionary; null when it cannot be (the
// user is told once, and the main lexicons are then missing).
const HunspellApi* HunspellLibrary()
{
    static LateLibrary library(PAVO_LIBRARY_HUNSPELL, AFX_IDS_LATE_SPELLING);
    return library.Table<HunspellApi>([](LateLibrary& lib, HunspellApi& api) {
        return PAVO_HUNSPELL_FUNCTIONS(PAVO_LATE_BIND_MEMBER) true;
    });
}

// A main lexicon's dictionary through hunspell's C functions.
class SpellDictionary {
public:
    // Nothing here tells whether the files could be read, so SSCE_OpenLex checks that both exist
    // before it builds one.
    SpellDictionary(const HunspellApi& api, const char* aff, const char* dic)
        : m_api(api), m_handle(api.Hunspell_create(aff, dic))
    {
    }
    ~SpellDictionary() { m_api.Hunspell_destroy(m_handle); }
    SpellDictionary(const SpellDictionary&) = delete;
    SpellDictionary& operator=(const SpellDictionary&) = delete;

    bool spell(const std::string& word) const { return m_api.Hunspell_spell(m_handle, word.c_str()) != 0; }
    std::vector<std::string> analyze(const std::string& word) const { return List(m_api.Hunspell_analyze, word); }
    std::vector<std::string> suggest(const std::string& word) const { return List(m_api.Hunspell_suggest, word); }
    std::string get_dict_encoding() const
    {
        const char* encoding = m_api.Hunspell_get_dic_encoding(m_handle);
        return encoding ? encoding : "";
    }

private:
    // Runs analyze or suggest, which share one signature, and copies the strings out, because the
    // array belongs to hunspell and must go back through Hunspell_free_list with the same count.
    std::vector<std::string> List(int (*list)(Hunhandle*, char***, const char*), const std::string& word) const
    {
        char** items = nullptr;
        const int count = list(m_handle, &items, word.c_str());
        std::vector<std::string> out;
        for (int i = 0; i < count && items; ++i)
            out.emplace_back(items[i]);
        if (items)
            m_api.Hunspell_free_list(m_handle, &items, count);
        return out;
    }

    const HunspellApi& m_api;
    Hunhandle* m_handle;
};

} // namespace

namespace {

constexpr int kSpellMaxLexicons = 32;
constexpr int kSpellMaxBlocks = 8;
constexpr int kSpellMaxWord = 63;
constexpr size_t kSpellMaxLine = 512;   // a longer lexicon line is malformed
constexpr const char* kSpellSection = "SSCE";

// One line of a user lexicon. Actions 'A' and 'a' replace the word by other; with another action
// the word passes as correct.
struct SpellEntry {
    std::string word;   // code page 1252
    char action = 'i';
    std::string other;
};

// Four kinds share this type: a main lexicon has a dictionary, its companion has neither
// dictionary nor entries, a file lexicon has a path and is writable, and an unnamed one has an
// empty path and lives in memory alone.
struct SpellLexicon {
    std::string path;                       // "" for an unnamed lexicon
    int language = SSCE_ANY_LANG;
    std::unique_ptr<SpellDictionary> dictionary;   // main lexicons
    bool utf8 = true;
    bool writable = false;                  // user lexicons are saved on change
    std::vector<SpellEntry> entries;
};

struct SpellBlock {
    std::string text;
    // Stays between 0 and the length of text, which the erase and insert calls rely on:
    // std::string throws for a position past the end.
    int32_t cursor = 0;
    int32_t wordEnd = -1;   // end of the word the last check stopped on
};

struct SpellState {
    std::map<int16_t, SpellLexicon> lexicons;
    std::map<int16_t, SpellBlock> blocks;
    // Id of the main lexicon SSCE_Suggest asks, -1 when none is open.
    int16_t lastMain = -1;
    std::string dictionaryFolder;
    bool optionsRead = false;
    uint32_t options = 0;
    std::map<std::string, std::string> profile;   // without an application
};

SpellState& Spell()
{
    static SpellState state;
    return state;
}

// Reads the application's profile when there is an application, else the map in SpellState that
// SpellWriteProfile fills.
std::string SpellProfile(const char* entry, const char* fallback)
{
    if (CWinApp* app = AfxGetApp())
        return app->GetProfileString(kSpellSection, entry, fallback).str();
    auto it = Spell().profile.find(entry);
    return it != Spell().profile.end() ? it->second : std::string(fallback);
}

void SpellWriteProfile(const char* entry, const std::string& value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(kSpellSection, entry, value.c_str());
    else
        Spell().profile[entry] = value;
}

// Read from the profile at the first call and kept until SpellEngine::Reset. The stored form is a
// decimal number; an empty one gives the four default bits.
uint32_t SpellOptions()
{
    SpellState& s = Spell();
    if (!s.optionsRead) {
        const std::string text = SpellProfile("Options", "");
        s.options = text.empty() ? SSCE_REPORT_DOUBLED_WORD_OPT | SSCE_IGNORE_MIXED_DIGITS_OPT |
                                       SSCE_SPLIT_HYPHENATED_WORDS_OPT | SSCE_SPLIT_CONTRACTED_WORDS_OPT
                                 : uint32_t(std::strtoul(text.c_str(), nullptr, 10));
        s.optionsRead = true;
    }
    return s.options;
}

// Windows-style separators become ours.
std::string SpellPath(const char* path)
{
    std::string p = path ? path : "";
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

// Copies whole or not at all. The size must exceed the length to leave room for the closing zero:
// five letters need 6 bytes.
int16_t SpellCopyOut(const std::string& text, char* buffer, int size)
{
    if (!buffer || size <= int(text.size()))
        return SSCE_BUFFER_TOO_SMALL_ERR;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
}

std::string SpellLower(const std::string& word)
{
    CString w(word);
    w.MakeLower();
    return w.str();
}

// The hunspell dictionary of a main lexicon name, "" for the companion and
// names of no main lexicon.
bool SpellMainName(const std::string& name, std::string& dictionary, bool& companion)
{
    static const std::map<std::string, std::string> codes = {
        {"br", "en_GB"}, {"am", "en_US"}, {"fr", "fr_FR"}, {"ge", "de_DE"},
        {"sp", "es_ES"}, {"it", "it_IT"}, {"du", "nl_NL"}, {"sw", "sv_SE"}};
    // The shortest name has ten characters: "ssceam.tlx" gives "am" and so en_US, and
    // "ssceam2.clx" is its companion. The dictionary name is set for the companion too, since
    // SSCE_OpenLex takes the language from it.
    const std::string lower = SpellLower(name);
    if (lower.size() < 10 || lower.compare(0, 4, "ssce") != 0)
        return false;
    const auto it = codes.find(lower.substr(4, 2));
    if (it == codes.end())
        return false;
    const std::string rest = lower.substr(6);
    if (rest != ".tlx" && rest != "2.clx")
        return false;
    dictionary = it->second;
    companion = rest == "2.clx";
    return true;
}

// Packs two letters into one number, the first in the high byte: "am" is 0x616D. at() throws for
// an unknown name, so the names here must match those SpellMainName hands out.
int SpellLanguageOf(const std::string& dictionary)
{
    static const std::map<std::string, std::string> letters = {
        {"en_GB", "br"}, {"en_US", "am"}, {"fr_FR", "fr"}, {"de_DE", "ge"},
        {"es_ES", "sp"}, {"it_IT", "it"}, {"nl_NL", "du"}, {"sv_SE", "sw"}};
    const std::string& l = letters.at(dictionary);
    return (uint8_t(l[0]) << 8) | uint8_t(l[1]);
}

std::string SpellLanguageText(int language)
{
    return std::string{char((language >> 8) & 0xFF), char(language & 0xFF)};
}

// Rewrites the whole file in the form SpellLoad reads: the two language bytes, then per entry the
// word, a tab, one action character, a tab and the other word, in UTF-8.
bool SpellSave(const SpellLexicon& lex)
{
    std::ofstream out(std::filesystem::path(lex.path), std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << SpellLanguageText(lex.language) << '\n';
    for (const SpellEntry& e : lex.entries)
        out << CString(e.word).ToUtf8() << '\t' << e.action << '\t' << CString(e.other).ToUtf8() << '\n';
    return bool(out.flush());
}

// Reads a user lexicon; lines that are too long or lack the action are
// skipped and reported once.
int16_t SpellLoad(SpellLexicon& lex)
{
    std::ifstream in(std::filesystem::path(lex.path), std::ios::binary);
    if (!in)
        return SSCE_FILE_OPEN_ERR;
    int bad = 0;
    bool first = true;
    std::string line;
    while (true) {
        line.clear();
        bool tooLong = false;
        int c;
        // An overlong line is read to its end but not stored past 512 bytes, so the next line
        // starts at the right place.
        while ((c = in.get()) != EOF && c != '\n')
            if (line.size() < kSpellMaxLine)
                line.push_back(char(c));
            else
                tooLong = true;
        // A last line without a line break still counts; the loop ends when nothing was read
        // before the end of the file.
        if (c == EOF && line.empty() && !tooLong)
            break;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The first line must be exactly the two language bytes. Another one counts as unreadable,
        // is not tried as an entry, and leaves the language as it was.
        if (first) {
            first = false;
            if (line.size() == 2) {
                lex.language = (uint8_t(line[0]) << 8) | uint8_t(line[1]);
                continue;
            }
            ++bad;
            continue;
        }
        if (line.empty())
            continue;
        const size_t tab1 = line.find('\t');
        const size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        // Exactly one action character stands between the tabs: "chat", tab, "i", tab has them at
        // 4 and 6. Without a second tab, tab2 is npos and fails the same test.
        if (tooLong || tab1 == 0 || tab1 == std::string::npos || tab2 != tab1 + 2) {
            ++bad;
            continue;
        }
        SpellEntry e;
        e.word = CString::FromUtf8(line.substr(0, tab1)).str();
        e.action = line[tab1 + 1];
        e.other = CString::FromUtf8(line.substr(tab2 + 1)).str();
        if (e.word.size() > kSpellMaxWord) {
            ++bad;
            continue;
        }
        lex.entries.push_back(std::move(e));
    }
    if (bad) {
        CString message;
        // The format is UTF-8 like every text of the sources; the message box shows code-page text.
        message.Format(CString::FromUtf8("Le dictionnaire « %s » contient %d ligne(s) illisible(s), ignorée(s)."),
                       CString::FromUtf8(lex.path).GetString(), bad);
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    }
    return 0;
}

// Gives the lowest free id, so the id of a closed lexicon comes back into use. The id is not
// reserved: the caller must put its lexicon into the map before asking again. Callers tell an
// error by its being negative.
int16_t SpellNewLexId()
{
    SpellState& s = Spell();
    if (int(s.lexicons.size()) >= kSpellMaxLexicons)
        return SSCE_TOO_MANY_LEXICONS_ERR;
    int16_t id = 0;
    while (s.lexicons.count(id))
        ++id;
    return id;
}

SpellBlock* SpellFindBlock(int16_t id)
{
    auto it = Spell().blocks.find(id);
    return it == Spell().blocks.end() ? nullptr : &it->second;
}

SpellLexicon* SpellFindLex(int16_t id)
{
    auto it = Spell().lexicons.find(id);
    return it == Spell().lexicons.end() ? nullptr : &it->second;
}

// Letters of code page 1252: from 0xC0 on the whole range is taken, and the single codes below it
// are Š, Œ, Ž, š, œ, ž and Ÿ. The parameter is unsigned because isalpha must not get a negative
// value.
bool SpellIsLetter(unsigned char c)
{
    return std::isalpha(c) || c >= 0xC0 || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C ||
           c == 0x9E || c == 0x9F;
}

bool SpellIsWordChar(unsigned char c) { return SpellIsLetter(c) || std::isdigit(c); }

// A character that joins two word characters into one word.
bool SpellIsJoiner(unsigned char c) { return c == '\'' || c == 0x92 || c == '-'; }

// The word starting at or after from: [start, end); false at the end.
bool SpellNextWord(const std::string& t, int32_t from, int32_t& start, int32_t& end)
{
    // A from inside a word yields the rest of that word.
    int32_t i = std::max<int32_t>(from, 0);
    const int32_t n = int32_t(t.size());
    while (i < n && !SpellIsWordChar(uint8_t(t[i])))
        ++i;
    if (i >= n)
        return false;
    start = i;
    // A joiner counts just when a word character follows it: "l'eau-" gives [0, 5), without the
    // final hyphen.
    while (i < n && (SpellIsWordChar(uint8_t(t[i])) ||
                     (SpellIsJoiner(uint8_t(t[i])) && i + 1 < n && SpellIsWordChar(uint8_t(t[i + 1])))))
        ++i;
    end = i;
    return true;
}

// Words are held in the code page, while hunspell wants them in the encoding of its dictionary:
// UTF-8, or else taken as Latin-1.
std::string SpellToDictionary(const SpellLexicon& lex, const std::string& word)
{
    const QString q = CString(word).ToQString();
    if (lex.utf8)
        return q.toStdString();
    return q.toLatin1().toStdString();
}

std::string SpellFromDictionary(const SpellLexicon& lex, const std::string& word)
{
    const QString q = lex.utf8 ? QString::fromStdString(word) : QString::fromLatin1(word.c_str());
    return CString::FromQString(q).str();
}

// hunspell itself takes a hyphenated word whose parts it knows (its break
// rules); held whole means an entry of the dictionary, which it can analyse.
// A dictionary without analyses is taken at its word.
bool SpellHeldWhole(SpellLexicon& lex, const std::string& word)
{
    if (word.find('-') == std::string::npos || !lex.dictionary->analyze(SpellToDictionary(lex, word)).empty())
        return true;
    // The whole word has no analysis. When its first part has none either, the dictionary is taken
    // to give no analyses and is believed; when the first part has one, hunspell merely joined
    // known parts and the word is refused.
    return lex.dictionary->analyze(SpellToDictionary(lex, word.substr(0, word.find('-')))).empty();
}

// wholeOnly: a hyphenated word must be in the dictionary as it is.
bool SpellHunspellAccepts(SpellLexicon& lex, const std::string& word, bool wholeOnly = false)
{
    // The typographic apostrophe of the code page too.
    std::string plain = word;
    std::replace(plain.begin(), plain.end(), char(0x92), '\'');
    for (const std::string& w : {word, plain})
        if (lex.dictionary->spell(SpellToDictionary(lex, w)) && (!wholeOnly || SpellHeldWhole(lex, w)))
            return true;
    return false;
}

// The parts the splitting options cut a joined word into, as [start, end)
// within it: at each hyphen (dropped) with the hyphenated option, after each
// apostrophe (kept with the elided word before it: "l'", "qu'") with the
// contracted one. One part when neither applies.
std::vector<std::pair<int32_t, int32_t>> SpellJoinedParts(const std::string& word, uint32_t options)
{
    std::vector<std::pair<int32_t, int32_t>> parts;
    int32_t start = 0;
    const int32_t n = int32_t(word.size());
    // With both options "l'eau-forte" gives [0, 2), [2, 5) and [6, 11). A hyphen at the start or
    // after another one adds no empty part.
    for (int32_t i = 0; i < n; ++i) {
        const unsigned char c = uint8_t(word[size_t(i)]);
        if (c == '-' && (options & SSCE_SPLIT_HYPHENATED_WORDS_OPT)) {
            if (i > start)
                parts.emplace_back(start, i);
            start = i + 1;
        } else if ((c == '\'' || c == 0x92) && (options & SSCE_SPLIT_CONTRACTED_WORDS_OPT)) {
            parts.emplace_back(start, i + 1);
            start = i + 1;
        }
    }
    if (start < n)
        parts.emplace_back(start, n);
    return parts;
}

bool SpellIsJoinedPair(const std::string& word);

// 0 correct, else result bits; other receives an automatic replacement.
int16_t SpellCheckWord(const std::string& word, std::string& other)
{
    SpellState& s = Spell();
    // User entries come first and decide alone, whatever the options or hunspell would say; the
    // lexicon with the lowest id wins when several hold the word.
    const std::string lower = SpellLower(word);
    bool anyMain = false;
    for (auto& [id, lex] : s.lexicons)
        for (const SpellEntry& e : lex.entries)
            if (SpellLower(e.word) == lower) {
                if (e.action == 'A' || e.action == 'a') {
                    other = e.other;
                    return SSCE_AUTO_CHANGE_WORD_RSLT;
                }
                return 0;
            }
    const uint32_t options = SpellOptions();
    // One digit is enough, so "2nd" and "1999" both pass.
    if (options & SSCE_IGNORE_MIXED_DIGITS_OPT)
        if (std::any_of(word.begin(), word.end(), [](char c) { return std::isdigit(uint8_t(c)); }))
            return 0;
    if (options & SSCE_IGNORE_ALL_CAPS_WORD_OPT) {
        CString upper(word);
        upper.MakeUpper();
        if (upper.str() == word && upper.str() != lower)
            return 0;
    }
    for (auto& [id, lex] : s.lexicons)
        if (lex.dictionary) {
            anyMain = true;
            // Without the option to split at hyphens, a hyphenated word must be held whole; with
            // it, hunspell's own joining is good enough.
            if (SpellHunspellAccepts(lex, word, !(options & SSCE_SPLIT_HYPHENATED_WORDS_OPT)))
                return 0;
        }
    if (anyMain && (options & SSCE_SPLIT_CONCATENATED_WORDS_OPT) && SpellIsJoinedPair(word))
        return 0;
    // With no main lexicon open nothing can be called misspelled.
    return anyMain ? SSCE_MISSPELLED_WORD_RSLT : 0;
}

// Two words written as one ("portemonnaie"): each side known, of at least
// three letters, so that stray letters do not pass as words.
bool SpellIsJoinedPair(const std::string& word)
{
    constexpr size_t kShortest = 3;
    // "portemonnaie" has 12 letters, so cuts 3 to 9 are possible and 5 gives "porte" and
    // "monnaie". The sides may come from different dictionaries; a word under six letters has no
    // cut.
    for (size_t cut = kShortest; cut + kShortest <= word.size(); ++cut)
        for (auto& [id, lex] : Spell().lexicons)
            if (lex.dictionary && SpellHunspellAccepts(lex, word.substr(0, cut)))
                for (auto& [id2, lex2] : Spell().lexicons)
                    if (lex2.dictionary && SpellHunspellAccepts(lex2, word.substr(cut)))
                        return true;
    return false;
}

// A word of the block: checked whole; when the dictionaries do not hold it
// whole and the options split it, each part on its own, the first wrong
// part reported alone as [start, end) in the word.
int16_t SpellCheckJoined(const std::string& word, std::string& other, int32_t& start, int32_t& end)
{
    start = 0;
    end = int32_t(word.size());
    // The whole word goes first, so an entry or an automatic replacement for the joined form wins
    // over its parts.
    const int16_t whole = SpellCheckWord(word, other);
    const auto parts = SpellJoinedParts(word, SpellOptions());
    if (whole != SSCE_MISSPELLED_WORD_RSLT || parts.size() < 2)
        return whole;
    // For "l'eua" with "l'" accepted and "eua" unknown, the second part is reported as [2, 5).
    for (const auto& [from, to] : parts) {
        std::string partOther;
        const int16_t result = SpellCheckWord(word.substr(size_t(from), size_t(to - from)), partOther);
        if (result) {
            start = from;
            end = to;
            other = partOther;
            return result;
        }
    }
    return 0;
}

} // namespace

namespace SpellEngine {
// Counts for main lexicons opened afterwards; an empty folder means /usr/share/hunspell.
void SetDictionaryFolder(const char* folder) { Spell().dictionaryFolder = folder ? folder : ""; }
// Leaves the dictionary folder as it is. Clearing the lexicons also destroys their hunspell
// handles, and the options are read again at the next use.
void Reset()
{
    SpellState& s = Spell();
    s.lexicons.clear();
    s.blocks.clear();
    s.lastMain = -1;
    s.optionsRead = false;
    s.profile.clear();
}
} // namespace SpellEngine

// There is one session, number 1; the calls that take a sid refuse another number.
int16_t SSCE_GetSid() { return 1; }

int16_t SSCE_SetRegTreeName(const char*) { return 0; }

int16_t SSCE_GetMainLexPath(char* buffer, int size)
{
    return SpellCopyOut(SpellProfile("MainLexPath", ""), buffer, size);
}

int16_t SSCE_GetUserLexPath(char* buffer, int size)
{
    return SpellCopyOut(SpellProfile("UserLexPath", ""), buffer, size);
}

int16_t SSCE_GetUserLexFiles(char* buffer, int size)
{
    return SpellCopyOut(SpellProfile("UserLexFiles", "userdic.tlx"), buffer, size);
}

int16_t SSCE_SetUserLexFiles(const char* list)
{
    SpellWriteProfile("UserLexFiles", list ? list : "");
    return 0;
}

// The file name decides. A main lexicon name is served by hunspell's files from the dictionary
// folder, whatever folder the path gives; another name must be an existing user lexicon. The
// lexicon enters the map as the last step, so an error return leaves the open ones as they were.
int16_t SSCE_OpenLex(int16_t sid, const char* pathIn, int32_t)
{
    if (sid != 1)
        return SSCE_BAD_SESSION_ID_ERR;
    SpellState& s = Spell();
    const std::string path = SpellPath(pathIn);
    const std::string name = std::filesystem::path(path).filename().string();
    std::string dictionary;
    bool companion = false;
    const int16_t id = SpellNewLexId();
    if (id < 0)
        return id;
    SpellLexicon lex;
    lex.path = path;
    if (SpellMainName(name, dictionary, companion)) {
        lex.language = SpellLanguageOf(dictionary);
        if (!companion) {
            const std::string folder = s.dictionaryFolder.empty() ? "/usr/share/hunspell" : s.dictionaryFolder;
            const std::string aff = folder + "/" + dictionary + ".aff";
            const std::string dic = folder + "/" + dictionary + ".dic";
            if (!std::filesystem::is_regular_file(aff) || !std::filesystem::is_regular_file(dic))
                return SSCE_FILE_NOT_FOUND_ERR;
            const HunspellApi* api = HunspellLibrary();
            if (!api)
                return SSCE_FILE_NOT_FOUND_ERR;
            lex.dictionary = std::make_unique<SpellDictionary>(*api, aff.c_str(), dic.c_str());
            const std::string encoding = lex.dictionary->get_dict_encoding();
            lex.utf8 = encoding.empty() || encoding == "UTF-8" || encoding == "utf-8";
            // The main lexicon opened last gives the suggestions.
            s.lastMain = id;
        }
        // A companion gets an id and a language but no dictionary, so it changes no check.
        s.lexicons.emplace(id, std::move(lex));
        return id;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return SSCE_FILE_NOT_FOUND_ERR;
    lex.writable = true;
    if (const int16_t r = SpellLoad(lex); r < 0)
        return r;
    s.lexicons.emplace(id, std::move(lex));
    return id;
}

// With an empty path the lexicon lives in memory and is not saved. With a path, the file must not
// exist yet and is written at once with just its language line, so an unwritable place shows here.
int16_t SSCE_CreateLex(int16_t sid, const char* pathIn, int language)
{
    if (sid != 1)
        return SSCE_BAD_SESSION_ID_ERR;
    const std::string path = SpellPath(pathIn);
    const int16_t id = SpellNewLexId();
    if (id < 0)
        return id;
    SpellLexicon lex;
    lex.path = path;
    lex.language = language & 0xFFFF;
    if (!path.empty()) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec))
            return SSCE_LEXICON_EXISTS_ERR;
        lex.writable = true;
        if (!SpellSave(lex))
            return SSCE_FILE_WRITE_ERR;
    }
    Spell().lexicons.emplace(id, std::move(lex));
    return id;
}

// Finds an open lexicon by its path after the separators are changed, else opens the file. An
// empty path matches no unnamed lexicon and ends as not found.
int16_t SSCE_GetLexId(const char* pathIn)
{
    const std::string path = SpellPath(pathIn);
    for (const auto& [id, lex] : Spell().lexicons)
        if (!path.empty() && lex.path == path)
            return id;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return SSCE_FILE_NOT_FOUND_ERR;
    return SSCE_OpenLex(SSCE_GetSid(), pathIn, 0);
}

int16_t SSCE_CloseLex(int16_t sid, int16_t lexId)
{
    if (sid != 1)
        return SSCE_BAD_SESSION_ID_ERR;
    SpellState& s = Spell();
    if (!s.lexicons.erase(lexId))
        return SSCE_BAD_LEXICON_ID_ERR;
    // Suggestions need another main lexicon: the loop runs to its end, so the remaining one with
    // the highest id is taken.
    if (s.lastMain == lexId) {
        s.lastMain = -1;
        for (const auto& [id, lex] : s.lexicons)
            if (lex.dictionary)
                s.lastMain = id;
    }
    return 0;
}

namespace {
// Per entry the word, a tab, the action, the other word and a zero, then one more zero at the end:
// "chat" with 'i' and no other word makes 8 bytes, an empty lexicon 1.
std::string SpellLexText(const SpellLexicon& lex)
{
    std::string text;
    for (const SpellEntry& e : lex.entries) {
        text += e.word;
        text += '\t';
        text += e.action;
        text += e.other;
        text += '\0';
    }
    text += '\0';
    return text;
}
} // namespace

// The size is got by building the text SSCE_GetLex copies, so a buffer of that size fits exactly.
// Null outputs are skipped.
int16_t SSCE_GetLexInfo(int16_t sid, int16_t lexId, int32_t* size, int32_t* format, int16_t* language)
{
    if (sid != 1)
        return SSCE_BAD_SESSION_ID_ERR;
    const SpellLexicon* lex = SpellFindLex(lexId);
    if (!lex)
        return SSCE_BAD_LEXICON_ID_ERR;
    if (size)
        *size = int32_t(SpellLexText(*lex).size());
    if (format)
        *format = 0;
    if (language)
        *language = int16_t(lex->language);
    return 0;
}

int32_t SSCE_GetLex(int16_t sid, int16_t lexId, char* buffer, int32_t size)
{
    if (sid != 1)
        return SSCE_BAD_SESSION_ID_ERR;
    const SpellLexicon* lex = SpellFindLex(lexId);
    if (!lex)
        return SSCE_BAD_LEXICON_ID_ERR;
    const std::string text = SpellLexText(*lex);
    if (!buffer || size < int32_t(text.size()))
        return SSCE_BUFFER_TOO_SMALL_ERR;
    std::memcpy(buffer, text.data(), text.size());
    return int32_t(text.size());
}

int16_t SSCE_AddToLex(int16_t sid, int16_t lexId, const char* word, int action, const char* otherWord)
{
    if (sid != 1)
        return SSCE_BAD_SESSION_ID_ERR;
    SpellLexicon* lex = SpellFindLex(lexId);
    if (!lex)
        return SSCE_BAD_LEXICON_ID_ERR;
    // Main lexicons and companions are closed to changes; an unnamed lexicon is not writable
    // either but is let through by its empty path.
    if (lex->dictionary || (!lex->writable && !lex->path.empty()))
        return SSCE_READ_ONLY_LEXICON_ERR;
    // strchr also finds the closing zero of the string, hence the separate test for 0.
    if (!std::strchr("ACacei", action) || action == 0)
        return SSCE_UNKNOWN_ACTION_ERR;
    const std::string w = word ? word : "";
    const std::string other = otherWord ? otherWord : "";
    // Tabs and line breaks would split the entry in the saved file.
    if (w.empty() || w.size() > kSpellMaxWord || other.size() > kSpellMaxWord ||
        w.find_first_of("\t\n\r") != std::string::npos || other.find_first_of("\t\n\r") != std::string::npos)
        return SSCE_WORD_TOO_LONG_ERR;
    const std::string lower = SpellLower(w);
    auto it = std::find_if(lex->entries.begin(), lex->entries.end(),
                           [&](const SpellEntry& e) { return SpellLower(e.word) == lower; });
    // A word already there in another case keeps its spelling and gets the new action and other
    // word, so no second entry arises.
    if (it == lex->entries.end())
        it = lex->entries.insert(lex->entries.end(), SpellEntry{w, 'i', {}});
    it->action = char(action);
    it->other = other;
    if (lex->writable && !SpellSave(*lex))
        return SSCE_FILE_WRITE_ERR;
    return 0;
}

int16_t SSCE_DelFromLex(int16_t sid, int16_t lexId, const char* word)
{
    if (sid != 1)
        return SSCE_BAD_SESSION_ID_ERR;
    SpellLexicon* lex = SpellFindLex(lexId);
    if (!lex)
        return SSCE_BAD_LEXICON_ID_ERR;
    if (lex->dictionary)
        return SSCE_READ_ONLY_LEXICON_ERR;
    const std::string lower = SpellLower(word ? word : "");
    auto it = std::find_if(lex->entries.begin(), lex->entries.end(),
                           [&](const SpellEntry& e) { return SpellLower(e.word) == lower; });
    if (it == lex->entries.end())
        return SSCE_WORD_NOT_FOUND_ERR;
    // A user lexicon's file is rewritten after the removal; an unnamed lexicon changes in memory
    // alone.
    lex->entries.erase(it);
    if (lex->writable && !SpellSave(*lex))
        return SSCE_FILE_WRITE_ERR;
    return 0;
}

// Copies length bytes, so the block does not depend on the caller's text afterwards. A null text
// or a negative length gives an empty block, and the cursor starts at 0.
int16_t SSCE_OpenBlock(int16_t sid, const char* text, int32_t length, int32_t, int)
{
    if (sid != 1)
        return SSCE_BAD_SESSION_ID_ERR;
    SpellState& s = Spell();
    if (int(s.blocks.size()) >= kSpellMaxBlocks)
        return SSCE_TOO_MANY_BLOCKS_ERR;
    int16_t id = 0;
    while (s.blocks.count(id))
        ++id;
    SpellBlock b;
    b.text.assign(text ? text : "", text ? size_t(std::max<int32_t>(length, 0)) : 0);
    s.blocks.emplace(id, std::move(b));
    return id;
}

int16_t SSCE_CloseBlock(int16_t sid, int16_t blockId)
{
    if (sid != 1)
        return SSCE_BAD_SESSION_ID_ERR;
    return Spell().blocks.erase(blockId) ? 0 : SSCE_BAD_BLOCK_ID_ERR;
}

// Looks from the cursor for the next word to report and leaves the cursor at its start, so a
// second call with nothing changed reports the same word again. 0 means the end of the text was
// reached.
int16_t SSCE_CheckBlock(int16_t sid, int16_t blockId, char* word, int wordSize, char* otherWord, int otherSize)
{
    if (sid != 1)
        return SSCE_BAD_SESSION_ID_ERR;
    SpellBlock* b = SpellFindBlock(blockId);
    if (!b)
        return SSCE_BAD_BLOCK_ID_ERR;
    if (word && wordSize > 0)
        word[0] = 0;
    if (otherWord && otherSize > 0)
        otherWord[0] = 0;
    int32_t start = 0, end = 0;
    while (SpellNextWord(b->text, b->cursor, start, end)) {
        const std::string w = b->text.substr(size_t(start), size_t(end - start));
        std::string other;
        int16_t result = 0;
        if (SpellOptions() & SSCE_REPORT_DOUBLED_WORD_OPT) {
            // The previous word, separated by blanks only.
            int32_t i = start;
            while (i > 0 && (b->text[size_t(i - 1)] == ' ' || b->text[size_t(i - 1)] == '\t'))
                --i;
            if (i < start && i > 0) {
                // Goes back over the previous word's characters, then measures it forward. In "the
                // the" it is [0, 3) and ends at i = 3, a doubled word; in "the, the" it ends at 3
                // while i is 4, so the comma prevents the report.
                int32_t ps = 0, pe = 0, j = i - 1;
                while (j > 0 && SpellIsWordChar(uint8_t(b->text[size_t(j - 1)])))
                    --j;
                if (SpellNextWord(b->text, j, ps, pe) && pe == i &&
                    SpellLower(b->text.substr(size_t(ps), size_t(pe - ps))) == SpellLower(w))
                    result = SSCE_DOUBLED_WORD_RSLT;
            }
        }
        if (!result) {
            int32_t partStart = 0, partEnd = 0;
            result = SpellCheckJoined(w, other, partStart, partEnd);
            if (result) {
                // end first, as both offsets count from the old start: a word at 10 with the part
                // [2, 5) gives 15, then 12.
                end = start + partEnd;
                start += partStart;
            }
        }
        if (result) {
            b->cursor = start;
            b->wordEnd = end;
            const std::string reported = b->text.substr(size_t(start), size_t(end - start));
            if (word && SpellCopyOut(reported.substr(0, size_t(std::max(wordSize - 1, 0))), word, wordSize) < 0)
                return SSCE_BUFFER_TOO_SMALL_ERR;
            if (otherWord && !other.empty())
                SpellCopyOut(other.substr(0, size_t(std::max(otherSize - 1, 0))), otherWord, otherSize);
            return result;
        }
        b->cursor = end;
    }
    b->cursor = int32_t(b->text.size());
    b->wordEnd = -1;
    return 0;
}

int16_t SSCE_GetBlockInfo(int16_t sid, int16_t blockId, int32_t* length, int32_t* size, int32_t* cursor,
                          int32_t* words)
{
    if (sid != 1)
        return SSCE_BAD_SESSION_ID_ERR;
    const SpellBlock* b = SpellFindBlock(blockId);
    if (!b)
        return SSCE_BAD_BLOCK_ID_ERR;
    if (length)
        *length = int32_t(b->text.size());
    // Twice the length plus one: 10 bytes give 21, where SSCE_GetBlock needs 11.
    if (size)
        *size = int32_t(b->text.size()) * 2 + 1;
    if (cursor)
        *cursor = b->cursor;
    if (words)
        *words = 0;
    return 0;
}

int16_t SSCE_GetBlock(int16_t sid, int16_t blockId, char* buffer, int32_t size)
{
    if (sid != 1)
        return SSCE_BAD_SESSION_ID_ERR;
    const SpellBlock* b = SpellFindBlock(blockId);
    if (!b)
        return SSCE_BAD_BLOCK_ID_ERR;
    return SpellCopyOut(b->text, buffer, size);
}

namespace {
// The word at the block's cursor: [start, end); false when none.
bool SpellWordAtCursor(SpellBlock& b, int32_t& start, int32_t& end)
{
    // A cursor on blanks or punctuation takes the next word; one inside a word takes the rest of
    // it.
    if (!SpellNextWord(b.text, b.cursor, start, end))
        return false;
    start = b.cursor <= start ? start : b.cursor;
    return true;
}
} // namespace

int16_t SSCE_NextBlockWord(int16_t sid, int16_t blockId)
{
    if (sid != 1)
        return SSCE_BAD_SESSION_ID_ERR;
    SpellBlock* b = SpellFindBlock(blockId);
    if (!b)
        return SSCE_BAD_BLOCK_ID_ERR;
    int32_t start = 0, end = 0;
    // No word left: the cursor goes to the end, so a following SSCE_CheckBlock answers 0.
    if (!SpellWordAtCursor(*b, start, end)) {
        b->cursor = int32_t(b->text.size());
        return SSCE_WORD_NOT_FOUND_ERR;
    }
    b->cursor = end;
    return 0;
}

int16_t SSCE_ReplaceBlockWord(int16_t sid, int16_t blockId, const char* word)
{
    if (sid != 1)
        return SSCE_BAD_SESSION_ID_ERR;
    SpellBlock* b = SpellFindBlock(blockId);
    if (!b)
        return SSCE_BAD_BLOCK_ID_ERR;
    int32_t start = 0, end = 0;
    if (!SpellWordAtCursor(*b, start, end))
        return SSCE_WORD_NOT_FOUND_ERR;
    b->text.replace(size_t(start), size_t(end - start), word ? word : "");
    // Before the new word, so that the next check covers it too.
    b->cursor = start;
    return 0;
}

// Answers how many bytes went, the blank included. In "a big dog" with the cursor at 2 the range
// [2, 5) grows to [2, 6): 4 bytes go and "a dog" stays. At the end of the text the blank before
// goes, so "a big" becomes "a".
int32_t SSCE_DelBlockWord(int16_t sid, int16_t blockId, char* deleted, int size)
{
    if (sid != 1)
        return SSCE_BAD_SESSION_ID_ERR;
    SpellBlock* b = SpellFindBlock(blockId);
    if (!b)
        return SSCE_BAD_BLOCK_ID_ERR;
    int32_t start = 0, end = 0;
    if (!SpellWordAtCursor(*b, start, end))
        return SSCE_WORD_NOT_FOUND_ERR;
    // The word goes with the blank that follows it, else the one before.
    if (end < int32_t(b->text.size()) && b->text[size_t(end)] == ' ')
        ++end;
    else if (start > 0 && b->text[size_t(start - 1)] == ' ')
        --start;
    if (deleted && size > 0)
        SpellCopyOut(b->text.substr(size_t(start), size_t(std::min(end - start, size - 1))), deleted, size);
    b->text.erase(size_t(start), size_t(end - start));
    b->cursor = start;
    return end - start;
}

int16_t SSCE_SetBlockCursor(int16_t sid, int16_t blockId, int32_t cursor)
{
    if (sid != 1)
        return SSCE_BAD_SESSION_ID_ERR;
    SpellBlock* b = SpellFindBlock(blockId);
    if (!b)
        return SSCE_BAD_BLOCK_ID_ERR;
    // The end of the text is a valid place. A refused value leaves the old cursor, which keeps the
    // range SSCE_DelBlockText and SSCE_InsertBlockText need.
    if (cursor < 0 || cursor > int32_t(b->text.size()))
        return SSCE_WORD_NOT_FOUND_ERR;
    b->cursor = cursor;
    return 0;
}

int16_t SSCE_DelBlockText(int16_t sid, int16_t blockId, int32_t count)
{
    if (sid != 1)
        return SSCE_BAD_SESSION_ID_ERR;
    SpellBlock* b = SpellFindBlock(blockId);
    if (!b)
        return SSCE_BAD_BLOCK_ID_ERR;
    // erase stops at the end of the text by itself, so a larger count removes just the rest, and a
    // negative one removes nothing.
    b->text.erase(size_t(b->cursor), size_t(std::max<int32_t>(count, 0)));
    return 0;
}

int16_t SSCE_InsertBlockText(int16_t sid, int16_t blockId, const char* text)
{
    if (sid != 1)
        return SSCE_BAD_SESSION_ID_ERR;
    SpellBlock* b = SpellFindBlock(blockId);
    if (!b)
        return SSCE_BAD_BLOCK_ID_ERR;
    // The cursor stays before the new text, so the next check reads it.
    b->text.insert(size_t(b->cursor), text ? text : "");
    return 0;
}

// Fills buffer with zero-terminated suggestions one after another and a further zero after the
// last, in hunspell's order. scoreCount limits the number even when scores is null.
int16_t SSCE_Suggest(int16_t sid, const char* word, int depth, char* buffer, int32_t size, int16_t* scores,
                     int scoreCount)
{
    if (sid != 1)
        return SSCE_BAD_SESSION_ID_ERR;
    if (!buffer || size < 1)
        return SSCE_BUFFER_TOO_SMALL_ERR;
    buffer[0] = 0;
    // lastMain is -1 or names a lexicon with a dictionary, so one found here can be asked without
    // a further test.
    SpellLexicon* lex = SpellFindLex(Spell().lastMain);
    if (!lex || !word || !*word)
        return 0;
    const std::vector<std::string> found = lex->dictionary->suggest(SpellToDictionary(*lex, word));
    int count = 0;
    int32_t used = 0;
    for (const std::string& s : found) {
        if (count >= depth || count >= scoreCount)
            break;
        const std::string w = SpellFromDictionary(*lex, s);
        // The 2 are the zero of this word and the one that closes the list: "chat" and "chats"
        // need 5 + 6 + 1 = 12 bytes.
        if (w.empty() || used + int32_t(w.size()) + 2 > size)
            break;
        std::memcpy(buffer + used, w.c_str(), w.size() + 1);
        used += int32_t(w.size()) + 1;
        // Made from the rank alone: 100, 95, 90 and so on.
        if (scores)
            scores[count] = int16_t(100 - 5 * count);
        ++count;
    }
    buffer[used] = 0;
    return int16_t(count);
}

// option may hold several bits; 1 means they are all set.
int32_t SSCE_GetOption(int16_t sid, uint32_t option)
{
    if (sid != 1)
        return SSCE_BAD_SESSION_ID_ERR;
    return (SpellOptions() & option) == option ? 1 : 0;
}

int32_t SSCE_SetOption(int16_t sid, uint32_t option, uint32_t value)
{
    if (sid != 1)
        return SSCE_BAD_SESSION_ID_ERR;
    // Starts from the stored bits; taking the field directly before its first read would lose the
    // others.
    uint32_t options = SpellOptions();
    const int32_t old = (options & option) == option ? 1 : 0;
    options = value ? options | option : options & ~option;
    Spell().options = options;
    // Written in decimal, as SpellOptions reads it back.
    SpellWriteProfile("Options", std::to_string(options));
    return old;
}
