#pragma once
// CColorCommands: the six colour commands of the selection bar (border, fill, second background colour, shadow,
// character and highlight colour), which open the view's colour window ("Couleurs") on the colour of the selection;
// the colour window's picks (through the main frame's WM_COLORCHANGED), its outline and fill boxes (WM_LINESTYLECHANGED,
// WM_FILLSTYLECHANGED), each applied to the selection as one undo step; and the window following the selection.
#include "platform/win/WinTypes.h"
#include "view/commands/CViewCommands.h"

class CCmdUI;
class CDlgColor;
class CSettings;
class CTextDraw;

class CColorCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;
    ~CColorCommands() override;

    // Commands ID_COLOR_LINE to ID_COLOR_HIGHLIGHT: the colour window for that colour of the selection.
    afx_msg void OnColorCommand(UINT nID);
    afx_msg void OnUpdateColorCommand(CCmdUI* pCmdUI);

    // A colour of setting code nCode (8 fill, 9 second, 10 line, 11 fill and line, 12 characters, 13 highlight,
    // 15 shadow) given to the selection and kept as the default; 1 when an undo task was added.
    LRESULT ApplySettingChange(WPARAM nCode, LPARAM lValue);
    // WM_LINESTYLECHANGED: dash style and width in whole points for the selection; 1 when an undo task was added.
    LRESULT OnLineStyleChanged(WPARAM dash, LPARAM points);
    // The outline dialogs' direct call: dash style (5 no outline, width 0) and width in points for both records of
    // the style pair and the selection; 1 when an undo task was added, 0 for graphic text being typed (its typing
    // style changes) or nothing to change.
    LRESULT ApplyLineStyle(int dash, double points);
    // The record's line width of a width in points: trunc(points x 35.71).
    static int LineWidthOfPoints(double points);
    // WM_FILLSTYLECHANGED: the fill of the current style record for the selection; 1 when an undo task was added.
    LRESULT OnFillStyleChanged(WPARAM, LPARAM);

    // After a selection change: the shown colour window takes the colour of its kind from the style record the
    // selection bar shows (record -1: nothing selected), or hides when the selection has no such colour.
    void FollowSelection(int record, COLORREF firstText, COLORREF secondText);
    // Closes and deletes the colour window (another page shown).
    void CloseColorDialog();
    CDlgColor* GetColorDialog() const { return m_pColorDialog; }

private:
    // The style pair of the selection: 1 graphic text, 0 shapes.
    int StyleFamily(bool graphicTextMode) const;
    void ShowColorDialog(COLORREF color, CSettings* pRecord, int kind);
    bool ApplyTextColor(int code, COLORREF color);
    // The selected graphic text while it is being typed into (mouse state 67, or the state beneath); null otherwise.
    CTextDraw* TypedGraphicText() const;

    CDlgColor* m_pColorDialog = nullptr; // owned
    bool m_bApplying = false;             // a change from the colour window is being applied

    DECLARE_MESSAGE_MAP()
};
