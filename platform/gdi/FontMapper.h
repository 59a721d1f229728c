#pragma once
// Finds the installed face for a LOGFONT. The program's face substitutes come
// first (the Windows faces map to their metric-compatible Liberation faces;
// SetFontSubstitutes adds the profile's "FontSubstitutes" entries), then
// fontconfig picks the file for the family, weight, slant and the language
// of the character set.
#include "platform/gdi/FontFace.h"

#include <map>
#include <unordered_map>
#include <utility>

class FontMapper {
public:
    static FontMapper& Instance();

    // Replaces the extra substitutes (face -> face, names compared without
    // regard to case); the built-in Windows faces stay unless overridden.
    void SetFontSubstitutes(const std::vector<std::pair<std::string, std::string>>& substitutes);
    // The face name a request for `face` is looked up under.
    std::string Substitute(const std::string& face) const;

    // Never null while any scalable font is installed.
    std::shared_ptr<FontFace> Match(const LOGFONT& lf);
    // The face at the described size; null when no face matches. Fonts made
    // from equal descriptions share it, and with it the glyphs already
    // rendered, so a font made again for every paint costs no rendering.
    std::shared_ptr<RealizedFont> Realize(const LOGFONT& lf);
    // Equal for descriptions that make the same font (the bytes after the
    // face name's end carry no meaning).
    static std::string LogFontKey(const LOGFONT& lf);
    // Realized fonts kept (then all dropped).
    static constexpr size_t kMaxRealized = 512;

    struct Family {
        std::string name;
        std::vector<BYTE> charsets;
        bool fixedPitch = false;
    };
    // Installed TrueType and OpenType families with the character sets they
    // cover (symbol-encoded faces: the symbol set only), and
    // the substituted Windows names whose target is installed.
    std::vector<Family> Families();

    // The outline font file of a face: the first (shortest) full name that
    // begins with the face, without regard to case; for a substituted
    // Windows face, its target's. False when none or the face is empty.
    bool FindFile(const std::string& face, std::string& fullName, std::string& file);

private:
    FontMapper();
    std::map<std::string, std::pair<std::string, std::string>> m_substitutes; // lower-case key -> (from, to)
    std::map<std::string, std::shared_ptr<FontFace>> m_faces;   // by file
    std::map<std::string, std::shared_ptr<FontFace>> m_matches; // by request
    std::unordered_map<std::string, std::shared_ptr<RealizedFont>> m_realized; // by LogFontKey
};
