// The styling dialogs that apply as the user chooses: fill, shadow and
// extrusion, outline, and the frames' border and fill that waits for
// "&Valider". Through the view's commands where an object can be made, on
// the dialog itself otherwise.
#include "widgets/CCircGauge2.h"
#include "widgets/ControlMessages.h"
#include "drawing/CRectangle.h"
#include "platform/gdi/CDC.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/CommandIds.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/text/FrameChain.h"
#include "tests/view/ViewCommands.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "undo/CTaskStack.h"
#include "view/dialogs/CDlgCadre.h"
#include "view/dialogs/CDlgOmbre.h"
#include "view/dialogs/CDlgStyleBorder.h"
#include "view/dialogs/CDlgStyleFilling.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QSlider>
#include <QTabBar>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <set>

using pavo_test::ClickModal;
using pavo_test::ClickModalWindow;
using pavo_test::ModalControl;
using pavo_test::WhenModal;
using view_test::Command;
using view_test::StyleOf;
using view_test::ViewScene;

namespace {

// The square is both placed and selected, because the commands under test act on the selection.
// The pointer stays usable after the dialog closes, so tests can compare the object's style with
// what was chosen.
CRectangle* SelectedSquare(ViewScene& s)
{
    auto* p = new CRectangle;
    BuildRectangleObject(p, 0, 0, 2000000, 2000000, 1.0, CSettings(), FALSE);
    view_test::Put(s, p, 1000000, 1000000);
    s.Page()->AddToSelection(p, 0);
    return p;
}

// With id 0 this is the modal dialog itself, otherwise the control with that id. Null when there
// is no such widget or its CWnd is not a T. Meant to be called inside a WhenModal step, while the
// dialog is open.
template <class T>
T* ModalAs(int id = 0)
{
    QWidget* w = id ? ModalControl(id) : QApplication::activeModalWidget();
    return w ? dynamic_cast<T*>(CWnd::FromHandlePermanent(w)) : nullptr;
}

// The page a control of the modal dialog lies on.
template <class T>
T* PageOf(int id)
{
    // Takes the control's direct parent as the page, so a control nested deeper in a group widget
    // would give null or the wrong window.
    QWidget* w = ModalControl(id);
    return w ? dynamic_cast<T*>(CWnd::FromHandlePermanent(w->parentWidget())) : nullptr;
}

// False also when the id is not found or is not a button, so an expected false does not prove that
// the control exists.
bool IsChecked(int id)
{
    auto* b = qobject_cast<QAbstractButton*>(ModalControl(id));
    return b && b->isChecked();
}
// Qt counts a control as enabled only if its parents are enabled too.
bool IsEnabledControl(int id) { return ModalControl(id) && ModalControl(id)->isEnabled(); }
// Qt reports a widget as visible only if its parents are, so a control on a tab page that is not
// showing gives false.
bool IsShownControl(int id) { return ModalControl(id) && ModalControl(id)->isVisible(); }
// Needs an open modal dialog with a tab bar. Picking the tab that is already current emits no
// signal, so the dialog sees no change.
void PickTab(int i) { QApplication::activeModalWidget()->findChild<QTabBar*>()->setCurrentIndex(i); }
QString CurrentTabText() { auto* bar = QApplication::activeModalWidget()->findChild<QTabBar*>(); return bar->tabText(bar->currentIndex()); }
// The slider signals only when the value differs from the one it has.
void SlideTo(int id, int value) { qobject_cast<QSlider*>(ModalControl(id))->setValue(value); }
// Changes the text without leaving the field, so the dialog hears textChanged only. TypeAndLeave
// is for fields that take their value when they lose the focus.
void TypeInto(int id, const char* text) { qobject_cast<QLineEdit*>(ModalControl(id))->setText(QString::fromUtf8(text)); }
// What a colour editor sends its dialog.
void SendEditorColor(int group, COLORREF color)
{
    // The group tells the dialog which colour is meant. The tests below use 8 for the fill, 10 for
    // the outline and 15 for the shadow.
    ModalAs<CWnd>()->SendMessage(WM_COLORCHANGED, WPARAM(group), LPARAM(color));
}

// The colour editors (child dialogs) a page shows.
int ShownEditors(CWnd* page)
{
    // Looks at direct children only and counts those that are visible and are dialogs of their
    // own, so plain controls on the page are left out.
    int shown = 0;
    for (QObject* child : page->m_hWnd->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && w->isVisible() && dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(w)))
            ++shown;
    return shown;
}

