#pragma once
// CDlgCharSettings: "Police" (dialog 321), the character dialog of a text frame: face (the installed TrueType and
// OpenType faces, once each), style, size in points, strike-out and colour, a sample of the chosen font, and the
// program's effects: underline and the case and script boxes "Toutes capitales", "Petites capitales", "Indice",
// "Exposant". It takes and gives a LOGFONT whose height is in logical units of the screen (negative: character
// height), and the case and script flags (CCharAttr::kCaseBits, kPositionBits). The colour box shows only when the
// caller gives a colour (SetColor), "&Appliquer" only when it gives an apply handler.
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiFontTypes.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

#include <functional>
#include <map>
#include <vector>

// The "Aperçu" sample: "AaBbYyZz" in the dialog's current font (the window's own font, SetFont) and colour,
// clipped to its box.
class CCharSample : public CWnd {
    DECLARE_DYNAMIC(CCharSample)
public:
    void SetSampleFont(const LOGFONT& lf, COLORREF color);
    const LOGFONT& GetSampleFont() const { return m_lf; }
    COLORREF GetSampleColor() const { return m_color; }

protected:
    afx_msg void OnPaint();
    LOGFONT m_lf{};
    COLORREF m_color = 0;
    CFont m_font;
    DECLARE_MESSAGE_MAP()
};

class CDlgCharSettings : public CDialog {
public:
    explicit CDlgCharSettings(CWnd* pParent = nullptr) : CDialog(IDD_CHAR_SETTINGS, pParent) {}

    void SetFont(const LOGFONT& lf, int flags)
    {
        m_lf = lf;
        m_nFlags = flags;
    }
    const LOGFONT& GetFont() const { return m_lf; }
    int GetFlags() const { return m_nFlags; }
    const CCharSample& GetSample() const { return m_sample; }
    // Shows the colour box on this colour; GetColor gives the one chosen.
    void SetColor(COLORREF color)
    {
        m_color = color;
        m_bColor = true;
    }
    COLORREF GetColor() const { return m_color; }
    // Shows "&Appliquer": each press takes the boxes' values (as OK does, without closing) and calls apply.
    void SetApplyHandler(std::function<void(CDlgCharSettings&)> apply) { m_apply = std::move(apply); }

    static constexpr int IDC_FACE = 1136, IDC_STYLE = 1137, IDC_SIZE = 1138, IDC_SAMPLE = 1092, IDC_EFFECTS = 1075, IDC_UNDERLINE = 360, IDC_SUBSCRIPT = 515,
                         IDC_SUPERSCRIPT = 516, IDC_ALL_CAPS = 529, IDC_SMALL_CAPS = 530;
    // The system font dialog's own controls: "Barré", its underline box (hidden: 360 stands for it and keeps it
    // in step), "Couleur:" and its box, "&Appliquer", "A&ide".
    static constexpr int IDC_STRIKEOUT = 1040, IDC_STD_UNDERLINE = 1041, IDC_COLOR_LABEL = 1091, IDC_COLOR = 1139,
                         IDC_APPLY = 1026, IDC_HELP = 1038;
    // The colour box's entries: the sixteen colours of the system font dialog, then the caller's colour when it
    // is none of them.
    static const COLORREF kColors[16];
    // Entries of the style box: bit 0 italic, bit 1 bold.
    enum { kStyleItalic = 1, kStyleBold = 2 };

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Capitals and small capitals exclude each other, as subscript and superscript do.
    afx_msg void OnCaseOrPosition(UINT nID);
    afx_msg void OnUnderline();
    // Any change of face, style or size repaints the sample.
    afx_msg void OnFontChanged();
    afx_msg void OnApply();
    // The font the boxes show now; false when the size is not a number.
    bool ReadFont(LOGFONT& lf) const;
    COLORREF ReadColor() const;

    LOGFONT m_lf{};
    int m_nFlags = 0;
    COLORREF m_color = 0;
    bool m_bColor = false;
    std::function<void(CDlgCharSettings&)> m_apply;
    std::map<CString, std::vector<BYTE>> m_faceCharsets; // the listed faces and the character sets of each
    CComboBox m_faces;
    CComboBox m_styles;
    CComboBox m_colors;
    CCharSample m_sample;

    DECLARE_MESSAGE_MAP()
};

// Font heights between points and logical units at dpi dots per inch: 12 points at 96 dpi are -16.
int PointsToLogHeight(int points, int dpi);
int LogHeightToPoints(int height, int dpi);
