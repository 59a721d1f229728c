#pragma once
// The base of the four modeless transformation dialogs (rotation, slant,
// reflection, resize): the application keeps one object of each for the
// whole run; their windows come and go. A dialog follows the selection of
// the active view's current page, takes its centre from the reference
// point over the selection's frame, previews in XOR on the view what its
// apply would give, and applies through the view, to the selection or as
// transformed copies (the embedded copies panel).
#include "widgets/CCircGauge2.h"
#include "widgets/CEditFloat.h"
#include "widgets/CFermeture.h"
#include "widgets/COwnDialog.h"
#include "widgets/CReferencePoint.h"
#include "widgets/CSpinCtrlFloat.h"
#include "drawing/CTransformator.h"
#include "platform/afx/CRect.h"
#include "resources/DialogIds.h"

#include <functional>
#include <memory>
#include <vector>

class CDC;
class CDlgTransformCopies;
class CTavixView;
class CTmpGroup;

// The selection's frame as a closed outline: (left, top), (left, bottom),
// (right, bottom), (right, top), (left, top), in document units.
struct CBoundBox {
    POINT m_points[5] = {};
    void FromRect(const CRect& rc);
    CRect Rect() const { return CRect(m_points[0].x, m_points[0].y, m_points[2].x, m_points[2].y); }
};

class CDlgTransform : public COwnDialog {
    DECLARE_DYNAMIC(CDlgTransform)
public:
    // Controls every transformation dialog shares.
    static constexpr int IDC_APPLY = 197, IDC_CLOSE = 206, IDC_REMOVE = 203, IDC_REFPOINT = 512,
                         IDC_CENTRE_GROUP = 1978, IDC_COPIES_GROUP = 1886, IDC_HIDE_PANEL = 2624;
    // The value fields of the four dialogs, their spins and gauges.
    static constexpr int IDC_ANGLE = 168, IDC_SCALE_H = 169, IDC_SCALE_V = 176, IDC_PROPORTIONAL = 337,
                         IDC_SLANT_H = 219, IDC_SLANT_V = 175, IDC_SPIN_1 = 461, IDC_SPIN_2 = 448,
                         IDC_ANGLE_GAUGE = 184, IDC_GAUGE_H = 228, IDC_GAUGE_V = 231;

    explicit CDlgTransform(UINT nIDTemplate);
    ~CDlgTransform() override;

    // Creates the window when it has none (parent: the main frame), takes
    // the selection anew and shows the dialog.
    void ShowForSelection();
    // Takes the selection anew: its frame, its colours, the panel back at
    // no copies. Each dialog then sets its fields back to neutral.
    virtual void Refresh();
    BOOL DestroyWindow() override;

    // The centre of a frame for reference point 0..8, row by row from the
    // top-left; halves truncate toward zero.
    static CPoint CentreFromReference(const CRect& frame, int point);

    // What a preview drew, in document units: the figures' polylines, and
    // the mirror axis of a reflection.
    struct Drawn {
        std::vector<POINT> points;
        std::vector<int> counts;
        int figures = 0;
        bool hasAxis = false;
        POINT axis[2] = {};
    };
    const Drawn& ShownPreview() const { return m_drawn; }
    CDlgTransformCopies* Copies() const { return m_pCopies.get(); }

    std::unique_ptr<CDlgTransformCopies> m_pCopies;
    CReferencePoint m_refPoint;
    CBoundBox m_box;
    CFermeture m_hidePanel;
    int m_bCollapsed = 0;
    int m_nFullHeight = 0;
    int m_nCollapsedHeight = 0;
    int m_bPreviewDrawn = 0;
    int m_bActive = 0; // the selection was not empty at the last refresh
    int m_nCopies = 0;
    double m_dOffsetH = 0.0;
    double m_dOffsetV = 0.0; // upwards
    int m_bPreviewEnabled = 1;
    double m_dUnitFactor = 0.01;
    int m_nColorMode = 0; // 1 a common fill colour, 2 and every line colour equals it

    // The parameters of one preview: the dialog's two values, the panel's
    // copies and offsets, the centre.
    struct Params {
        double a = 0.0, b = 0.0;
        int copies = 0;
        double offsetH = 0.0, offsetV = 0.0;
        CPoint centre;
        bool outline = false; // the shapes' outline, not the frame
        static Params Of(double a, double b)
        {
            Params p;
            p.a = a, p.b = b;
            return p;
        }
    };
    // One previewed figure: up to two operations, and the number of copy
    // steps it is moved by, before or after the operations.
    struct Figure {
        COperation ops[2];
        int opCount = 0;
        int steps = 1;
        bool offsetFirst = true;
    };

protected:

    // The handle-mask bit the selection must have for Apply (0: no test).
    virtual int HandleBit() const = 0;
    // The same for the preview (the resize previews any handle mask).
    virtual bool PreviewAllowed(int mask) const { return mask & HandleBit(); }
    // The dialog's two values as the preview takes them.
    virtual Params CurrentValues() const = 0;
    // A preview at these values lies on the selection itself.
    virtual bool IsNeutral(const Params& p) const = 0;
    virtual std::vector<Figure> Figures(const Params& p) const = 0;
    virtual void AddAxis(Drawn&, const Params&) const {}

    BOOL OnInitDialog() override;
    void OnCancel() override;
    // Code 0 erases the preview and draws the new one; 1 only erases.
    void OnControlChanged(LPARAM code) override;
    // The dialog's own part of Refresh: fields at neutral, a preview not at
    // neutral erased, Apply enabled by the handle mask.
    void RefreshFields(const std::function<void()>& setNeutral);
    void ReadCopies();

    // The common apply: checks the selection, then hands a transformation
    // about the reference point to the view, with the panel's copies,
    // offsets and gradient, and refreshes.
    bool CanApply(bool testMask);
    void ApplyTransform(double p1, int kind, double p2, int secondKind, int colorMode);
    void EndApply(CTavixView* view);
    void EnableApply();
    static CTmpGroup* Selection(CTavixView* view);
    // Runs f with previews off (the fields' own notifications draw nothing).
    void WithoutPreview(const std::function<void()>& f);

    afx_msg void OnClose();
    afx_msg void OnRemoveTransforms();
    afx_msg LRESULT OnTogglePanel(WPARAM, LPARAM);

    Drawn m_drawn;
    Params m_last;
    bool m_bLastShown = false;

private:
    void FindUniformFillColor(CTmpGroup* group);
    Drawn BuildPreview(CTavixView* view, const Params& p) const;
    void DrawPreview(CTavixView* view, CDC& dc, const Drawn& d) const;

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
    Params CurrentValues() const override;
    bool IsNeutral(const Params& p) const override { return p.a == 0.0; }
    std::vector<Figure> Figures(const Params& p) const override;
    BOOL OnInitDialog() override;
    void ReadAngle();
    afx_msg void OnApply();
    afx_msg void OnAngleChange();
    afx_msg LRESULT OnGaugeChange(WPARAM, LPARAM);

    CCircGauge2 m_gauge;
    CEditFloat m_editAngle;
    CSpinCtrlFloat m_spinAngle;

    DECLARE_MESSAGE_MAP()
};

class CDlgReflection : public CDlgRotation {
    DECLARE_DYNAMIC(CDlgReflection)
public:
    CDlgReflection();

protected:
    int HandleBit() const override { return 2; }
    // A mirror image never lies on the selection.
    bool IsNeutral(const Params&) const override { return false; }
    std::vector<Figure> Figures(const Params& p) const override;
    void AddAxis(Drawn& d, const Params& p) const override;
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
    bool PreviewAllowed(int mask) const override { return mask != 0; }
    Params CurrentValues() const override { return Params::Of(m_dScaleH, m_dScaleV); }
    bool IsNeutral(const Params& p) const override { return p.a == 100.0 && p.b == 100.0; }
    std::vector<Figure> Figures(const Params& p) const override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnApply();
    afx_msg void OnHorizontalChange();
    afx_msg void OnVerticalChange();
    afx_msg void OnProportionalClick();

    CEditFloat m_editScaleH, m_editScaleV;
    CSpinCtrlFloat m_spinScaleH, m_spinScaleV;

private:
    void FollowProportion(double& changed, CEditFloat& field, CEditFloat& other, double otherValue);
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
    Params CurrentValues() const override { return Params::Of(m_dSlantH, m_dSlantV); }
    bool IsNeutral(const Params& p) const override { return p.a == 0.0 && p.b == 0.0; }
    std::vector<Figure> Figures(const Params& p) const override;
    BOOL OnInitDialog() override;
    afx_msg void OnApply();
    afx_msg void OnHorizontalChange();
    afx_msg void OnVerticalChange();
    afx_msg LRESULT OnGaugeChange(WPARAM, LPARAM);

    CCircGauge2 m_gaugeH, m_gaugeV;
    CEditFloat m_editSlantH, m_editSlantV;
    CSpinCtrlFloat m_spinSlantH, m_spinSlantV;

private:
    void ReadSlant(CEditFloat& field, double& slant, CCircGauge2& gauge);
    DECLARE_MESSAGE_MAP()
};