// Runs a drawing function on an image in memory. The magenta ground is not a colour the samples
// use, so an area left unpainted shows up in the pixel checks.
QImage Render(QSize size, const std::function<void(CDC*, const CRect&)>& draw)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    CDC dc;
    dc.AttachImage(&image);
    draw(&dc, CRect(0, 0, size.width(), size.height()));
    return image;
}

} // namespace

// --- Fill ----------------------------------------------------------------

TEST(LiveFill, ARadialRecordOpensOnRadialAndTheRadialButtonsTakeTheRadios)
{
    ViewScene s;
    SelectedSquare(s);
    // The dialog opens on this entry of the defaults, so the tests set it before sending the
    // command.
    CSettings& current = s.view.m_defaultStyles[0][1];
    current.m_fillKind = kFillRays;
    current.m_fillStyle = 2;
    struct {
        bool radial = false, first = false, second = false;
        // The starting values are the opposite of what is expected, or an impossible style, so the
        // test fails if the modal step does not run.
        int style = -1;
        bool anyRadio = true, slider = true, mode = true, clear = false, clearAfterRadio = true;
    } seen;
    WhenModal([&] {
        auto* dialog = ModalAs<CDlgStyleFilling>();
        seen.radial = IsChecked(CDlgFillingUsuel::IDC_RADIAL);
        seen.first = dialog->IsEditorShown(0);
        seen.second = dialog->IsEditorShown(1);
        seen.style = PageOf<CDlgFillingUsuel>(CDlgFillingUsuel::IDC_RADIAL)->m_nRadial;
        ClickModalWindow(CDlgFillingUsuel::IDC_RADIAL_FIRST + 1); // the sunburst
        // A radial button counts as a choice beside the radios: none of the three stays checked.
        // It also turns off transparency and mode, and enables the clear background box.
        seen.anyRadio = IsChecked(CDlgFillingUsuel::IDC_NONE) || IsChecked(CDlgFillingUsuel::IDC_SOLID) ||
                        IsChecked(CDlgFillingUsuel::IDC_RADIAL);
        seen.slider = IsEnabledControl(CDlgFillingUsuel::IDC_TRANSPARENCY);
        seen.mode = IsEnabledControl(CDlgFillingUsuel::IDC_MODE);
        seen.clear = IsEnabledControl(CDlgFillingUsuel::IDC_CLEAR_BACKGROUND);
        ClickModal(CDlgFillingUsuel::IDC_SOLID);
        seen.clearAfterRadio = IsEnabledControl(CDlgFillingUsuel::IDC_CLEAR_BACKGROUND);
        ClickModal(IDCANCEL);
    });
    Command(s, ID_FILL_STYLE);
    EXPECT_TRUE(seen.radial);
    EXPECT_TRUE(seen.first && seen.second);
    EXPECT_EQ(seen.style, 2);
    EXPECT_FALSE(seen.anyRadio);
    EXPECT_FALSE(seen.slider);
    EXPECT_FALSE(seen.mode);
    EXPECT_TRUE(seen.clear);
    EXPECT_FALSE(seen.clearAfterRadio);
    // Both choices were previewed on the square, yet "Annuler" leaves no task behind.
    EXPECT_EQ(s.Tasks().GetCount(), 0);
}

TEST(LiveFill, TransparencyForcesCopyAndOpaqueAgainTheChosenModeReturns)
{
    ViewScene s;
    CRectangle* square = SelectedSquare(s);
    s.view.m_defaultStyles[0][1].m_fillKind = kFillSolid;
    std::vector<int> rops;
    bool modeEnabledWhileTransparent = true;
    QString modeWhileTransparent;
    WhenModal([&] {
        auto* mode = qobject_cast<QComboBox*>(ModalControl(CDlgFillingUsuel::IDC_MODE));
        mode->setCurrentIndex(1); // "Union"
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
        // test sends it by hand.
        emit mode->activated(1);
        rops.push_back(StyleOf(square).m_rop);
        // Any transparency forces the copy mode: m_rop goes from 15 (R2_MERGEPEN, the union) to 13
        // (R2_COPYPEN), and the mode box is disabled and reads "Normal".
        SlideTo(CDlgFillingUsuel::IDC_TRANSPARENCY, 100);
        rops.push_back(StyleOf(square).m_rop);
        modeEnabledWhileTransparent = IsEnabledControl(CDlgFillingUsuel::IDC_MODE);
        modeWhileTransparent = qobject_cast<QComboBox*>(ModalControl(CDlgFillingUsuel::IDC_MODE))->currentText();
        // Back at zero the fill is opaque, and the mode chosen before returns without being picked
        // again: 13 goes back to 15.
        SlideTo(CDlgFillingUsuel::IDC_TRANSPARENCY, 0);
        rops.push_back(StyleOf(square).m_rop);
        ClickModal(IDOK);
    });
    Command(s, ID_FILL_STYLE);
    EXPECT_EQ(rops, (std::vector<int>{15, 13, 15}));
    EXPECT_FALSE(modeEnabledWhileTransparent);
    EXPECT_EQ(modeWhileTransparent, "Normal");
    EXPECT_EQ(StyleOf(square).m_fillOpacity, 255);
    // The mode and both slider moves end up as a single undo step.
    EXPECT_EQ(s.Tasks().GetCount(), 1);
}

