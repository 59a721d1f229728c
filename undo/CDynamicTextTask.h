#pragma once
// CDynamicTextTask: base of the undoable edits of a graphic-text block.
// Tasks hold characters only as values (SDeletedChar) or as free-standing
// clones they never insert: undo and redo re-create characters through the
// block's own insertion operations, so the glyph records stay the block's
// business. A range the task must take away is selected by index and
// deleted by the block.
#include "drawing/CSettings.h"
#include "platform/gdi/GdiFontTypes.h"
#include "platform/afx/CString.h"
#include "text/CFontCaract.h"
#include "undo/CTaskWithPageChange.h"

#include <vector>

class CDraw;
class CTTBlock;

// One removed child: its code (15 for an embedded object), its format and
// the part of its style record that text uses.
struct SDeletedChar {
    BYTE code = 0;
    double size = 0.0;
    double scaledSize = 0.0;
    int bold = 0, italic = 0, underline = 0;
    char faceName[50] = {};
    BYTE charSet = 0;
    // Dash style, line width, fill, second and line colours, fill kind and
    // style, width in points, shadow colour, fill parameter, raster op.
    int style[11] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 13};
    int fieldIndex = 0;

    // The child's record: its format from the child (a character) or from
    // the embedded block's insertion point.
    static SDeletedChar From(CDraw* pChild);
    // A fresh style record with the eleven values.
    CSettings Style() const;
};

class CDynamicTextTask : public CTaskWithPageChange {
public:
    CDynamicTextTask(CTavixDoc* pDoc, CTTBlock* pBlock);

    // Brings the view to the block: it alone selected on its page, in its
    // editing state when it was being edited, its caret hidden.
    void PrepareBlock(CTavixDoc* pDoc);
    // The single selection the preparation found, when it was not the block.
    void ReselectPrevious(CTavixDoc* pDoc);

    CTTBlock* GetBlock() const { return m_pBlock; }
    int GetFirstIndex() const { return m_nFirst; }
    int GetSelectedCount() const { return m_nCount; }

    // The font list's entry for a face; a face the list lacks keeps its
    // own name (the glyph layer substitutes it), never an invalid entry.
    static CFontCaract FontFor(const CString& face, BYTE charSet);
    // Re-creates one recorded child at the block's insertion point.
    // zoom 0: the block's own.
    static void Replay(CTTBlock* pBlock, const SDeletedChar& rec, double zoom = 0.0);
    // Inserts a line break or tab for codes 9, 10, 11, 13; FALSE for others.
    static BOOL InsertControl(CTTBlock* pBlock, int code);

protected:
    // Repaint frame: after the edit the block's changed area repainted, its
    // clones too, and the caret followed while text is being edited.
    void OpenRepaint(CTavixDoc* pDoc);
    void CloseRepaint(CTavixDoc* pDoc);
    void FollowCaret(CTavixDoc* pDoc);
    // The recorded range selected again, the insertion point after it.
    void SelectRecorded();
    // Insertion point at index (the end when beyond it).
    void PlaceCaret(int index);
    // The block's view zoom, as its insertion operations take it.
    double ViewZoom(CTavixDoc* pDoc) const;

    // The typing format and style the block had when the task was made:
    // an undo leaves them as they were, not as the last re-created child's.
    void RestoreTyping();

    int m_nFirst = 0;
    int m_nCount = 0;
    CTTBlock* m_pBlock;           // not owned
    CDraw* m_pPrevious = nullptr; // not owned

private:
    LOGFONT m_lfTyping{};
    double m_dTypingSize = 0.0, m_dTypingBase = 0.0;
    CSettings m_typingStyle;
};

// Delete, Backspace and Cut, and the selection replaced by other tasks.
class CDynamicTextTaskDelete : public CDynamicTextTask {
public:
    CDynamicTextTaskDelete(CTavixDoc* pDoc, CTTBlock* pBlock, int bBackspace);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    const std::vector<SDeletedChar>& GetRecords() const { return m_records; }
    // The owner's steps, without repainting or page changes of their own.
    void DoInside();
    void UndoInside();

private:
    std::vector<SDeletedChar> m_records;
    int m_bBackspace;
};
