#pragma once
// CBarCode: a barcode object and its values: symbology, number shown under
// the bars, rotation and the value text with the EAN check digit.
#include "drawing/CDraw.h"
#include "platform/afx/CString.h"

class CBarCode : public CDraw {
    DECLARE_DYNAMIC(CBarCode)

public:
    enum Kind { kEan13 = 0, kCode128 = 1, kEan8 = 2 };

    CBarCode() = default;

    BOOL IsBarCode() override { return TRUE; }

    // EAN kinds take the first 12 (EAN-13) or 7 (EAN-8) characters of text
    // as their digits and compute the check digit; Code 128 keeps the text.
    // FALSE, and nothing changes, for an unknown kind or an EAN text that
    // does not start with enough digits.
    BOOL SetValue(CString text, int kind);
    // The value as the barcode gives it back: the digits without the check
    // digit for EAN, the text for Code 128.
    CString GetValue() const { return m_strValue; }
    // A copy of a Code 128 value string.
    CString GetValueText() const { return m_strValue; }
    // The EAN check digit ('0' to '9'); 0 for Code 128.
    char GetCheckDigit() const { return m_checkDigit; }
    int GetKind() const { return m_nKind; }

    // The digit that makes an EAN code's weighted sum a multiple of ten.
    static char EanCheckDigit(const CString& digits);

    int m_bShowNumber = 1;
    int m_nRotation = 0; // 0 to 3: 0, 90, 180, 270 degrees

private:
    int m_nKind = kEan13;
    CString m_strValue;
    char m_checkDigit = 0;
};
