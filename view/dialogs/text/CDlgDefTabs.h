#pragma once
// CDlgDefTabs: "Tabulations" (dialog 1539): a paragraph's explicit tab stops
// as a sorted list, with their alignment and leader, and the default tab
// distance. CDlgTabAutomatic: "Tabulations automatiques" (dialog 1601):
// evenly spaced stops. Both work on copies the caller takes back on OK;
// lengths show in the user's unit.
#include "widgets/CEditFloat.h"
#include "widgets/CSpinCtrlFloat.h"
#include "platform/win/CDialog.h"
#include "platform/win/CListBox.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "text/story/CTab.h"
#include "text/story/Vector.h"

constexpr UINT IDD_DEF_TABS = 1539, IDD_TAB_AUTOMATIC = 1601;

// A stop's kind: the alignment in bits 0-15, the leader as a signed byte in bits 16-31.
int MakeTabKind(int alignment, char leader);
inline int TabAlignment(int kind) { return kind & 0xFFFF; }
inline char TabLeader(int kind) { return char((kind >> 16) & 0xFF); }

class CDlgTabAutomatic : public CDialog {
public:
    static constexpr int IDC_COUNT = 1831, IDC_SPIN_COUNT = 1830, IDC_FIRST = 1829, IDC_SPIN_FIRST = 1828,
                         IDC_TOTAL = 1832, IDC_BETWEEN = 1791, IDC_DISTANCE = 1654, IDC_SPIN_DISTANCE = 1732,
                         IDC_UNIT_FIRST = 432, IDC_UNIT_DISTANCE = 434;
    // frameWidth: the selected frame's width in display units, the distance's bound.
    explicit CDlgTabAutomatic(double frameWidth, CWnd* pParent = nullptr);

    int m_nMode = 0; // 0 "&Totale": the last stop at first + distance; 1 "&Inter-taquets"
    int m_nCount = 2;
    double m_first = 0;
    double m_distance = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CSpinButtonCtrl m_spinCount, m_spinFirst;
    CEditFloat m_editDistance;
    CSpinCtrlFloat m_spinDistance;
    double m_frameWidth;
};

class CDlgDefTabs : public CDialog {
    DECLARE_DYNAMIC(CDlgDefTabs)
public:
    static constexpr int IDC_POSITION_GROUP = 432, IDC_LIST = 436, IDC_POSITION = 437, IDC_SPIN_POSITION = 2719,
                         IDC_SET = 428, IDC_DELETE = 203, IDC_LEFT = 429, IDC_RIGHT = 430, IDC_CENTRED = 528,
                         IDC_DECIMAL = 527, IDC_FIRST_LEADER = 777, IDC_CUSTOM_LEADER_RADIO = 783,
                         IDC_CUSTOM_LEADER = 2774, IDC_DEFAULT = 435, IDC_SPIN_DEFAULT = 2720, IDC_UNIT = 434,
                         IDC_AUTOMATIC = 2686;
    static constexpr double kMaxPosition = 9999.0;

    explicit CDlgDefTabs(CWnd* pParent = nullptr);

    // defaultTab in document units; the stops are copied.
    void SetValues(unsigned tabCount, int defaultTab, const Vector<CTab>& tabs);
    void GetValues(unsigned& tabCount, int& defaultTab, Vector<CTab>& tabs) const;
    // The selected frame's width (document units): the automatic stops' default span.
    void SetFrameWidth(int width) { m_frameWidth = width; }
    // Creates the stop at v (display units), or changes the kind of the one
    // already there, from the alignment and leader radios.
    void AddTab(double value);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSet();
    afx_msg void OnDelete();
    afx_msg void OnAutomatic();
    afx_msg void OnSelChange();
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);

    void ShowStop(int index);
    int CheckedAlignment() const;
    char CheckedLeader() const;
    CString LineOf(double value) const;

    CListBox m_list;
    CEditFloat m_editPosition, m_editDefault;
    CSpinCtrlFloat m_spinPosition, m_spinDefault;
    unsigned m_tabCount = 0;
    Vector<CTab> m_tabs;
    double m_defaultTab = 0; // display units
    double m_dFactor = 0.01;
    int m_frameWidth = 0;

    DECLARE_MESSAGE_MAP()
};
