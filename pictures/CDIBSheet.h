#pragma once
// The picture-effects dialog, as far as its pages' controls call it: the
// preview refresh that the light-position picker asks for after a click.
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CDIBSheet : public CDialog {
public:
    explicit CDIBSheet(CWnd* pParentWnd = nullptr) : CDialog(IDD_DIB_SHEET, pParentWnd) {}

    // Rebuilds the effect preview from the current page.
    virtual void UpdatePreview() {}
};
