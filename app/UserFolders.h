#pragma once
// The user's folders the program writes without asking: the data folder
// (recovery files, label grids, style libraries) and the settings file's
// folder. A read-only or full home makes them fail in silence; the start
// says so once.
#include "platform/afx/CString.h"

#include <QString>

// Whether a file can be made and filled in the folder, made when missing.
bool CanWriteInFolder(const QString& folder);

// The start-up's message naming the folders that cannot be written and
// what will not work; empty when both can be.
CString UnwritableFoldersMessage(const QString& dataFolder, const QString& settingsFolder);
