#pragma once
// A preview box showing one character as large as the box: white, inside
// two sunken and two raised frames. The owner writes the face, character
// set and character, then invalidates the control.
#include "widgets/PavoUIO.h"
#include "platform/win/CWnd.h"

class PAVOUIO_EXPORT CSymbolCtrl : public CWnd {
    DECLARE_DYNAMIC(CSymbolCtrl)
public:
    CSymbolCtrl() = default;

    // Paints the box over the client rectangle; the inner box, three pixels
    // inside the last frame, holds the character.
    void Draw(CDC* pDC, const CRect& client) const;
    static CRect InnerBox(const CRect& client) { return CRect(client.left + 4, client.top + 4, client.right - 4,
                                                               client.bottom - 4); }

    CString m_strFace; // at most 31 characters
    BYTE m_nCharSet = 0;
    BYTE m_ch = 0;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
