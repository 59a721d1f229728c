#pragma once
// CFontCaract: the font description of characters about to be typed: the
// face name and its character set.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CFontCaract {
public:
    CFontCaract() = default;
    CFontCaract(const CString& face, BYTE charSet) : m_strFace(face.Left(63)), m_nCharSet(charSet) {}

    CString m_strFace;
    BYTE m_nCharSet = 0;
};
