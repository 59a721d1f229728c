#pragma once
// CParseRTF: a small table-driven RTF reader. It keeps the character,
// paragraph, section and document properties in a stack of groups and hands
// every character of a normal destination to PrintChar; everything else
// (fonts, colours, pictures, headers) is read past. RTF comes from other
// programs: damaged text ends the parse with a result, never a crash, and
// lengths and counts read from it are bounded by the text itself.
#include "platform/afx/AfxTypes.h"

#include <cstddef>

class CParseRTF {
public:
    // Parse results.
    enum {
        kOk = 0,
        kStackUnderflow = 1, // a group closed that was never opened
        kStackOverflow = 2,  // no memory to save a state
        kUnmatchedBrace = 3, // groups left open at the end
        kInvalidHex = 4,
        kBadTable = 5,
        kAssertion = 6, // an invalid input state
        kEndOfFile = 7, // the text ended inside a control word
    };

    CParseRTF() = default;
    virtual ~CParseRTF();
    CParseRTF(const CParseRTF&) = delete;
    CParseRTF& operator=(const CParseRTF&) = delete;

    // Parses the text up to its length or its first zero byte.
    int Parse(const char* text, size_t length);

    // One character of a normal destination; the reader itself drops it.
    virtual int PrintChar(BYTE ch);

    BOOL IsBold() const { return m_chp.bold != 0; }
    BOOL IsItalic() const { return m_chp.italic != 0; }
    BOOL IsUnderline() const { return m_chp.underline != 0; }
    int GetDepth() const { return m_depth; }

    // "\uN" types N in this code page, when it holds the character.
    void SetCodePage(UINT codePage) { m_codePage = codePage; }

    struct CharProps {
        BYTE bold = 0, underline = 0, italic = 0;
    };
    struct ParaProps {
        int leftIndent = 0, rightIndent = 0, firstIndent = 0, just = 0;
    };
    struct SectProps {
        int columns = 0, breakKind = 0, pageNumberX = 0, pageNumberY = 0, pageNumberFormat = 0;
    };
    struct DocProps {
        int paperWidth = 0, paperHeight = 0, marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
        int firstPage = 0;
        BYTE facing = 0, landscape = 0;
    };

private:
    struct SavedState;

    int PushState();
    int PopState();
    int ParseControlWord();
    int TranslateKeyword(const char* keyword, int param, bool hasParam);
    int ApplyProperty(int property, int value);
    int ParseSpecial(int action, int param, bool hasParam);
    int ParseChar(BYTE ch);
    int PrintUnicode(int code);
    void FreeStates();

    CharProps m_chp;
    ParaProps m_pap;
    SectProps m_sep;
    DocProps m_dop;
    int m_depth = 0;
    int m_destination = 0; // 0 normal, 1 skip
    int m_input = 0;       // 0 normal, 1 binary, 2 hexadecimal
    SavedState* m_saved = nullptr;
    long long m_binCount = 0;
    int m_param = 0;
    BYTE m_skipUnknown = 0;
    int m_fallbackCount = 1; // "uc": characters that stand in after "\uN"
    int m_fallbackLeft = 0;  // of those, still to skip
    int m_hexValue = 0;
    int m_hexDigits = 0;
    UINT m_codePage = 1252;
    const char* m_pos = nullptr;
    const char* m_end = nullptr;
};
