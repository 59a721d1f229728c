/*
 * Finds installed fonts with fontconfig and hands out shared faces and realized fonts. A LOGFONT
 * passes through three caches: realized fonts by the whole LOGFONT, matches by name, weight, slant
 * and charset, and loaded faces by file and index. Name substitution comes before matching, so
 * changing the substitutes empties the first two caches. The family list and the file search use
 * the same substitutes, so a substituted name can be offered and found although no such font is
 * installed.
 */
#include "platform/gdi/FontMapper.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

namespace {

std::string Lower(std::string s)
{
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // of a UTF-8 name could otherwise become.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

const std::vector<std::pair<std::string, std::string>>& BuiltInSubstitutes()
{
    static const std::vector<std::pair<std::string, std::string>> table = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Symbol", "Standard Symbols PS"},
        {"Wingdings", "DejaVu Sans"},
    };
    return table;
}

// Substituted only for the few marks the program draws in it: not offered
// as a face of its own.
constexpr const char* kMarksOnlyFace = "wingdings";

// A language whose letters the character set holds, to steer the match.
const char* LanguageOf(BYTE charset)
{
    // Null adds no language to the pattern, so the match then rests on name and style.
    switch (charset) {
    case GREEK_CHARSET: return "el";
    case TURKISH_CHARSET: return "tr";
    case BALTIC_CHARSET: return "lt";
    case RUSSIAN_CHARSET: return "ru";
    case EASTEUROPE_CHARSET: return "pl";
    default: return nullptr;
    }
}

// A letter that tells whether a face covers a character set.
struct CharsetProbe {
    BYTE charset;
    FcChar32 ch;
};
constexpr CharsetProbe kProbes[] = {
    {ANSI_CHARSET, 0x00E9},     {EASTEUROPE_CHARSET, 0x0150}, {RUSSIAN_CHARSET, 0x0416},
    {GREEK_CHARSET, 0x03A9},    {TURKISH_CHARSET, 0x011E},    {BALTIC_CHARSET, 0x0116},
};

// Outline faces only: TrueType and OpenType (CFF), not Type 1 or bitmaps.
bool IsOutlineFormat(FcPattern* font)
{
    FcChar8* format = nullptr;
    // A font that states no format counts as not an outline font.
    if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch)
        return false;
    const std::string f = reinterpret_cast<const char*>(format);
    return f == "TrueType" || f == "CFF";
}

// A symbol-encoded face: fontconfig says so, or its map holds nothing past
// Latin-1 (a face with a custom encoding shows its codes as they are; every
// text face has at least the typographic quotes or the euro).
bool IsSymbolFace(FcPattern* font, FcCharSet* chars)
{
    FcBool symbol = FcFalse;
    if (FcPatternGetBool(font, FC_SYMBOL, 0, &symbol) == FcResultMatch && symbol)
        return true;
    // One of these characters is enough to make it a text face.
    for (FcChar32 ch : {0x2019u, 0x20ACu, 0x2022u, 0x0131u, 0x0401u, 0x0391u})
        if (FcCharSetHasChar(chars, ch))
            return false;
    return true;
}

} // namespace

FontMapper& FontMapper::Instance()
{
    // Never destroyed: its faces hold Qt font engines, which must not be
    // released after Qt's own statics are gone at exit.
    static FontMapper* mapper = new FontMapper;
    return *mapper;
}

FontMapper::FontMapper()
{
    FcInit();
    SetFontSubstitutes({});
}

void FontMapper::SetFontSubstitutes(const std::vector<std::pair<std::string, std::string>>& substitutes)
{
    m_substitutes.clear();
    // Built-in pairs go in first, so a caller's pair for the same name, in whatever case, replaces
    // them. Pairs with an empty side are skipped.
    for (const auto& [from, to] : BuiltInSubstitutes())
        m_substitutes[Lower(from)] = {from, to};
    for (const auto& [from, to] : substitutes)
        if (!from.empty() && !to.empty())
            m_substitutes[Lower(from)] = {from, to};
    // Both caches hold results reached through the old substitutes. Loaded faces may stay, as they
    // are keyed by file and not by name.
    m_matches.clear();
    m_realized.clear();
}

