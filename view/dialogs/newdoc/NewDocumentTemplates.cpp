// The templates of the new-document dialog and its pages, laid out in
// dialog units: the pages go over hidden markers of the frame, and the
// reference box lies over the first page's lower-left corner.
#include "platform/afx/Utf8Text.h"
#include "view/dialogs/newdoc/CDlgNew.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CTabRows.h"
#include "resources/DialogIds.h"

namespace {

// Places a control at a rectangle given in dialog units and returns it with its own type, so that
// a call can be chained, as with hide(). No layout manages these controls, so the geometry set
// here stays, which suits the fixed window sizes.
template <class W>
W* At(CDialogTemplate& t, W* w, int x, int y, int cx, int cy)
{
    const QSize origin = t.DialogUnits(x, y);
    w->setGeometry(QRect(QPoint(origin.width(), origin.height()), t.DialogUnits(cx, cy)));
    return w;
}

const bool registeredNew = CDialogTemplate::Register(IDD_NEW_DOCUMENT, [](CDialogTemplate& t) {
    t.SetCaption("Nouveau document");
    t.Window()->setFixedSize(t.DialogUnits(354, 270));
    // The two markers match the fixed sizes of the pages: 340 by 220 for the general page, 220 by
    // 220 for the products page. A change to one size has to be made in both places.
    At(t, t.Static(CDlgNew::IDC_FIRST_PLACE, ""), 7, 7, 340, 220)->hide();
    At(t, t.Static(CDlgNew::IDC_PAGE_PLACE, ""), 7, 7, 220, 220)->hide();
    // The preview starts at 234, which is the 7 margin, the 220 of the narrower page and a gap of
    // 7. It would lie under the wide first page, so it starts hidden, like the description.
    At(t, t.Static(CDlgNew::IDC_PREVIEW, "", SS_LEFT | SS_SUNKEN), 234, 7, 113, 150)->hide();
    QLabel* description = At(t, t.Static(CDlgNew::IDC_DESCRIPTION, "Description\n...\n...\n..."), 234, 161, 113, 66);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description->setWordWrap(true);
    description->hide();
    At(t, t.GroupBox(CDlgNew::IDC_REFERENCE_GROUP, Utf8("Référence")), 7, 192, 124, 32);
    At(t, t.Edit(CDlgNew::IDC_REFERENCE), 14, 205, 110, 13);
    At(t, t.CheckBox(CDlgNew::IDC_ADJUST, "Ajuster les objets", BS_AUTOCHECKBOX | WS_TABSTOP | WS_DISABLED), 7, 236,
       160, 10);
    At(t, t.Button(CDlgNew::IDC_BACK, Utf8("&Précédent")), 183, 250, 50, 14)->hide();
    // Ok starts disabled, as does the adjust box above.
    At(t, t.Button(IDOK, "&Ok", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_DISABLED), 240, 250, 50, 14);
    At(t, t.Button(IDCANCEL, "&Annuler"), 297, 250, 50, 14);
});

const bool registeredGeneral = CDialogTemplate::Register(IDD_NEW_GENERAL, [](CDialogTemplate& t) {
    t.SetStyle(WS_CHILD);
    t.Window()->setFixedSize(t.DialogUnits(340, 220));
    // The order of the rows matters: row i gets the control id IDC_FIRST_KIND + i, so moving a row
    // gives its label to another id.
    static const struct {
        const char* button;
        const char* label;
    } kinds[] = {{"&4", "A3 / A&4"},
                 {"&v", "Cartes de\n&visites"},
                 {"&é", "&Étiquettes"},
                 {"&2", "Cartes\npliées en &2"},
                 {"&p", "Cartes\n&postales"},
                 {"&c", "&CD / DVD"},
                 {"&d", "&Dos de classeur"},
                 {"&3", "Cartes\n&3 volets"},
                 {"&h", "P&hotos"},
                 {"&Autres...", "&Autres"}};
    At(t, t.GroupBox(IDC_STATIC, Utf8("Références Pavonel")), 0, 0, 340, 172);
    for (int i = 0; i < 10; ++i) {
        // Five kinds to a row, 66 units apart, and rows 80 apart. Kind 7 is in column 2 of the
        // second row, at x = 10 + 2 * 66 = 142 and y = 12 + 80 = 92, with its label 54 lower at
        // 146.
        const int x = 10 + (i % 5) * 66, y = 12 + (i / 5) * 80;
        // The label first: its accelerator goes to the button, which shows
        // only its picture.
        QLabel* label = At(t, t.Static(IDC_STATIC, Utf8(kinds[i].label), SS_CENTER), x - 4, y + 54, 64, 20);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        QPushButton* b = At(t, t.Button(CDlgNewGeneral::IDC_FIRST_KIND + i, Utf8(kinds[i].button)), x, y, 56, 52);
        b->setCheckable(true);
        // Auto-exclusive buttons of one parent behave as a radio group, so checking one kind
        // releases the other.
        b->setAutoExclusive(true);
        b->setText(QString());
        // The tooltip is the label without its accelerator mark and on one line: "Cartes
        // de\n&visites" becomes "Cartes de visites".
        b->setToolTip(label->text().remove(u'&').replace(u'\n', u' '));
    }
    // Kept to the right because the frame's reference box covers the lower left: the box ends at
    // 131 in the frame, and this button starts at 207 there.
    At(t, t.Button(CDlgNewGeneral::IDC_CUSTOM_GRID, Utf8("&Grille personnalisée")), 200, 190, 130, 16);
});

const bool registeredProducts = CDialogTemplate::Register(IDD_NEW_PRODUCTS, [](CDialogTemplate& t) {
    t.SetStyle(WS_CHILD);
    t.Window()->setFixedSize(t.DialogUnits(220, 220));
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The tabs take the height they need and the list, with stretch 1, takes the rest, so a second
    // row of tabs shortens the list.
    column->addWidget(t.TabControl(CDlgNewPavonel::IDC_TABS, TCS_MULTILINE | WS_TABSTOP));
    column->addWidget(t.ListControl(CDlgNewPavonel::IDC_LIST,
                                    LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP),
                      1);
    t.SetLayout(column);
});

} // namespace
