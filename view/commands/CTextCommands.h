#pragma once
// CTextCommands: the character attributes of the selected text (bold, italic, underline, the style bars' face and
// size, the character dialog, highlighting, graphic text's characteristics) and the flow of the view's current text
// attributes (m_curTextAttrs) between the text objects, the style bars and the colours bar. Each attribute has a
// current value, which follows the edited text, and a default, which new text and typing without a selection take.
#include "platform/afx/CString.h"
#include "platform/gdi/GdiFontTypes.h"
#include "platform/win/WinTypes.h"
#include "view/commands/CViewCommands.h"

class CCmdUI;
class CDlgTextStyle;
class CDraw;
class CFontCaract;
class CMultiTask;
class CTavixDoc;
class CTextRect;
class CTextStyle;
struct TextSettings;

class CTTChar;
struct STagStyle;
// Horizontal alignment of texts, graphic texts and cells (paragraph values 1, 0, 2, 3).
constexpr UINT ID_PARA_ALIGN_LEFT = 51216, ID_PARA_ALIGN_RIGHT = 51217, ID_PARA_JUSTIFY = 51218,
               ID_PARA_CENTRE = 51219;

class CTextCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;

    // The current values named by mask (1 bold, 2 face, 4 italic, 8 size, 16 underline, 0x400 hyphenation) given
    // to the selection; 1 when the defaults are to follow the change (the last object examined is neither a text
    // frame nor text with a selection), else 0.
    int ApplyTextFormat(int mask);
    // Style nIndex of library nKind given to the selection as one undo step; FALSE when nothing took it.
    BOOL ApplyStyle(int nIndex, int nKind);
    // One table cell's tasks for a cell record of a table style; mask is the text tasks' mask.
    static void ApplyCellStyle(CMultiTask& tasks, CTavixDoc* doc, CTextRect* cell, const CTextStyle& style, int mask);
    // The library "&Sauver le style actuel" saves the single selected object to: 0 graphic text, 1 a text
    // frame, 2 the characters of the frame being edited, 3 a table; -1 for anything else.
    int SaveStyleKind();
    // The library the selection's styles come from: 0 graphic text, 2 the characters of a frame being edited,
    // 1 text frames, 3 tables only; -1 for any other selection.
    int StyleLibraryForSelection();
    // A text object's attributes at its caret or over its selection become the current ones, shown in the style
    // bars and the colours bar.
    void SyncTextAttributes(CDraw* pText);
    // The current face and size in the style bars.
    void ShowTextFontInStyleBars();
    // New text's font: the current values reset to the defaults first; its colours and alignment.
    void GetCurrentLogFont(LOGFONT& lf, COLORREF& textColor, COLORREF& highlightColor, int& alignment);
    // The style bar's font entry (null when none), the zoom, and the current size and weights.
    void GetCurrentTextAttributes(CString& face, BYTE& charSet, double& zoom, int& size, BOOL& bold, BOOL& italic,
                                  BOOL& underline);
    // The five defaults, as the undo of a text-settings change puts them back.
    void SetCurrentTextSettings(BOOL bold, BOOL italic, BOOL underline, const CFontCaract& font, int size);
    // A size typed and confirmed in a style bar's size box (WM_VALUECHANGED from the box).
    void OnStyleBarValueChanged(LPARAM control);
    // The release that ends the size box's hold: the bar's size given to the single selected text as one task.
    void CommitSizeBox();
    // The settings of a change of the current values by mask, for a text frame's task.
    TextSettings CurrentSettings(int mask) const;

    afx_msg void OnBold();
    // "Modifier casse" of graphic text: one task for a selected block, one per block of a selected group.
    afx_msg void OnChangeCase(UINT nID);
    afx_msg void OnItalic();
    afx_msg void OnUnderline();
    afx_msg void OnUpdateBold(CCmdUI* pCmdUI);
    afx_msg void OnUpdateItalic(CCmdUI* pCmdUI);
    afx_msg void OnUpdateUnderline(CCmdUI* pCmdUI);
    afx_msg void OnFontComboChange();
    afx_msg void OnSizeComboChange();
    afx_msg void OnSizeComboFocus();
    afx_msg void OnCharacterDialog();
    afx_msg void OnUpdateCharacterDialog(CCmdUI* pCmdUI);
    afx_msg void OnHighlight();
    afx_msg void OnUpdateHighlight(CCmdUI* pCmdUI);
    afx_msg void OnTextCharacteristics();
    afx_msg void OnApplyStyle();
    afx_msg void OnUpdateApplyStyle(CCmdUI* pCmdUI);
    afx_msg void OnSaveCurrentStyle();
    afx_msg void OnUpdateSaveCurrentStyle(CCmdUI* pCmdUI);
    afx_msg void OnUpdateTextCharacteristics(CCmdUI* pCmdUI);
    // Horizontal alignment (51216 to 51219) of the selected texts, graphic texts and tables' cells as one step;
    // with nothing selected only the default for new text changes.
    afx_msg void OnHorizontalAlignment(UINT nID);
    afx_msg void OnUpdateHorizontalAlignment(CCmdUI* pCmdUI);
    // "Texte vertical" of one selected graphic-text block of one line: vertical, or back to the current alignment.
    afx_msg void OnVerticalText();
    afx_msg void OnUpdateVerticalText(CCmdUI* pCmdUI);
    void ApplyHorizontalAlignment(int alignment);
    // "&Éditer le texte": word art's text in the tag dialog, as one task; other text edited in place.
    afx_msg void OnEditTagText();
    afx_msg void OnUpdateEditTagText(CCmdUI* pCmdUI);
    // "&Enlever le tag": the selected word art replaced by its plain graphic text.
    afx_msg void OnRemoveTag();
    afx_msg void OnUpdateRemoveTag(CCmdUI* pCmdUI);
    // "Transformer en &tags..." and "&Autre tag...": the tag dialog on the selected graphic text or word art; a
    // dialog ended otherwise than by OK leaves neither its preview nor a redo entry.
    afx_msg void OnOtherTag();
    // The selected graphic text (or the text of the selected word art) replaced by word art of the style, as one
    // task, the previous preview first taken back when asked; TRUE when the task was added.
    BOOL ApplyTagToSelection(int nStyle, STagStyle record, BOOL bUndoPrevious);

private:
    // Bold, italic or underline: the current value toggled and applied, the default toggled with it when the
    // selection is empty or ApplyTextFormat asks.
    void ToggleWeight(int field, int mask); // field 0 bold, 1 italic, 2 underline
    void UpdateWeight(CCmdUI* pCmdUI, int field);
    // The size the style bar shows, applied.
    void ApplySize();
    // Whether the selection takes character formats: text, graphic-text characters, tables or a tree diagram.
    BOOL SelectionTakesFormat();
    // The face of the current font index; empty when the index is not in the application's list.
    CFontCaract CurrentFace() const;
    void ResizeLoneCharacter(CTTChar* pChar, int size);
    // The groups the save dialog ticked, from the view's current values and the object's.
    void FillSavedStyle(CTextStyle& style, const CDlgTextStyle& dialog, int kind, CDraw* object);

    DECLARE_MESSAGE_MAP()
};
