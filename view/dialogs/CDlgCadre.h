#pragma once
// The border-and-fill dialog of text frames, tables and calendars (693
// "Bordure et remplissage"): a border with its thickness in points, relief
// and the four sides, and a fill: none, one colour, or two colours alternated
// by rows or by columns. The colours are those of the record it opens on.
#include "drawing/CSettings.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CDlgCadre : public CDialog {
public:
    static constexpr int IDD = IDD_BORDER_AND_FILL;
    static constexpr int IDC_BORDER = 1201, IDC_WIDTH = 1202, IDC_RELIEF = 1203, IDC_SIDE_FIRST = 1204,
                         IDC_SIDE_LAST = 1207, IDC_FILL_FIRST = 1208, IDC_FILL_LAST = 1211;
    // The dash-style bits of a border: relief, then one for each side left out.
    static constexpr int kReliefDash = 6;
    static constexpr int kSideBits[4] = {8, 16, 32, 64}; // left, top, right, bottom

    // bFrame: a text frame that is not a table cell (no second colour).
    CDlgCadre(const CSettings& old, BOOL bFrame, CWnd* pParent = nullptr);

    // The border's dash style: relief and the sides left out.
    int BorderDash() const;

    int m_bBorder = 0;
    double m_points = 0.0;
    int m_bRelief = 0;
    int m_sides[4] = {1, 1, 1, 1};
    int m_nFill = 0; // 0 none, 1 one colour, 2 rows alternated, 3 columns alternated
    COLORREF m_lineColor = 0, m_fillColor = 0, m_secondColor = 0;
    BOOL m_bFrame;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
