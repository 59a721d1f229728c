#pragma once
// CBitmapButton: a push button drawn with up to four pictures (up, pressed,
// focused, disabled), named bitmaps of the Qt resource folder
// :/pavonel/bitmaps/ (NAME.png). A state without a picture is drawn with
// the up picture.
#include "platform/win/CButton.h"

#include <QImage>

class CBitmapButton : public CButton {
    DECLARE_DYNAMIC(CBitmapButton)
public:
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    // FALSE when the up picture is missing.
    BOOL LoadBitmaps(LPCTSTR lpszUp, LPCTSTR lpszDown = nullptr, LPCTSTR lpszFocus = nullptr,
                     LPCTSTR lpszDisabled = nullptr);
    // The picture drawn now.
    QImage CurrentImage() const;

private:
    QImage m_images[4];
};
