#pragma once
// CEditZoneTask: the text an editable text zone of the master page shows on
// one page, changed in one step. Do and Undo are one exchange of the task's
// text with the zone's for that page.
#include "platform/afx/CString.h"
#include "resources/StringIds.h"
#include "undo/CTask.h"

// What the task needs of a zone: one text a page, the list growing to hold
// a page beyond its end.
class CZonePageTexts {
public:
    virtual ~CZonePageTexts() = default;
    virtual CString GetPageText(int pageIndex) const = 0;
    virtual void SetPageText(int pageIndex, const CString& text) = 0;
};

class CEditZoneTask : public CTask {
public:
    // pZone belongs to the master page, which outlives the task's runs.
    CEditZoneTask(CTavixDoc* pDoc, CZonePageTexts* pZone, int pageIndex, const CString& text);

    void Do(CTavixDoc* pDoc) override { Exchange(pDoc); }
    void Undo(CTavixDoc* pDoc) override { Exchange(pDoc); }
    const char* GetName() override { return LoadName(IDS_UNDO_CHANGE_TEXT); }

private:
    void Exchange(CTavixDoc* pDoc);

    CString m_strText; // put at the next run
    CZonePageTexts* m_pZone;
    int m_nPage;
};
