/*
 * Adds a check box to the preview file dialog and carries its state in and out through
 * m_nDefaultFolder.
 */
#include "app/CDlgOpenFileWithDefDir.h"

#include "platform/afx/Utf8Text.h"

INT_PTR CDlgOpenFileWithDefDir::DoModal()
{
    m_checkBoxes = {{Utf8("Rep. par &défaut"), TRUE, m_nDefaultFolder ? TRUE : FALSE}};
    const INT_PTR result = CPreviewQVSFileDlg::DoModal();
    m_nDefaultFolder = m_checkBoxes.front().checked ? 1 : 0;
    return result;
}
