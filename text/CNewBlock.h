#pragma once
// CNewBlock: the story of a text frame: its paragraphs with their
// attribute runs, the layout of its characters into one frame per linked
// text frame, the caret, the selection and the attributes of the character
// typed next.
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"
#include "text/layout/CBlock.h"
#include "text/story/CCharAttr.h"
#include "text/story/CParAttr.h"
#include "text/story/CParagraph.h"
#include "text/story/CTextPos.h"
#include "text/story/Vector.h"

class CTextRect;

class CNewBlock : public CObject {
    DECLARE_DYNCREATE(CNewBlock)

public:
    // No paragraph and no frame (before loading).
    CNewBlock();
    // One frame shown by pOwner, no paragraph until InitEmptyText.
    explicit CNewBlock(CTextRect* pOwner);
    ~CNewBlock() override;
    CNewBlock(const CNewBlock&) = delete;
    CNewBlock& operator=(const CNewBlock&) = delete;

    // One empty paragraph of the typing attributes, frame 0 holding its end
    // mark, the caret on it. Other frames are emptied.
    void InitEmptyText();

    // One frame holding one line of one cell.
    BOOL IsEmpty() const;
    // A frame beyond the story's frames counts as empty and has no owner:
    // the frame slots past the count hold no frame.
    BOOL IsFrameEmpty(unsigned n) const { return n >= m_frameCount || m_frames[n]->m_lineCount == 0; }
    BOOL HasSingleFilledFrame(unsigned n) const { return m_frameCount == 1 && !IsFrameEmpty(n); }
    CTextRect* GetNextFrameOwner(unsigned n) const { return n + 1 < m_frameCount ? m_frames[n + 1]->m_owner : nullptr; }
    CTextRect* GetPreviousFrameOwner(unsigned n) const
    {
        return n > 0 && n - 1 < m_frameCount ? m_frames[n - 1]->m_owner : nullptr;
    }
    // The size of frame n after its text frame was resized; n beyond the
    // frames changes nothing.
    void SetFrameSize(unsigned n, int width, int height);
    void ResetLineBottom(unsigned frame, unsigned line)
    {
        if (frame < m_frameCount && line < m_frames[frame]->m_lineCount)
            m_frames[frame]->m_lines[line]->m_bottom = 0;
    }
    void MergeAllRuns();
    BOOL IsAllSelected() const { return m_selectAll; }
    void SetSelectionActive(BOOL bActive) { m_bSelectionActive = bActive; }
    BOOL IsSelectionActive() const { return m_bSelectionActive; }
    int GetParagraphCount() const { return int(m_paragraphCount); }
    // The end mark of the last paragraph.
    void GetEndPos(CTextPos& pos);

    // The offset inside its paragraph of the cell at (frame, line, column).
    unsigned GetParagraphOffset(unsigned frame, unsigned line, unsigned column, unsigned paragraph) const;
    // The height of the text laid out in frame n (0 for none).
    int GetParagraphHeight(unsigned n) const;
    // The typing attributes of a new text (flags cleared), the caret at the
    // bottom of a first line of that size.
    void SetBaseFormat(COLORREF color, COLORREF highlightColor, const LOGFONT& logFont, int language, int flag2,
                       BOOL highlight);

    // -- Operations that stand in for the editing Parts still to come. --
    // Lays the whole text out again; counts the layouts run so far.
    virtual int ReflowAll() { return ++m_nReflows; }
    // The plain text: the characters of every paragraph, paragraphs ended
    // by '\r' (the last one's end mark left out).
    CString GetText() const;
    // Replaces the whole text with plain text ('\r' and "\r\n" end
    // paragraphs) in the look of the first character, one line per
    // paragraph in frame 0.
    void SetPlainText(const CString& text);
    // The text a field character (15, 20 to 30) stands for, from its code
    // and its run's attributes; empty for other codes.
    void GetFieldText(BYTE ch, const CCharAttr& attr, CString& text) const;
    // Where field texts come from until the story computes them (tests
    // install one); null: every field is empty.
    using FieldTextSource = CString (*)(BYTE ch, const CCharAttr& attr);
    static void SetFieldTextSource(FieldTextSource source);
    // Selects the whole text, with or without repainting it.
    void SelectAll(BOOL bRepaint);
    // Adds n to the value of every counter character (code 0x1E). The story
    // keeps the sum of what it was given, not a value per counter.
    void AdvanceCounters(int n) { m_nCounterAdvance += n; }
    // Scales the font sizes of one paragraph by a factor; places the caret.
    virtual void ScaleParagraphFont(int, double) {}
    virtual void UpdateCaret() {}

    // The CText part: true while the two selection ends differ.
    BOOL m_bSelectionActive = FALSE;

    Vector<CParagraph*> m_paragraphs{5};
    unsigned m_paragraphCount = 0;
    CParAttr m_typingParAttr;
    CCharAttr m_typingCharAttr;
    BOOL m_typingChanged = FALSE;
    Vector<CBlock*> m_frames{3};
    unsigned m_frameCount = 0;
    CTextPos m_caret;
    CPoint m_caretPoint;
    CTextPos m_selectionAnchor;
    CTextPos m_selectionEnd;
    BOOL m_selectAll = FALSE;

    int m_nReflows = 0;        // layouts run so far
    int m_nCounterAdvance = 0; // sum of the counter advances

private:
    void DeleteParagraphs();
};
