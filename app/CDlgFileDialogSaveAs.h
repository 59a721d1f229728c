#pragma once
// CDlgFileDialogSaveAs: the file dialog of the saving commands, with a
// check box "Stocker l'image &Pavonel sur le disque dur" that the caller
// shows or hides (Save As shows it when a page refers to a paper picture).
#include "platform/win/CFileDialog.h"

class CDlgFileDialogSaveAs : public CFileDialog {
public:
    using CFileDialog::CFileDialog;

    int m_nStorePicture = 0; // the box was ticked
    int m_nShowCheckBox = 1;
};
