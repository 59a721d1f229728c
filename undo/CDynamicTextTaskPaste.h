#pragma once
// CDynamicTextTaskPaste: text or copied text objects pasted at the
// insertion point of graphic text, replacing the selection.
// CDynamicTextTaskDragDrop: selected graphic text dragged to another place
// of the same or another block, moved or (with Ctrl) copied.
// Both keep free-standing clones which they read but never insert.
#include "undo/CDynamicTextTask.h"

#include <memory>
#include <vector>

class CDynamicTextTaskPaste : public CDynamicTextTask {
public:
    // The application clipboard's copied text objects.
    CDynamicTextTaskPaste(CTavixDoc* pDoc, CTTBlock* pBlock);
    // Plain text, typed in the insertion point's format.
    CDynamicTextTaskPaste(CTavixDoc* pDoc, CTTBlock* pBlock, const char* text);
    ~CDynamicTextTaskPaste() override;

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    int GetPastedCount() const { return m_nPasted; }
    // The children the last Do inserted: what Undo takes away.
    int GetInsertedCount() const { return m_nInserted; }

private:
    void PasteObjects(double zoom);
    void PasteText(double zoom);

    std::vector<CDraw*> m_objects; // owned clones
    std::unique_ptr<char[]> m_pText;
    int m_nPasted = 0;
    int m_nInserted = 0;
    std::unique_ptr<CDynamicTextTaskDelete> m_pReplaced;
};

class CDynamicTextTaskDragDrop : public CDynamicTextTask {
public:
    // (x, y): the drop point in the page. The base's block is the source,
    // its first index the drop index in the destination.
    CDynamicTextTaskDragDrop(CTavixDoc* pDoc, CTTBlock* pSource, CTTBlock* pDest, int x, int y, int bCopy);
    ~CDynamicTextTaskDragDrop() override;

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    int GetDropIndex() const { return m_nDrop; }

private:
    CTTBlock* m_pDest; // not owned
    std::vector<CDraw*> m_objects; // owned clones
    std::unique_ptr<CDynamicTextTaskDelete> m_pRemoval;
    int m_nDrop = 0;
    int m_nInserted = 0;
};
