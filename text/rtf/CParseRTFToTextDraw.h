#pragma once
// CParseRTFToTextDraw: types the characters of an RTF text into the text
// object being edited, each in the given face with the bold, italic and
// underline the RTF gives it.
#include "text/CFontCaract.h"
#include "text/rtf/CParseRTF.h"

class CTextDraw;

class CParseRTFToTextDraw : public CParseRTF {
public:
    // Parses the text into pTarget; answers the parse result (characters
    // typed before an error stay).
    int Run(const char* text, size_t length, const CFontCaract& font, CTextDraw* pTarget);

    int PrintChar(BYTE ch) override;

private:
    CFontCaract m_font;
    CTextDraw* m_pTarget = nullptr;
};
