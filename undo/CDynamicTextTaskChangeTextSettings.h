#pragma once
// The attribute tasks of graphic text. The style and character-format tasks
// record each child's former value (the selected children, or every child
// without a selection) and give each its own back; the alignment task holds
// one value and exchanges it with the block's, so its Undo is a second Do.
// CDynamicTextGroupTask gathers one character-format task per block.
#include "undo/CDynamicTextTask.h"
#include "undo/CTaskListTask.h"

#include <vector>

struct TextSettings;

// One child's character format.
struct SCharFormat {
    double size = 0.0;
    int bold = 0, italic = 0, underline = 0;
    char faceName[50] = {};
    BYTE charSet = 0;
};

// Shared by the style and character-format tasks.
class CDynamicTextRecordingTask : public CDynamicTextTask {
public:
    using CDynamicTextTask::CDynamicTextTask;

protected:
    // The recorded children: the selected ones, or all but the end marker.
    std::vector<CDraw*> RecordedChildren();
    // The recorded range selected again before the change is replayed.
    void ReplaySelection(CTavixDoc* pDoc);
    // The deformation fitted to the text again after an undo.
    void RefitDeformation();
};

class CDynamicTextTaskChangeSettings : public CDynamicTextRecordingTask {
public:
    // flags 1: Undo ends the block's text selection and deselects the page.
    CDynamicTextTaskChangeSettings(CTavixDoc* pDoc, CTTBlock* pBlock, CSettings settings, int group, int flags);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    std::vector<CSettings> m_oldStyles;
    CSettings m_blockStyle; // the block's own record
    CSettings m_newStyle;
    int m_nGroup;
    int m_nFlags;
};

class CDynamicTextTaskChangeTextSettings : public CDynamicTextRecordingTask {
public:
    enum { kBold = 1, kFace = 2, kItalic = 4, kSize = 8, kUnderline = 16 };

    // pFont null: no face given (the mask should not hold kFace).
    CDynamicTextTaskChangeTextSettings(CTavixDoc* pDoc, CTTBlock* pBlock, const CFontCaract* pFont, int bold,
                                       int italic, int underline, int size, int mask);
    // The view's attributes (only the five character bits of the mask count).
    CDynamicTextTaskChangeTextSettings(CTavixDoc* pDoc, CTTBlock* pBlock, const TextSettings& settings);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    int GetMask() const { return m_nMask; }
    const std::vector<SCharFormat>& GetOldFormats() const { return m_oldFormats; }

private:
    int m_nMask;
    std::vector<SCharFormat> m_oldFormats;
    double m_dSize;
    int m_nBold, m_nItalic, m_nUnderline;
    char m_faceName[50] = {};
    BYTE m_nCharSet = 0;
};

// Case modes: 0 all capitals, 1 a capital at each word's start, 2 at each
// sentence's start, 3 all lower case. The characters' codes are recorded:
// an undo gives each its code back, formats and merge fields untouched.
class CDynamicTextTaskCasse : public CDynamicTextTask {
public:
    CDynamicTextTaskCasse(CTavixDoc* pDoc, CTTBlock* pBlock, int mode);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    void Repaint(CTavixDoc* pDoc, BOOL bUpdate);

    int m_nMode;
    std::vector<BYTE> m_codes;
};

// Alignment values: 0 right, 1 left, 2 justified, 3 centred, 4 vertical text.
class CDynamicTextTaskJustifie : public CDynamicTextTask {
public:
    CDynamicTextTaskJustifie(CTavixDoc* pDoc, CTTBlock* pBlock, int alignment);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    int GetAlignment() const { return m_nAlignment; }

private:
    int m_nAlignment;
    int m_nMoveMark;
};

class CDynamicTextGroupTask : public CTaskListTask {
public:
    explicit CDynamicTextGroupTask(CTavixDoc* pDoc);

    // Takes the task; it runs when the group is done.
    void Append(CTask* pTask) { m_listTasks.AddTail(pTask); }
    const char* GetName() override;
};
