#pragma once
// The live parameter dialogs of the deformation mode for the circle (596),
// the sphere (597), the cylinder (598) and the spiral (599): the
// deformation's handles as numbers. Each typed
// change rewrites the mode's handle list and has the deformation redrawn at
// once; a handle dragged in the view refreshes the numbers without writing
// back. "Valider" keeps the deformation, "Annuler" gives the text its
// former shape. A typed text that is not a number, or a value past its
// range, gets the framework's message and the handles stay as they were.
#include "widgets/CEditFloat.h"
#include "widgets/CEditInt.h"
#include "widgets/CSpinCtrlFloat.h"
#include "platform/win/CDialog.h"
#include "platform/win/CSpinButtonCtrl.h"

#include <initializer_list>
#include <vector>

// What a parameter dialog asks of the deformation mode that opened it.
class CDeformParamHost {
public:
    virtual ~CDeformParamHost() = default;
    // The mode's handle list, in the block's frame (document units).
    virtual std::vector<POINT>& ParamHandles() = 0;
    // The deformation set again from the handle list and redrawn.
    virtual void ParamPreview() = 0;
    // 32846 keeps the deformation, 32845 gives the former shape back.
    virtual void ParamEnd(UINT nID) = 0;
    // The middle of what the user sees of the page (the current label, on
    // a folded card the panel holding `centre`), in the handles' frame;
    // false without a page.
    virtual bool ParamVisibleCentre(CPoint& centre)
    {
        (void)centre;
        return false;
    }
    // What turns a point of the handles' frame into the rulers' reading
    // (document units): the block's place on the page less the sheet's corner.
    virtual CPoint ParamRulerOffset() { return CPoint(); }
};

class CDlgSpesParam : public CDialog {
public:
    static constexpr int IDC_UNIT = 1648;
    // The smallest radius, in document units (5 mm).
    static constexpr double kMinimumRadius = 500000.0;

    explicit CDlgSpesParam(CDeformParamHost* pHost) : m_pHost(pHost) {}
    // Reads the handles and opens the modeless window; FALSE without one.
    virtual BOOL CreateFor(const std::vector<POINT>& handles) = 0;
    // After a drag in the view: the fields follow, nothing is written.
    virtual void OnHandlesChanged(const std::vector<POINT>& handles) = 0;

    // Display units per hundredth of a millimetre.
    static double UnitFactor();

protected:
    void OnOK() override;
    void OnCancel() override;
    // The typed fields read through DoDataExchange (framework messages on a
    // bad text); false also, silently, while one of them is still being
    // typed (empty, a lone sign or separator).
    bool ReadTyped(std::initializer_list<int> edits);
    // Exchanges (when saving) a length field in display units, checked
    // against the edit's range; below the bottom it is raised to it, as the
    // minimum radius rule wants.
    static void ExchangeLength(CDataExchange* pDX, int id, CEditFloat& edit, double& shown, bool raiseToBottom);
    static void ExchangeDegrees(CDataExchange* pDX, int id, int& value, int lo, int hi);
    // A shown radius in document units, the minimum put back in the field.
    double RadiusFromShown(CEditFloat& edit, double shown);
    void SetUpRadius(CEditFloat& edit, CSpinCtrlFloat& spin, int editId, int spinId, double radius);
    void SetUpDegrees(CEditInt& edit, CSpinButtonCtrl& spin, int editId, int spinId, int value);
    void SetFieldQuietly(CEditFloat& edit, double value);

    CDeformParamHost* m_pHost; // not owned
    BOOL m_bInitialised = FALSE;
};

class CDlgSpesParamSphere : public CDlgSpesParam {
public:
    static constexpr int IDD = 597;
    static constexpr int IDC_RADIUS = 1719, IDC_RADIUS_SPIN = 1727, IDC_LATITUDE = 1793, IDC_LATITUDE_SPIN = 1794,
                         IDC_LONGITUDE = 1795, IDC_LONGITUDE_SPIN = 1796;
    using CDlgSpesParam::CDlgSpesParam;

    BOOL CreateFor(const std::vector<POINT>& handles) override;
    void OnHandlesChanged(const std::vector<POINT>& handles) override;

    // Radius, latitude and longitude (whole degrees) of handles pole,
    // radius, centre; both ratios limited to [-1, 1].
    static void Measure(const std::vector<POINT>& h, double& radius, int& latitude, int& longitude);

    double m_dRadius = 0.0, m_dTypedRadius = 0.0;
    int m_nLatitude = 0, m_nLongitude = 0;
    CEditFloat m_editRadius;
    CSpinCtrlFloat m_spinRadius;
    CEditInt m_editLatitude, m_editLongitude;
    CSpinButtonCtrl m_spinLatitude, m_spinLongitude;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnChange();
    void Fill();
    DECLARE_MESSAGE_MAP()
};

class CDlgSpesParamCylindre : public CDlgSpesParam {
public:
    static constexpr int IDD = 598;
    static constexpr int IDC_RADIUS = 1720, IDC_RADIUS_SPIN = 1725, IDC_ANGLE = 1721, IDC_ANGLE_SPIN = 1722;
    using CDlgSpesParam::CDlgSpesParam;

