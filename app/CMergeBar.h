#pragma once
// The mail-merge bar: its record box asks for a record (WM_GOTORECORD), and
// the active document goes there.
#include "app/CNouvelleBar.h"

class CMergeBar : public CNouvelleBar {
    DECLARE_DYNAMIC(CMergeBar)
protected:
    afx_msg LRESULT OnGoToRecord(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
