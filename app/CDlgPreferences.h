#pragma once
// The preferences (sheet 154 "Préférences"): seven pages that edit the
// application defaults in memory; the profile is written when the program
// ends. A page stores its controls only on OK and only when it was shown.
// Lengths show in the current unit; the unit page stores last, so the other
// pages convert with the unit their edits show.
#include "widgets/CColorPalette.h"
#include "widgets/CEditFloat.h"
#include "widgets/CEditInt.h"
#include "widgets/COwnPropertyPage.h"
#include "widgets/CSpinCtrlFloat.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CListBox.h"
#include "platform/win/CPropertySheet.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "resources/DialogIds.h"

#include <array>

class AppDefaults;

// "Général": saving, compression, auto-save, picture display, pages.
class CDlgGeneral : public COwnPropertyPage {
    DECLARE_DYNAMIC(CDlgGeneral)
public:
    static constexpr int IDC_EMBED_PICTURES = 2025, IDC_BACKUP = 517, IDC_COMPRESS_IMAGES = 465,
                         IDC_COMPRESS_OTHERS = 463, IDC_AUTO_SAVE = 534, IDC_DELAY = 171, IDC_DELAY_SPIN = 2655,
                         IDC_HIGH_QUALITY = 535, IDC_MEDIUM_QUALITY = 425, IDC_RES_MAX = 2654,
                         IDC_RES_MAX_SPIN = 2657, IDC_PAGES = 178, IDC_PAGES_SPIN = 2659;

    CDlgGeneral() : COwnPropertyPage(IDD_PREF_GENERAL) {}
    void SaveDefaults();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnAutoSave();

    int m_nDelay = 0, m_nResMax = 0, m_nPages = 0;
    CEditInt m_delay, m_resMax, m_pages;
    CSpinButtonCtrl m_delaySpin, m_resMaxSpin, m_pagesSpin;

    DECLARE_MESSAGE_MAP()
};

// "Page": the default page's paper, custom size and orientation.
class CDlgDefPage : public COwnPropertyPage {
    DECLARE_DYNAMIC(CDlgDefPage)
public:
    static constexpr int IDC_PAPER = 369, IDC_WIDTH = 177, IDC_WIDTH_SPIN = 461, IDC_WIDTH_UNIT = 375,
                         IDC_HEIGHT = 170, IDC_HEIGHT_SPIN = 448, IDC_HEIGHT_UNIT = 374, IDC_PORTRAIT = 372,
                         IDC_LANDSCAPE = 373;

    CDlgDefPage() : COwnPropertyPage(IDD_PREF_PAGE) {}
    void SaveDefaults();

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnPaperChange();

    CComboBox m_paper;
    CEditFloat m_width, m_height;
    CSpinCtrlFloat m_widthSpin, m_heightSpin;

    DECLARE_MESSAGE_MAP()
};

// "Texte": the default font, size, style, alignment, tabs and text frames.
class CDlgDefText : public COwnPropertyPage {
    DECLARE_DYNAMIC(CDlgDefText)
public:
    static constexpr int IDC_FONT = 354, IDC_SIZE = 355, IDC_BOLD = 358, IDC_ITALIC = 359, IDC_UNDERLINE = 360,
                         IDC_LEFT = 361, IDC_CENTRE = 362, IDC_RIGHT = 363, IDC_JUSTIFIED = 2663, IDC_TAB = 382,
                         IDC_TAB_SPIN = 2644, IDC_TAB_UNIT = 384, IDC_SHOW_BOUNDS = 356, IDC_ONE_CLICK = 2702,
                         IDC_STYLE = 2662;

    CDlgDefText();
    void SaveDefaults();

    // The alignment radio's index (left, centre, right, justified) for a
    // paragraph alignment code, and back.
    static int RadioOfJust(int just);
    static int JustOfRadio(int radio);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnControlChanged(LPARAM lParam) override;
    afx_msg void OnStyleChange();

    int m_nBold = 0, m_nItalic = 0, m_nUnderline = 0, m_nRadio = 0, m_nShowBounds = 0, m_nOneClick = 2;
    double m_dTab = 0;
    CComboBox m_fonts, m_sizes, m_styles;
    CEditFloat m_tab;
    CSpinCtrlFloat m_tabSpin;

    DECLARE_MESSAGE_MAP()
};

