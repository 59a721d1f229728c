#pragma once
// The program's French texts written in its sources (dialog templates,
// menus) are UTF-8; they become code-page strings here.
#include "platform/afx/CString.h"

inline CString Utf8(const char* text) { return CString::FromUtf8(text); }