TEST(LiveFill, ChoicesReplaceEachOtherAColourStaysAndCancelTakesBackTheLast)
{
    ViewScene s;
    CRectangle* square = SelectedSquare(s);
    CSettings& current = s.view.m_defaultStyles[0][1];
    current.m_fillKind = kFillSolid;
    // A copy taken before the dialog opens, since the live choices change the square itself.
    const CSettings before = StyleOf(square);

    // Tabs set the kind only; three hatches are one task; Cancel restores.
    int tasksAfterTabs = -1, tasksAfterHatches = -1;
    WhenModal([&] {
        PickTab(CDlgStyleFilling::kGradientTab);
        PickTab(CDlgStyleFilling::kHatchTab);
        tasksAfterTabs = s.Tasks().GetCount();
        // Each hatch takes back the task of the one before and adds its own, so the count stays at
        // 1 instead of reaching 3.
        for (int i : {0, 4, 7})
            ClickModalWindow(CDlgFillingPattern::IDC_FIRST + i);
        tasksAfterHatches = s.Tasks().GetCount();
        ClickModal(IDCANCEL);
    });
    Command(s, ID_FILL_STYLE);
    EXPECT_EQ(tasksAfterTabs, 0);
    EXPECT_EQ(tasksAfterHatches, 1);
    EXPECT_EQ(StyleOf(square).m_fillKind, before.m_fillKind);
    EXPECT_EQ(s.Tasks().GetCount(), 0);
    // The cancelled choice must not be left for Redo either, so the redo name is empty.
    EXPECT_STREQ(s.Tasks().GetRedoName(), "");

    // A choice, a colour, another choice: Cancel takes back the last only.
    current.m_fillKind = kFillSolid;
    WhenModal([&] {
        PickTab(CDlgStyleFilling::kGradientTab);
        ClickModalWindow(CDlgFillingGradient::IDC_FIRST + 20); // 3000
        // The colour closes the step before it. The next gradient can then replace neither the
        // colour nor the first gradient.
        SendEditorColor(8, RGB(10, 200, 30));
        ClickModalWindow(CDlgFillingGradient::IDC_FIRST + 21); // -3000
        ClickModal(IDCANCEL);
    });
    Command(s, ID_FILL_STYLE);
    EXPECT_EQ(StyleOf(square).m_fillKind, kFillGradient);
    EXPECT_EQ(StyleOf(square).m_fillStyle, 3000);
    // The mask drops the top byte of the stored colour, so only red, green and blue are compared.
    EXPECT_EQ(StyleOf(square).m_fillColor & 0xFFFFFF, RGB(10, 200, 30));
    // The first gradient and the colour are two tasks. The second gradient made a third, which
    // "Annuler" took back together with its place in Redo.
    EXPECT_EQ(s.Tasks().GetCount(), 2);
    EXPECT_STREQ(s.Tasks().GetRedoName(), "");

    // "OK" right after a tab keeps that tab's kind, the style as it was, as the default.
    current.m_fillKind = kFillSolid;
    current.m_fillStyle = 0;
    WhenModal([&] {
        PickTab(CDlgStyleFilling::kHatchTab);
        ClickModal(IDOK);
    });
    Command(s, ID_FILL_STYLE);
    EXPECT_EQ(s.view.m_defaultStyles[0][0].m_fillKind, kFillHatch);
    EXPECT_EQ(s.view.m_defaultStyles[0][0].m_fillStyle, 0);
    // Only the default changed: the square was not touched, and the two tasks from before remain.
    EXPECT_EQ(s.Tasks().GetCount(), 2);
}

