#pragma once
// CPropertyCommands: object properties, position and size, text wrap, the reset of the current styles, the object
// manager and the authoring key F9, the double click on the selection, and the selection bar after a selection
// change (which of the view's four current style records it shows).
#include "platform/afx/CRect.h"
#include "platform/win/WinTypes.h"
#include "view/commands/CViewCommands.h"

class CBarCode;
class CCalende;
class CComplexDraw;
class CCmdUI;
class QLocale;
class CDlgZorder;
class CDraw;

class CPropertyCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;
    ~CPropertyCommands() override;
    afx_msg void OnObjectProperties();
    void EditBarcode(CBarCode& code);
    void EditCalendar(CCalende& calendar);
    void EditYearOfCalendars(CComplexDraw& year);
    afx_msg void OnObjectPosition();
    afx_msg void OnObjectSize();
    afx_msg void OnUpdateObjectPosition(CCmdUI* pCmdUI);
    afx_msg void OnUpdateObjectSize(CCmdUI* pCmdUI);
    afx_msg void OnTextWrap();
    afx_msg void OnReplication();
    afx_msg void OnUpdateReplication(CCmdUI* pCmdUI);
    // The single selected clip art back to the proportions of its drawing.
    afx_msg void OnInitialProportion();
    afx_msg void OnResetValues();
    afx_msg void OnObjectManager();
    afx_msg void OnUpdateObjectManager(CCmdUI* pCmdUI);
    afx_msg void OnHyperlinkKey();
    afx_msg void OnManagerDuplicate();
    afx_msg void OnManagerDelete();
    // The double click on the selection: the editor of the selected object.
    void OpenSelectedObject(CPoint point);
    // Shows the page's objects anew in the object manager window, when it is shown.
    void UpdateObjectManager();
    CDlgZorder* GetObjectManager() const { return m_pObjectManager; }
    // Shows the style of the current selection in the selection bar's swatches and keeps the view's current style and
    // text attributes.
    void UpdateContextBars();
    // The record the selection bar shows, set by UpdateContextBars.
    int GetShownStyleRecord() const { return m_nShownRecord; }
    // A keyboard language asked for: whether it writes in another character
    // set than the one typed in so far. An unknown language writes in the
    // default set and changes nothing.
    void OnInputLangChangeRequest(const QLocale& locale);
    // The language in place: the style bars' face (the frame chose it for the
    // new character set) becomes the current text font.
    void OnInputLangChange();

private:
    void GiveKeyboardBackToView();
    // Size-and-position dialog on page 0 (position) or 1 (size); a change it applied is taken back, with nothing left
    // to redo, unless it ends with "Valider".
    void RunSizeDialog(int page);
    void EditInternalName();
    void ShowSelectionStyle(int record, COLORREF first, COLORREF second);

    CDlgZorder* m_pObjectManager = nullptr; // owned
    static BYTE CurrentKeyboardCharSet();
    BYTE m_keyboardCharSet = CurrentKeyboardCharSet(); // of the language typed in so far
    int m_nShownRecord = 0;

    DECLARE_MESSAGE_MAP()
};
