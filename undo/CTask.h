#pragma once
// CTask: one undoable edit. Its constructor records what it is about to
// change, on the document as it is before the change; Do performs the
// change, Undo reverts it, GetName gives the Edit menu's label. A command
// hands the task to its document's CTaskStack, which owns it from then on.
// Tasks are never written to a file and keep no run-time class record of
// their own.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <optional>

class CTavixDoc;

class CTask : public CObject {
public:
    CTask() = default;
    ~CTask() override = default; // each task frees what it owns

    // Runs once when the task is added and again on every redo.
    virtual void Do(CTavixDoc* pDoc) = 0;
    virtual void Undo(CTavixDoc* pDoc) = 0;
    // Runs just before Do on a redo; never before the first Do.
    virtual void BeforeRedo(CTavixDoc* pDoc);
    // For a task that changed the document while it was built, the document
    // as it was then: whether it could be written whole (no object too large
    // for its file) and its modified mark. Empty for the others: the stack
    // looks before their Do.
    struct DocumentState {
        bool storable = true;
        BOOL modified = FALSE;
    };
    virtual std::optional<DocumentState> StateWhenBuilt() const { return std::nullopt; }
    // The label, from the string table; valid while the task lives.
    virtual const char* GetName() = 0;

protected:
    // Loads the string-table text nID as the task's label and returns it.
    const char* LoadName(UINT nID);

private:
    CString m_strName;
};
