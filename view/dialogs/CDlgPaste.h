#pragma once
// CDlgPaste: "Collage spécial" (dialog 280): the user picks one of the
// paste kinds the clipboard offers (1 metafile, 2 bitmap, 3 text, 4 device-
// independent bitmap, 6 the program's own objects), by OK or a double click.
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CDlgPaste : public CDialog {
public:
    static constexpr int IDC_FORMATS = 533;
    static constexpr int kMaxFormats = 10;

    explicit CDlgPaste(CWnd* pParent = nullptr) : CDialog(IDD_PASTE_SPECIAL, pParent) {}

    // Offers a kind; beyond kMaxFormats nothing more is offered.
    void AddFormat(int kind);
    // The list position chosen on OK, -1 when none was selected.
    int GetChosenIndex() const { return m_nChosen; }
    // The kind at the chosen position; 0 for none.
    int GetKind() const;
    int GetFormatCount() const { return m_nFormats; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnDoubleClickFormat();

    int m_formats[kMaxFormats] = {};
    int m_nFormats = 0;
    int m_nChosen = -1;

    DECLARE_MESSAGE_MAP()
};
