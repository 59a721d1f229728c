#pragma once
// The base of the four modeless transformation dialogs (rotation, slant,
// reflection, resize): the application keeps one object of each for the
// whole run; their windows come and go. A dialog follows the selection of
// the active view's current page, takes its centre from the reference
// point over the selection's frame, and applies through the view.
#include "app/controls/CEditFloat.h"
#include "app/controls/COwnDialog.h"
#include "app/controls/CReferencePoint.h"
#include "app/controls/CSpinCtrlFloat.h"
#include "platform/afx/CRect.h"
#include "resources/DialogIds.h"

class CTavixView;
class CTmpGroup;

class CDlgTransform : public COwnDialog {
    DECLARE_DYNAMIC(CDlgTransform)
public:
    // Controls every transformation dialog shares.
    static constexpr int IDC_APPLY = 197, IDC_CLOSE = 206, IDC_REMOVE = 203, IDC_REFPOINT = 512,
                         IDC_CENTRE_GROUP = 1978;
    // The value fields of the four dialogs and their spins.
    static constexpr int IDC_ANGLE = 168, IDC_SCALE_H = 169, IDC_SCALE_V = 176, IDC_PROPORTIONAL = 337,
                         IDC_SLANT_H = 219, IDC_SLANT_V = 175, IDC_SPIN_1 = 461, IDC_SPIN_2 = 448;

    explicit CDlgTransform(UINT nIDTemplate);

    // Creates the window when it has none (parent: the main frame), takes
    // the selection anew and shows the dialog.
    void ShowForSelection();
    // Takes the selection anew and sets the dialog's fields back to neutral.
    virtual void Refresh();

    // The centre of a frame for reference point 0..8, row by row from the
    // top-left; halves truncate toward zero.
    static CPoint CentreFromReference(const CRect& frame, int point);

    int m_bActive = 0; // the selection was not empty at the last refresh
    CRect m_box;       // the selection's frame at the last refresh

protected:
    // The handle-mask bit the selection must have for Apply (0: no test).
    virtual int HandleBit() const = 0;
    BOOL OnInitDialog() override;
    void OnCancel() override;

    // The common apply: checks the selection, then hands a transformation
    // about the reference point to the view, and refreshes.
    void ApplyTransform(double p1, int kind, double p2, int secondKind);
    void EnableApply();
    static CTmpGroup* Selection(CTavixView* view);

    afx_msg void OnClose();
    afx_msg void OnRemoveTransforms();

    CReferencePoint m_refPoint;

    DECLARE_MESSAGE_MAP()
};

// "Rotation" (215) and, deriving it, "Réflexion" (220).
class CDlgRotation : public CDlgTransform {
    DECLARE_DYNAMIC(CDlgRotation)
public:
    CDlgRotation() : CDlgRotation(IDD_ROTATION) {}
    void Refresh() override;

    double m_dAngle = 0.0; // radians, sign inverted: -(degrees shown)

protected:
    explicit CDlgRotation(UINT nIDTemplate);
    int HandleBit() const override { return 2; }
    BOOL OnInitDialog() override;
    void ReadAngle();
    afx_msg void OnApply();
    afx_msg void OnAngleChange();

    CEditFloat m_editAngle;
    CSpinCtrlFloat m_spinAngle;

    DECLARE_MESSAGE_MAP()
};

class CDlgReflection : public CDlgRotation {
    DECLARE_DYNAMIC(CDlgReflection)
public:
    CDlgReflection();

protected:
    int HandleBit() const override { return 0; }
    afx_msg void OnApply();

    DECLARE_MESSAGE_MAP()
};

// "Redimensionnement" (225): horizontal and vertical percentages, kept
// equal while "proportional" is checked.
class CDlgScaling : public CDlgTransform {
    DECLARE_DYNAMIC(CDlgScaling)
public:
    CDlgScaling();
    void Refresh() override;

    double m_dScaleH = 100.0;
    double m_dScaleV = 100.0;
    int m_bProportional = 0;

protected:
    int HandleBit() const override { return 1; }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnApply();
    afx_msg void OnHorizontalChange();
    afx_msg void OnVerticalChange();
    afx_msg void OnProportionalClick();

    CEditFloat m_editScaleH, m_editScaleV;
    CSpinCtrlFloat m_spinScaleH, m_spinScaleV;

    DECLARE_MESSAGE_MAP()
};

// "Inclinaison" (217): a horizontal and a vertical slant, -89 to 89 degrees.
class CDlgSlanting : public CDlgTransform {
    DECLARE_DYNAMIC(CDlgSlanting)
public:
    CDlgSlanting();
    void Refresh() override;

    double m_dSlantH = 0.0; // radians
    double m_dSlantV = 0.0;

protected:
    int HandleBit() const override { return 8; }
    BOOL OnInitDialog() override;
    afx_msg void OnApply();
    afx_msg void OnSlantChange();

    CEditFloat m_editSlantH, m_editSlantV;
    CSpinCtrlFloat m_spinSlantH, m_spinSlantV;

    DECLARE_MESSAGE_MAP()
};
