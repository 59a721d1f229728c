#pragma once
// File operations of the Windows API over Qt, with '/' paths in the ANSI
// code page (UTF-8 on disk).
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// Copies a file; when bFailIfExists is FALSE an existing target is replaced.
BOOL CopyFile(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName, BOOL bFailIfExists);

// Creates the folder and any missing folder above it. FALSE when it already
// exists or cannot be made.
BOOL CreateDirectory(LPCTSTR lpPathName, void* lpSecurityAttributes = nullptr);

// Windows file names ignore case, so names the program builds (upper-case
// content names such as PAPER/TRUECOL/PIC.PNG) must find files whatever their
// case on disk. Each component is matched exactly first, then without regard
// to case. The path is rewritten with the spelling found on disk as far as it
// exists (the rest is left as given); TRUE when the whole path exists.
BOOL FindPathNoCase(CString& path);
