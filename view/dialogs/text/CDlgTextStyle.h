#pragma once
// The save dialogs of the style libraries: the name of the new style and
// the groups of attributes it keeps. One class per library; each clears
// the groups its library never stores, whose boxes its template hides.
#include "widgets/COwnDialog.h"
#include "resources/DialogIds.h"
#include "text/styles/StyleGroups.h"

class CDlgTextStyle : public COwnDialog, public StyleGroups {
public:
    static constexpr int IDC_NAME = 1994;
    static constexpr int IDC_FONT = 2593, IDC_SIZE = 2596, IDC_TEXT_COLOR = 2029, IDC_BOLD = 2598,
                         IDC_ITALIC = 2599, IDC_UNDERLINE = 2600, IDC_JUST = 2614, IDC_BORDER = 2613,
                         IDC_FILL = 2609, IDC_SHADOW = 1947, IDC_HIGHLIGHT = 2601, IDC_VJUST = 2615,
                         IDC_SPACING = 2630;

    CDlgTextStyle(UINT nIDTemplate, CWnd* pParent);

    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnChangeName();

    DECLARE_MESSAGE_MAP()
};

// Graphic text (library 0).
class CDlgTTTextStyle : public CDlgTextStyle {
public:
    explicit CDlgTTTextStyle(CWnd* pParent = nullptr);
};

// Text frames (library 1).
class CDlgTextRectStyle : public CDlgTextStyle {
public:
    explicit CDlgTextRectStyle(CWnd* pParent = nullptr);
};

// Characters (library 2).
class CDlgParaStyle : public CDlgTextStyle {
public:
    explicit CDlgParaStyle(CWnd* pParent = nullptr);
};

// Tables (library 3).
class CDlgTableauStyle : public CDlgTextStyle {
public:
    explicit CDlgTableauStyle(CWnd* pParent = nullptr);
};
