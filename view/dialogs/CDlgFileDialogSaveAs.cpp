/*
 * Wraps the file dialog's DoModal, passing one check box in and reading its state back, even after
 * a cancel.
 */
#include "view/dialogs/CDlgFileDialogSaveAs.h"

#include "platform/afx/Utf8Text.h"

INT_PTR CDlgFileDialogSaveAs::DoModal()
{
    m_checkBoxes = {{Utf8("Stocker l'image &Pavonel sur le disque dur"), m_nShowCheckBox ? TRUE : FALSE,
                     m_nStorePicture ? TRUE : FALSE}};
    const INT_PTR result = CFileDialog::DoModal();
    m_nStorePicture = m_checkBoxes.front().checked ? 1 : 0;
    return result;
}
