#pragma once
// The record search (dialog 583): moves the source to the next or previous
// record whose field contains the typed text (or, for an empty text, is
// empty); a miss beeps and the dialog stays.
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

#include <functional>

class CMergeDataSource;

class CDlgSearchRecord : public CDialog {
public:
    static constexpr int IDC_TEXT = 1688, IDC_FIELD = 1689, IDC_PREVIOUS = 3, IDC_NEXT = 1690;

    explicit CDlgSearchRecord(CWnd* pParent = nullptr) : CDialog(IDD_SEARCH_RECORD, pParent) {}

    CMergeDataSource* m_pSource = nullptr;
    // The document's record display, refreshed after a move.
    std::function<void()> m_showRecordPosition;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnPrevious();
    afx_msg void OnNext();
    DECLARE_MESSAGE_MAP()

private:
    void Search(int direction);
};
