/*
 * Lets a caller work from a single enum, DIBPageClass: MakeDIBPage turns a value into a page and
 * DIBPageTemplate into its resource id. Pages whose values all fit the shared record bind their
 * controls straight to it, while others keep members of their own and merge them in FillEffect or
 * an event handler. The event overrides return whether they dealt with the control, which is how a
 * page and its base class share the work.
 */
#pragma once
// The 29 effect pages of the effects dialog. Each names its template, sets
// its kind, marker and initial values, and binds its own controls to the
// record; the few that compute fields do it when filling.
#include "view/dialogs/CDIBPropertyPage.h"

#include <memory>

// Page template ids.
enum : UINT {
    // The numbers must match the dialog resources. Each id is used twice, in the page's
    // constructor and in the table of DIBPageTemplate, and both places have to agree.
    IDD_DIB_SPHERE = 642, IDD_DIB_PAGE = 643, IDD_DIB_LOUPE = 644, IDD_DIB_ONDES = 645, IDD_DIB_CARREAUX = 648,
    IDD_DIB_MIRROIR = 649, IDD_DIB_PLIS = 650, IDD_DIB_POLAR = 651, IDD_DIB_TRAME = 654,
    IDD_DIB_RELIEF = 2114, IDD_DIB_SHADOW = 2115, IDD_DIB_NEON = 2116, IDD_DIB_REV = 2117, IDD_DIB_LUX = 2118,
    IDD_DIB_LENS = 2119, IDD_DIB_GLOW = 2120, IDD_DIB_IMPRESSIONISME = 2121, IDD_DIB_POINTILLISME = 2122,
    IDD_DIB_HUILE = 2123, IDD_DIB_DRY = 2124, IDD_DIB_MOSAIQUE = 2125, IDD_DIB_MOSAIQUE2 = 2127,
    IDD_DIB_BRIQUES = 2128, IDD_DIB_NUAGES = 2129, IDD_DIB_FLOUS = 2130, IDD_DIB_OCEAN = 2131,
    IDD_DIB_SOLAR = 2132, IDD_DIB_POSTER = 2133, IDD_DIB_CONTOUR = 2134,
};

// The page classes in the effects dialog's order of page pointers.
enum DIBPageClass {
    // The values count from 0 and serve as indexes, so kDibPoster is 28 and kDibPageCount, kept
    // last, is 29. A new page needs a value before kDibPageCount, a template at the same position
    // in the table and a case in MakeDIBPage.
    kDibSphere, kDibLoupe, kDibOndes, kDibCarreaux, kDibMirroir, kDibPlis, kDibPolar, kDibPage, kDibShadow, kDibNeon, kDibRev, kDibRelief, kDibContour,
    kDibLux, kDibLens, kDibGlow, kDibImpressionisme, kDibPointillisme, kDibHuile, kDibDry, kDibMosaique, kDibBriques, kDibNuages, kDibMosaique2,
    kDibOcean, kDibTrame, kDibFlous, kDibSolar, kDibPoster, kDibPageCount
};

// A new page of that class with the sheet as parent (not yet created), and
// its template.
std::unique_ptr<CDIBPropertyPage> MakeDIBPage(DIBPageClass which, CWnd* pSheet);
// Takes page values only; kDibPageCount itself is one past the end of the table.
UINT DIBPageTemplate(DIBPageClass which);

