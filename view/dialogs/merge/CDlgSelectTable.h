#pragma once
// The choice of a data file's table and some of its fields (dialog 750),
// and of some fields of a known table (dialog 447), each with the
// field-names and numbering options. Every field starts selected; OK needs
// at least one.
#include "platform/afx/CArray.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CDlgSelectChamps : public CDialog {
public:
    static constexpr int IDC_FIELD_NAMES = 1994, IDC_NUMBERING = 720, IDC_TABLES = 1597, IDC_FIELDS = 1689;

    explicit CDlgSelectChamps(CWnd* pParent = nullptr) : CDlgSelectChamps(IDD_SELECT_FIELDS, pParent) {}

    const CUIntArray& GetFieldPositions() const { return m_arrFields; }

    CString m_strConnect;
    CString m_strTable;
    CString m_strPath;
    int m_bFieldNames = 0;
    int m_bNumbering = 0;

protected:
    CDlgSelectChamps(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Lists the table's fields, all selected.
    void FillFields();
    afx_msg void OnFieldsChanged();
    DECLARE_MESSAGE_MAP()

    CUIntArray m_arrFields;
};

class CDlgSelectTable : public CDlgSelectChamps {
public:
    explicit CDlgSelectTable(CWnd* pParent = nullptr) : CDlgSelectChamps(IDD_SELECT_TABLE, pParent) {}

    // The table, the connect string and the field positions chosen.
    void GetChoice(CString& table, CString& connect, CUIntArray& fields) const;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnTableChanged();
    DECLARE_MESSAGE_MAP()
};
