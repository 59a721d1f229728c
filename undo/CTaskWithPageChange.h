#pragma once
// CTaskWithPageChange: base of the tasks bound to a page. A task is undone
// or redone long after it was made, perhaps while another page, mode or
// mouse state is current; GoToTaskPage first puts back those of its making.
// Everything is recorded by the constructor, before the command changes
// anything.
#include "drawing/EditMode.h"
#include "undo/CTask.h"

class CDraw;
class CPage;
class CPageViewLink;

class CTaskWithPageChange : public CTask {
public:
    explicit CTaskWithPageChange(CTavixDoc* pDoc);

    // Ends text editing, returns to the recorded mode (free deformation
    // comes back as selection; crop and unknown modes are left alone), shows
    // the recorded page unless the current one is being printed, and sets
    // the recorded mouse state. Returns the document's current page.
    virtual CPage* GoToTaskPage(CTavixDoc* pDoc);

    EditMode GetRecordedMode() const { return m_mode; }
    int GetRecordedMouseState() const { return m_nMouseState; }
    int GetRecordedPage() const { return m_nPage; }

protected:
    EditMode m_mode = EditMode::Selection; // the application mode at construction
    int m_nMouseState = 2; // 67 when text was being edited, else 2 (idle)
    int m_nPage = -1;      // 1-based; -1 when the current page was not listed

private:
    void SwitchToRecordedMode(CTavixDoc* pDoc, CPageViewLink* pView);
};

// The view of the document's current page, or null.
CPageViewLink* CurrentPageView(CTavixDoc* pDoc);
// Start of nearly every Do and Undo: unless the current page is being
// printed, deselects its objects and erases the selection's XOR feedback;
// in every case empties the selection group's lists.
void DeselectAllOnCurrentPage(CTavixDoc* pDoc);
// End of a Do or Undo of a text change: the whole view is repainted and the
// document marked modified.
void RepaintViewAndMarkModified(CTavixDoc* pDoc);
// End of a Do or Undo: the context bars follow the selection.
void RefreshContextBars(CTavixDoc* pDoc);
// After an object moved or changed shape: a text frame lays out its story
// again; any other object that text wraps around lays out the frames
// beside it.
void ReflowTextAround(CDraw* pObject);