std::string FontMapper::LogFontKey(const LOGFONT& lf)
{
    LOGFONT key = lf;
    // Bytes after the name's terminator can hold leftovers. Zeroing them gives equal requests
    // equal keys, since the key is the raw bytes of the structure.
    const size_t used = strnlen(lf.lfFaceName, LF_FACESIZE);
    std::memset(key.lfFaceName + used, 0, LF_FACESIZE - used);
    return std::string(reinterpret_cast<const char*>(&key), sizeof key);
}

std::shared_ptr<RealizedFont> FontMapper::Realize(const LOGFONT& lf)
{
    const std::string key = LogFontKey(lf);
    if (auto it = m_realized.find(key); it != m_realized.end())
        return it->second;
    auto face = Match(lf);
    // A failure is not stored among the realized fonts, but Match remembers it, so asking again
    // stays cheap.
    if (!face)
        return nullptr;
    // When full, the cache is emptied as a whole. Fonts still in use live on through their
    // callers' shared pointers; a later request just builds a new one.
    if (m_realized.size() >= kMaxRealized)
        m_realized.clear();
    auto font = std::make_shared<RealizedFont>(lf, face);
    m_realized.emplace(key, font);
    return font;
}

std::string FontMapper::Substitute(const std::string& face) const
{
    // One step only: the replacement is not looked up again, so pairs that point at each other
    // cannot loop.
    const auto it = m_substitutes.find(Lower(face));
    return it == m_substitutes.end() ? face : it->second.second;
}

std::shared_ptr<FontFace> FontMapper::Match(const LOGFONT& lf)
{
    // A name may fill the whole array without a terminator, hence the bounded length.
    std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    face = Substitute(face);
    if (face.empty()) {
        // Without a name the family bits choose a generic face: roman gives serif, modern or fixed
        // pitch gives monospace, anything else sans-serif.
        const int family = lf.lfPitchAndFamily & 0xF0;
        face = family == FF_ROMAN ? "serif" : (family == FF_MODERN || (lf.lfPitchAndFamily & 3) == FIXED_PITCH) ? "monospace" : "sans-serif";
    }
    const bool bold = lf.lfWeight >= FW_SEMIBOLD;
    // Size is left out, so all heights of one style share a match. Weight 0 and FW_NORMAL give the
    // same key, just as both ask for the regular weight below.
    const std::string key = Lower(face) + '|' + std::to_string(lf.lfWeight ? lf.lfWeight : FW_NORMAL) + '|' +
                            (lf.lfItalic ? "i" : "") + '|' + std::to_string(lf.lfCharSet);
    if (auto it = m_matches.find(key); it != m_matches.end())
        return it->second;

    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(lf.lfWeight ? int(lf.lfWeight) : (bold ? 700 : 400)));
    FcPatternAddInteger(pattern, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (const char* lang = LanguageOf(lf.lfCharSet))
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    // Fontconfig needs both substitutions, in this order, before FcFontMatch: first the user's
    // configuration rules, then defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::shared_ptr<FontFace> found;
    FcChar8* file = nullptr;
    int index = 0;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The file string belongs to the matched pattern, so it is copied before that pattern is
        // destroyed.
        const std::string path = reinterpret_cast<const char*>(file);
        // Different names or weights can resolve to the same file and index; they then share one
        // FontFace with its advance cache. The index tells apart the faces of a collection file.
        auto& cached = m_faces[path + '#' + std::to_string(index)];
        if (!cached)
            cached = FontFace::Load(path, index);
        found = cached;
    }
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    // An unsuccessful result is stored too, as null, which saves repeating the search.
    m_matches[key] = found;
    return found;
}