// Combines a radio choice with a direction stored as an index.
class CDIBShadow : public CDIBPropertyPage {
public:
    explicit CDIBShadow(CWnd* pSheet);
protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CDIBNeon : public CDIBPropertyPage {
public:
    explicit CDIBNeon(CWnd* pSheet);
};

// Has two colours and a check box beside its sliders, all bound directly to the record.
class CDIBRev : public CDIBPropertyPage {
public:
    explicit CDIBRev(CWnd* pSheet);
protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CDIBRelief : public CDIBPropertyPage {
public:
    explicit CDIBRelief(CWnd* pSheet);
protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CDIBContour : public CDIBPropertyPage {
public:
    explicit CDIBContour(CWnd* pSheet);
    // Swaps the slider's range as well, since the ranges differ between styles.
    void OnOptionChanged() override;
protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Keeps the mortar switch apart from the mortar colour, so that switching off does not lose the
// colour.
class CDIBBriques : public CDIBPropertyPage {
public:
    explicit CDIBBriques(CWnd* pSheet);
    void FillEffect(SEffet& effect) override;
protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void SetUp() override;
    bool OnControl(int id, int code) override;
    // An int, as DDX_Check requires. It starts ticked, so the colour button is visible at first.
    int m_bMortar = 1;
};

class CDIBNuages : public CDIBPropertyPage {
public:
    explicit CDIBNuages(CWnd* pSheet);
protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CDIBMosaique2 : public CDIBPropertyPage {
public:
    explicit CDIBMosaique2(CWnd* pSheet);
protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CDIBImpressionisme : public CDIBPropertyPage {
public:
    explicit CDIBImpressionisme(CWnd* pSheet);
};

class CDIBPointillisme : public CDIBPropertyPage {
public:
    explicit CDIBPointillisme(CWnd* pSheet);
protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CDIBHuile : public CDIBPropertyPage {
public:
    explicit CDIBHuile(CWnd* pSheet);
};

class CDIBDry : public CDIBPropertyPage {
public:
    explicit CDIBDry(CWnd* pSheet);
};

// Differs from CDIBMosaique2 in having a colour and a transparency box, and one slider fewer.
class CDIBMosaique : public CDIBPropertyPage {
public:
    explicit CDIBMosaique(CWnd* pSheet);
    // Copies the box into the record; being virtual, it lets a derived page react differently to
    // the click.
    virtual void OnTransparentClicked();
protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnControl(int id, int code) override;
    int m_bTransparent = 0;
};

class CDIBLux : public CDIBPropertyPage {
public:
    explicit CDIBLux(CWnd* pSheet);
protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CDIBLens : public CDIBPropertyPage {
public:
    explicit CDIBLens(CWnd* pSheet);
protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CDIBGlow : public CDIBPropertyPage {
public:
    explicit CDIBGlow(CWnd* pSheet);
protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Has its own slider ids and keeps all three values in members. Radius and distance each appear in
// a slider, an edit and a spin, which the handlers keep equal.
class CDIBLoupe : public CDIBPropertyPage {
public:
    enum { IDC_RADIUS_SLIDER = 2010, IDC_DISTANCE_SLIDER = 2017, IDC_RADIUS = 2692, IDC_RADIUS_SPIN = 2693,
           IDC_DISTANCE = 2694, IDC_DISTANCE_SPIN = 2506 };
    explicit CDIBLoupe(CWnd* pSheet);
    void FillEffect(SEffet& effect) override;
protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void SetUp() override;
    bool OnControl(int id, int code) override;
    bool OnSlider(int id, int pos) override;
    // The spin allows 1 to 100, so the radius starts at its highest value. A zero radius is not
    // offered.
    int m_nRadius = 100;
    // Kept as a whole number for the slider; RefractionText turns it into the text shown in the
    // edit.
    int m_nRefraction = 75;
    int m_nDistance = 0;
    // Attached to their edit controls in SetUp. Until then their m_hWnd is null, which OnControl
    // tests before reading them.
    CEditInt m_radius, m_distance;
};

// Reads its two counts through spins and edits, so it overrides OnSpin as well.
class CDIBCarreaux : public CDIBPropertyPage {
public:
    enum { IDC_COUNT_X = 194, IDC_SPIN_X = 449, IDC_COUNT_Y = 201, IDC_SPIN_Y = 450 };
    explicit CDIBCarreaux(CWnd* pSheet);
    void FillEffect(SEffet& effect) override;
protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void SetUp() override;
    bool OnControl(int id, int code) override;
    bool OnSlider(int id, int pos) override;
    bool OnSpin(int id) override;
    // Both counts are limited to 1 to 200 by the spins.
    int m_nCountX = 25;
    int m_nCountY = 25;
    int m_bOverlap = 1;
    int m_nRefraction = 75;
};

// Has no members of its own: the light position comes from m_lux and is added in FillEffect.
class CDIBMirroir : public CDIBPropertyPage {
public:
    explicit CDIBMirroir(CWnd* pSheet);
    void FillEffect(SEffet& effect) override;
};

class CDIBSphere : public CDIBPropertyPage {
public:
    explicit CDIBSphere(CWnd* pSheet);
    void FillEffect(SEffet& effect) override;
protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnControl(int id, int code) override;
    // Copied to m_nParam1 when the record is filled.
    int m_bProjection = 0;
};

class CDIBOndes : public CDIBPropertyPage {
public:
    explicit CDIBOndes(CWnd* pSheet);
};

class CDIBPlis : public CDIBPropertyPage {
public:
    enum { IDC_FIXED_EDGES = 2021, IDC_TWIST = 2698, IDC_TWIST_SPIN = 2699 };
    explicit CDIBPlis(CWnd* pSheet);
protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void SetUp() override;
    bool OnControl(int id, int code) override;
    bool OnSlider(int id, int pos) override;
    // Only the edit control is held here. The twist itself is stored in the record's m_nParam6, so
    // there is no second copy to keep in step.
    CEditInt m_twist;
};

class CDIBPolar : public CDIBPropertyPage {
public:
    explicit CDIBPolar(CWnd* pSheet);
protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CDIBPage : public CDIBPropertyPage {
public:
    // The cylinder button is the first of its radio group, so it gives index 0 and the cone gives
    // 1.
    enum { IDC_CYLINDER = 2013, IDC_CONE = 2014 };
    explicit CDIBPage(CWnd* pSheet);
protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnControl(int id, int code) override;
    int m_nShape = 0; // 0 cylinder, 1 cone
};

class CDIBOcean : public CDIBPropertyPage {
public:
    explicit CDIBOcean(CWnd* pSheet);
protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Covers four kinds, 39 to 42, chosen by m_nStyle. The first uses a threshold and the others use
// the hexagon and uniform boxes, so the two sets of controls take turns being visible.
class CDIBTrame : public CDIBPropertyPage {
public:
    enum { IDC_THRESHOLD_SLIDER = 1583, IDC_COUNT_X = 1603, IDC_SPIN_X = 1606, IDC_COUNT_Y = 1604,
           IDC_SPIN_Y = 1605, IDC_HEXAGONS = 2497, IDC_UNIFORM = 2496, IDC_THRESHOLD = 2689,
           IDC_THRESHOLD_SPIN = 2690 };
    explicit CDIBTrame(CWnd* pSheet);
    void FillEffect(SEffet& effect) override;
    void OnOptionChanged() override;
protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void SetUp() override;
    bool OnControl(int id, int code) override;
    bool OnSlider(int id, int pos) override;
    // Set at the end of SetUp. Before that, changes of option or count are ignored, because the
    // controls are not ready.
    BOOL m_bInitialised = FALSE;
    // Goes into the low 24 bits of m_nParam3, with the vertical count in the top byte.
    UINT m_nCountX = 100;
    UINT m_nCountY = 100;
    int m_nStyle = 0;
    // Worth 1 in the flags of m_nParam4, where m_bUniform is worth 2.
    int m_bHexagons = 0;
    int m_bUniform = 1;
    // Shares m_nParam4 with the two boxes and is used there only for style 0.
    int m_nThreshold = 127;
    CEditInt m_threshold;
};

class CDIBFlous : public CDIBPropertyPage {
public:
    enum { IDC_DIRECTION_FRAME = 1968 };
    explicit CDIBFlous(CWnd* pSheet);
    void FillEffect(SEffet& effect) override;
    void OnOptionChanged() override;
protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void SetUp() override;
    // Row in the table of kinds in FillEffect; modes 2 and 3 also show the direction controls.
    int m_nMode = 0;
};

class CDIBSolar : public CDIBPropertyPage {
public:
    explicit CDIBSolar(CWnd* pSheet);
};

class CDIBPoster : public CDIBPropertyPage {
public:
    explicit CDIBPoster(CWnd* pSheet);
};
