/*
 * Builds the effect pages and moves values between their controls and the effect record m_effect.
 * A constructor stores the kind, marker style, slider triples and starting fields; SetUp prepares
 * controls that depend on them, and DoDataExchange copies in either direction when UpdateData
 * runs. A page handles its own buttons and edits in OnControl and passes other ids to the base
 * class. FillEffect hands the record out, and pages that derive a field from a member write it
 * there. Direction and light fields start as many places after m_nParam3 as the page has sliders:
 * CDIBBriques has five, so its direction is m_nParam8.
 */
#include "view/dialogs/CDIBPages.h"

#include "platform/win/CDataExchange.h"

namespace {

// A COLORREF is laid out as 0x00bbggrr, so this is 255 in each channel.
constexpr COLORREF kPageWhite = 0xffffff;
constexpr int IDC_MORTAR = 2029;

// A page's fixed start: kind, marker style and its slider triples.
void Start(SEffet& effect, int& marker, std::vector<CDIBPropertyPage::SliderInit>& sliders, int kind, int markerStyle,
           std::initializer_list<CDIBPropertyPage::SliderInit> triples)
{
    effect.m_nType = kind;
    marker = markerStyle;
    // The assignment copies the triples into the page's vector, so the caller's braced list may
    // end with the call. A triple reads lowest, highest and starting value: {2, 100, 20} runs from
    // 2 to 100 and starts at 20.
    sliders = triples;
}

} // namespace

// The macro names members of the page, so it works only inside a page's own functions. The commas
// within the triples split them into several macro arguments, and __VA_ARGS__ joins them again
// into one braced list. An empty last argument gives an empty list, as CDIBPolar uses.
#define PAGE_START(kind, marker, ...) Start(m_effect, m_nMarkerStyle, m_sliders, kind, marker, {__VA_ARGS__})

// Finds the template by position in the table. The value indexes the array directly, so it must be
// a page value below kDibPageCount; kDibOndes is 2 and gives the third entry.
UINT DIBPageTemplate(DIBPageClass which)
{
    // Entries stand in DIBPageClass order, and a swap would pair a page with another page's
    // template. The size comes from kDibPageCount: a new enum value without an entry here leaves a
    // zero at the end, while an entry too many does not compile.
    static constexpr UINT templates[kDibPageCount] = {
        IDD_DIB_SPHERE, IDD_DIB_LOUPE, IDD_DIB_ONDES, IDD_DIB_CARREAUX, IDD_DIB_MIRROIR, IDD_DIB_PLIS,
        IDD_DIB_POLAR, IDD_DIB_PAGE, IDD_DIB_SHADOW, IDD_DIB_NEON, IDD_DIB_REV, IDD_DIB_RELIEF, IDD_DIB_CONTOUR,
        IDD_DIB_LUX, IDD_DIB_LENS, IDD_DIB_GLOW, IDD_DIB_IMPRESSIONISME, IDD_DIB_POINTILLISME, IDD_DIB_HUILE,
        IDD_DIB_DRY, IDD_DIB_MOSAIQUE, IDD_DIB_BRIQUES, IDD_DIB_NUAGES, IDD_DIB_MOSAIQUE2, IDD_DIB_OCEAN,
        IDD_DIB_TRAME, IDD_DIB_FLOUS, IDD_DIB_SOLAR, IDD_DIB_POSTER};
    return templates[which];
}

