#pragma once
// The integer sibling of CEditFloat: the same typing rules with whole
// numbers, no decimal separator and no step.
#include "widgets/PavoUIO.h"
#include "platform/win/CEdit.h"

class PAVOUIO_EXPORT CEditInt : public CEdit {
    DECLARE_DYNAMIC(CEditInt)
public:
    CEditInt() = default;

    virtual void GetRange(int* pMin, int* pMax) const;
    virtual void SetRange(int min, int max);
    virtual int IsValidText(const CString& text) const;
    virtual int CheckText();
    virtual void SetValue(int value);
    virtual int GetValue();

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);

    int m_nMin = -32000;
    int m_nMax = 32000;

    DECLARE_MESSAGE_MAP()
};
