#pragma once
// The template chooser (dialog 748 "Modèles"): a tree of the template
// categories, the folders under "TEMPLATES/" of the installation and of the
// content volume, and the browser CModeles, which shows the previews of the
// templates of the chosen category as a scrolling grid of thumbnails on a
// background picture, each with the name of its label grid as tool tip. A
// click chooses a template, a double click confirms.
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/CDialog.h"
#include "platform/win/CScrollBar.h"
#include "platform/win/CWnd.h"

#include <map>
#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

// The folders the templates come from, by "TemplatesInstalled": the
// installed "TEMPLATES/" unless it is 0, the content volume's when bits 0
// and 1 are clear and the volume is found.
struct TemplateSources {
    CString installed; // empty: not used
    CString disc;      // empty: not used or not found
    BOOL discRequired = FALSE; // 0: only the volume has templates
    // Asks the content locator (mode 1 for the browser; the dialog's mode).
    static TemplateSources Find(int templatesInstalled, int discMode);
};

class CModeles : public CWnd {
public:
    static constexpr int kGap = 15, kTop = 10, kMinCell = 147;
    static constexpr UINT_PTR kPreviewTimer = 1;

    CModeles();
    ~CModeles() override;

    // The templates of a category ("Cartes/Noël", '/'-separated) from the
    // sources; previews are decoded on worker threads and appear in order.
    void Load(const CString& category);
    CString GetTemplatePath(int index) const;
    int GetTemplateCount() const { return int(m_paths.size()); }
    void AttachBar(QScrollBar* bar) { m_bar.AttachBar(bar, this); }

    // Layout for a client width: columns of cells kMinCell wide at least.
    void LayOut(int width);
    // The cell of thumbnail slot k, scrolled.
    CRect CellRect(int k) const;
    // The thumbnail under the point among the cells not above the window, -1
    // for none.
    int HitTest(CPoint point) const;
    // Waits until every preview is decoded and shown (tests, the bench).
    void FinishLoading();

    struct Thumb {
        struct_LEAD_Bitmap bitmap;
        int index; // its template
    };
    TemplateSources m_sources;
    std::vector<CString> m_paths;    // full paths, in the order found
    std::vector<CString> m_tooltips; // the label grid's name, or empty
    std::vector<Thumb> m_thumbs;
    int m_nSelected = -1;
    int m_nScrollPos = 0;
    int m_nRows = 0, m_nColumns = 2, m_nCell = 0;
    int m_nNextPreview = 0;
    struct_LEAD_Bitmap m_background;
    CScrollBar m_bar;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);

private:
    struct PreviewJob;
    void ScanFolder(const CString& base, const CString& relative, bool skipKnownNames);
    void LookUpTooltips();
    void SetScrollRange();
    void ScrollTo(int position);
    void InvalidateThumb(int k, int grow);
    // Takes the decoded previews that are next in order; TRUE when all are in.
    BOOL TakePreviews();

    std::shared_ptr<PreviewJob> m_job;

    DECLARE_MESSAGE_MAP()
};

class CDlgModeles : public CDialog {
public:
    static constexpr int IDC_BROWSER = 2622, IDC_TREE = 2623;

    explicit CDlgModeles(CWnd* pParent = nullptr);

    // IDCANCEL at once when the templates are only on the content volume
    // and it cannot be found.
    INT_PTR DoModal() override;

    // The category of a tree item: its folder name after its ancestors'.
    CString GetItemPath(QTreeWidgetItem* item) const;

    CModeles m_browser;
    QTreeWidget* m_pTree = nullptr;
    CString m_strPath; // the chosen template
    std::vector<CString> m_folderNames;

protected:
    BOOL OnInitDialog() override;
    afx_msg LRESULT OnControlChanged(WPARAM wParam, LPARAM lParam);

private:
    // Adds the subfolders of folder under parent (null: the top), with their
    // own subfolders; at the top only the "Produit" folder when one is set,
    // and (checkDuplicates) no second category of a name already there.
    void FillTree(const CString& folder, QTreeWidgetItem* parent, bool checkDuplicates);

    CString m_product;
    int m_nInstalled = 0; // "TemplatesInstalled"
    TemplateSources m_sources;

    DECLARE_MESSAGE_MAP()
};