// Builds the page for an enum value and passes its ownership to the caller. kDibPageCount and
// values outside the enum give null, so a caller with a computed index has to test the result.
std::unique_ptr<CDIBPropertyPage> MakeDIBPage(DIBPageClass which, CWnd* p)
{
    switch (which) {
    case kDibSphere: return std::make_unique<CDIBSphere>(p);
    case kDibLoupe: return std::make_unique<CDIBLoupe>(p);
    case kDibOndes: return std::make_unique<CDIBOndes>(p);
    case kDibCarreaux: return std::make_unique<CDIBCarreaux>(p);
    case kDibMirroir: return std::make_unique<CDIBMirroir>(p);
    case kDibPlis: return std::make_unique<CDIBPlis>(p);
    case kDibPolar: return std::make_unique<CDIBPolar>(p);
    case kDibPage: return std::make_unique<CDIBPage>(p);
    case kDibShadow: return std::make_unique<CDIBShadow>(p);
    case kDibNeon: return std::make_unique<CDIBNeon>(p);
    case kDibRev: return std::make_unique<CDIBRev>(p);
    case kDibRelief: return std::make_unique<CDIBRelief>(p);
    case kDibContour: return std::make_unique<CDIBContour>(p);
    case kDibLux: return std::make_unique<CDIBLux>(p);
    case kDibLens: return std::make_unique<CDIBLens>(p);
    case kDibGlow: return std::make_unique<CDIBGlow>(p);
    case kDibImpressionisme: return std::make_unique<CDIBImpressionisme>(p);
    case kDibPointillisme: return std::make_unique<CDIBPointillisme>(p);
    case kDibHuile: return std::make_unique<CDIBHuile>(p);
    case kDibDry: return std::make_unique<CDIBDry>(p);
    case kDibMosaique: return std::make_unique<CDIBMosaique>(p);
    case kDibBriques: return std::make_unique<CDIBBriques>(p);
    case kDibNuages: return std::make_unique<CDIBNuages>(p);
    case kDibMosaique2: return std::make_unique<CDIBMosaique2>(p);
    case kDibOcean: return std::make_unique<CDIBOcean>(p);
    case kDibTrame: return std::make_unique<CDIBTrame>(p);
    case kDibFlous: return std::make_unique<CDIBFlous>(p);
    case kDibSolar: return std::make_unique<CDIBSolar>(p);
    case kDibPoster: return std::make_unique<CDIBPoster>(p);
    default: return nullptr;
    }
}

// --- Reliefs -----------------------------------------------------------------

CDIBShadow::CDIBShadow(CWnd* p) : CDIBPropertyPage(IDD_DIB_SHADOW, p)
{
    PAGE_START(32, 0, {0, 255, 0});
    m_picker = kDirection;
    // Set in the constructor so that the first exchange already has a direction index to show.
    m_effect.m_nParam4 = 1;
}

void CDIBShadow::DoDataExchange(CDataExchange* pDX)
{
    DdxRadio(pDX, IDC_OPTION1, m_effect.m_nParam1);
    DdxDirectionIndex(pDX, m_effect.m_nParam4);
}

// The kind and three triples are all this page adds to the base class, so it needs no exchange of
// its own.
CDIBNeon::CDIBNeon(CWnd* p) : CDIBPropertyPage(IDD_DIB_NEON, p) { PAGE_START(34, 0, {1, 100, 5}, {1, 35, 5}, {0, 255, 0}); }

CDIBRev::CDIBRev(CWnd* p) : CDIBPropertyPage(IDD_DIB_REV, p)
{
    PAGE_START(35, 0, {1, 20, 5}, {1, 200, 50});
    // The two colours come after the two sliders' fields and start as white and black.
    m_effect.m_nParam5 = kPageWhite;
    m_effect.m_nParam6 = 0;
}

void CDIBRev::DoDataExchange(CDataExchange* pDX)
{
    DdxCheck(pDX, IDC_OWN_CHECK, m_effect.m_nParam1);
    DdxColor(pDX, IDC_COLOR1, m_effect.m_nParam5);
    DdxColor(pDX, IDC_COLOR2, m_effect.m_nParam6);
}

CDIBRelief::CDIBRelief(CWnd* p) : CDIBPropertyPage(IDD_DIB_RELIEF, p)
{
    PAGE_START(33, 0, {1, 1000, 100}, {3, 16, 5});
    m_picker = kDirection;
    // This direction is stored as an angle, while CDIBShadow stores a small index. DoDataExchange
    // must therefore use DdxDirectionAngle here; the index version would read the field in the
    // wrong unit.
    m_effect.m_nParam5 = 4500;
}

void CDIBRelief::DoDataExchange(CDataExchange* pDX)
{
    DdxRadio(pDX, IDC_OPTION1, m_effect.m_nParam1);
    DdxDirectionAngle(pDX, m_effect.m_nParam5);
}

CDIBContour::CDIBContour(CWnd* p) : CDIBPropertyPage(IDD_DIB_CONTOUR, p) { PAGE_START(36, 0, {1, 100, 10}); }

void CDIBContour::DoDataExchange(CDataExchange* pDX)
{
    DdxRadio(pDX, IDC_OPTION1, m_effect.m_nParam1);
    DdxCheck(pDX, IDC_CHECK1, m_effect.m_nParam2);
}

