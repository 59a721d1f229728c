#pragma once
// An edit that accepts only a decimal number, in the user's notation
// ("2,5" in French), and can be stepped. A keystroke that makes the text
// unacceptable is undone: the previous text comes back, all selected, and
// the rest of a fast key sequence is dropped. The value is never clamped
// to the range by typing; a dialog that needs a bound applies it itself.
#include "widgets/PavoUIO.h"
#include "platform/win/CEdit.h"

class PAVOUIO_EXPORT CEditFloat : public CEdit {
    DECLARE_DYNAMIC(CEditFloat)
public:
    CEditFloat();

    virtual void GetRange(double* pMin, double* pMax) const;
    // Stores both bounds; the text is not touched.
    virtual void SetRange(double min, double max);
    virtual void SetStep(double step);
    virtual double GetStep() const;
    // Moves the value by count steps; past a bound it stops there, or with
    // wrap continues from the other bound.
    virtual void Step(int count, BOOL wrap);
    // 0 when the text is acceptable by the loose rule (a number starts it,
    // or it is a lone sign or decimal separator), 2 otherwise.
    virtual int IsValidText(const CString& text) const;
    // The strict rule on the window text: a number and nothing but blanks.
    virtual int CheckText();
    // Writes the value with m_nDecimals digits after the separator.
    virtual void SetValue(double value);
    // The text's value in single precision, widened; 0 (or the minimum when
    // it is positive) for an unacceptable text.
    virtual double GetValue();

    // Digits written after the decimal separator (0 to 99).
    int m_nDecimals = 2;

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);

    double m_dMin;
    double m_dMax;
    double m_dStep;

    DECLARE_MESSAGE_MAP()
};
