#pragma once
// CComboSymboleTexte: a drop-down combo whose items are texts or single
// characters of a symbol font, each drawn in its own face; the edit field
// switches to the symbol face of the chosen item. The owner calls
// OnSelchange when the selection changes.
#include "platform/win/CComboBox.h"
#include "widgets/PavoUIO.h"

#include <QFont>
#include <memory>
#include <vector>

class CDC;

class PAVOUIO_EXPORT CComboSymboleTexte : public CComboBox {
    DECLARE_DYNAMIC(CComboSymboleTexte)
public:
    CComboSymboleTexte();
    ~CComboSymboleTexte() override;

    // The caller's style with a list and an edit field, drawn by the combo.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // A text item; a symbol item (the character code in the face). Both answer 1.
    int AddItem(const CString& text);
    int AddItem(int nCode, const CString& face);
    // The height of items measured from now on.
    void SetItemHeight(int nHeight) { m_nItemHeight = nHeight; }
    int MeasureItem() const { return m_nItemHeight; }
    // Without a selected item: the edit field's text and the combo's face.
    int GetSelectedItem(CString& text, CString& face) const;
    int SetSelectedItem(const CString& text, const CString& face);
    // Shows the selected item in the edit field, in its font.
    void OnSelchange();
    int GetControlWidth() const;
    // The symbol face the edit field shows (empty for plain text).
    CString GetFace() const { return m_strFace; }

    // Draws item nIndex over rect (the list's painting calls it).
    void DrawItem(CDC& dc, const RECT& rect, int nIndex, bool bSelected, bool bFocus) const;

private:
    struct Item {
        int isText = 1;
        CString text;
        CString face;
        int code = 0;
    };
    const Item* ItemAt(int nIndex) const;
    void SetSymbolFont(BOOL bSymbol, const CString& face);

    int m_nItemHeight = 17;
    CString m_strFace;
    std::vector<std::unique_ptr<Item>> m_items;
};