    // rect: the deformation's rectangle, whose centre and height place the
    // axis.
    BOOL CreateFor(const std::vector<POINT>& handles) override;
    void OnHandlesChanged(const std::vector<POINT>& handles) override;
    void SetRect(const RECT& rect) { m_rect = rect; }

    // The axis angle to the vertical (whole degrees) and the radius.
    static void Measure(const std::vector<POINT>& h, CPoint centre, int& angle, double& radius);

    int m_nAngle = 0;
    double m_dRadius = 0.0, m_dTypedRadius = 0.0;
    CRect m_rect;
    CEditFloat m_editRadius;
    CSpinCtrlFloat m_spinRadius;
    CEditInt m_editAngle;
    CSpinButtonCtrl m_spinAngle;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnChange();
    void Fill();
    DECLARE_MESSAGE_MAP()
};

class CDlgSpesParamSpirale : public CDlgSpesParam {
public:
    static constexpr int IDD = 599;
    static constexpr int IDC_RADIUS = 1647, IDC_RADIUS_SPIN = 1724, IDC_START = 1650, IDC_START_SPIN = 1729,
                         IDC_GROWTH = 1652, IDC_GROWTH_SPIN = 1653, IDC_PROJECT = 1744, IDC_CURVED = 1745,
                         IDC_CLOCKWISE = 1655;
    using CDlgSpesParam::CDlgSpesParam;

    // rect: the deformation's rectangle, whose left and bottom place the
    // centre.
    void SetRect(const RECT& rect) { m_rect = rect; }
    BOOL CreateFor(const std::vector<POINT>& handles) override;
    void OnHandlesChanged(const std::vector<POINT>& handles) override;

    double m_dRadius = 0.0, m_dGrowth = 1.0, m_dTypedRadius = 0.0, m_dTypedGrowth = 1.0;
    int m_nStart = 0;
    BOOL m_bClockwise = FALSE, m_bProjected = FALSE, m_bCurved = FALSE;
    CRect m_rect;
    CEditFloat m_editRadius;
    CSpinCtrlFloat m_spinRadius;
    CEditInt m_editStart;
    CSpinButtonCtrl m_spinStart, m_spinGrowth;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnChange();
    void Measure(const std::vector<POINT>& h);
    void Fill();
    DECLARE_MESSAGE_MAP()
};

class CDlgSpesParamCercle : public CDlgSpesParam {
public:
    static constexpr int IDD = 596;
    static constexpr int IDC_ANTICLOCKWISE = 1718, IDC_CLOCKWISE = 1797, IDC_X = 1735, IDC_X_SPIN = 1736,
                         IDC_Y = 1737, IDC_Y_SPIN = 1738, IDC_X_UNIT = 1740, IDC_Y_UNIT = 1739, IDC_RADIUS = 1715,
                         IDC_RADIUS_SPIN = 1723, IDC_SYMMETRY = 1788, IDC_CENTRE = 1850, IDC_SPECIFY = 1711,
                         IDC_OPENING = 1713, IDC_OPENING_SPIN = 1714, IDC_PHASE = 1716, IDC_PHASE_SPIN = 1717,
                         IDC_PROJECT = 1710, IDC_STRETCH = 1712, IDC_CURVED = 1743, IDC_VERTICAL = 1747;
    using CDlgSpesParam::CDlgSpesParam;

    // The deformation rectangle's width and the block's alignment code,
    // which "Symétrie" needs.
    void SetText(int width, int alignment)
    {
        m_nTextWidth = width;
        m_nAlignment = alignment;
    }
    BOOL CreateFor(const std::vector<POINT>& handles) override;
    void OnHandlesChanged(const std::vector<POINT>& handles) override;

    // Start handle, centre, flag word with the opening: radius, phase and
    // opening in whole degrees (180 when the opening is the text's own).
    struct Shape {
        double radius = 0;
        int phase = 0, opening = 180;
        CPoint centre;
        BOOL projected = FALSE, specify = FALSE, stretch = FALSE, clockwise = FALSE, curved = FALSE,
             vertical = FALSE;
    };
    static Shape Measure(const std::vector<POINT>& h);

    Shape m_shape;
    int m_nTextWidth = 0, m_nAlignment = 1;
    double m_dTypedRadius = 0.0, m_dTypedX = 0.0, m_dTypedY = 0.0;
    // While "Centrer" runs: the centre itself, finer than its fields show.
    const CPoint* m_pCentring = nullptr;
    CEditFloat m_editX, m_editY, m_editRadius;
    CSpinCtrlFloat m_spinX, m_spinY, m_spinRadius;
    CEditInt m_editOpening, m_editPhase;
    CSpinButtonCtrl m_spinOpening, m_spinPhase;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnChange();
    afx_msg void OnProject();
    afx_msg void OnSymmetry();
    afx_msg void OnCentre();
    void EnableFields();
    // The host's offset from the handles' frame to the rulers' reading.
    CPoint RulerOffset() const;
    void ShowCentre(POINT centre);
    void Fill();
    DECLARE_MESSAGE_MAP()
};
