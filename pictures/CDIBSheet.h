#pragma once
// The picture-effects dialog's call from its pages' controls: the preview
// refresh that the light-position picker asks for after a click.
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CDIBSheet : public CDialog {
public:
    explicit CDIBSheet(CWnd* pParentWnd = nullptr) : CDialog(IDD_DIB_SHEET, pParentWnd) {}

    // Rebuilds the effect preview from the current page.
    virtual void UpdatePreview() {}
};