// Each contour style has its own slider range, so a change of style replaces the slider's triple
// before the page refreshes. UpdateData has to come first, because it brings the newly chosen
// radio button into m_nParam1, which picks the row.
void CDIBContour::OnOptionChanged()
{
    UpdateData(TRUE);
    // Rows follow the order of the radio buttons. Option 1, for example, gives a slider from 5 to
    // 20 that starts at 11. The remainder by 4 keeps the index inside the table, so a fifth style
    // needs both a row and a new divisor.
    static constexpr SliderInit byStyle[4] = {{1, 100, 70}, {5, 20, 11}, {2, 35, 20}, {1, 50, 10}};
    InitSliders({byStyle[m_effect.m_nParam1 % 4]});
    Refresh();
}

// --- Textures ----------------------------------------------------------------

CDIBBriques::CDIBBriques(CWnd* p) : CDIBPropertyPage(IDD_DIB_BRIQUES, p)
{
    PAGE_START(15, 0, {2, 100, 20}, {2, 75, 10}, {0, 32, 5}, {0, 300, 196}, {0, 10, 0});
    m_picker = kDirection;
    m_effect.m_nParam8 = 1;
}

// The mortar box is exchanged before the colour because the test below uses its value. With mortar
// off the colour is left out in both directions, and m_nParam1 keeps the last colour chosen.
void CDIBBriques::DoDataExchange(CDataExchange* pDX)
{
    DdxRadio(pDX, IDC_OPTION1, m_effect.m_nParam2);
    DDX_Check(pDX, IDC_MORTAR, m_bMortar);
    if (m_bMortar)
        DdxColor(pDX, IDC_COLOR1, m_effect.m_nParam1);
    DdxDirectionIndex(pDX, m_effect.m_nParam8);
}

void CDIBBriques::SetUp() { Show({IDC_COLOR1}, m_bMortar != 0); }

// Only the outgoing copy gets the no-mortar mark. The page's own record keeps its colour, so
// ticking the box again brings the same colour back.
void CDIBBriques::FillEffect(SEffet& effect)
{
    UpdateData(TRUE);
    // The copy is made before m_nParam1 is replaced. DWORD(-1) is 0xffffffff, which no 0x00bbggrr
    // colour can equal because its top byte is set.
    effect = m_effect;
    // Without mortar the engine leaves the joints as the picture is.
    if (!m_bMortar)
        effect.m_nParam1 = DWORD(-1);
}

bool CDIBBriques::OnControl(int id, int code)
{
    if (id != IDC_MORTAR || code != BN_CLICKED)
        return CDIBPropertyPage::OnControl(id, code);
    // Reads just this one box, with no exchange of the other controls, and then shows the colour
    // button only while there is mortar to colour.
    m_bMortar = IsDlgButtonChecked(IDC_MORTAR) ? 1 : 0;
    Show({IDC_COLOR1}, m_bMortar != 0);
    return true;
}

CDIBNuages::CDIBNuages(CWnd* p) : CDIBPropertyPage(IDD_DIB_NUAGES, p)
{
    PAGE_START(16, 0, {1, 16, 3}, {0, 16, 5}, {0, 100, 50});
    // The three sliders leave m_nParam6 and m_nParam7 for the two colours; only the first gets a
    // starting value here.
    m_effect.m_nParam6 = kPageWhite;
}

void CDIBNuages::DoDataExchange(CDataExchange* pDX)
{
    DdxColor(pDX, IDC_COLOR1, m_effect.m_nParam6);
    DdxColor(pDX, IDC_COLOR2, m_effect.m_nParam7);
}

CDIBMosaique2::CDIBMosaique2(CWnd* p) : CDIBPropertyPage(IDD_DIB_MOSAIQUE2, p)
{
    PAGE_START(17, 0, {2, 50, 10}, {2, 50, 10}, {1, 15, 5}, {0, 100, 50});
    m_picker = kDirection;
    m_effect.m_nParam7 = 1;
}

void CDIBMosaique2::DoDataExchange(CDataExchange* pDX)
{
    // This page's radio group starts two ids after IDC_OPTION1, so the stored index counts from
    // that button. CDIBMosaique binds its group in the same way.
    DdxRadio(pDX, IDC_OPTION1 + 2, m_effect.m_nParam1);
    DdxCheck(pDX, IDC_CHECK1, m_effect.m_nParam2);
    DdxDirectionIndex(pDX, m_effect.m_nParam7);
}

