#pragma once
// Dialog data exchange: moves values between a dialog's controls and its
// members in both directions (m_bSaveAndValidate: controls to members).
// Numbers are shown and read with the user's decimal separator; a text that
// is not a number, or a value outside a DDV range, shows the framework's
// message, puts the focus back on the control and throws CUserException,
// which UpdateData turns into FALSE. A text that is not a number leaves the
// member as it was; a range check runs on the value already stored.
#include "platform/afx/CString.h"
#include "platform/win/WinTypes.h"

class CWnd;

// The framework's validation messages (platform string table).
constexpr UINT AFX_IDP_PARSE_INT = 61712;
constexpr UINT AFX_IDP_PARSE_REAL = 61713;
constexpr UINT AFX_IDP_PARSE_INT_RANGE = 61714;
constexpr UINT AFX_IDP_PARSE_REAL_RANGE = 61715;
constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 61716;
constexpr UINT AFX_IDP_PARSE_BYTE = 61718;
constexpr UINT AFX_IDP_PARSE_UINT = 61719;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control nIDC of the dialog, remembered for Fail; null when absent.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Focuses the last prepared control (selecting an edit's text) and
    // throws CUserException.
    [[noreturn]] void Fail();
    HWND LastControl() const { return m_hWndLastControl; }

private:
    HWND m_hWndLastControl = nullptr;
    bool m_bEditLastControl = false;
};

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// value: index of the checked button in the group that starts at nIDC, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// Attaches the control object to the control nIDC (once).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// Range checks, when saving, of the value just exchanged.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal);
// Limits the text when loading; refuses a longer text when saving.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
