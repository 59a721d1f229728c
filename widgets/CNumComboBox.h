#pragma once
// The digits-only combo box of the text-style tool bar: other characters
// beep and are dropped; Return, Tab and Escape close the list and tell the
// main window (WM_VALUECHANGED, with the combo box as both parameters).
#include "widgets/PavoUIO.h"
#include "platform/win/CComboBox.h"

class PAVOUIO_EXPORT CNumComboBox : public CComboBox {
    DECLARE_DYNAMIC(CNumComboBox)
public:
    BOOL PreTranslateMessage(MSG* pMsg) override;
};
