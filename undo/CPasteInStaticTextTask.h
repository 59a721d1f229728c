#pragma once
// CPasteInStaticTextTask: text from the clipboard pasted at the caret of a
// text frame being edited, over the selection if any. Plain text comes
// from outside the program: line ends become paragraph breaks and other
// control codes are dropped. Copied text objects (the characters of
// graphic text) keep their looks, fields stay fields, and each break hands
// the next copied paragraph attributes to the paragraph it ends.
#include "platform/afx/CString.h"
#include "text/story/CCharAttr.h"
#include "text/story/CParAttr.h"
#include "undo/CStaticTextTask.h"

#include <vector>

class CDraw;

// One copied character with its look; a code 15 (merge field) or 30
// (counter) is a field whose reference is the look's extra value, 13 ends
// a paragraph.
struct PastedTextChar {
    BYTE code = 0;
    CCharAttr attr;
};
struct PastedTextObjects {
    std::vector<PastedTextChar> chars;
    std::vector<CParAttr> paragraphs; // given in turn to the paragraphs the breaks end

    // From the clipboard's copies: character objects (a field's holds its
    // parameter in its plain-text flag) and paragraph records; objects that
    // are not characters are passed over.
    static PastedTextObjects FromCopies(const std::vector<CDraw*>& objects, const std::vector<CParAttr*>& parAttrs);
};

class CPasteInStaticTextTask : public CInsertingStaticTextTask {
public:
    CPasteInStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame, CString text);
    CPasteInStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame, PastedTextObjects objects);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    void InsertObjects();

    CString m_strText;
    PastedTextObjects m_objects;
    bool m_bObjects = false;
    unsigned m_nInserted = 0; // characters the story gained, breaks included
    CParAttr m_caretParAttr;  // of the caret's paragraph, which a break's record changes
};
