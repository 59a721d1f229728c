#pragma once
// CDlgCharSettings: "Police" (dialog 321), the character dialog of a text frame: face (TrueType faces of the
// application's list), size in points, bold, italic, underline, and the case and script boxes "Toutes capitales",
// "Petites capitales", "Indice", "Exposant". It takes and gives a LOGFONT whose height is in logical units of the
// screen (negative: character height), and the case and script flags (CCharAttr::kCaseBits, kPositionBits).
#include "platform/gdi/GdiFontTypes.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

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

    static constexpr int IDC_FACE = 1136, IDC_SIZE = 1138, IDC_BOLD = 1040, IDC_ITALIC = 1041, IDC_UNDERLINE = 1042,
                         IDC_ALL_CAPS = 1043, IDC_SMALL_CAPS = 1044, IDC_SUBSCRIPT = 1045, IDC_SUPERSCRIPT = 1046;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Capitals and small capitals exclude each other, as subscript and superscript do.
    afx_msg void OnCaseOrPosition(UINT nID);

    LOGFONT m_lf{};
    int m_nFlags = 0;
    CComboBox m_faces;

    DECLARE_MESSAGE_MAP()
};

// Font heights between points and logical units at dpi dots per inch: 12 points at 96 dpi are -16.
int PointsToLogHeight(int points, int dpi);
int LogHeightToPoints(int height, int dpi);
