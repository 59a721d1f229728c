#pragma once
// The program's own folders. Paths are '/' paths in the ANSI code page.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// The application-data folder, $XDG_DATA_HOME/Pavonel/, created when missing
// (failures ignored). Per-user and all-users (bCommon) are the same folder: a
// normal account cannot write a machine-wide one; what the program ships for
// all users is read from the content folder when this one lacks it. Empty
// when the data folder cannot be had.
CString GetAppDataFolder(BOOL bCommon);

// The path up to and including its last '/'; the path itself when it has none.
CString GetFolderOfPath(LPCTSTR path);

// The user's home folder with a trailing '/': the first value of the folder
// settings.
CString HomeFolder();
