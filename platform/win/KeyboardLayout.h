#pragma once
// The keyboard layout's language, as the low word of GetKeyboardLayout(0)
// gives it: a Windows language identifier, from the input method's locale.
#include "platform/win/WinTypes.h"

class QLocale;

// The language identifier of a locale: the languages whose text needs
// another character set, and the common Western ones; 0 (neutral) for
// any other.
WORD LanguageIdOfLocale(const QLocale& locale);
// The current keyboard layout's language identifier.
WORD GetKeyboardLanguageId();
// Tests: a language identifier answered instead of the input method's (0
// gives the input method back).
void SetKeyboardLanguageIdForTest(WORD langId);
