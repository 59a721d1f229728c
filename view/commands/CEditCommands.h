#pragma once
// CEditCommands: the Edit menu of the view: cut, copy, paste, paste special, delete, select all, undo and redo, with
// their update rules, and the OLE items that cannot run here.
#include "platform/afx/CRect.h"
#include "view/commands/CViewCommands.h"

class CCmdUI;
class CTaskStack;

class CEditCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;
    // Paste kinds below the registered formats' numbers.
    static constexpr UINT kPasteMetafile = 1, kPasteBitmap = 2, kPasteText = 3, kPasteDib = 4, kPastePrivate = 6;
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnEditCopy();
    afx_msg void OnEditCut();
    afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
    afx_msg void OnEditPaste();
    afx_msg void OnEditPasteSpecial();
    afx_msg void OnUpdateEditDelete(CCmdUI* pCmdUI);
    afx_msg void OnEditDelete();
    afx_msg void OnUpdateEditSelectAll(CCmdUI* pCmdUI);
    afx_msg void OnEditSelectAll();
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);
    afx_msg void OnEditUndo();
    afx_msg void OnEditRedo();
    // "&Modifier" and "&Ouvrir" of an OLE object: no server runs here, so the user is told that editing is not
    // available.
    afx_msg void OnOleEdit(UINT nID);
    // The click that ends a paste's placement: the clipboard's content lands at the device point as one undo step;
    // FALSE (message 213) when nothing could be made of it.
    BOOL DropPaste(CPoint point);

private:
    // Whether the text being edited has selected characters.
    BOOL EditedTextHasSelection() const;
    // Whether a paste of this preferred kind types the clipboard's RTF into the text being edited.
    BOOL PastesRtfIntoEditedText(UINT kind) const;
    CRect SelectionPlace() const;
    void RunTaskStep(BOOL (CTaskStack::*step)());
    BOOL InTextEditing() const;
    // Leaves the rotation states, erasing the centre mark.
    void EndRotationState();
    BOOL PasteTextIntoSelectedCell(UINT kind);
    void PasteTextIntoEditedText();
    // Copied cells into the selected cells of a table, as one task; FALSE when the selection is not only cells.
    BOOL PasteCopiedCells();
    void EmptySelectedCells();
    // Selected characters of a text are ungrouped from it first, with the user's agreement; FALSE when cancelled.
    BOOL UngroupTextsOfSelection();

    DECLARE_MESSAGE_MAP()
};
