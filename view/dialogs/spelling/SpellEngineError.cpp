/*
 * Turns a spelling engine result code into a message: the code is narrowed to 16 bits, looked up
 * in a table of string ids and shown in a box.
 */
#include "view/dialogs/spelling/SpellEngineError.h"

#include "platform/win/AfxMessageBox.h"

#include <cstdint>

namespace {

// The string of each code from -1 to -26; 0 where the engine defines none.
constexpr UINT kSpellErrorStrings[26] = {
    51547, 51548, 51549, 51550, 51551, 51552, 51553, 51554, 51555, 0,     0,     51556, 51557,
    51558, 51559, 51560, 51561, 0,     51562, 51563, 0,     51564, 51565, 51566, 51567, 51568};
constexpr UINT kSpellErrorUnknown = 51569;

} // namespace

CString SpellEngineErrorText(int code)
{
    const int value = int16_t(uint16_t(code));
    UINT id = kSpellErrorUnknown;
    // Code -4 reads index 3, string 51550; the gaps at -10, -11, -18 and -21, like codes outside
    // the table, keep the fallback string.
    if (value <= -1 && value >= -26 && kSpellErrorStrings[-value - 1] != 0)
        id = kSpellErrorStrings[-value - 1];
    CString text, message;
    text.Format("SSCE %d : ", value);
    message.LoadString(id);
    return text + message;
}

void ShowSpellEngineError(int code) { AfxMessageBox(SpellEngineErrorText(code), MB_OK); }
