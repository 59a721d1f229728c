#pragma once
// "Transparence" (dialog 2081): a soft-edged rectangle or ellipse, a uniform
// translucency, or transparency by colours picked on the picture itself.
// Each change is one transparency task on the document at once, so the page
// is the preview; OK or "Appliquer" folds the steps into one alpha task, and
// the caller takes back what is still counted when the dialog is cancelled.
// While the pipette or the zone is active the dialog holds the mouse, so
// clicks on the picture in the view reach it.
#include "platform/afx/CRect.h"
#include "platform/win/CDialog.h"
#include "platform/win/CSliderCtrl.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "resources/DialogIds.h"

#include <memory>

class CDraw;
class CScrollBar;
class CTavixDoc;
class CTavixView;
class CTvxBmp;

class CDlgTransparence : public CDialog {
public:
    static constexpr int IDD = IDD_TRANSPARENCY;
    static constexpr int IDC_SHAPE_FIRST = 2084, IDC_SHAPE_LAST = 2087; // rectangle, ellipse, uniform, colour
    static constexpr int IDC_LEVEL_LABEL = 1967, IDC_LEVEL = 2082, IDC_LEVEL_SPIN = 2083;
    static constexpr int IDC_PIPETTE = 32814, IDC_ADJACENT = 2646, IDC_UNDO_PREVIOUS = 2503, IDC_RESET = 1752;
    static constexpr int IDC_APPLY = 1751, IDC_TOLERANCE_LABEL = 1698, IDC_TOLERANCE = 2628;
    static constexpr int IDC_ZONE = 1974, IDC_DELETE_ZONE = 2652, IDC_KEEP = 2633;
    static constexpr int IDC_ZOOM_IN = 2648, IDC_ZOOM_OUT = 2649, IDC_HELP_BUTTON = 57670;
    static constexpr int IDC_REMOVE = 350;
    enum Shape { kRectangle = 0, kEllipse = 1, kUniform = 2, kColour = 3 };

    CDlgTransparence(CTavixView* pView, CTavixDoc* pDoc, CWnd* pParent = nullptr);
    ~CDlgTransparence() override;

    // The working copy, the picture's place on the screen and, for a
    // picture with an alpha mask, the shape and level that made it. FALSE
    // when the picture gives no copy (nothing to work on).
    BOOL InitFromPicture(CTvxBmp* pPicture);

    int m_nShape = kRectangle;
    int m_nLevel = 50;
    int m_nTolerance = 25;
    int m_bAdjacent = 1;
    int m_bKeep = 1;
    // Transparency tasks on the stack not yet folded.
    int GetAppliedSteps() const { return m_nApplied; }
    const CRect& GetPictureRect() const { return m_rcPicture; }
    const CRect& GetZone() const { return m_rcZone; }
    COLORREF GetPickedColor() const { return m_crPicked; }
    // A click of the pipette at a screen point of the picture.
    void PickAt(CPoint screen);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnShapeChanged(UINT id);
    afx_msg void OnLevelChanged();
    afx_msg void OnOption();
    afx_msg void OnPipette();
    afx_msg void OnToleranceReleasedCapture(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnZone();
    afx_msg void OnDeleteZone();
    afx_msg void OnUndoPrevious();
    afx_msg void OnReset();
    afx_msg void OnApply();
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnRemoveTransparency();
    afx_msg void OnHelpButton();
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

private:
    void Reapply();
    // Takes back the last applied step without a redo left.
    void UndoStep();
    void Fold();
    void EnableSteps(BOOL bEnable);
    void ComputePictureRect();
    // Screen pixels and the picture's document units, both ways.
    CRect ScreenToDoc(const CRect& screen) const;
    CRect DocToScreen(const CRect& doc) const;
    void SetZoneOnPicture();
    void ClearZone();
    void LeavePipette();
    void LeaveZone();
    void Zoom(BOOL bIn);
    // The dialog's control under a screen point, 0 for none.
    int ControlAt(CPoint screen) const;

    CTavixView* m_pView;
    CTavixDoc* m_pDoc;
    CTvxBmp* m_pPicture = nullptr;
    std::unique_ptr<CDraw> m_pCopy; // the working copy, read for pixels
    BOOL m_bInitialised = FALSE;
    BOOL m_bHadAlpha = FALSE;
    BOOL m_bPipette = FALSE;
    BOOL m_bZoneMode = FALSE;
    int m_nApplied = 0;
    CPoint m_ptPicked{-1, -1};
    COLORREF m_crPicked = RGB(255, 255, 255);
    CRect m_rcPicture; // screen pixels
    CRect m_rcZone;    // screen pixels; empty: none
    int m_nZoneDrag = 0; // edges being sized; -1 moving the whole zone
    CPoint m_ptDragStart, m_ptDragLast;
    CSliderCtrl m_tolerance;
    CSpinButtonCtrl m_spin;
    DECLARE_MESSAGE_MAP()
};
