#pragma once
// "Taille et position" (dialog 766): two tabs, each a child dialog placed
// over the frame 1886. Nothing waits for "Valider": each change a page makes
// moves or scales the selection of the document's current page at once, as
// one task, after taking back the task it applied before, so the values
// always start from where the selection stood when the page was shown. The
// caller takes back the last task when the dialog ends otherwise.
//
// Lengths show in the user's measuring unit: factor f shown units per
// 1/100 mm, document lengths in 1/100000 mm.
#include "widgets/CEditFloat.h"
#include "widgets/CReferencePoint.h"
#include "widgets/CSpinCtrlFloat.h"
#include "platform/afx/CRect.h"
#include "platform/win/CDialog.h"
#include "platform/win/CTabCtrl.h"

// Document units from a number shown in the unit, halves away from zero.
LONG ToDocument(double value, double factor);
// Attaches a spin to its field with the field's range and step.
void SetupSpin(CEditFloat& field, CSpinCtrlFloat& spin, CWnd* page, int fieldId, int spinId, double min, double max,
               double step);

class CDlgProperty;
class CPage;
class CTavixDoc;

// The "Position" page (672): where the selection's reference point lies,
// counted from the page origin ("Page") or from the shown label's
// ("Élement").
class CDlgPosition : public CDialog {
    DECLARE_DYNAMIC(CDlgPosition)
public:
    static constexpr int IDC_VERT = 196, IDC_HORZ = 189, IDC_SPIN_VERT = 450, IDC_SPIN_HORZ = 449,
                         IDC_BASIS_PAGE = 1863, IDC_BASIS_PART = 1864, IDC_REFPOINT = 1789, IDC_UNIT_V = 374,
                         IDC_UNIT_H = 375;
    explicit CDlgPosition(CDlgProperty* pOwner);

    int m_nBasis = 0; // 0 the page origin, 1 the part origin

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Return and Escape in a page are the dialog's.
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnPositionChanged();
    afx_msg void ConvertShownPosition();
    afx_msg LRESULT OnReferencePoint(WPARAM, LPARAM);

private:
    CPoint Origin(int basis) const;
    void ShowPosition(CPoint documentPoint);

    CDlgProperty* m_pOwner;
    CReferencePoint m_refPoint;
    CEditFloat m_editVert, m_editHorz;
    CSpinCtrlFloat m_spinVert, m_spinHorz;
    int m_nPrevPoint = 0;
    BOOL m_bReady = FALSE;
    DECLARE_MESSAGE_MAP()
};

// The "Taille" page (671): width and height in the unit, or scales in %,
// about a fixed point, proportions kept on request.
class CDlgSize : public CDialog {
    DECLARE_DYNAMIC(CDlgSize)
public:
    static constexpr int IDC_WIDTH = 451, IDC_SPIN_WIDTH = 461, IDC_HEIGHT = 452, IDC_SPIN_HEIGHT = 448,
                         IDC_SCALE_X = 454, IDC_SPIN_SCALE_X = 553, IDC_SCALE_Y = 456, IDC_SPIN_SCALE_Y = 552,
                         IDC_KEEP_PROPORTIONS = 551, IDC_REFPOINT = 1789, IDC_UNIT_W = 375, IDC_UNIT_H = 374;
    explicit CDlgSize(CDlgProperty* pOwner);

    // Handles what a field holds that was typed but not yet applied (a
    // field keeps its typing until it loses the focus).
    void ApplyPendingFields();

    int m_bKeepProportions = 0;
    int m_nFixedPoint = 4;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnWidthChanged();
    afx_msg void OnHeightChanged();
    afx_msg void OnScaleXChanged();
    afx_msg void OnScaleYChanged();
    afx_msg void OnWidthEdited();
    afx_msg void OnHeightEdited();
    afx_msg void OnScaleXEdited();
    afx_msg void OnScaleYEdited();
    afx_msg void OnKeepProportions();
    afx_msg LRESULT OnFixedPointChanged(WPARAM, LPARAM);
    void ApplyScale();

private:
    // Writes into a field without applying anything.
    void Show(CEditFloat& field, double value);
    // A change the user makes by typing waits for the field to lose the
    // focus; one the spin makes applies at once.
    bool IsBeingTyped(const CEditFloat& field) const;

    CDlgProperty* m_pOwner;
    CReferencePoint m_refPoint;
    CEditFloat m_editWidth, m_editHeight, m_editScaleX, m_editScaleY;
    CSpinCtrlFloat m_spinWidth, m_spinHeight, m_spinScaleX, m_spinScaleY;
    double m_dAspect = 1.0;
    double m_dLastScaleX = 1.0, m_dLastScaleY = 1.0;
    double m_dInitialWidth = 0.01, m_dInitialHeight = 0.01;
    double m_dLastWidth = 0.0, m_dLastHeight = 0.0;
    BOOL m_bReady = FALSE;
    DECLARE_MESSAGE_MAP()
};

class CDlgProperty : public CDialog {
    DECLARE_DYNAMIC(CDlgProperty)
public:
    static constexpr int IDC_TAB = 1931, IDC_PAGE_FRAME = 1886;
    enum { kPositionPage = 0, kSizePage = 1 };

    explicit CDlgProperty(CTavixDoc* pDoc, CWnd* pParent = nullptr);
    ~CDlgProperty() override;

    int m_nInitialTab = kPositionPage;
    BOOL m_bApplied = FALSE; // a task of the shown page is on top of the stack

    // What the pages share: the document's current page, its selection's
    // bounding rectangle, the unit and the take-back of the last task.
    CPage* Page() const;
    CTavixDoc* Document() const { return m_pDoc; }
    CRect SelectionRect() const;
    bool HasSingleSelection() const;
    double UnitFactor() const { return m_dFactor; }
    CString UnitName() const { return m_strUnit; }
    void TakeBackApplied();
    void AddTask(class CTask* pTask);
    // The offset of reference point i (0 top left to 8 bottom right) from
    // the rectangle's top-left corner; halves truncated.
    static CSize PointOffset(const CRect& rc, int point);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnTabChanged(NMHDR*, LRESULT* pResult);
    afx_msg void OnSize(UINT nType, int cx, int cy);

private:
    void ShowPage(int tab);

    CTavixDoc* m_pDoc;
    CTabCtrl m_tab;
    CDlgPosition* m_pPosition = nullptr; // owned
    CDlgSize* m_pSize = nullptr;         // owned
    double m_dFactor = 0.01;
    CString m_strUnit = "mm";
    DECLARE_MESSAGE_MAP()
};
