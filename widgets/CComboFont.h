#pragma once
// The combo box of font names: each entry of the list is drawn in its own
// face (faces of the Western character set; others, symbol faces among
// them, in the combo's face so that their names stay readable), the closed
// field in the combo's own font. Typing jumps to the first name that is not
// below the typed text; a pause of one second starts the text again.
//
// Each item's data is a font record (FontList::Entry) that whoever fills
// the combo owns.
#include "widgets/PavoUIO.h"
#include "widgets/FontList.h"
#include "platform/win/CComboBox.h"

class QTimer;

class PAVOUIO_EXPORT CComboFont : public CComboBox {
    DECLARE_DYNAMIC(CComboFont)
public:
    static constexpr int kItemHeight = 25;
    static constexpr int kMaxTyped = 63;
    static constexpr int kTypeAheadMs = 1000;

    // A drop-down list over a rectangle of the parent.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
    int AddFont(const FontList::Entry* pFont);
    const FontList::Entry* GetFont(int nIndex) const;

    // A typed character: the index to select, -2 for none. Return selects
    // the current entry again and keeps the typed text.
    int OnCharToItem(UINT nChar);
    // The end of the pause: the typed text starts again.
    void OnTypeAheadTimer();
    CString GetTypedText() const { return CString(m_szTyped); }

private:
    bool OnKey(QObject* watched, int ch);

    int m_nItemHeight = kItemHeight;
    int m_nTyped = 0;
    char m_szTyped[kMaxTyped + 1] = {};
    QTimer* m_pTimer = nullptr;
};
