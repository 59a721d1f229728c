#pragma once
// CDlgHabit: "Habillage des textes" (dialog 578): how text flows around an
// object: the mode (none, left, right, around, largest side, above and
// below, inside), the style (close or framed) and the distance, shown in
// millimetres. "Texte à l'intérieur" is offered only when inside is allowed.
#include "drawing/CDraw.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CDlgHabit : public CDialog {
public:
    explicit CDlgHabit(CWnd* pParent = nullptr) : CDialog(IDD_TEXT_WRAP, pParent) {}

    // distance in document units.
    void SetValues(const TextWrap& wrap, BOOL bInsideAllowed);
    TextWrap GetValues() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    int m_nWrapMode = 0;
    int m_nStyle = 0;
    double m_distance = 0; // millimetres
    BOOL m_bInsideAllowed = TRUE;
};
