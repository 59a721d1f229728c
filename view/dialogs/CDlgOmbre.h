#pragma once
// "Ombre et extrusion" (dialog 634): an oblique shadow, a cast shadow, an
// extrusion with its effect, a text or a picture shadow, each on its tab,
// and the shadow colour. Each change is applied to the object at once
// through the caller, the previous change's task taken back first, so at
// most one task of the dialog is on the stack; "Enlever" removes the shadow.
//
// Offsets show in points and are kept in document units (units = points x
// 1000 / 0.028); the vertical offset shows upwards, negated.
#include "widgets/CCircGauge2.h"
#include "widgets/CEditFloat.h"
#include "widgets/CEditInt.h"
#include "widgets/CReferencePoint.h"
#include "widgets/CSpinCtrlFloat.h"
#include "drawing/CExtrusionParams.h"
#include "platform/win/CDialog.h"
#include "platform/win/CSliderCtrl.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "platform/win/CTabCtrl.h"
#include "resources/DialogIds.h"

#include <functional>
#include <memory>

class CCtrlCouleur;
class CDlgOmbre;
class CScrollBar;

// What every page shares: the scale, and the apply of a change.
class CDlgOmbreCtrl : public CDialog {
public:
    static constexpr int IDC_SCALE = 340, IDC_SPIN_SCALE = 1935;
    CDlgOmbreCtrl(UINT nIDTemplate, CDlgOmbre* pOwner);

    // The page's controls into the dialog's record, and back.
    virtual void SaveToParams();
    virtual void LoadFromParams();
    // A change: the previous task taken back, the controls read, the record applied.
    void ApplyShadow();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // The page's own controls, before the record is shown.
    virtual void SetUpControls() {}
    afx_msg void OnChange() { ApplyShadow(); }

    CDlgOmbre* m_pOwner;
    CEditInt m_editScale;
    CSpinButtonCtrl m_spinScale;
    BOOL m_bInitialised = FALSE;
    DECLARE_MESSAGE_MAP()
};

// "Ombre oblique" (2106): the slant in degrees, with its gauge.
class CDlgOmbreOblique : public CDlgOmbreCtrl {
public:
    static constexpr int IDC_SLANT = 219, IDC_SPIN_SLANT = 2690, IDC_GAUGE = 184;
    explicit CDlgOmbreOblique(CDlgOmbre* pOwner);
    void SaveToParams() override;
    void LoadFromParams() override;

protected:
    void SetUpControls() override;
    afx_msg void OnSlantChanged();
    afx_msg LRESULT OnGauge(WPARAM, LPARAM lParam);

private:
    CEditFloat m_editSlant;
    CSpinCtrlFloat m_spinSlant;
    CCircGauge2 m_gauge;
    DECLARE_MESSAGE_MAP()
};

// The two offsets in points, as the cast, extrusion, text and picture pages show them.
struct ShadowOffsets {
    static constexpr int IDC_DX = 338, IDC_DY = 339, IDC_SPIN_DX = 449, IDC_SPIN_DY = 450;
    CEditFloat editDx, editDy;
    CSpinCtrlFloat spinDx, spinDy;
    void SetUp(CWnd* page);
    void Load(const CExtrusionParams& params);
    void Save(CExtrusionParams& params);
};

// "Ombre projetée" (2107): offsets and the fixed point.
class CDlgOmbrePro : public CDlgOmbreCtrl {
public:
    static constexpr int IDC_REFPOINT = 512;
    explicit CDlgOmbrePro(CDlgOmbre* pOwner, UINT nIDTemplate = IDD_SHADOW_CAST);
    void SaveToParams() override;
    void LoadFromParams() override;

protected:
    void SetUpControls() override;
    afx_msg LRESULT OnPointChanged(WPARAM, LPARAM);

    ShadowOffsets m_offsets;
    CReferencePoint m_refPoint;
    DECLARE_MESSAGE_MAP()
};

// "Extrusion" (2108): as the cast shadow, with its effect.
class CDlgOmbreEx : public CDlgOmbrePro {
public:
    static constexpr int IDC_PLAIN = 51265, IDC_RELIEF = 2202, IDC_CONTOURS = 2203;
    explicit CDlgOmbreEx(CDlgOmbre* pOwner);
    void SaveToParams() override;
    void LoadFromParams() override;

protected:
    DECLARE_MESSAGE_MAP()
};

// "Texte" (2110): as the cast shadow, for text.
class CDlgOmbreTxt : public CDlgOmbrePro {
public:
    explicit CDlgOmbreTxt(CDlgOmbre* pOwner);
    void SaveToParams() override;
};

// "Image" (2152): offsets and a blur.
class CDlgOmbrePic : public CDlgOmbreCtrl {
public:
    static constexpr int IDC_BLUR = 1932;
    explicit CDlgOmbrePic(CDlgOmbre* pOwner);
    void SaveToParams() override;
    void LoadFromParams() override;

protected:
    void SetUpControls() override;
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

private:
    ShadowOffsets m_offsets;
    int m_nBlur = 3;
    DECLARE_MESSAGE_MAP()
};

class CDlgOmbre : public CDialog {
public:
    static constexpr int IDD = IDD_SHADOW;
    static constexpr int IDC_TAB = 1934, IDC_PAGE_FRAME = 1886, IDC_REMOVE = 350, IDC_COLOR = 404;
    enum PageKind { kOblique = 0, kCast = 1, kExtrusion = 2, kText = 3, kPicture = 4 };

    explicit CDlgOmbre(CWnd* pParent = nullptr);
    ~CDlgOmbre() override;

    // textKind: 0 none, 1 text frame, 3 speech bubble, 7 scroll.
    void SetObjectInfo(const CExtrusionParams& params, BOOL bHasShadow, int textKind, COLORREF shadowColor,
                       BOOL bPicture);

    // Offsets between points and document units.
    static double PointsToUnits(double points) { return points * 1000.0 / 0.028; }
    static double UnitsToPoints(double units) { return double(float(units)) * 0.028 / 1000.0; }

    // Called by the pages: the previous task taken back, then the record applied.
    void Apply();
    void TakeBack();
    CExtrusionParams m_params{0.0, 0.0, 1.0, 4, 0};

    // The caller: applies the parameters to the object (type -1 removes the
    // shadow) and answers TRUE when it added a task.
    std::function<BOOL(const CExtrusionParams&)> m_apply;
    std::function<void()> m_takeBack;
    // Applies the shadow colour (group 15) to the selection.
    std::function<void(int, COLORREF)> m_applyColor;
    BOOL m_bTaskApplied = FALSE;
    COLORREF m_shadowColor = 0;
    // The tab of each page kind (-1 when the object has none).
    int m_nTabOf[5] = {-1, -1, -1, -1, -1};

    CDlgOmbreCtrl* ShownPage() const { return m_pShown; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnTabChanged(NMHDR*, LRESULT* pResult);
    afx_msg void OnRemove();
    afx_msg LRESULT OnColorChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);

private:
    CDlgOmbreCtrl* Page(int kind);
    void ShowPage(int kind);

    BOOL m_bHasShadow = FALSE;
    int m_nTextKind = 0;
    BOOL m_bPicture = FALSE;
    CTabCtrl m_tab;
    std::unique_ptr<CDlgOmbreCtrl> m_pages[5];
    CDlgOmbreCtrl* m_pShown = nullptr;
    std::unique_ptr<CCtrlCouleur> m_editor;
    DECLARE_MESSAGE_MAP()
};
