/*
 * Serves the program's product strings from a compiled table, and maps Windows version numbers to
 * a name and a code. Load sets the language index from the table's translation; until it has run,
 * the string getters return empty strings. They go through Value, which first checks that the
 * current index still selects the table's key, then searches by name. The Windows functions stand
 * apart from the class: WindowsVersionOf is a pure lookup, while GetWindowsVersionName sets the
 * code that GetWindowsVersionCode returns.
 */
#include "app/VersionInfo.h"

#include "document/DocumentFormat.h"

#include <cstring>

namespace {

struct BlockString {
    const char* name;
    const char* value; // UTF-8
};

// The version block of the program: one French string table. Its product
// name and version are what documents and clipboard data carry in their
// header, so they are the header's own strings: readers derive the format
// generation from "Version 5.11".
constexpr WORD kTranslation = 0x040C;
const BlockString kStrings[] = {
    {"FileDescription", "Pavonel Brisko Direvizare 5"},
    {"ProductName", kFileProductName},
    {"ProductVersion", kFileProductVersion},
    {"LegalCopyright", "Copyright © Tavix"},
    {"CompanyName", "Tavix"},
};

// Indexed by the result of LanguageIndexOf, so both must keep the same order: 0x40C gives 1, and
// entry 1 is the 040C04B0 key.
const char* const kBlockKeys[] = {"040904B0\\", "040C04B0\\", "040704B0\\", "040A04B0\\", "041004B0\\"};

int g_versionCode = 0;

} // namespace

void VersionInfo::Load()
{
    m_languageIndex = LanguageIndexOf(kTranslation);
    m_loaded = true;
}

int VersionInfo::LanguageIndexOf(WORD languageId)
{
    switch (languageId) {
    case 0x40C:
        return 1;
    case 0x407:
        return 2;
    case 0x40A:
        return 3;
    case 0x410:
        return 4;
    default:
        return 0;
    }
}

CString VersionInfo::GetBlockKey() const
{
    // The index is a public field, so it can hold any number; one outside 0 to 4 falls back to
    // entry 0 instead of reading past the table.
    const int index = m_languageIndex >= 0 && m_languageIndex <= 4 ? m_languageIndex : 0;
    return kBlockKeys[index];
}

CString VersionInfo::Value(const char* name) const
{
    // The compiled table is the French one; another key has no strings.
    if (!m_loaded || GetBlockKey() != kBlockKeys[LanguageIndexOf(kTranslation)])
        return CString();
    for (const BlockString& s : kStrings)
        if (std::strcmp(s.name, name) == 0)
            return CString::FromUtf8(s.value);
    return CString();
}

CString VersionInfo::GetFileDescription() const { return Value("FileDescription"); }
CString VersionInfo::GetProductName() const { return Value("ProductName"); }
CString VersionInfo::GetProductVersion() const { return Value("ProductVersion"); }
CString VersionInfo::GetLegalCopyright() const { return Value("LegalCopyright"); }
CString VersionInfo::GetCompanyName() const { return Value("CompanyName"); }

WindowsVersion WindowsVersionOf(DWORD platformId, DWORD major, DWORD minor, DWORD build)
{
    const WindowsVersion unknown{"unknown Windows version", 0};
    // Windows 95, 98 and ME repeat the major and minor version in the high word of the build
    // number, so only the low word is compared: 0x040A07CE becomes 0x07CE, 1998, which with minor
    // 10 is Windows 98.
    build &= 0xFFFF;
    if (platformId == 1 && major == 4) {
        if (minor < 10) {
            if (build == 950)
                return {"Windows 95", 1};
            if (build >= 951 && build <= 1080)
                return {"Windows 95 SP1", 2};
            return build > 1080 ? WindowsVersion{"Windows 95 OSR2", 3} : unknown;
        }
        if (minor == 10) {
            if (build == 1998)
                return {"Windows 98", 4};
            if (build >= 1999 && build <= 2182)
                return {"Windows 98 SP1", 5};
            return build >= 2183 ? WindowsVersion{"Windows 98 SE", 6} : unknown;
        }
        return minor == 90 ? WindowsVersion{"Windows ME", 7} : unknown;
    }
    if (platformId == 2) {
        if (major == 3 && minor == 51)
            return {"Windows NT 3.51", 101};
        if (major == 4 && minor == 0)
            return {"Windows NT 4", 102};
        if (major == 5 && minor == 0)
            return {"Windows 2000", 103};
        if (major == 5 && minor == 1)
            return {"Windows XP", 104};
        return unknown;
    }
    return platformId == 3 ? WindowsVersion{"Windows CE", 201} : unknown;
}

int GetWindowsVersionName(char* buffer, int size)
{
    if (buffer && size > 0) {
        // strncpy writes no terminator when it cuts the text, so the last byte is set separately:
        // with size 8 the buffer holds "unknown".
        std::strncpy(buffer, "unknown Windows version", size_t(size) - 1);
        buffer[size - 1] = '\0';
    }
    g_versionCode = 0;
    return 0;
}

int GetWindowsVersionCode() { return g_versionCode; }
