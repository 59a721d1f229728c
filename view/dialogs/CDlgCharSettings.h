#pragma once
// CDlgCharSettings: "Police" (dialog 321), the character dialog of a text frame: face (the application's TrueType
// faces), style, size in points, a sample of the chosen font, and the program's effects: underline and the case and
// script boxes "Toutes capitales", "Petites capitales", "Indice", "Exposant". It takes and gives a LOGFONT whose
// height is in logical units of the screen (negative: character height), and the case and script flags
// (CCharAttr::kCaseBits, kPositionBits).
#include "platform/gdi/GdiFontTypes.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

// The "Aperçu" sample: "AaBbYyZz" in the dialog's current font, clipped to its box.
class CCharSample : public CWnd {
    DECLARE_DYNAMIC(CCharSample)
public:
    void SetSampleFont(const LOGFONT& lf);
    const LOGFONT& GetSampleFont() const { return m_lf; }

protected:
    afx_msg void OnPaint();
    LOGFONT m_lf{};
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

    static constexpr int IDC_FACE = 1136, IDC_STYLE = 1137, IDC_SIZE = 1138, IDC_SAMPLE = 1092, IDC_EFFECTS = 1075, IDC_UNDERLINE = 360, IDC_SUBSCRIPT = 515,
                         IDC_SUPERSCRIPT = 516, IDC_ALL_CAPS = 529, IDC_SMALL_CAPS = 530;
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
    // The font the boxes show now; false when the size is not a number.
    bool ReadFont(LOGFONT& lf) const;

    LOGFONT m_lf{};
    int m_nFlags = 0;
    CComboBox m_faces;
    CComboBox m_styles;
    CCharSample m_sample;

    DECLARE_MESSAGE_MAP()
};

// Font heights between points and logical units at dpi dots per inch: 12 points at 96 dpi are -16.
int PointsToLogHeight(int points, int dpi);
int LogHeightToPoints(int height, int dpi);
