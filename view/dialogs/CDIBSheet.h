#pragma once
// "Effets sur l'image" (759): one effect out of seven groups of tabs, its
// parameters on the tab's page, a live preview of the selected picture with
// it, and "Appliquer" as one undoable effect task, as often as wanted.
// "Annuler" takes back the dialog's own applies, last first; closing keeps
// them. A page lives while its group is shown, so its settings survive a
// change of tab but not of group.
#include "widgets/CBitmapFullCtrl.h"
#include "pictures/SEffet.h"
#include "platform/win/CDialog.h"
#include "platform/win/CTabCtrl.h"
#include "resources/DialogIds.h"

#include <memory>

class CDraw;
class CDIBPropertyPage;
class CTvxBmp;
struct struct_LEAD_Bitmap;

// The picture with the effect added, rendered at width x height on white
// into the empty pOut (the caller frees it); FALSE when it cannot be made.
BOOL RenderEffectPreview(const CTvxBmp& picture, const SEffet& effect, int width, int height, struct_LEAD_Bitmap* pOut);

class CDIBSheet : public CDialog {
public:
    enum {
        IDC_GROUP_FIRST = 2201, IDC_GROUP_LAST = 2207, IDC_PAGE_FRAME = 1886, IDC_TAB = 2695, IDC_PREVIEW = 2024,
        IDC_UNDO_APPLIED = 2696, IDC_APPLY = 1751,
    };
    static constexpr int kPreviewWidth = 238, kPreviewHeight = 258;

    explicit CDIBSheet(CWnd* pParentWnd = nullptr);
    ~CDIBSheet() override;

    // A copy of the picture to preview and the group shown first (0 to 6);
    // FALSE, and the dialog must not run, when the picture cannot be copied.
    BOOL SetPicture(CDraw* pPicture, int group);

    // Rebuilds the effect preview from the current page.
    virtual void UpdatePreview();

    CDIBPropertyPage* GetCurrentPage() const { return m_pCurrentPage; }
    int GetGroup() const { return m_nGroup; }
    int GetAppliedCount() const { return m_nApplied; }
    const CBitmapFullCtrl& Preview() const { return m_preview; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void BuildTabs();
    void PlacePage();
    void DeletePages();
    CDIBPropertyPage* PageOfTab(int tab);
    void CloneSelection();

    afx_msg void OnUndoApplied();
    afx_msg void OnApply();
    afx_msg LRESULT OnPositionChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSelchangeTab(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnGroupClicked(UINT nID);
    afx_msg void OnSize(UINT nType, int cx, int cy);

    std::unique_ptr<CDraw> m_pCopy;
    float m_fRatio = 1.0f;
    int m_nGroup = 0;
    std::unique_ptr<CDIBPropertyPage> m_pages[29];
    CDIBPropertyPage* m_pCurrentPage = nullptr;
    SEffet m_effect;
    int m_nApplied = 0;
    CTabCtrl m_tab;
    CBitmapFullCtrl m_preview;

    DECLARE_MESSAGE_MAP()
};
