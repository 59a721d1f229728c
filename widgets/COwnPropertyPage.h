#pragma once
// The base of property pages that hold the program's custom controls.
// m_bInitialized: a derived page sets it at the end of its initialisation
// and reads its controls back only when it is set, so a page that was never
// shown leaves its settings untouched.
#include "widgets/PavoUIO.h"
#include "platform/win/CPropertyPage.h"

class PAVOUIO_EXPORT COwnPropertyPage : public CPropertyPage {
    DECLARE_DYNAMIC(COwnPropertyPage)
public:
    explicit COwnPropertyPage(UINT nIDTemplate);

    virtual void OnControlChanged(LPARAM lParam);

    BOOL m_bInitialized = FALSE;

protected:
    afx_msg LRESULT OnControlChangedMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
