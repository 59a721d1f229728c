#pragma once
// CEditInputPicture: an edit for a picture file's path with a "..." button
// at its right (in its parent) that chooses the file in the picture preview
// dialog.
#include "platform/win/CButton.h"
#include "platform/win/CEdit.h"
#include "widgets/PavoUIO.h"

class CEditInputPicture;

class PAVOUIO_EXPORT CThreePointsButton : public CButton {
    DECLARE_DYNAMIC(CThreePointsButton)
public:
    CThreePointsButton();
    ~CThreePointsButton() override;
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    void SetEditCtrl(CEditInputPicture* pEdit) { m_pEdit = pEdit; }
    afx_msg void OnClicked();

protected:
    afx_msg LRESULT OnCreate(WPARAM wParam, LPARAM lParam);

private:
    CEditInputPicture* m_pEdit = nullptr;

    DECLARE_MESSAGE_MAP()
};

class PAVOUIO_EXPORT CEditInputPicture : public CEdit {
    DECLARE_DYNAMIC(CEditInputPicture)
public:
    CEditInputPicture();
    ~CEditInputPicture() override;

    // Fails without a parent: the button lives in it.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Only stores the parent (for an edit created otherwise).
    void Init(CWnd* pParent) { m_pParent = pParent; }
    int GetControlWidth() const;
    // The picture choice: the chosen path becomes the text.
    void OnThreePointsButtonClicked();
    CThreePointsButton* GetButton() const { return m_pButton; }

protected:
    afx_msg LRESULT OnCreate(WPARAM wParam, LPARAM lParam);

private:
    CWnd* m_pParent = nullptr;
    CThreePointsButton* m_pButton = nullptr;

    DECLARE_MESSAGE_MAP()
};