// --- Artistic ----------------------------------------------------------------

CDIBImpressionisme::CDIBImpressionisme(CWnd* p) : CDIBPropertyPage(IDD_DIB_IMPRESSIONISME, p)
{
    PAGE_START(21, 0, {1, 50, 5}, {1, 50, 5});
}

CDIBPointillisme::CDIBPointillisme(CWnd* p) : CDIBPropertyPage(IDD_DIB_POINTILLISME, p) { PAGE_START(22, 0, {1, 16, 5}); }

void CDIBPointillisme::DoDataExchange(CDataExchange* pDX) { DdxRadio(pDX, IDC_OPTION1, m_effect.m_nParam1); }

CDIBHuile::CDIBHuile(CWnd* p) : CDIBPropertyPage(IDD_DIB_HUILE, p) { PAGE_START(10, 0, {1, 32, 3}); }

CDIBDry::CDIBDry(CWnd* p) : CDIBPropertyPage(IDD_DIB_DRY, p) { PAGE_START(23, 0, {1, 100, 20}); }

CDIBMosaique::CDIBMosaique(CWnd* p) : CDIBPropertyPage(IDD_DIB_MOSAIQUE, p)
{
    PAGE_START(24, 0, {2, 50, 10}, {2, 50, 10}, {1, 15, 5});
    m_picker = kDirection;
    m_effect.m_nParam6 = 1;
}

// The transparency box is exchanged with m_bTransparent, not with the record. OnTransparentClicked
// carries it on into m_nParam8.
void CDIBMosaique::DoDataExchange(CDataExchange* pDX)
{
    DdxRadio(pDX, IDC_OPTION1 + 2, m_effect.m_nParam1);
    DdxCheck(pDX, IDC_CHECK1, m_effect.m_nParam2);
    DdxDirectionIndex(pDX, m_effect.m_nParam6);
    DdxColor(pDX, IDC_COLOR1, m_effect.m_nParam7);
    DDX_Check(pDX, IDC_OWN_CHECK, m_bTransparent);
}

void CDIBMosaique::OnTransparentClicked()
{
    // The exchange must run first, since it loads the new state of the box into m_bTransparent,
    // which the next line copies.
    UpdateData(TRUE);
    m_effect.m_nParam8 = DWORD(m_bTransparent);
}

bool CDIBMosaique::OnControl(int id, int code)
{
    if (id != IDC_OWN_CHECK || code != BN_CLICKED)
        return CDIBPropertyPage::OnControl(id, code);
    OnTransparentClicked();
    return true;
}

// --- Light -------------------------------------------------------------------

CDIBLux::CDIBLux(CWnd* p) : CDIBPropertyPage(IDD_DIB_LUX, p) { PAGE_START(18, 1, {0, 100, 25}); }

void CDIBLux::DoDataExchange(CDataExchange* pDX) { DdxRadio(pDX, IDC_OPTION1, m_effect.m_nParam1); }

CDIBLens::CDIBLens(CWnd* p) : CDIBPropertyPage(IDD_DIB_LENS, p)
{
    PAGE_START(19, 1, {100, 400, 125});
    // In 0x00bbggrr order this is red 255, green 123 and blue 10, an orange.
    m_effect.m_nParam4 = 0x0a7bff;
}

void CDIBLens::DoDataExchange(CDataExchange* pDX)
{
    DdxRadio(pDX, IDC_OPTION1, m_effect.m_nParam1);
    DdxColor(pDX, IDC_COLOR1, m_effect.m_nParam4);
}

CDIBGlow::CDIBGlow(CWnd* p) : CDIBPropertyPage(IDD_DIB_GLOW, p)
{
    PAGE_START(20, 0, {0, 1000, 125});
    m_effect.m_nParam4 = kPageWhite;
}

void CDIBGlow::DoDataExchange(CDataExchange* pDX)
{
    DdxRadio(pDX, IDC_OPTION1, m_effect.m_nParam1);
    DdxColor(pDX, IDC_COLOR1, m_effect.m_nParam4);
}

// --- Deformations ------------------------------------------------------------

CDIBMirroir::CDIBMirroir(CWnd* p) : CDIBPropertyPage(IDD_DIB_MIRROIR, p)
{
    PAGE_START(29, 1, {1, 100, 100}, {0, 100, 25});
    m_picker = kLight;
}

