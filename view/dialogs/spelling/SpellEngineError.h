#pragma once
// The message box for a negative result code of the spelling engine: the
// code ("SSCE -4 : ") followed by the engine's text for it.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// The text shown for a code, read as a signed 16-bit number (0xFFFF is -1).
CString SpellEngineErrorText(int code);
void ShowSpellEngineError(int code);
