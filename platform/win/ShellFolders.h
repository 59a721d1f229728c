#pragma once
// The shell's special folders as XDG folders:
//   CSIDL_APPDATA, CSIDL_COMMON_APPDATA  -> $XDG_DATA_HOME (a normal account
//                                           cannot write a machine-wide folder)
//   CSIDL_PERSONAL                       -> the XDG documents folder
//   CSIDL_MYPICTURES                     -> the XDG pictures folder
// Paths use '/' and carry no trailing separator.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_COMMON_APPDATA = 0x0023;
constexpr int CSIDL_MYPICTURES = 0x0027;

// FALSE (and an empty path) for an unknown folder id, when the folder is
// missing and bCreate is FALSE, when it cannot be created, or when its name
// holds characters the ANSI code page lacks.
BOOL SHGetSpecialFolderPath(CString& path, int csidl, BOOL bCreate);
