#pragma once
// One entry of the list of names and merge-field references that the page
// objects collect.
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

class CDraw;

class CNameRef : public CObject {
public:
    int m_nKind = 0; // 0 graphic text or tag, 1 text frame field, 2 picture, 3 barcode, 4 other
    CDraw* m_pObject = nullptr; // not owned
    CString m_strName;  // the object's internal name
    CString m_strField; // the field name or number found, or empty
    int m_nValue = 0;   // by kind
    int m_extra[4] = {0, 0, 0, 0};
};
