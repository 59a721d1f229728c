#pragma once
// The character set that a keyboard language writes in.
#include "platform/afx/AfxTypes.h"

// GDI character set of a Windows language identifier: 204 Cyrillic, 238
// Central European, 161 Greek, 162 Turkish, 186 Baltic, 0 for every other.
BYTE CharsetFromLangId(int langId);
