/*
 * Finds where a word may be hyphenated by asking libhyphen and turning its answer into one code
 * per letter. The current library number and the dictionaries loaded so far sit in one
 * process-wide record, and ddSetLangnum, Hyphen::SetDictionaryPath and ddhyphen hold its mutex
 * while they use it. A caller picks a number first; ddhyphen then loads that number's dictionary
 * if need be, converts the word and translates the points, including those where the spelling
 * changes.
 */
#include "platform/text/Hyphen.h"

#include "platform/afx/CodePage.h"

#include <QString>
#include <hyphen.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

struct HyphenDictFree {
    void operator()(HyphenDict* d) const { hnj_hyphen_free(d); }
};

struct HyphenLibrary {
    std::mutex lock;
    int langnum = 0;
    std::map<int, std::string> paths;                           // overrides
    // A null is kept as well, so a number whose load failed is not tried again at the next word;
    // SetDictionaryPath drops the entry to force a new load.
    std::map<int, std::unique_ptr<HyphenDict, HyphenDictFree>> loaded; // null: none
};

HyphenLibrary& HyphenLib()
{
    static HyphenLibrary lib;
    return lib;
}

const char* SystemHyphenDictionary(int langnum)
{
    switch (langnum) {
    case 42: return "/usr/share/hyphen/hyph_en_US.dic";
    case 7: return "/usr/share/hyphen/hyph_fr.dic";
    // Debian ships no patterns of the old German spelling.
    case 8:
    case 50: return "/usr/share/hyphen/hyph_de_DE.dic";
    case 17: return "/usr/share/hyphen/hyph_es_ES.dic";
    case 11: return "/usr/share/hyphen/hyph_it_IT.dic";
    case 4: return "/usr/share/hyphen/hyph_nl_NL.dic";
    case 18: return "/usr/share/hyphen/hyph_sv_SE.dic";
    default: return nullptr;
    }
}

// The caller must hold lib.lock. The pointer stays owned by lib.loaded and dies when
// SetDictionaryPath erases the entry.
HyphenDict* LoadedDictionary(HyphenLibrary& lib, int langnum)
{
    auto it = lib.loaded.find(langnum);
    if (it == lib.loaded.end()) {
        HyphenDict* d = nullptr;
        auto p = lib.paths.find(langnum);
        const char* path = p != lib.paths.end() ? p->second.c_str() : SystemHyphenDictionary(langnum);
        if (path)
            d = hnj_hyphen_load(path);
        it = lib.loaded.emplace(langnum, std::unique_ptr<HyphenDict, HyphenDictFree>(d)).first;
    }
    return it->second.get();
}

// Owns the arrays libhyphen allocates for spelling changes; the destructor frees them on each way
// out of ddhyphen.
struct HyphenReplacements {
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    int count = 0;
    ~HyphenReplacements()
    {
        if (rep)
            for (int i = 0; i < count; ++i)
                std::free(rep[i]);
        std::free(rep);
        std::free(pos);
        std::free(cut);
    }
};

} // namespace

void ddSetLangnum(int langnum)
{
    HyphenLibrary& lib = HyphenLib();
    std::lock_guard guard(lib.lock);
    lib.langnum = langnum;
}

void Hyphen::SetDictionaryPath(int langnum, const char* path)
{
    HyphenLibrary& lib = HyphenLib();
    std::lock_guard guard(lib.lock);
    if (path && *path)
        lib.paths[langnum] = path;
    else
        lib.paths.erase(langnum);
    lib.loaded.erase(langnum);
}

int ddhyphen(const char* word, char* pattern, char* work)
{
    (void)work;
    // A word of 159 bytes is the longest taken: with its closing zero it fills the 160 of pattern.
    const size_t length = ::strnlen(word, Hyphen::kBufferSize);
    if (length == 0 || length >= size_t(Hyphen::kBufferSize))
        return 0;
    HyphenLibrary& lib = HyphenLib();
    std::lock_guard guard(lib.lock);
    HyphenDict* dict = LoadedDictionary(lib, lib.langnum);
    if (!dict)
        return 0;

    // Patterns are lower case; a UTF-8 dictionary answers one point per
    // character, any other one per byte (taken as Latin-1).
    const QString text = CodePage::ToUnicode(std::string_view(word, length)).toLower();
    // Letters are matched to points by index, so a conversion or lower-casing that changes the
    // length ends here.
    if (text.size() != qsizetype(length))
        return 0;
    std::string bytes;
    if (dict->utf8) {
        bytes = text.toStdString();
    } else {
        const QByteArray latin = text.toLatin1();
        bytes.assign(latin.constData(), size_t(latin.size()));
    }
    if (bytes.empty() || bytes.size() > 4 * size_t(Hyphen::kBufferSize))
        return 0;
    // libhyphen asks for five bytes more than the word.
    std::string hyphens(bytes.size() + 5, '\0');
    HyphenReplacements r;
    r.count = int(bytes.size());
    if (hnj_hyphen_hyphenate2(dict, bytes.c_str(), int(bytes.size()), hyphens.data(), nullptr, &r.rep, &r.pos,
                              &r.cut) != 0)
        return 0;

    // Per letter from here (the UTF-8 answer is per character already).
    const int n = int(length);
    std::memset(pattern, '0', size_t(n));
    pattern[n] = 0;
    // An odd digit allows a break after letter i; the last letter is left out, as nothing follows
    // it.
    for (int i = 0; i + 1 < n; ++i) {
        if ((hyphens[size_t(i)] - '0') % 2 == 0)
            continue;
        if (!r.rep || !r.rep[i]) {
            pattern[i] = '2';
            continue;
        }
        // A change at the point: only ck -> k-k and a doubled letter
        // (xy -> xx-y) are ours.
        const QString change = QString::fromUtf8(r.rep[i]);
        const qsizetype eq = change.indexOf(u'=');
        // First letter of the changed stretch. In "zucker" with i = 2, pos 1, cut 2 and the change
        // "k=k", start is 2, the region is "ck" and pattern[2] becomes 'c'. In "schiffahrt" with i
        // = 4, pos 1, cut 2 and "ff=f", start is 4 and 'd' lands on the second f, at 5.
        const int start = i - r.pos[i] + 1;
        const int cut = r.cut[i];
        if (eq < 0 || start < 0 || cut < 1 || start + cut > n)
            continue;
        const QString before = change.left(eq), after = change.mid(eq + 1);
        const QString region = text.mid(start, cut);
        if (after != region.mid(1))
            continue;
        if (region == u"ck" && before == u"k")
            pattern[start] = 'c';
        else if (before.size() == 2 && before[0] == region[0] && before[1] == region[0] && start + 1 < n)
            pattern[start + 1] = 'd';
    }
    return n;
}
