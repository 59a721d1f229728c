#pragma once
// CPrintInfo: what a print job tells the code that draws it. So far the
// printer's device name, as its print dialog chose it.
#include "platform/afx/CString.h"

class CPrintInfo {
public:
    CString GetDeviceName() const { return m_strDeviceName; }

    CString m_strDeviceName;
};
