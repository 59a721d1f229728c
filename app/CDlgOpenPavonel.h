#pragma once
// The first dialog of the Open command while there are recent documents
// (dialog 763 "Ouvrir un fichier Pavonel"): their previews as a strip of
// thumbnails (CRecents), and "..." to browse for any other file. A click on
// a thumbnail chooses it, a double click confirms; the dialog gives one path.
// Each thumbnail has its file's name under it.
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/CDialog.h"
#include "platform/win/CWnd.h"

#include <vector>

class CRecents : public CWnd {
public:
    // Loads the previews of the application's recent documents now. A file
    // that no longer exists leaves the recent list; one without a readable
    // preview (an older format) stays, shown as a blank page.
    CRecents();
    ~CRecents() override;

    struct Layout {
        int rows = 0, columns = 0, cell = 0, x0 = 0, label = 0, width = 0;
    };
    // The cells for a client area of w x h pixels: two rows at most, each
    // cell with a line for the name under it.
    Layout GetLayout(int w, int h) const;
    static CRect CellRect(const Layout& layout, int k);
    // Where thumbnail k's name is written: under its cell and its shadow,
    // as wide as the cell and half the gaps beside it, or the strip's width
    // in a single column.
    static CRect LabelRect(const Layout& layout, int k);
    // The thumbnail whose cell holds the point, -1 for none.
    int HitTest(CPoint point) const;
    int GetCount() const { return int(m_bitmaps.size()); }

    std::vector<struct_LEAD_Bitmap> m_bitmaps;
    std::vector<UINT> m_indices; // each thumbnail's entry in the recent list
    std::vector<CString> m_paths;
    int m_nSelected = -1;
    int m_nColumns = 0;

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point);

private:
    void InvalidateCell(int k);

    DECLARE_MESSAGE_MAP()
};

class CDlgOpenPavonel : public CDialog {
public:
    static constexpr int IDC_STRIP = 2707, IDC_PATH = 2708, IDC_BROWSE = 483;

    explicit CDlgOpenPavonel(CWnd* pParent = nullptr);

    CRecents m_recents;
    CString m_strPath;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg LRESULT OnControlChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnBrowse();

    DECLARE_MESSAGE_MAP()
};