TEST(LiveFill, ATextureTilesOrStretchesAndAnUnreadableFileChangesNothing)
{
    ViewScene s;
    QTemporaryDir dir;
    const QString good = dir.filePath("bois.png"), bad = dir.filePath("abime.png");
    QImage wood(8, 8, QImage::Format_RGB32);
    wood.fill(QColor(150, 90, 30));
    ASSERT_TRUE(wood.save(good));
    QFile damaged(bad);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Starts like a PNG and has the right extension, but there is no picture to decode.
    damaged.write("\x89PNG not a picture");
    damaged.close();

    CSettings record;
    record.m_fillKind = kFillSolid;
    int applied = 0;
    CDlgStyleFilling dialog;
    dialog.SetStyleRecord(&record);
    // Stands in for the view: it counts the applications, and no page or selection is needed.
    dialog.m_apply = [&](UINT) { return LRESULT(++applied); };
    QString chosen = bad;
    // Replaces the file picker. It reads the outer variable at the time of the call, so the second
    // browse gets the good file.
    dialog.m_choosePicture = [&](CString& path) {
        path = CString(chosen.toUtf8().constData());
        return TRUE;
    };
    CMessageBoxScript boxes;
    bool scaleShown = false, scaleShownUnchecked = true;
    int styleUnchecked = -1;
    WhenModal([&] {
        PickTab(CDlgStyleFilling::kTextureTab);
        ClickModal(CDlgFillingTexture::IDC_BROWSE); // the damaged file
        chosen = good;
        ClickModal(CDlgFillingTexture::IDC_BROWSE);
        scaleShown = IsShownControl(CDlgFillingTexture::IDC_SCALE);
        // Repeating is on once a texture is loaded. This click turns it off: the style becomes 0,
        // the picture is stretched, and the scale has no use and is hidden.
        ClickModal(CDlgFillingTexture::IDC_REPEAT);
        styleUnchecked = record.m_fillStyle;
        scaleShownUnchecked = IsShownControl(CDlgFillingTexture::IDC_SCALE);
        ClickModal(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, CString("Import : Format de fichier non reconnu !"));
    // The damaged file brings its message but is not applied, otherwise this would be 3.
    EXPECT_EQ(applied, 2); // the good file, then "Motif répété"
    EXPECT_TRUE(scaleShown);
    EXPECT_EQ(styleUnchecked, 0);
    EXPECT_FALSE(scaleShownUnchecked);
    EXPECT_EQ(record.m_fillKind, kFillTexture);
    ASSERT_NE(record.m_pTexture, nullptr);
    EXPECT_EQ(record.m_pTexture->Width, 8);
    EXPECT_EQ(record.m_pTexture->BitsPerPixel, 24);
}

TEST(LiveFill, SamplesShowTheirFillInTheRecordsColours)
{
    CSettings record;
    record.m_fillColor = RGB(200, 0, 0);
    record.m_secondColor = RGB(0, 0, 200);
    CBFilling sample;
    // The sample reads its colours through this pointer, so the record has to outlive it.
    sample.m_pRecord = &record;
    auto draw = [&](int kind, int style, QSize size = QSize(32, 24)) {
        sample.m_nKind = kind;
        sample.m_nStyle = style;
        return Render(size, [&](CDC* dc, const CRect& rc) { sample.DrawItem(dc, rc); });
    };
    // Hatch 4, the cross: first colour on the lines, second between them.
    const QImage cross = draw(kFillHatch, 4);
    std::set<QRgb> colours;
    // A set keeps each colour once. It must hold exactly the two colours of the record, so a
    // blended pixel or the magenta ground would show up as a third.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            colours.insert(cross.pixel(x, y) & 0xFFFFFF);
    // The record holds COLORREF values, with red in the low byte, while the image holds QRgb, with
    // red high: RGB(200, 0, 0) reads back as 0xC80000.
    EXPECT_EQ(colours, (std::set<QRgb>{0xC80000, 0x0000C8}));

    // 3000 and -3000: the same style, the negative one over a square as wide
    // as the sample, of which the middle band shows.
    const QImage plain = draw(kFillGradient, 3000, QSize(40, 10));
    const QImage square = draw(kFillGradient, -3000, QSize(40, 10));
    EXPECT_NE(plain, square);
    const QImage full = draw(kFillGradient, 3000, QSize(40, 40));
    // The band is centred in the 40 by 40 square: (40 - 10) / 2 = 15 rows are left out above it
    // and as many below.
    EXPECT_EQ(square, full.copy(0, 15, 40, 10));

    // Rays and sunburst meet at the centre in the first colour; the first ray
    // runs right from it.
    for (int style : {0, 1}) {
        // An odd size gives a true centre pixel: of 41 columns, number 20 has twenty on either
        // side.
        const QImage radial = draw(kFillRays, style, QSize(41, 41));
        EXPECT_EQ(radial.pixel(20, 20) & 0xFFFFFF, 0xC80000u) << style;
    }
    const QImage rays = draw(kFillRays, 0, QSize(41, 41));
    // Column 40 is the last one, on the centre row, so the ray reaches the edge of the sample.
    EXPECT_EQ(rays.pixel(40, 20) & 0xFFFFFF, 0xC80000u);
    // Rings: four circles about the centre, left empty, crossed eight times
    // along the middle row.
    const QImage rings = draw(kFillRays, 2, QSize(81, 81));
    EXPECT_EQ(rings.pixel(40, 40) & 0xFFFFFF, 0x0000C8u);
    int crossings = 0;
    bool inside = false;
    for (int x = 0; x < 81; ++x) {
        const bool red = (rings.pixel(x, 40) & 0xFFFFFF) == 0xC80000;
        // Counts only the step from another colour into red, so a line several pixels thick is one
        // crossing. Four circles, each cut on the left and on the right, give 8.
        crossings += red && !inside;
        inside = red;
    }
    EXPECT_EQ(crossings, 8);
}

// --- Shadow and extrusion -------------------------------------------------

TEST(LiveShadow, AShapeWithoutShadowOpensOnTheCastShadowAndOffsetsReplaceEachOther)
{
    ViewScene s;
    CRectangle* square = SelectedSquare(s);
    QString tab;
    bool removeShown = true;
    int tasksAfterOffsets = -1;
    WhenModal([&] {
        tab = CurrentTabText();
        removeShown = IsShownControl(CDlgOmbre::IDC_REMOVE);
        // Leaving the field applies the offset. Three values for dx and one for dy are four
        // previews, each replacing the last, so a single task is there before "Annuler".
        for (const char* dx : {"1", "2", "3"})
            pavo_test::TypeAndLeave(ShadowOffsets::IDC_DX, dx);
        pavo_test::TypeAndLeave(ShadowOffsets::IDC_DY, "2");
        tasksAfterOffsets = s.Tasks().GetCount();
        ClickModal(IDCANCEL);
    });
    Command(s, ID_SHADOW_EXTRUSION);
    EXPECT_EQ(tab, QStringLiteral("Ombre projetée"));
    // There is nothing to remove on a square without a shadow, so the button is hidden.
    EXPECT_FALSE(removeShown);
    EXPECT_EQ(tasksAfterOffsets, 1);
    CExtrusionParams params;
    EXPECT_FALSE(square->GetExtrusionParams(&params)); // the shadow went with "Annuler"
    EXPECT_EQ(s.Tasks().GetCount(), 0);
    EXPECT_STREQ(s.Tasks().GetRedoName(), "");

    // A colour is a step of its own: "Annuler" leaves it.
    WhenModal([&] {
        SendEditorColor(15, RGB(0, 128, 0));
        ClickModal(IDCANCEL);
    });
    Command(s, ID_SHADOW_EXTRUSION);
    EXPECT_EQ(StyleOf(square).m_shadowColor & 0xFFFFFF, RGB(0, 128, 0));
    EXPECT_EQ(s.Tasks().GetCount(), 1);

    WhenModal([&] {
        pavo_test::TypeAndLeave(ShadowOffsets::IDC_DY, "2");
        ClickModal(IDOK);
    });
    Command(s, ID_SHADOW_EXTRUSION);
    ASSERT_TRUE(square->GetExtrusionParams(&params));
    // The typed offset is scaled and its sign turned round: one unit is about 35714.2857, so 2
    // gives -71428.5714.
    EXPECT_NEAR(params.dy, -71428.5714, 1e-3);
    // Type 1 is the cast shadow. The oblique one gives 2 and the extrusion 3 in the tests below.
    EXPECT_EQ(params.type, 1);
}

TEST(LiveShadow, AnotherTabTakesBackThePreviewAndEnleverLeavesOneRemoval)
{
    ViewScene s;
    CRectangle* square = SelectedSquare(s);
    CExtrusionParams params;
    bool shadowAfterSwitch = true;
    WhenModal([&] {
        pavo_test::TypeAndLeave(ShadowOffsets::IDC_DX, "4");
        // Changing the tab takes the previewed shadow back at once, and nothing on the new page
        // has been chosen yet, so "OK" has nothing to keep.
        PickTab(2); // "Extrusion"
        shadowAfterSwitch = square->GetExtrusionParams(&params);
        ClickModal(IDOK);
    });
    Command(s, ID_SHADOW_EXTRUSION);
    EXPECT_FALSE(shadowAfterSwitch);
    EXPECT_FALSE(square->GetExtrusionParams(&params));
    EXPECT_EQ(s.Tasks().GetCount(), 0);

    // An extrusion with relief, then "Enlever": one removal task on top of it.
    WhenModal([&] {
        PickTab(2);
        // The tab alone adds nothing. It takes a choice on the page, here the relief, to give the
        // square an extrusion.
        ClickModal(CDlgOmbreEx::IDC_RELIEF);
        ClickModal(IDOK);
    });
    Command(s, ID_SHADOW_EXTRUSION);
    ASSERT_TRUE(square->GetExtrusionParams(&params));
    EXPECT_EQ(params.type, 3);
    QString tab;
    WhenModal([&] {
        tab = CurrentTabText();
        // Leaves a preview in place when "Enlever" is clicked. The button has to take that back
        // first, or the preview would remain as a task of its own.
        pavo_test::TypeAndLeave(ShadowOffsets::IDC_DX, "5");
        ClickModal(CDlgOmbre::IDC_REMOVE);
    });
    Command(s, ID_SHADOW_EXTRUSION);
    EXPECT_EQ(tab, "Extrusion");
    EXPECT_FALSE(square->GetExtrusionParams(&params));
    // One task for the extrusion and one for its removal. The preview of 5 is not among them.
    EXPECT_EQ(s.Tasks().GetCount(), 2);
}

TEST(LiveShadow, TheObliqueSlantStopsShortOfAQuarterTurn)
{
    ViewScene s;
    CRectangle* square = SelectedSquare(s);
    int tasksAt90 = -1, tasksAt89 = -1;
    double gaugeAt90 = -1;
    WhenModal([&] {
        PickTab(0);
        // The angle is applied while it is typed, without leaving the field. At 90 the entry is
        // refused: no task, and the gauge stays at 0.
        TypeInto(CDlgOmbreOblique::IDC_SLANT, "90");
        tasksAt90 = s.Tasks().GetCount();
        gaugeAt90 = ModalAs<CCircGauge2>(CDlgOmbreOblique::IDC_GAUGE)->GetAngle();
        TypeInto(CDlgOmbreOblique::IDC_SLANT, "89");
        tasksAt89 = s.Tasks().GetCount();
        ClickModal(IDOK);
    });
    Command(s, ID_SHADOW_EXTRUSION);
    EXPECT_EQ(tasksAt90, 0);
    EXPECT_EQ(gaugeAt90, 0.0);
    EXPECT_EQ(tasksAt89, 1);
    CExtrusionParams params;
    ASSERT_TRUE(square->GetExtrusionParams(&params));
    EXPECT_EQ(params.type, 2);
    // For an oblique shadow dx holds the slant in radians, here about 1.5533. The factor is
    // slightly below pi / 180: over 89 degrees the difference is about 1.2e-8, more than the
    // tolerance, so the exact quotient would fail here.
    EXPECT_NEAR(params.dx, 89 * 0.01745329238474369, 1e-9);
}

TEST(LiveShadow, TabsFollowTheKindOfObject)
{
    struct Case {
        const char* name;
        int textKind;
        BOOL picture;
        QStringList tabs;
    } cases[] = {
        {"shape", 0, FALSE, {"Ombre oblique", QStringLiteral("Ombre projetée"), "Extrusion"}},
        {"picture", 0, TRUE, {"Ombre oblique", QStringLiteral("Ombre projetée"), "Extrusion", "Image"}},
        {"text frame", 1, FALSE, {"Ombre oblique", QStringLiteral("Ombre projetée"), "Extrusion", "Texte"}},
        {"bubble", 3, FALSE, {QStringLiteral("Ombre projetée"), "Texte"}},
        {"scroll", 7, FALSE, {"Texte"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDlgOmbre dialog;
        // The dialog is fed directly, without a page or an object. The text kind and the picture
        // flag decide which tabs it builds.
        dialog.SetObjectInfo(CExtrusionParams(0, 0, 1.0, 4, 0), FALSE, c.textKind, 0, c.picture);
        QStringList tabs;
        bool castPage = false;
        WhenModal([&] {
            auto* bar = QApplication::activeModalWidget()->findChild<QTabBar*>();
            for (int i = 0; i < bar->count(); ++i)
                tabs << bar->tabText(i);
            // Asked while the dialog is open. This holds for the scroll too: its only tab is
            // "Texte", and the page shown there must also be a CDlgOmbrePro.
            castPage = dynamic_cast<CDlgOmbrePro*>(ModalAs<CDlgOmbre>()->ShownPage()) != nullptr;
            ClickModal(IDCANCEL);
        });
        dialog.DoModal();
        EXPECT_EQ(tabs, c.tabs);
        EXPECT_TRUE(castPage); // a shadowless object opens on the cast shadow
    }
}

// --- Outline -------------------------------------------------------------

TEST(LiveOutline, WidthsOpenOnTheirChoiceAndSamplesApplyTheirWidth)
{
    ViewScene s;
    CRectangle* square = SelectedSquare(s);
    CSettings& current = s.view.m_defaultStyles[0][1];
    struct Case {
        int points;
        int radio;
        bool editEnabled;
        // A width of 8 has no radio of its own, so "other" is checked and the field shows the
        // number. A width of 3 has one, and the field is disabled.
        const char* edit;
    } cases[] = {{8, CDlgStyleBorder::IDC_WIDTH_OTHER, true, "8"}, {3, CDlgStyleBorder::IDC_WIDTH_FIRST + 3, false, ""}};
    for (const Case& c : cases) {
        current.m_lineWidthPt = c.points;
        // Starts as the opposite of the expected value, so a modal step that does not run is
        // noticed.
        bool radio = false, editEnabled = !c.editEnabled;
        QString edit;
        WhenModal([&] {
            radio = IsChecked(c.radio);
            editEnabled = IsEnabledControl(CDlgStyleBorder::IDC_WIDTH);
            edit = qobject_cast<QLineEdit*>(ModalControl(CDlgStyleBorder::IDC_WIDTH))->text();
            ClickModal(IDCANCEL);
        });
        Command(s, ID_OUTLINE_STYLE);
        EXPECT_TRUE(radio) << c.points;
        EXPECT_EQ(editEnabled, c.editEnabled) << c.points;
        // The text of a disabled field is not checked.
        if (c.editEnabled) {
            EXPECT_EQ(edit, c.edit);
        }
    }

    // The width-4 sample picks "4"; then "Pas de contour": one task, no outline.
    bool fourChecked = false;
    int widthAfterSample = -1;
    QRgb sampleColour = 0;
    WhenModal([&] {
        // Clicking a sample does two things: it checks the radio for the same width and applies
        // that width to the square at once.
        ClickModalWindow(CDlgStyleBorder::IDC_SAMPLE_FIRST + 4);
        fourChecked = IsChecked(CDlgStyleBorder::IDC_WIDTH_FIRST + 4);
        widthAfterSample = StyleOf(square).m_lineWidth;
        SendEditorColor(10, RGB(0, 0, 255));
        auto* sample = ModalAs<CBLine>(CDlgStyleBorder::IDC_SAMPLE_FIRST + 4);
        // The middle of the 30 by 12 sample lies on its line, so this pixel shows whether the
        // sample took the new colour.
        sampleColour = Render(QSize(30, 12), [&](CDC* dc, const CRect& rc) { sample->DrawItem(dc, rc); })
                           .pixel(15, 6);
        ClickModal(CDlgStyleBorder::IDC_DASH_LAST);
        ClickModal(IDOK);
    });
    Command(s, ID_OUTLINE_STYLE);
    EXPECT_TRUE(fourChecked);
    // m_lineWidth is not in points: it holds 142 here, while m_lineWidthPt carries the number the
    // dialog opens on.
    EXPECT_EQ(widthAfterSample, 142); // 4 points
    EXPECT_EQ(sampleColour & 0xFFFFFF, 0x0000FFu);
    // No outline means width 0. The blue stays in the style, though nothing is drawn with it.
    EXPECT_EQ(StyleOf(square).m_lineWidth, 0);
    EXPECT_EQ(StyleOf(square).m_lineColor & 0xFFFFFF, RGB(0, 0, 255));
    // The sample's task, the colour, then the dash: a colour is a step of its
    // own, so the dash no longer takes the sample's task back.
    EXPECT_EQ(s.Tasks().GetCount(), 3);
}

// --- Frame border and fill -----------------------------------------------

TEST(LiveFrame, SidesDecideTheFrameAndFlagsFollowReliefAndSides)
{
    ViewScene s;
    CTextRect* frame = MakeChain("Un\r", 1, CRect(0, 0, 6000000, 3000000))[0];
    // The text is laid out before the frame goes on the page and is selected.
    frame->GetBlock()->ReflowAll();
    view_test::Put(s, frame, 2000000, 2000000);
    s.Page()->AddToSelection(frame, 0);
    CSettings boxed;
    boxed.m_lineWidth = boxed.m_lineWidthPt = 1;
    boxed.m_dashStyle = 0;
    boxed.m_fillKind = 0;
    // Applied straight to the frame and not through a command, so the task count starts at 0.
    frame->ApplySettings(boxed, 0, FALSE);

    struct {
        bool none = false, thickness = true, frameBack = false;
        int editors = -1;
    } seen;
    WhenModal([&] {
        // All sides start on, so four clicks turn them off one by one. With the last one gone the
        // dialog switches itself to "none", hides the colour editors and disables the thickness.
        for (int i = 0; i < 4; ++i)
            ClickModal(CDlgCadreBord::IDC_SIDE_FIRST + i);
        seen.none = IsChecked(CDlgCadreBord::IDC_NONE);
        seen.editors = ShownEditors(PageOf<CDlgCadreBord>(CDlgCadreBord::IDC_RELIEF));
        seen.thickness = IsEnabledControl(CDlgCadreBord::IDC_THICKNESS);
        // One side is enough to bring the choice back from "none" to the frame.
        ClickModal(CDlgCadreBord::IDC_SIDE_FIRST + 1);
        seen.frameBack = IsChecked(CDlgCadreBord::IDC_FRAME);
        ClickModal(CDlgCadreBord::IDC_SIDE_FIRST + 1);
        ClickModal(IDCANCEL);
    });
    Command(s, ID_BORDER_AND_FILL);
    EXPECT_TRUE(seen.none);
    EXPECT_EQ(seen.editors, 0);
    EXPECT_FALSE(seen.thickness);
    EXPECT_TRUE(seen.frameBack);
    // Border and fill wait for "&Valider", so all these clicks leave the frame and the undo list
    // alone.
    EXPECT_EQ(s.Tasks().GetCount(), 0);

    // All sides without relief: flags 0; relief with the top off: 22.
    CDlgCadre dialog;
    dialog.SetFrameSettings(boxed, TRUE);
    CSettings out;
    dialog.GetBorderSettings(out);
    EXPECT_EQ(out.m_dashStyle, 0);
    // The dialog is not open here. GetBorderSettings works from these members, so they can be set
    // without any control.
    dialog.m_bRelief = 1;
    dialog.m_sides[1] = 0;
    dialog.GetBorderSettings(out);
    EXPECT_EQ(out.m_dashStyle, 22);

    // "Aucun remplissage" on an unfilled frame adds no task.
    WhenModal([&] {
        PickTab(1);
        // The frame has fill kind 0 already, so even with OK there is no difference to record.
        ClickModal(CDlgCadreFill::IDC_NONE);
        ClickModal(IDOK);
    });
    Command(s, ID_BORDER_AND_FILL);
    EXPECT_EQ(s.Tasks().GetCount(), 0);
}

TEST(LiveFrame, AlternatingFillsAreForTablesAndCellsOnly)
{
    // TRUE stands for a plain frame, FALSE for a table or cell, which also gets the choice of
    // alternating rows.
    for (BOOL plain : {TRUE, FALSE}) {
        CSettings record;
        record.m_fillKind = kFillSolid;
        record.m_fillStyle = 0;
        CDlgCadre dialog;
        dialog.SetFrameSettings(record, plain);
        bool rows = false, uniform = false, first = false, second = true;
        WhenModal([&] {
            PickTab(1);
            rows = IsShownControl(CDlgCadreFill::IDC_ROWS);
            uniform = IsChecked(CDlgCadreFill::IDC_UNIFORM);
            // The count of visible editors tells which colours are on offer: exactly one is
            // expected, since the second belongs to the alternating fills.
            const int shown = ShownEditors(PageOf<CDlgCadreFill>(CDlgCadreFill::IDC_UNIFORM));
            first = shown >= 1;
            second = shown >= 2;
            ClickModal(IDCANCEL);
        });
        dialog.DoModal();
        // The rows choice is the only thing that differs between the two rounds. A solid fill
        // opens on "uniform" in both.
        EXPECT_EQ(rows, !plain);
        EXPECT_TRUE(uniform);
        EXPECT_TRUE(first);
        EXPECT_FALSE(second); // uniform: the first colour only
    }
}
