/*
 * Shows what the catalogue knows about one product, as a text and a picture. Describe builds the
 * text and needs no dialog, so it can be called on its own. OnInitDialog calls it, then looks the
 * product up again for its picture. m_nProductId must be set before the dialog opens; at -1 both
 * text and picture stay empty.
 */
#include "view/dialogs/CDlgPaperInfo.h"

#include "platform/afx/Utf8Text.h"
#include "data/CInterfaceBD.h"
#include "view/dialogs/newdoc/PaperPicture.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"
#include "resources/StringIds.h"

#include <vector>

namespace {

constexpr int kDocUnitsPerMm = 100000;

const bool registeredPaperInfo = CDialogTemplate::Register(IDD_PAPER_INFO, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("À propos de ce papier"));
    auto* paper = t.GroupBox(IDC_STATIC, "Papier");
    auto* paperBox = new QVBoxLayout(paper);
    QLabel* picture = t.Static(CDlgPaperInfo::IDC_PICTURE, "", SS_LEFT | SS_SUNKEN);
    t.SetSizeDU(picture, 70, 99);
    paperBox->addWidget(picture);
    auto* description = t.GroupBox(IDC_STATIC, "Description");
    auto* descriptionBox = new QVBoxLayout(description);
    // The dots give way to m_strDescription at the end of OnInitDialog.
    QLabel* text = t.Static(CDlgPaperInfo::IDC_DESCRIPTION, "..........");
    text->setMinimumSize(t.DialogUnits(155, 84));
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    descriptionBox->addWidget(text);
    auto* groups = new QHBoxLayout;
    groups->addWidget(paper);
    groups->addWidget(description);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(t.Button(IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP));
    auto* column = new QVBoxLayout;
    column->addLayout(groups);
    column->addLayout(buttons);
    t.SetLayout(column);
});

// Returns the string by value so that it can be used inside the concatenations and Format
// arguments of Describe.
CString Loaded(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

} // namespace

CString CDlgPaperInfo::Describe(CInterfaceBD* pCatalogue, int productId)
{
    CProductChoice choice;
    if (!pCatalogue || productId == -1 || pCatalogue->GetProductChoice(productId, choice) != CInterfaceBD::kFound)
        return CString();
    CString text = Loaded(IDS_PRINT_TYPE) + " : " + choice.printType + "\r\n";
    text += Loaded(IDS_MOTIF) + " : " + choice.motif + "\r\n";
    text += Loaded(IDS_REFERENCES) + " : ";
    std::vector<CString> lines;
    CString reference;
    int quantity = 0;
    // GetNextReference goes on from where the previous call stopped. The limit is tested after
    // each read, so with more than ten references the eleventh is read but not kept.
    for (int r = pCatalogue->GetFirstReference(productId, reference, quantity);
         r == CInterfaceBD::kFound && int(lines.size()) < kMaxReferences;
         r = pCatalogue->GetNextReference(productId, reference, quantity)) {
        CString line = reference;
        // A negative quantity leaves the reference alone on its line. The strings from Loaded live
        // until the end of the whole Format call, so their pointers stay valid.
        if (quantity >= 0)
            line.Format("%s: %s %d %s", (LPCTSTR)reference, (LPCTSTR)Loaded(IDS_QUANTITY), quantity,
                        (LPCTSTR)Loaded(IDS_SHEETS));
        lines.push_back(line);
    }
    // The last one read comes first.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        text += "\r\n    " + *it;
    CString element;
    // Whole division drops the fraction: 10550000 units give 105 mm.
    element.Format(" : %dx%d mm", choice.elementWidth / kDocUnitsPerMm, choice.elementHeight / kDocUnitsPerMm);
    text += "\r\n" + Loaded(IDS_ELEMENT) + element + "\r\n";
    return text;
}

BOOL CDlgPaperInfo::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_picture.SubclassDlgItem(IDC_PICTURE, this);
    m_strDescription = Describe(m_pCatalogue, m_nProductId);
    CProductChoice choice;
    // A picture not installed shows none here.
    if (m_pCatalogue && m_nProductId != -1 &&
        m_pCatalogue->GetProductChoice(m_nProductId, choice) == CInterfaceBD::kFound) {
        CString text;
        const int state = ChoosePaperPicture(choice.picture, choice.pictureFolder, text, false);
        // A negative state means there is nothing to show, and the control is left as it is.
        if (state >= 0)
            ShowPaperPicture(m_picture, m_pCatalogue, m_nProductId, text, state);
    }
    // The description was set after the base class initialised the controls, so it has to be sent
    // to its control now.
    UpdateData(FALSE);
    return TRUE;
}

void CDlgPaperInfo::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DESCRIPTION, m_strDescription);
}
