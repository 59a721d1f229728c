#pragma once
// CTTZone: graphic text of the master page whose look every page shares
// while its text differs from page to page. It keeps one text a page and
// shows the current page's, or "Zone éditable" when that text is empty; its
// characters hold the text drawn last. Its own text is never edited in place.
#include "graphictext/CTTFixedText.h"
#include "platform/afx/CArray.h"
#include "undo/CEditZoneTask.h"

class CTTZone : public CTTFixedText, public CZonePageTexts {
    DECLARE_SERIAL(CTTZone)

public:
    CTTZone();

    // The block part, then the page texts in the string-array form. The
    // held text is not stored.
    void Serialize(CArchive& ar) override;
    // The current page's text, built into characters only when the page or
    // the text changed since the last paint.
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
              COLORREF color, INT_PTR flag) override;
    // The page texts with the block; the held text stays behind.
    void CopyTo(CDraw* pTarget) override;
    int GetTextKind() override { return 3; }

    // Page hooks: the texts follow their pages when pages are removed,
    // inserted or moved.
    BOOL TakePageText(int pageIndex) override;
    BOOL InsertPageText(int pageIndex, BOOL bUseHeld) override;
    BOOL HoldPageText(int pageIndex) override;
    // The page's text becomes the characters (a page copy shows it).
    BOOL SelectPageText(int pageIndex) override;

    // The current page's text; empty beyond the list.
    void GetText(CString& text, int mode) override;
    CString GetPageText(int pageIndex) const override;
    // Grows the list to hold pageIndex.
    void SetPageText(int pageIndex, const CString& text) override;

    CStringArray m_aPageTexts; // text i belongs to page i
    CString m_strHeldText;     // a page's text while its page is moved or removed
    int m_nTextBuilds = 0;     // how many times the characters were built

private:
    // Builds the characters from page pageIndex's text unless they already
    // show it.
    void ShowPage(int pageIndex);

    int m_nShownPage = -1;
    CString m_strShownSource; // the text given to SetText
    CString m_strShownChars;  // what the characters read after it
};
