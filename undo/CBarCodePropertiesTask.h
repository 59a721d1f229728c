#pragma once
// CBarCodePropertiesTask: the selected barcode's symbology, value, shown
// number and rotation exchanged; the check digit is computed again.
#include "platform/afx/CString.h"
#include "undo/CTaskTmpGroup.h"

class CBarCodePropertiesTask : public CTaskTmpGroup {
public:
    CBarCodePropertiesTask(CTavixDoc* pDoc, int kind, CString value, int showNumber, int rotation);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    int m_bShowNumber;
    int m_nRotation;
    int m_nKind;
    CString m_strValue;
};
