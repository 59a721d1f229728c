#pragma once
// A row of the object manager: one object of the page with its colour-link
// square, a thumbnail, and the lock and hide buttons, which act on the object
// directly (no undo step; the document is marked modified). Clicks and drags
// are handed to the manager.
#include "widgets/CBitmapCtrl.h"
#include "widgets/CEditFloat.h"
#include "widgets/CSpinCtrlFloat.h"
#include "platform/win/CButton.h"
#include "platform/win/CWnd.h"

#include <QIcon>
#include <functional>

class CDlgZorder;
class CDraw;

// The square painted in the colour of the object's colour-link mark.
class CIndicateurDeClasse : public CWnd {
public:
    // The colour of a mark: bits 0-2 full red, green, blue; bit 3 halves
    // them; bits 4 and 5 add 64 to red and green (modulo 256).
    static COLORREF MarkColor(BYTE mark);
    CDraw* m_pObject = nullptr;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

class CCtrlZorder : public CWnd {
public:
    static constexpr int IDC_THUMBNAIL = 2024, IDC_LOCK = 2584, IDC_HIDE = 2585, IDC_MARK = 2428, IDC_X = 189,
                         IDC_Y = 196, IDC_WIDTH = 451, IDC_HEIGHT = 452, IDC_SPIN_X = 449, IDC_SPIN_Y = 450,
                         IDC_SPIN_WIDTH = 461, IDC_SPIN_HEIGHT = 448, IDC_PROPORTIONS = 551, IDC_PICK = 2666;

    CCtrlZorder(CDraw* pObject, CDlgZorder* pManager) : m_pObject(pObject), m_pManager(pManager) {}
    ~CCtrlZorder() override;

    // Makes the row's window, hidden, in the manager's window.
    BOOL Create(CWnd* pParent, UINT nID);
    CDraw* GetObject() const { return m_pObject; }
    const CString& GetLabel() const { return m_strLabel; }

    void SetSelected(bool bSelected);
    bool IsSelected() const { return m_bSelected; }
    // Shows a level without acting on the object: 0 free, 1 locked, 2 hidden.
    void SetLocked(int level);
    void UpdateValues();
    void UpdateThumbnail();
    // The thumbnail's bitmap size (0 x 0 when none).
    CSize GetThumbnailSize() const;
    bool IsPicking() const { return m_bPicking; }
    // Repaints the colour square.
    void UpdateMark() { m_mark.Invalidate(TRUE); }
    bool KeepsProportions() const { return m_bKeepProportions; }
    bool IsLockPressed() const;
    // The lock button's picture: a padlock, shut or open.
    static QIcon LockPicture(bool locked);
    bool IsHidePressed() const;

    int m_bCompact = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnLockClicked();
    void OnHideClicked();
    void ShowPictures();
    void CreateValueFields(const std::function<CRect(int, int, int, int)>& du);
    void OnValueChanged(int id);
    void OnProportionsClicked();
    void OnPickClicked();
    // A release while picking: the object under the point shares the row
    // object's colour link (Ctrl: the row object's mark goes to it).
    void PickAt(UINT nFlags, CPoint point);
    // Writes a field without its handlers acting on the change.
    void WriteField(CEditFloat& field, double value);
    bool IsUnchanged(int id);
    // Scales the page selection about its centre; nothing for a factor pair of 1.
    void PushScaling(double sx, double sy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);

    CDraw* m_pObject;
    CDlgZorder* m_pManager;
    CString m_strLabel;
    CIndicateurDeClasse m_mark;
    CBitmapCtrl m_thumbnail;
    CButton m_lock;
    CButton m_hide;
    CButton m_pick;
    bool m_bPicking = false;
    bool m_bSelected = false;
    bool m_bKeepProportions = false;
    double m_dRatio = 1.0;
    double m_dWidth = 0.0;
    double m_dHeight = 0.0;
    CEditFloat m_x, m_y, m_width, m_height;
    CString m_shown[4]; // what the row last wrote in x, y, width, height
    CSpinCtrlFloat m_spinX, m_spinY, m_spinWidth, m_spinHeight;
    bool m_bDragging = false;
    CSize m_thumbSize;

    DECLARE_MESSAGE_MAP()
};
