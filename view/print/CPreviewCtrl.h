#pragma once
// CPreviewCtrl: the repetition dialog's miniature of the label sheet. Labels
// that will be printed are white, the others grey; a click on a label tells
// the parent (kClickMessage: wParam the mouse-key flags, lParam the label's
// index in printing order).
#include "platform/afx/CRect.h"
#include "platform/win/CWnd.h"

#include <vector>

class CPreviewCtrl : public CWnd {
    DECLARE_DYNAMIC(CPreviewCtrl)
public:
    static constexpr UINT kClickMessage = 1284;

    // Lengths in document units; the scale makes the sheet's width fill the
    // control.
    void SetLayout(int orX, int orY, int stepX, int stepY, int sizeX, int sizeY, int sheetWidth, int sheetHeight,
                   int columns, int rows, BOOL bElliptic);
    void SetParams(int copies, int skip, int gap, int horizontal, int groups);
    void SetCopies(int copies);
    void SetSkip(int skip);
    void SetHorizontal(int horizontal);

    // 1 for each label printed, in printing order.
    const std::vector<int>& Marks() const { return m_marks; }
    // The label's rectangle in the control, i in printing order.
    CRect ElementRect(int i) const;

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

private:
    void Recompute();
    void Click(UINT nFlags, CPoint point);

    int m_stepX = 0, m_stepY = 0, m_sizeX = 0, m_sizeY = 0, m_sheetX = 0, m_sheetY = 0, m_orX = 0, m_orY = 0;
    int m_columns = 0, m_rows = 0;
    int m_groups = 1, m_copies = 1, m_skip = 0, m_gap = 0;
    int m_horizontal = 1;
    BOOL m_bElliptic = FALSE;
    std::vector<int> m_marks;

    DECLARE_MESSAGE_MAP()
};