// The light's position lives in m_lux and not in the record, so it is merged in when the record is
// handed out. The base class fills the record first; in the reverse order it could overwrite these
// two fields.
void CDIBMirroir::FillEffect(SEffet& effect)
{
    CDIBPropertyPage::FillEffect(effect);
    effect.m_nParam5 = DWORD(m_lux.m_nDistance);
    // The field is unsigned, so a full turn is added before the cast. An angle of -45 becomes 315,
    // and 0 becomes 360, which is the same direction.
    effect.m_nParam6 = DWORD(m_lux.m_nAngle + 360);
}

CDIBSphere::CDIBSphere(CWnd* p) : CDIBPropertyPage(IDD_DIB_SPHERE, p)
{
    PAGE_START(25, 0, {0, 100, 25});
    m_picker = kLight;
}

void CDIBSphere::DoDataExchange(CDataExchange* pDX) { DDX_Check(pDX, IDC_OWN_CHECK, m_bProjection); }

// Adds the projection flag and the light to what the base class filled. With one slider the light
// goes to m_nParam4 and m_nParam5, one place earlier than in CDIBMirroir.
void CDIBSphere::FillEffect(SEffet& effect)
{
    CDIBPropertyPage::FillEffect(effect);
    effect.m_nParam1 = DWORD(m_bProjection);
    effect.m_nParam4 = DWORD(m_lux.m_nDistance);
    effect.m_nParam5 = DWORD(m_lux.m_nAngle + 360);
}

bool CDIBSphere::OnControl(int id, int code)
{
    if (id != IDC_OWN_CHECK || code != BN_CLICKED)
        return CDIBPropertyPage::OnControl(id, code);
    Refresh();
    return true;
}

CDIBOndes::CDIBOndes(CWnd* p) : CDIBPropertyPage(IDD_DIB_ONDES, p)
{
    PAGE_START(27, 1, {0, 100, 20}, {0, 100, 20}, {1, 100, 20});
}

CDIBPlis::CDIBPlis(CWnd* p) : CDIBPropertyPage(IDD_DIB_PLIS, p)
{
    PAGE_START(30, 1, {0, 100, 20}, {0, 100, 20}, {1, 100, 20}, {0, 100, 0});
}

void CDIBPlis::DoDataExchange(CDataExchange* pDX) { DdxCheck(pDX, IDC_FIXED_EDGES, m_effect.m_nParam1); }

// Attaches m_twist to the edit control, which needs the page's window to exist. The spin's range
// of 0 to 100 and start of 0 repeat the fourth slider triple in the constructor; change them
// together, since both controls show one value.
void CDIBPlis::SetUp()
{
    if (GetDlgItem(IDC_TWIST))
        m_twist.SubclassDlgItem(IDC_TWIST, this);
    SetUpSpin(IDC_TWIST_SPIN, 0, 100, 0);
}

// The twist can be typed or dragged. Typing arrives here and moves the slider, while dragging
// arrives in OnSlider and moves the spin; both end up in the same value.
bool CDIBPlis::OnControl(int id, int code)
{
    if (id == IDC_FIXED_EDGES && code == BN_CLICKED) {
        Refresh();
        return true;
    }
    if (id == IDC_TWIST && code == EN_CHANGE) {
        // A change notice can arrive while the page is updating its own controls or before m_twist
        // is attached. Such a notice is ignored but still reported as handled.
        if (!m_bBusy && m_twist.m_hWnd) {
            // m_nParam6 is the field of the fourth slider, counting from m_nParam3, so the typed
            // value goes to the same place as a dragged one.
            m_effect.m_nParam6 = DWORD(m_twist.GetValue());
            SetSlider(IDC_SLIDER1 + 3, int(m_effect.m_nParam6));
            Refresh();
        }
        return true;
    }
    return CDIBPropertyPage::OnControl(id, code);
}

// The base class deals with the slider first, and an id it turns down ends the call. The spin is
// then brought level with the slider, for the twist only.
bool CDIBPlis::OnSlider(int id, int pos)
{
    if (!CDIBPropertyPage::OnSlider(id, pos))
        return false;
    if (id == IDC_SLIDER1 + 3)
        SetSpin(IDC_TWIST_SPIN, pos);
    return true;
}

