// The templates of the effect pages: sliders with their labels, edits and
// spins on the left, the page's options on the right.
#include "platform/afx/Utf8Text.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "platform/win/CWndWidget.h"
#include "view/dialogs/CDIBPages.h"

#include <initializer_list>
#include <utility>

namespace {

using P = CDIBPropertyPage;
using Option = std::pair<int, const char*>;
// UDS_AUTOBUDDY ties a spin to the control just before it in window order, and UDS_SETBUDDYINT
// makes the spin write its position there as a number. An edit must therefore be created
// immediately before its spin.
constexpr DWORD kSpinStyle = UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_SETBUDDYINT;

// Collects the controls of one page in two columns. The methods that return the builder can be
// chained, and the order of the calls is the order from top to bottom within a column. The two
// layouts have no parent until Done puts them in the page's row, so Done has to run once, after
// the last control is added.
struct PageBuilder {
    CDialogTemplate& t;
    QGridLayout* left = new QGridLayout;
    QVBoxLayout* right = new QVBoxLayout;

    // Fills two neighbouring cells, the edit in column and its spin in column + 1. The grid is a
    // parameter so that a page can also use a nested grid, as IDD_DIB_CARREAUX does for its
    // counts.
    QLineEdit* NumberEdit(int edit, int spin, QGridLayout* grid, int row, int column)
    {
        QLineEdit* field = t.Edit(edit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
        t.SetSizeDU(field, 28, 12);
        grid->addWidget(field, row, column);
        grid->addWidget(t.UpDown(spin, kSpinStyle), row, column + 1);
        return field;
    }
    QSlider* SliderAt(int id, QGridLayout* grid, int row, int column)
    {
        QSlider* slider = t.Slider(id);
        slider->setRange(0, 100); // the trackbar's own range
        t.SetSizeDU(slider, 110, 14);
        grid->addWidget(slider, row, column);
        return slider;
    }
    // Common sliders 2509 on: label above, edit and spin beside the first three.
    PageBuilder& Sliders(std::initializer_list<const char*> labels)
    {
        int i = 0;
        for (const char* label : labels) {
            // Read once, before anything is added: the label takes this row and the slider the
            // next. An empty QGridLayout already counts one row, so three sliders take rows 1-2,
            // 3-4 and 5-6, and whatever follows starts at row 7.
            const int row = left->rowCount();
            // The first three labels have ids of their own, in step with slider, edit and spin:
            // the second slider (i = 1) goes with IDC_LABEL1 + 1, IDC_EDIT1 + 1 and IDC_SPIN1 + 1.
            // Later labels share IDC_STATIC, and an empty one is left out.
            if (i < 3)
                left->addWidget(t.Static(P::IDC_LABEL1 + i, Utf8(label)), row, 0, 1, 3);
            else if (*label)
                left->addWidget(t.Static(IDC_STATIC, Utf8(label)), row, 0, 1, 3);
            SliderAt(P::IDC_SLIDER1 + i, left, row + 1, 0);
            if (i < 3)
                NumberEdit(P::IDC_EDIT1 + i, P::IDC_SPIN1 + i, left, row + 1, 1);
            ++i;
        }
        return *this;
    }
    // Sliders after the third, framed together.
    PageBuilder& FramedSliders(const char* title, int first, int count)
    {
        auto* group = t.GroupBox(IDC_STATIC, Utf8(title));
        auto* inner = new QVBoxLayout(group);
        for (int i = 0; i < count; ++i) {
            // Ids run on from first, so a caller that has used Sliders for three passes
            // IDC_SLIDER1 + 3 to continue the series. These sliders get neither edit nor spin.
            QSlider* slider = t.Slider(first + i);
            slider->setRange(0, 100);
            t.SetSizeDU(slider, 110, 14);
            inner->addWidget(slider);
        }
        left->addWidget(group, left->rowCount(), 0, 1, 3);
        return *this;
    }
    PageBuilder& Radios(const char* title, std::initializer_list<Option> options)
    {
        // Without a title the box is a bare widget with no frame, but the buttons still get a
        // container of their own.
        QWidget* box = title ? static_cast<QWidget*>(t.GroupBox(IDC_STATIC, Utf8(title))) : new QWidget(t.Window());
        auto* inner = new QVBoxLayout(box);
        // Only a framed box needs inner margins; with zero, unframed buttons line up with the
        // other controls of the right column.
        inner->setContentsMargins(title ? 6 : 0, title ? 6 : 0, title ? 6 : 0, title ? 6 : 0);
        bool first = true;
        for (const auto& [id, text] : options) {
            // WS_GROUP on the first button alone starts a new group, so two Radios calls on one
            // page, as on IDD_DIB_PAGE, give two independent choices.
            inner->addWidget(t.RadioButton(id, Utf8(text), first ? BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP
                                                                 : BS_AUTORADIOBUTTON));
            first = false;
        }
        right->addWidget(box);
        return *this;
    }
    PageBuilder& Check(int id, const char* text)
    {
        // WS_GROUP here closes the radio group before it; otherwise the check box would count as a
        // member of that group.
        right->addWidget(t.CheckBox(id, Utf8(text), BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP));
        return *this;
    }
    // Control 2022, a direction or light-position picker, in its frame.
    PageBuilder& Picker(const char* title, int frameId = IDC_STATIC)
    {
        // A page passes a frameId when its code has to reach the frame itself; the default
        // IDC_STATIC cannot single it out.
        auto* group = t.GroupBox(frameId, Utf8(title));
        auto* inner = new QVBoxLayout(group);
        CWndWidget* picker = t.Custom(P::IDC_PICKER, "WndRefPt", "", WS_TABSTOP | WS_GROUP);
        picker->setFixedSize(64, 64);
        inner->addWidget(picker, 0, Qt::AlignCenter);
        right->addWidget(group);
        return *this;
    }
    PageBuilder& Color(int id, const char* label)
    {
        auto* row = new QHBoxLayout;
        if (label)
            row->addWidget(t.Static(IDC_STATIC, Utf8(label)));
        // The same window class as the picker; only the id and the size tell the two apart here. A
        // null label leaves the button alone in its row, for a page where the control above
        // already names the colour.
        CWndWidget* button = t.Custom(id, "WndRefPt", "", WS_TABSTOP | WS_GROUP);
        button->setFixedSize(t.DialogUnits(24, 12));
        row->addWidget(button);
        row->addStretch();
        right->addLayout(row);
        return *this;
    }
    void Done()
    {
        t.SetStyle(WS_CHILD);
        auto* row = new QHBoxLayout;
        // The row just past the last one takes all the spare height, which keeps the controls at
        // the top. It must be set after all rows are in: with two sliders the rows end at 4, and
        // row 5 stretches.
        left->setRowStretch(left->rowCount(), 1);
        row->addLayout(left);
        right->addStretch();
        row->addLayout(right);
        t.SetLayout(row);
    }
};

// Registers a page's builder under its dialog id and passes on the result of Register. build is a
// plain function pointer, so the lambdas given to it cannot capture anything. Each run of the
// registered function makes a fresh PageBuilder, and with it fresh layouts.
bool Page(UINT id, void (*build)(PageBuilder&))
{
    return CDialogTemplate::Register(id, [build](CDialogTemplate& t) {
        PageBuilder b{t};
        build(b);
        b.Done();
    });
}

// The refraction index: slider 2015 and its edit 2016, under a label giving its range.
void Refraction(PageBuilder& b, const char* label)
{
    // Laid out like a slider of Sliders, label row then slider row, but with no spin, so the third
    // column stays empty. The slider has the 0 to 100 range from SliderAt, not the 1 to 2 of the
    // label: the value in the edit is on another scale than the slider's position.
    const int row = b.left->rowCount();
    b.left->addWidget(b.t.Static(IDC_STATIC, Utf8(label)), row, 0, 1, 3);
    b.SliderAt(P::IDC_REFR_SLIDER, b.left, row + 1, 0);
    QLineEdit* edit = b.t.Edit(P::IDC_REFR_EDIT);
    b.t.SetSizeDU(edit, 28, 12);
    b.left->addWidget(edit, row + 1, 1);
}

// Initialising this constant is what registers the pages, during static initialisation and so
// before main. The && chain stops at the first Page that returns false, and the pages after it are
// then not registered.
const bool registeredPages =
    Page(IDD_DIB_SHADOW, [](PageBuilder& b) {
        b.Sliders({"Seuil"})
            .Radios(nullptr, {{2201, "Ombre &colorée"}, {2202, "Ombre en nuance de &gris"}})
            .Picker("Direction");
    }) &&
    Page(IDD_DIB_NEON, [](PageBuilder& b) { b.Sliders({"Épaisseur", "Luminosité", "Seuil"}); }) &&
    Page(IDD_DIB_REV, [](PageBuilder& b) {
        b.Sliders({"Espacement des courbes", "Amplitude"})
            .Check(P::IDC_OWN_CHECK, "Fond transparent")
            .Color(P::IDC_COLOR1, "Fond")
            .Color(P::IDC_COLOR2, "Couleur");
    }) &&
    Page(IDD_DIB_RELIEF, [](PageBuilder& b) {
        // Id 2203 is captioned 4 and 2204 is captioned 3, whereas on IDD_DIB_CONTOUR the numbers
        // follow the ids. Go by the id, not by the caption.
        b.Sliders({"Profondeur", "Complexité"})
            .Radios(nullptr, {{2201, "Style &1"}, {2202, "Style &2"}, {2203, "Style &4"}, {2204, "Style &3"}})
            .Picker("Orientation");
    }) &&
    Page(IDD_DIB_CONTOUR, [](PageBuilder& b) {
        b.Sliders({"Paramètre"})
            .Radios(nullptr, {{2201, "Style &1"}, {2202, "Style &2"}, {2203, "Style &3"}, {2204, "Style &4"}})
            .Check(P::IDC_CHECK1, "Noir et blanc");
    }) &&
    Page(IDD_DIB_BRIQUES, [](PageBuilder& b) {
        // The frame continues the slider series with the fourth and fifth ids and lands in row 7.
        // The colour button has no label because the mortar check box just above it names the
        // colour.
        b.Sliders({"x", "y", "esp."})
            .FramedSliders("Rugosité des briques", P::IDC_SLIDER1 + 3, 2)
            .Radios(nullptr, {{2201, "Briques solides"}, {2202, "Bords estompés"}})
            .Check(2029, "Couleur\ndu mortier")
            .Color(P::IDC_COLOR1, nullptr)
            .Picker("Ombre");
    }) &&
    Page(IDD_DIB_NUAGES, [](PageBuilder& b) {
        b.Sliders({"Nombre de nuages", "Densité", "Opacité"})
            .Color(P::IDC_COLOR1, "Fond")
            .Color(P::IDC_COLOR2, "Couleur");
    }) &&
    Page(IDD_DIB_MOSAIQUE2, [](PageBuilder& b) {
        // The options start at 2203, not 2201, and match those of IDD_DIB_MOSAIQUE: the same id
        // means the same shape on both pages.
        b.Sliders({"x", "y", "esp."})
            .FramedSliders("Opacité", P::IDC_SLIDER1 + 3, 1)
            .Radios(nullptr, {{2203, "Rectangulaire"}, {2204, "Polaire"}})
            .Check(P::IDC_CHECK1, "Ombre")
            .Picker("Direction");
    }) &&
    Page(IDD_DIB_IMPRESSIONISME, [](PageBuilder& b) { b.Sliders({"Horizontal", "Vertical"}); }) &&
    Page(IDD_DIB_POINTILLISME, [](PageBuilder& b) {
        b.Sliders({"Taille des points"}).Radios(nullptr, {{2201, "Style &1"}, {2202, "Style &2"}});
    }) &&
    Page(IDD_DIB_HUILE, [](PageBuilder& b) { b.Sliders({"Taille"}); }) &&
    Page(IDD_DIB_DRY, [](PageBuilder& b) { b.Sliders({"Taille"}); }) &&
    Page(IDD_DIB_MOSAIQUE, [](PageBuilder& b) {
        b.Sliders({"x", "y", "esp."})
            .Radios(nullptr, {{2203, "Rectangulaire"}, {2204, "Polaire"}})
            .Check(P::IDC_CHECK1, "Ombre")
            .Check(P::IDC_OWN_CHECK, "Fond transparent")
            .Color(P::IDC_COLOR1, "Couleur du fond")
            .Picker("Direction");
    }) &&
    Page(IDD_DIB_LUX, [](PageBuilder& b) {
        b.Sliders({"Intensité"}).Radios(nullptr, {{2201, "&Linéaire"}, {2202, "&Quadratique"}});
    }) &&
    Page(IDD_DIB_LENS, [](PageBuilder& b) {
        b.Sliders({"Intensité"})
            .Radios(nullptr, {{2201, "&Standard"}, {2202, "&Angle large"}, {2203, "&Téléobjectif"}})
            .Color(P::IDC_COLOR1, "Couleur");
    }) &&
    Page(IDD_DIB_GLOW, [](PageBuilder& b) {
        b.Sliders({"Intensité"})
            .Radios(nullptr, {{2201, "Régions &claires"}, {2202, "Régions &sombres"}})
            .Color(P::IDC_COLOR1, "Couleur");
    }) &&
    Page(IDD_DIB_LOUPE, [](PageBuilder& b) {
        // Radius and distance use ids of CDIBLoupe instead of the common series, so the rows are
        // built by hand. row has to be read again after Refraction has added its own two: radius
        // takes rows 1-2, refraction 3-4, distance 5-6.
        int row = b.left->rowCount();
        b.left->addWidget(b.t.Static(IDC_STATIC, "Rayon"), row, 0, 1, 3);
        b.SliderAt(CDIBLoupe::IDC_RADIUS_SLIDER, b.left, row + 1, 0);
        b.NumberEdit(CDIBLoupe::IDC_RADIUS, CDIBLoupe::IDC_RADIUS_SPIN, b.left, row + 1, 1);
        Refraction(b, "Indice de réfraction (1 - 2)");
        row = b.left->rowCount();
        b.left->addWidget(b.t.Static(IDC_STATIC, Utf8("Distance à l'image (% du Rayon)")), row, 0, 1, 3);
        b.SliderAt(CDIBLoupe::IDC_DISTANCE_SLIDER, b.left, row + 1, 0);
        b.NumberEdit(CDIBLoupe::IDC_DISTANCE, CDIBLoupe::IDC_DISTANCE_SPIN, b.left, row + 1, 1);
        // The centre is the point dragged on the preview.
        b.right->addWidget(b.t.Static(IDC_STATIC, "Position du centre"));
    }) &&
    Page(IDD_DIB_CARREAUX, [](PageBuilder& b) {
        auto* counts = new QGridLayout;
        counts->addWidget(b.t.Static(IDC_STATIC, "Nombre de carreaux"), 0, 0, 1, 2);
        counts->addWidget(b.t.Static(IDC_STATIC, "Horizontal"), 1, 0);
        b.NumberEdit(CDIBCarreaux::IDC_COUNT_X, CDIBCarreaux::IDC_SPIN_X, counts, 1, 1);
        counts->addWidget(b.t.Static(IDC_STATIC, "Vertical"), 2, 0);
        b.NumberEdit(CDIBCarreaux::IDC_COUNT_Y, CDIBCarreaux::IDC_SPIN_Y, counts, 2, 1);
        // Row 0 is the one an empty grid already counts, so rowCount stays 1 and Refraction goes
        // on from row 1 without overlapping the counts.
        b.left->addLayout(counts, 0, 0, 1, 3);
        Refraction(b, "Indice de réfraction (1.0 - 2.0)");
        b.Check(P::IDC_OWN_CHECK, "Recouvrement");
    }) &&
    Page(IDD_DIB_MIRROIR, [](PageBuilder& b) { b.Sliders({"Rayon", "Intensité"}).Picker("Lumière"); }) &&
    Page(IDD_DIB_SPHERE, [](PageBuilder& b) {
        b.Sliders({"Intensité"}).Check(P::IDC_OWN_CHECK, "Projection").Picker("Lumière");
    }) &&
    Page(IDD_DIB_ONDES, [](PageBuilder& b) {
        b.Sliders({"Amplitude", "Intensité de la lumière", "Fréquence"});
    }) &&
    Page(IDD_DIB_PLIS, [](PageBuilder& b) {
        b.Sliders({"Amplitude", "Intensité de la lumière", "Fréquence"});
        const int row = b.left->rowCount();
        b.left->addWidget(b.t.Static(IDC_STATIC, "Torsion (0-100)"), row, 0, 1, 3);
        // The fourth slider keeps the common id series but is placed by hand, because Sliders
        // gives an edit and a spin to the first three only. Its label is in row 7, the slider in
        // row 8.
        b.SliderAt(P::IDC_SLIDER1 + 3, b.left, row + 1, 0);
        b.NumberEdit(CDIBPlis::IDC_TWIST, CDIBPlis::IDC_TWIST_SPIN, b.left, row + 1, 1);
        b.Check(CDIBPlis::IDC_FIXED_EDGES, "Bords fixes");
    }) &&
    Page(IDD_DIB_POLAR, [](PageBuilder& b) {
        b.Radios(nullptr, {{2201, "Rectangulaire -> Polaire"}, {2202, "Polaire -> Rectangulaire"}})
            .Check(P::IDC_CHECK1, "Étendre l'image aux bords");
    }) &&
    Page(IDD_DIB_PAGE, [](PageBuilder& b) {
        // The corner choice and the cylinder or cone choice are separate Radios calls, so picking
        // one does not clear the other; the check box between them also starts a new group.
        b.Sliders({"Rayon", "Intensité de la lumière"})
            .Radios(nullptr, {{2201, "Bord inferieur droit"}, {2202, "Bord supérieur droit"},
                              {2203, "Bord inférieur gauche"}, {2204, "Bord supérieur gauche"}})
            .Check(P::IDC_CHECK1, "Feuille opaque")
            .Radios(nullptr, {{CDIBPage::IDC_CYLINDER, "Cylindre"}, {CDIBPage::IDC_CONE, "Cone"}})
            .Color(P::IDC_COLOR1, "Couleur");
    }) &&
    Page(IDD_DIB_OCEAN, [](PageBuilder& b) {
        b.Sliders({"Amplitude", "Fréquence"})
            .Radios("Transparence", {{2201, "Du haut vers le bas"}, {2202, "Du bas vers le haut"}});
    }) &&
    Page(IDD_DIB_TRAME, [](PageBuilder& b) {
        auto* counts = new QGridLayout;
        counts->addWidget(b.t.Static(IDC_STATIC, "x"), 0, 0);
        b.NumberEdit(CDIBTrame::IDC_COUNT_X, CDIBTrame::IDC_SPIN_X, counts, 0, 1);
        counts->addWidget(b.t.Static(IDC_STATIC, "y"), 1, 0);
        b.NumberEdit(CDIBTrame::IDC_COUNT_Y, CDIBTrame::IDC_SPIN_Y, counts, 1, 1);
        // The rows are fixed numbers on this page: counts in 0, threshold label in 1, slider with
        // edit and spin in 2. A control added between them means renumbering those below.
        b.left->addLayout(counts, 0, 0, 1, 3);
        b.left->addWidget(b.t.Static(P::IDC_LABEL1, "Seuil (0-255)"), 1, 0, 1, 3);
        // SliderAt gives this slider 0 to 100 as well; the 0 to 255 in the label is not set here.
        b.SliderAt(CDIBTrame::IDC_THRESHOLD_SLIDER, b.left, 2, 0);
        b.NumberEdit(CDIBTrame::IDC_THRESHOLD, CDIBTrame::IDC_THRESHOLD_SPIN, b.left, 2, 1);
        b.Radios(nullptr, {{2201, "Broderie"}, {2202, "Carrelage"}, {2203, "Fractal 1"}, {2204, "Fractal 2"}})
            .Check(CDIBTrame::IDC_HEXAGONS, "Hexagones")
            .Check(CDIBTrame::IDC_UNIFORM, "Uniforme");
    }) &&
    Page(IDD_DIB_FLOUS, [](PageBuilder& b) {
        // The direction frame gets its own id, unlike the picker frames of the other pages, so
        // that it can be addressed apart from the picker inside it.
        b.Sliders({"Intensité"})
            .Radios(nullptr, {{2201, "&Moyenne"}, {2202, "&Bruit"}, {2203, "&Vent"}, {2204, "&Mouvement"},
                              {2205, "&Mosaïque"}, {2206, "&Pixelisation"}})
            .Picker("Direction", CDIBFlous::IDC_DIRECTION_FRAME);
    }) &&
    Page(IDD_DIB_SOLAR, [](PageBuilder& b) { b.Sliders({"Intensité"}); }) &&
    Page(IDD_DIB_POSTER, [](PageBuilder& b) { b.Sliders({"Intensité"}); });

} // namespace
