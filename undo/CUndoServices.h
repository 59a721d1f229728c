#pragma once
// What the task stack and the composite tasks ask of the application and of
// the view: the number of tasks a document keeps, the application's
// batch-update flag, and a complete refresh of the view that shows a
// document's current page. The application installs its implementation at
// start-up; tests install recording ones. Until then a built-in set takes
// the depth from the application's settings and uses its batch-update flag
// (without an application: 200 tasks and a flag of its own), and refreshes
// the view of the document's current page (CPageViewLink::OnViewRefresh).
#include "platform/afx/AfxTypes.h"

class CTavixDoc;

class CUndoServices {
public:
    virtual ~CUndoServices() = default;

    // The defaults' undo depth.
    virtual int GetUndoDepth() const = 0;
    // While the batch-update flag is set the view neither updates its window
    // at once nor draws selection feedback, and keeps its mouse-state stack.
    virtual int GetBatchUpdate() const = 0;
    virtual void SetBatchUpdate(int nValue) = 0;
    // Invalidates the whole view of the document's current page and updates
    // it at once.
    virtual void RefreshCurrentView(CTavixDoc* pDoc) = 0;
};

// The services in use.
CUndoServices& UndoServices();
// Installs pServices (not owned); null puts the built-in set back.
void SetUndoServices(CUndoServices* pServices);

// Sets the batch-update flag for the guard's lifetime and puts the value it
// had back on every way out, an exception included.
// Whether a composite task runs its sub-tasks (no repaint, no tracker).
inline bool InBatchUpdate() { return UndoServices().GetBatchUpdate() != 0; }

class CBatchUpdate {
public:
    CBatchUpdate();
    ~CBatchUpdate();
    CBatchUpdate(const CBatchUpdate&) = delete;
    CBatchUpdate& operator=(const CBatchUpdate&) = delete;

private:
    int m_nKept;
};
