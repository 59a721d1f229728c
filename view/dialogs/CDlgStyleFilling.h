#pragma once
// "Style de remplissage" (dialog 631): no fill, a solid colour with its
// transparency and raster mode, a radial figure, a hatch, a gradient or a
// texture, on four tabs. Each choice is written into the caller's style
// record and applied to the selection at once through the caller; the task
// of the previous choice is taken back first, so at most one task of the
// dialog is on the stack. A colour chosen in an editor is applied on its own
// and stays.
#include "platform/afx/CRect.h"
#include "platform/win/CDialog.h"
#include "platform/win/CTabCtrl.h"
#include "resources/DialogIds.h"
#include "view/dialogs/StyleSamples.h"

#include <functional>
#include <memory>

class CCtrlCouleur;
class CDIBStatic;
class CDlgStyleFilling;
class CSettings;
class CScrollBar;

// "Usuel" (632): no fill, a solid colour, or a radial figure.
class CDlgFillingUsuel : public CDialog {
public:
    static constexpr int IDC_NONE = 32849, IDC_SOLID = 32848, IDC_RADIAL = 2204, IDC_MODE = 32830,
                         IDC_TRANSPARENCY = 1932, IDC_CLEAR_BACKGROUND = 1933, IDC_RADIAL_FIRST = 32863,
                         IDC_RADIAL_LAST = 32865;
    explicit CDlgFillingUsuel(CDlgStyleFilling* pOwner);

    int m_nRadio = -1;     // 0 none, 1 solid, 2 radial, 3 a radial figure chosen with its buttons
    int m_nRadial = 0;     // 0 rays, 1 sunburst, 2 rings
    int m_nModeRop = 13;   // the raster operation the mode list chose
    int m_bClearBackground = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnRadio(UINT nID);
    afx_msg void OnRadialRadio() { OnRadio(IDC_RADIAL); }
    afx_msg void OnRadialButton(UINT nID);
    afx_msg void OnClearBackground();
    afx_msg void OnModeChanged();
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

private:
    void UpdateEnabling();
    int SliderPos() const;
    CDlgStyleFilling* m_pOwner;
    CBFilling m_radial[3];
    DECLARE_MESSAGE_MAP()
};

// "Trames" (2105): 36 two-colour hatches.
class CDlgFillingPattern : public CDialog {
public:
    static constexpr int IDC_CLEAR_BACKGROUND = 1933, IDC_FIRST = 33022, kButtons = 36;
    explicit CDlgFillingPattern(CDlgStyleFilling* pOwner);
    // The hatch style button i shows.
    static int StyleOfButton(int i);

    int m_nHatch = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnButton(UINT nID);
    afx_msg void OnClearBackground();

private:
    void Apply();
    CDlgStyleFilling* m_pOwner;
    CBFilling m_buttons[kButtons];
    DECLARE_MESSAGE_MAP()
};

// "Dégradés" (2103): 24 gradient codes.
class CDlgFillingGradient : public CDialog {
public:
    static constexpr int IDC_FIRST = 33118, kButtons = 24;
    explicit CDlgFillingGradient(CDlgStyleFilling* pOwner);
    static int CodeOfButton(int i);

    int m_nCode = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnButton(UINT nID);

private:
    CDlgStyleFilling* m_pOwner;
    CBFilling m_buttons[kButtons];
    DECLARE_MESSAGE_MAP()
};

// "Textures" (2104): a picture stretched over the shape or tiled at a scale.
class CDlgFillingTexture : public CDialog {
public:
    static constexpr int IDC_REPEAT = 1936, IDC_SCALE = 2509, IDC_PATH = 1937, IDC_PREVIEW = 2024,
                         IDC_BROWSE = 483;
    explicit CDlgFillingTexture(CDlgStyleFilling* pOwner);
    ~CDlgFillingTexture() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnBrowse();
    afx_msg void OnRepeat();
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

private:
    int Style() const; // the scale when repeated, else 0
    void ShowScale();
    CDlgStyleFilling* m_pOwner;
    std::unique_ptr<CDIBStatic> m_preview;
    CString m_strPath;
    DECLARE_MESSAGE_MAP()
};

class CDlgStyleFilling : public CDialog {
public:
    static constexpr int IDD = IDD_STYLE_FILLING;
    static constexpr int IDC_TAB = 1931, IDC_PAGE_FRAME = 1886, IDC_FIRST_COLOR = 404, IDC_SECOND_COLOR = 405;
    enum { kUsualTab = 0, kHatchTab = 1, kGradientTab = 2, kTextureTab = 3 };

    explicit CDlgStyleFilling(CWnd* pParent = nullptr);
    ~CDlgStyleFilling() override;

    void SetStyleRecord(CSettings* pRecord) { m_pRecord = pRecord; }
    CSettings& Record() { return *m_pRecord; }

    // Takes back the task of the previous choice, lets write put the choice
    // into the record, then has the caller apply the record's fill.
    void ApplyChoice(UINT nID, const std::function<void(CSettings&)>& write);
    // The previous choice's task taken back, if any.
    void TakeBackChoice();
    // The editors of a "Usuel" mode: the first colour unless no fill, the
    // second for a radial figure.
    void ShowEditorsForMode(int mode);
    void ShowEditors(BOOL bFirst, BOOL bSecond);
    BOOL IsEditorShown(int which) const;

    // The caller: applies the record's fill group and answers 1 when it added a task.
    std::function<LRESULT(UINT)> m_apply;
    std::function<void()> m_takeBack;
    // Applies a colour (group 8 fill, 9 second colour) to the selection.
    std::function<void(int, COLORREF)> m_applyColor;
    // The picture the texture page loads; the program's picture dialog unless set.
    std::function<BOOL(CString&)> m_choosePicture;

    BOOL m_bTaskApplied = FALSE;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnTabChanged(NMHDR*, LRESULT* pResult);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnColorChanged(WPARAM wParam, LPARAM lParam);

private:
    CDialog* Page(int tab); // made on first use
    void ShowTab(int tab);

    CSettings* m_pRecord = nullptr; // the caller's
    CTabCtrl m_tab;
    std::unique_ptr<CDialog> m_pages[4];
    std::unique_ptr<CCtrlCouleur> m_editors[2];
    DECLARE_MESSAGE_MAP()
};