// The empty last argument means no slider triples; the page works with its radio group and one
// check box.
CDIBPolar::CDIBPolar(CWnd* p) : CDIBPropertyPage(IDD_DIB_POLAR, p) { PAGE_START(31, 0, ); }

void CDIBPolar::DoDataExchange(CDataExchange* pDX)
{
    DdxRadio(pDX, IDC_OPTION1, m_effect.m_nParam1);
    DdxCheck(pDX, IDC_CHECK1, m_effect.m_nParam2);
}

// --- Others ------------------------------------------------------------------

CDIBPage::CDIBPage(CWnd* p) : CDIBPropertyPage(IDD_DIB_PAGE, p)
{
    PAGE_START(37, 2, {0, 100, 50}, {0, 100, 20});
    m_effect.m_nParam2 = 1;
    m_effect.m_nParam5 = kPageWhite;
}

void CDIBPage::DoDataExchange(CDataExchange* pDX)
{
    DdxRadio(pDX, IDC_OPTION1, m_effect.m_nParam1);
    DdxCheck(pDX, IDC_CHECK1, m_effect.m_nParam2);
    // The shape goes to a member because it does not belong in a parameter field: OnControl
    // expresses it through the effect's kind.
    DDX_Radio(pDX, IDC_CYLINDER, m_nShape);
    DdxColor(pDX, IDC_COLOR1, m_effect.m_nParam5);
}

bool CDIBPage::OnControl(int id, int code)
{
    if ((id != IDC_CYLINDER && id != IDC_CONE) || code != BN_CLICKED)
        return CDIBPropertyPage::OnControl(id, code);
    UpdateData(TRUE);
    // The shape is read by the exchange just above. Cone selects kind 38, and cylinder, or no
    // button at all, selects 37, the kind set in the constructor.
    m_effect.m_nType = m_nShape == 1 ? 38 : 37;
    Refresh();
    return true;
}

CDIBOcean::CDIBOcean(CWnd* p) : CDIBPropertyPage(IDD_DIB_OCEAN, p) { PAGE_START(43, 0, {1, 100, 5}, {1, 100, 10}); }

void CDIBOcean::DoDataExchange(CDataExchange* pDX) { DdxRadio(pDX, IDC_OPTION1, m_effect.m_nParam1); }

CDIBFlous::CDIBFlous(CWnd* p) : CDIBPropertyPage(IDD_DIB_FLOUS, p)
{
    PAGE_START(2, 0, {1, 100, 5});
    m_picker = kDirection;
    m_effect.m_nParam4 = 4500;
}

void CDIBFlous::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_OPTION1, m_nMode);
    DdxDirectionAngle(pDX, m_effect.m_nParam4);
}

// The chosen mode decides the effect's kind. It is written to the outgoing record after the base
// class has filled it, so m_effect keeps the kind from the constructor.
void CDIBFlous::FillEffect(SEffet& effect)
{
    CDIBPropertyPage::FillEffect(effect);
    // Indexed by radio button: mode 2 gives kind 12 and mode 4 gives kind 4. A mode outside 0 to
    // 5, such as the -1 of a group with nothing selected, falls back to the first entry.
    static constexpr int kinds[6] = {2, 1, 12, 13, 4, 14};
    effect.m_nType = kinds[m_nMode >= 0 && m_nMode < 6 ? m_nMode : 0];
}

// Sets the first visibility of the direction controls. The test on modes 2 and 3 is repeated in
// OnOptionChanged, and the two must stay the same.
void CDIBFlous::SetUp() { Show({IDC_DIRECTION_FRAME, IDC_PICKER}, m_nMode == 2 || m_nMode == 3); }

void CDIBFlous::OnOptionChanged()
{
    // Loads the new mode into m_nMode, which the visibility test below depends on.
    UpdateData(TRUE);
    // Only the wind and the motion blur have a direction.
    Show({IDC_DIRECTION_FRAME, IDC_PICKER}, m_nMode == 2 || m_nMode == 3);
    Refresh();
}

// This page and CDIBPoster below consist of a kind and one slider, so a different range needs a
// change to the triple alone.
CDIBSolar::CDIBSolar(CWnd* p) : CDIBPropertyPage(IDD_DIB_SOLAR, p) { PAGE_START(5, 0, {0, 255, 16}); }

CDIBPoster::CDIBPoster(CWnd* p) : CDIBPropertyPage(IDD_DIB_POSTER, p) { PAGE_START(6, 0, {2, 64, 8}); }
