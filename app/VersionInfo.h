#pragma once
// The program's version information: the language of its version block
// (0 English, 1 French, 2 German, 3 Spanish, 4 Italian), which decides the
// catalogue and spelling languages, and the strings the about box shows and
// documents record. The block is compiled into the program.
#include "platform/afx/CString.h"

class VersionInfo {
public:
    // Takes the compiled version block: its first translation gives the
    // language index.
    void Load();

    // The language index of a translation's language id (0x40C French...);
    // any other id, even a regional variant, is English (0).
    static int LanguageIndexOf(WORD languageId);
    // The string-table key of the language index ("040C04B0\").
    CString GetBlockKey() const;

    CString GetFileDescription() const;
    CString GetProductName() const;
    CString GetProductVersion() const;
    CString GetLegalCopyright() const;
    CString GetCompanyName() const;

    int m_languageIndex = 1;

private:
    CString Value(const char* name) const;
    bool m_loaded = false;
};

// The running Windows version's name and code (used to choose a font
// list), from the version query's platform id, major, minor and build.
struct WindowsVersion {
    const char* name;
    int code;
};
WindowsVersion WindowsVersionOf(DWORD platformId, DWORD major, DWORD minor, DWORD build);
// Copies the name of the running version (at most size - 1 characters);
// 1 when the version could be read. There is no Windows version here:
// "unknown Windows version", code 0, answer 0.
int GetWindowsVersionName(char* buffer, int size);
// The code of the last GetWindowsVersionName.
int GetWindowsVersionCode();
