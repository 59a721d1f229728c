#pragma once
// CInputDate: a combo offering one date in seven text forms, with a "..."
// button at its right (in its parent) that opens a month calendar. The form
// the user chose stays chosen when the date changes.
#include "platform/afx/COleDateTime.h"
#include "platform/win/CButton.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialog.h"
#include "widgets/PavoUIO.h"

class CInputDate;

// The "..." button: a click opens the calendar.
class CDateButton : public CButton {
public:
    explicit CDateButton(CInputDate* pOwner) : m_pOwner(pOwner) {}
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    void OnClicked();

private:
    CInputDate* m_pOwner;
};

// The calendar pop-up (IDD_MONTHCAL): picking a day ends it with IDOK.
class CDlgMonthCal : public CDialog {
public:
    CDlgMonthCal(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    // The day picked, at 00:00:00.
    COleDateTime m_date;
};

class PAVOUIO_EXPORT CInputDate : public CComboBox {
    DECLARE_DYNAMIC(CInputDate)
public:
    CInputDate();
    ~CInputDate() override;

    // Fails without a parent: the button lives in it.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void SetDate(const COleDateTime& date);
    void GetDate(CString& rString) const;
    int GetControlWidth() const;
    CButton* GetDateButton() const { return m_pButton; }

protected:
    afx_msg LRESULT OnCreate(WPARAM wParam, LPARAM lParam);

private:
    CWnd* m_pParent = nullptr;
    CDateButton* m_pButton = nullptr;

    DECLARE_MESSAGE_MAP()
};