std::vector<FontMapper::Family> FontMapper::Families()
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Only the properties named here are present in the listed patterns, so whatever the loop and
    // its helpers read must be among them.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_CHARSET, FC_SPACING, FC_FONTFORMAT, FC_SYMBOL, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    std::map<std::string, Family> families;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* name = nullptr;
        FcCharSet* chars = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &name) != FcResultMatch || !IsOutlineFormat(set->fonts[i]))
            continue;
        // Fontconfig lists each style separately; they merge here under the family name, and the
        // charsets become the union of what the styles cover.
        Family& fam = families[reinterpret_cast<const char*>(name)];
        fam.name = reinterpret_cast<const char*>(name);
        int spacing = 0;
        if (FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing) == FcResultMatch)
            fam.fixedPitch = spacing == FC_MONO;
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &chars) != FcResultMatch)
            continue;
        if (IsSymbolFace(set->fonts[i], chars)) {
            if (std::find(fam.charsets.begin(), fam.charsets.end(), BYTE(SYMBOL_CHARSET)) == fam.charsets.end())
                fam.charsets.push_back(SYMBOL_CHARSET);
            // A symbol face is not probed for letters, so this style adds nothing but the symbol
            // charset.
            continue;
        }
        for (const CharsetProbe& probe : kProbes)
            if (FcCharSetHasChar(chars, probe.ch) &&
                std::find(fam.charsets.begin(), fam.charsets.end(), probe.charset) == fam.charsets.end())
                fam.charsets.push_back(probe.charset);
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);

    std::vector<Family> out;
    for (auto& [name, fam] : families) {
        std::sort(fam.charsets.begin(), fam.charsets.end());
        // Families for which no probe letter was found are left out.
        if (!fam.charsets.empty())
            out.push_back(fam);
    }
    // Substituted names are offered as families of their own: Arial appears with the charsets of
    // Liberation Sans when that is installed and Arial is not. They follow the installed families,
    // so the list as a whole is not sorted by name.
    for (const auto& [key, names] : m_substitutes) {
        const auto target = families.find(names.second);
        if (target == families.end() || families.count(names.first) || key == kMarksOnlyFace)
            continue;
        Family fam = target->second;
        fam.name = names.first;
        if (!fam.charsets.empty())
            out.push_back(fam);
    }
    return out;
}

bool FontMapper::FindFile(const std::string& face, std::string& fullName, std::string& file)
{
    if (face.empty())
        return false;
    // The Windows registry names a face's files by full name; the shortest
    // full name that begins with the face is its regular style.
    auto search = [&](const std::string& wanted) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcObjectSet* objects = FcObjectSetBuild(FC_FULLNAME, FC_FILE, FC_FONTFORMAT, nullptr);
        FcFontSet* set = FcFontList(nullptr, pattern, objects);
        const std::string key = Lower(wanted);
        bool found = false;
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8* name = nullptr;
            FcChar8* path = nullptr;
            if (!IsOutlineFormat(set->fonts[i]) ||
                FcPatternGetString(set->fonts[i], FC_FULLNAME, 0, &name) != FcResultMatch ||
                FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) != FcResultMatch)
                continue;
            const std::string n = reinterpret_cast<const char*>(name);
            const std::string f = reinterpret_cast<const char*>(path);
            // Compares just the beginning, ignoring case, so a longer name such as one ending in
            // Bold also passes.
            if (Lower(n).compare(0, key.size(), key) != 0)
                continue;
            // Of "Liberation Sans Bold" and "Liberation Sans" the shorter wins. At equal length
            // the smaller path decides, which makes the answer independent of the order fontconfig
            // lists fonts in.
            if (!found || n.size() < fullName.size() || (n.size() == fullName.size() && f < file)) {
                fullName = n;
                file = f;
                found = true;
            }
        }
        if (set)
            FcFontSetDestroy(set);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        return found;
    };
    if (search(face))
        return true;
    const std::string target = Substitute(face);
    // The substitute is tried only if it really differs, as the same search has just failed. On
    // success the full name returned is then the substitute's, not the one asked for.
    return Lower(target) != Lower(face) && search(target);
}
