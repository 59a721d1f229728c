#pragma once
// CDlgFileDialogSaveAs: the file dialog of the saving commands, with a
// check box "Stocker l'image &Pavonel sur le disque dur" that the caller
// shows or hides (Save As shows it when a page refers to a paper picture).
#include "platform/win/CFileDialog.h"

class CDlgFileDialogSaveAs : public CFileDialog {
public:
    using CFileDialog::CFileDialog;

    // The box is shown while m_nShowCheckBox is 1; m_nStorePicture is its
    // state on return, 0 when it was hidden.
    INT_PTR DoModal() override;

    int m_nStorePicture = 0; // the box was ticked
    int m_nShowCheckBox = 1;
};