// "Alignement": snapping to the grid and guides, nudge steps.
class CDlgAlignment : public COwnPropertyPage {
    DECLARE_DYNAMIC(CDlgAlignment)
public:
    static constexpr int IDC_GRID = 536, IDC_GRID_DISTANCE = 442, IDC_GRID_SPIN = 2722, IDC_GUIDES = 393,
                         IDC_GUIDE_DISTANCE = 427, IDC_GUIDE_SPIN = 2723, IDC_BIG_NUDGE = 1607,
                         IDC_BIG_SPIN = 2724, IDC_BIG_UNIT = 384, IDC_SMALL_NUDGE = 383, IDC_SMALL_SPIN = 2725,
                         IDC_SMALL_UNIT = 357;

    CDlgAlignment() : COwnPropertyPage(IDD_PREF_ALIGNMENT) {}
    void SaveDefaults();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    int m_nGridDistance = 0, m_nGuideDistance = 0;
    double m_dBig = 0, m_dSmall = 0;
    CEditInt m_gridDistance, m_guideDistance;
    CSpinButtonCtrl m_gridSpin, m_guideSpin;
    CEditFloat m_big, m_small;
    CSpinCtrlFloat m_bigSpin, m_smallSpin;

    DECLARE_MESSAGE_MAP()
};

// "Unités": the measuring unit of every length shown.
class CDlgUserUnits : public COwnPropertyPage {
    DECLARE_DYNAMIC(CDlgUserUnits)
public:
    static constexpr int IDC_UNITS = 353;

    CDlgUserUnits() : COwnPropertyPage(IDD_PREF_UNITS) {}
    void SaveDefaults();

protected:
    BOOL OnInitDialog() override;

    CListBox m_list;
};

// "Couleurs": the five default colours, each a palette of forty.
class CDlgDefColors : public COwnPropertyPage {
    DECLARE_DYNAMIC(CDlgDefColors)
public:
    static constexpr int kPalettes = 5;
    // The hidden statics the palettes go over, and the palettes' ids: border,
    // fill, second colour, text, shadow.
    static constexpr int kPlaceIds[kPalettes] = {365, 364, 366, 367, 368};
    static constexpr int kPaletteIds[kPalettes] = {62002, 62000, 62001, 62003, 62004};

    CDlgDefColors() : COwnPropertyPage(IDD_PREF_COLORS) {}
    void SaveDefaults();
    CColorPalette& Palette(int i) { return m_palettes[size_t(i)]; }

protected:
    BOOL OnInitDialog() override;

private:
    static std::array<COLORREF*, kPalettes> Colors(AppDefaults& defaults);
    std::array<CColorPalette, kPalettes> m_palettes;
};

// "Répertoires": the default folders of documents, pictures, merge data and
// saved objects.
class CDlgDefDir : public COwnPropertyPage {
    DECLARE_DYNAMIC(CDlgDefDir)
public:
    static constexpr int kFolders = 4;
    static constexpr int kEditIds[kFolders] = {1570, 1571, 1590, 2003};
    static constexpr int IDC_BROWSE_DOCUMENTS = 1569, IDC_BROWSE_PICTURES = 1568, IDC_BROWSE_DATA = 1577,
                         IDC_BROWSE_OBJECTS = 2002;
    static constexpr int kButtonIds[kFolders] = {IDC_BROWSE_DOCUMENTS, IDC_BROWSE_PICTURES, IDC_BROWSE_DATA,
                                                 IDC_BROWSE_OBJECTS};
    static constexpr UINT kTitleIds[kFolders] = {51523, 51524, 51528, 51586};

    CDlgDefDir() : COwnPropertyPage(IDD_PREF_FOLDERS) {}
    void SaveDefaults();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnBrowseDocuments() { Browse(0); }
    afx_msg void OnBrowsePictures() { Browse(1); }
    afx_msg void OnBrowseData() { Browse(2); }
    afx_msg void OnBrowseObjects() { Browse(3); }

    CString m_folders[kFolders];

private:
    void Browse(int i);

    DECLARE_MESSAGE_MAP()
};

class CDlgPreferences : public CPropertySheet {
    DECLARE_DYNAMIC(CDlgPreferences)
public:
    explicit CDlgPreferences(CWnd* pParentWnd = nullptr);

    CDlgGeneral m_general;
    CDlgDefPage m_page;
    CDlgDefText m_text;
    CDlgAlignment m_alignment;
    CDlgUserUnits m_units;
    CDlgDefColors m_colors;
    CDlgDefDir m_folders;

protected:
    BOOL OnInitDialog() override;
    // The active page validates first; then every shown page stores, the
    // unit last.
    void OnOK() override;
};
