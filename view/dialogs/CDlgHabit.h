#pragma once
// CDlgHabit: "Habillage des textes" (dialog 578): how text flows around an
// object: the mode (none, left, right, around, largest side, above and
// below, inside), the style (close or framed) and the distance, shown in
// the user's length unit with a spin. "Texte à l'intérieur" is offered only
// when inside is allowed. The dialog changes nothing; the view builds the task.
#include "widgets/CEditFloat.h"
#include "widgets/CSpinCtrlFloat.h"
#include "drawing/CDraw.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CDlgHabit : public CDialog {
    DECLARE_DYNAMIC(CDlgHabit)
public:
    static constexpr int IDC_FIRST_MODE = 32821, IDC_INSIDE = 32827, IDC_CLOSE = 1591, IDC_FRAMED = 1592,
                         IDC_DISTANCE = 1593, IDC_SPIN_DISTANCE = 1844, IDC_UNIT = 1595;
    static constexpr double kMaxDistance = 500.0; // display units

    explicit CDlgHabit(CWnd* pParent = nullptr);

    // distance in document units.
    void SetValues(const TextWrap& wrap, BOOL bInsideAllowed);
    // The distance back as trunc(v x 1000 / f) of the unit shown.
    TextWrap GetValues() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnDistanceChange();

    CEditFloat m_editDistance;
    CSpinCtrlFloat m_spinDistance;
    int m_nWrapMode = 0;
    int m_nStyle = 0;
    double m_distance = 0; // display units
    double m_dFactor = 0.01;
    BOOL m_bInsideAllowed = TRUE;
    BOOL m_bInitialised = FALSE;

    DECLARE_MESSAGE_MAP()
};
