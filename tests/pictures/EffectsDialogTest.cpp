// The effects dialog and its pages, and the remove-effects dialog, on a
// picture selected in a view.
#include "pictures/CForeBmp.h"
#include "pictures/SEffet.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/CSliderCtrl.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "resources/CommandIds.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/view/ViewCommands.h"
#include "view/dialogs/CDIBPages.h"
#include "view/dialogs/CDIBSheet.h"
#include "view/dialogs/CDlgRemoveEffets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

using view_test::Command;
using view_test::Put;
using view_test::ViewScene;

namespace {

using P = CDIBPropertyPage;

// Red grows with x and green with y, so an effect has something to change and a picture turned or
// mirrored would differ. The picture is also selected, because the dialogs work on the selection.
CForeBmp* AddPicture(ViewScene& s, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
    struct_LEAD_Bitmap bitmap;
    L_BitmapFromImage(&bitmap, image);
    auto* p = new CForeBmp;
    EXPECT_TRUE(p->LoadFromBitmap(0, 0, bitmap));
    L_FreeBitmap(&bitmap);
    Put(s, p, 1000000, 1000000);
    s.Page()->SelectObject(p, FALSE);
    return p;
}

// Null when the dialog has no control of that id. The helpers below use the result directly, so
// they need an id that exists on the window given, and of the right widget type.
QWidget* Control(CWnd* dlg, int id)
{
    CWnd* c = dlg->GetDlgItem(id);
    return c ? c->m_hWnd : nullptr;
}
void Click(CWnd* dlg, int id) { qobject_cast<QAbstractButton*>(Control(dlg, id))->click(); }
QSlider* Slider(CWnd* dlg, int id) { return qobject_cast<QSlider*>(Control(dlg, id)); }
// Read as a Qt property, so that one helper serves buttons, labels and edits alike.
QString Text(CWnd* dlg, int id) { return Control(dlg, id)->property("text").toString(); }
// Typed over the whole text, as the keyboard does.
void Type(CWnd* dlg, int id, const char* text)
{
    // Real key events make the field emit textEdited, which setText would not, so handlers
    // listening for the user's typing run. The field is empty for a moment before the new text
    // arrives.
    auto* edit = qobject_cast<QLineEdit*>(Control(dlg, id));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromUtf8(text));
}
void Leave(CWnd* dlg, int id)
{
    // Sent straight to the control, so the result does not depend on the test window being active.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(Control(dlg, id), &out);
}
// Starts from a fresh SEffet, so parameters the page does not write keep their defaults, such as
// 50 in the ninth and tenth.
SEffet Filled(CDIBSheet& sheet)
{
    SEffet e;
    sheet.GetCurrentPage()->FillEffect(e);
    return e;
}
QTabBar* Tabs(CWnd* sheet) { return qobject_cast<QTabBar*>(Control(sheet, CDIBSheet::IDC_TAB)); }
// The tab bar signals only a change of index: choosing the tab already shown does nothing.
void ChooseTab(CDIBSheet& sheet, int i) { Tabs(&sheet)->setCurrentIndex(i); }

// A modeless effects dialog on the selected picture.
struct SheetScene {
    // The sheet gets its picture and group before its window is created. Both calls must succeed
    // for the tests to mean anything.
    explicit SheetScene(int group, int w = 40, int h = 20)
    {
        picture = AddPicture(s, w, h);
        EXPECT_TRUE(sheet.SetPicture(picture, group));
        EXPECT_TRUE(sheet.Create(IDD_DIB_SHEET, &s.view));
        sheet.m_hWnd->show();
    }
    // Declared before the sheet and so destroyed after it: the view that is the sheet's parent and
    // the selected picture outlive the sheet.
    ViewScene s;
    CForeBmp* picture = nullptr;
    CDIBSheet sheet;
};

// The kinds come in the order in which the picture holds its effects, which the undo and removal
// tests rely on.
std::vector<int> EffectKinds(CTvxBmp* p)
{
    std::vector<SEffet> effects;
    p->m_dib.GetEffects(effects);
    std::vector<int> kinds;
    for (const SEffet& e : effects)
        kinds.push_back(e.m_nType);
    return kinds;
}

// Turned into a QImage because its == compares the pixels, so a picture before and after can be
// checked whole.
QImage ResultImage(CTvxBmp* p)
{
    struct_LEAD_Bitmap result;
    p->m_dib.GetBitmap(&result, CDIB::kResult);
    return L_BitmapToImage(&result);
}

} // namespace

// Every page of every group: each spin is as narrow as its arrows and
// follows the field to its left at a layout's spacing, as in the other
// dialogs.
TEST(EffectPages, SpinsStayBesideTheirFields)
{
    int spins = 0;
    for (int group = 0; group < 7; ++group) {
        SheetScene scene(group);
        for (int tab = 0; tab < Tabs(&scene.sheet)->count(); ++tab) {
            ChooseTab(scene.sheet, tab);
            QWidget* page = scene.sheet.GetCurrentPage()->m_hWnd;
            const QList<QLineEdit*> fields = page->findChildren<QLineEdit*>();
            for (CUpDownWidget* spin : page->findChildren<CUpDownWidget*>()) {
                // A page may hide some spins depending on its choices; those have no place to
                // check. Visibility is asked relative to the page, whatever the state of the
                // windows above it.
                if (!spin->isVisibleTo(page))
                    continue;
                ++spins;
                const QRect arrows = spin->geometry();
                const std::string where = "group " + std::to_string(group) + ", tab " + std::to_string(tab);
                EXPECT_LE(arrows.width(), spin->sizeHint().width()) << where;
                // The field on its row nearest to its left.
                int gap = INT_MAX;
                // A field counts as on the row when its centre lies strictly between the top and
                // bottom of the arrows. QRect::right() is the last pixel inside, hence the - 1: a
                // field ending at 99 and arrows starting at 102 leave a gap of 2. With no field on
                // the row the gap stays INT_MAX and the check fails.
                for (QLineEdit* field : fields) {
                    const QRect f = field->geometry();
                    if (field->isVisibleTo(page) && f.center().y() > arrows.top() && f.center().y() < arrows.bottom() &&
                        f.right() < arrows.left())
                        gap = std::min(gap, arrows.left() - f.right() - 1);
                }
                EXPECT_LE(gap, 6) << where; // a layout's spacing
            }
        }
    }
    // Without this the test would pass if the loops found no spins at all.
    EXPECT_GT(spins, 20);
}

TEST(EffectPages, OthersGroupFillsTheirRecords)
{
    SheetScene scene(6);
    CDIBSheet& sheet = scene.sheet;
    // "Page qui tourne": the cone makes kind 38.
    EXPECT_EQ(Filled(sheet).m_nType, 37);
    Click(sheet.GetCurrentPage(), CDIBPage::IDC_CONE);
    EXPECT_EQ(Filled(sheet).m_nType, 38);

    // "Broderie": both counts packed, the threshold in P4; "Carrelage" with
    // "Uniforme" gives 40 and 2.
    ChooseTab(sheet, 2);
    CDIBPropertyPage* trame = sheet.GetCurrentPage();
    SEffet e = Filled(sheet);
    EXPECT_EQ(e.m_nType, 39);
    // The first count is in the low bits and the vertical one in the top byte, as the shift by 24
    // further down reads it.
    EXPECT_EQ(e.m_nParam3, 100u + (100u << 24));
    EXPECT_EQ(e.m_nParam4, 127u);
    Click(trame, 2202);
    e = Filled(sheet);
    EXPECT_EQ(e.m_nType, 40);
    EXPECT_EQ(e.m_nParam4, 2u);
    // The vertical count fits its byte: the spin stops at 255.
    auto* spinY = static_cast<CUpDownWidget*>(Control(trame, CDIBTrame::IDC_SPIN_Y));
    // Goes on well past the end on purpose. A count above 255 shifted by 24 would lose its upper
    // bits and be stored as another number.
    for (int i = 0; i < 30; ++i)
        spinY->Step(1, 20);
    EXPECT_EQ(Text(trame, CDIBTrame::IDC_COUNT_Y), "255");
    EXPECT_EQ(Filled(sheet).m_nParam3 >> 24, 255u);

    // "Flou": six kinds; only wind and motion show the direction.
    ChooseTab(sheet, 3);
    CDIBPropertyPage* flou = sheet.GetCurrentPage();
    // In the order of the buttons from 2201, which is not the order of the kinds: the first button
    // makes 2 and the second 1.
    const int kinds[6] = {2, 1, 12, 13, 4, 14};
    for (int i = 0; i < 6; ++i) {
        Click(flou, 2201 + i);
        EXPECT_EQ(Filled(sheet).m_nType, kinds[i]) << i;
        EXPECT_EQ(Control(flou, P::IDC_PICKER)->isVisibleTo(flou->m_hWnd), i == 2 || i == 3) << i;
    }
    // The loop left the picker hidden. This brings it back and then hides it by going straight to
    // the first button, a change the loop did not make.
    Click(flou, 2203);
    EXPECT_TRUE(Control(flou, P::IDC_PICKER)->isVisibleTo(flou->m_hWnd));
    Click(flou, 2201);
    EXPECT_FALSE(Control(flou, P::IDC_PICKER)->isVisibleTo(flou->m_hWnd));

    // "Solarisation": 16 in 0-255; a typed 300 reaches P3, the slider its end.
    ChooseTab(sheet, 4);
    CDIBPropertyPage* solar = sheet.GetCurrentPage();
    EXPECT_EQ(Slider(solar, P::IDC_SLIDER1)->value(), 16);
    EXPECT_EQ(Slider(solar, P::IDC_SLIDER1)->maximum(), 255);
    EXPECT_EQ(Text(solar, P::IDC_LABEL1), QString::fromUtf8("Intensité (0-255)"));
    EXPECT_EQ(Text(solar, P::IDC_EDIT1), "16");
    // The typed figure is not cut to the slider's range: the record gets 300 while the slider
    // stops at 255.
    Type(solar, P::IDC_EDIT1, "300");
    EXPECT_EQ(Filled(sheet).m_nParam3, 300u);
    EXPECT_EQ(Slider(solar, P::IDC_SLIDER1)->value(), 255);
    // The slider moved by the user gives its value to the edit.
    Slider(solar, P::IDC_SLIDER1)->setValue(40);
    EXPECT_EQ(Filled(sheet).m_nParam3, 40u);
    EXPECT_EQ(Text(solar, P::IDC_EDIT1), "40");
}

TEST(EffectPages, ReliefsTexturesAndOptics)
{
    SheetScene scene(0);
    CDIBSheet& sheet = scene.sheet;
    // "Relief": the buttons are labelled out of order.
    ChooseTab(sheet, 3);
    CDIBPropertyPage* relief = sheet.GetCurrentPage();
    // Buttons are found by their label, mnemonic mark included, since neither id nor position
    // tells the style. The one labelled 4 stores 2.
    for (int id = 2201; id <= 2204; ++id) {
        Click(relief, id);
        const QString label = Text(relief, id);
        const DWORD p1 = Filled(sheet).m_nParam1;
        if (label == "Style &3") {
            EXPECT_EQ(p1, 3u);
        }
        if (label == "Style &4") {
            EXPECT_EQ(p1, 2u);
        }
    }
    // "Contours": the style sets the slider's range; a tick restarts it.
    ChooseTab(sheet, 4);
    CDIBPropertyPage* contour = sheet.GetCurrentPage();
    Click(contour, 2202);
    QSlider* slider = Slider(contour, P::IDC_SLIDER1);
    EXPECT_EQ(slider->value(), 11);
    EXPECT_EQ(slider->minimum(), 5);
    EXPECT_EQ(slider->maximum(), 20);
    // Moved away from 11 first, so that the return to 11 after the tick can be told from a slider
    // that never moved.
    slider->setValue(15);
    EXPECT_EQ(Filled(sheet).m_nParam3, 15u);
    Click(contour, P::IDC_CHECK1);
    EXPECT_EQ(slider->value(), 11);
    EXPECT_EQ(Filled(sheet).m_nParam3, 11u);
    EXPECT_EQ(Filled(sheet).m_nParam2, 1u);

    // "Briques" without mortar: no colour button, P1 −1.
    Click(&sheet, 2202);
    ASSERT_EQ(sheet.GetGroup(), 1);
    CDIBPropertyPage* bricks = sheet.GetCurrentPage();
    EXPECT_EQ(Filled(sheet).m_nParam1, 0u);
    Click(bricks, 2029);
    EXPECT_FALSE(Control(bricks, P::IDC_COLOR1)->isVisibleTo(bricks->m_hWnd));
    // P1 is unsigned, so -1 is stored as 0xFFFFFFFF. With mortar it held the colour value 0.
    EXPECT_EQ(Filled(sheet).m_nParam1, DWORD(-1));

    // "Loupe", in French: the refraction index follows its slider and is
    // held to 1,00-2,00 when typed.
    const QLocale before;
    // Set before the group is shown, so that the page writes its first text with a decimal comma.
    // The default locale belongs to the whole process and is put back below for the tests that
    // follow.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Click(&sheet, 2207);
    ASSERT_EQ(sheet.GetGroup(), 4);
    CDIBPropertyPage* loupe = sheet.GetCurrentPage();
    EXPECT_EQ(Text(loupe, P::IDC_REFR_EDIT), "1,75");
    // The slider counts hundredths above 1, and P5 takes the same figure: 50 shows as 1,50 and the
    // starting 1,75 is 75.
    Slider(loupe, P::IDC_REFR_SLIDER)->setValue(50);
    EXPECT_EQ(Text(loupe, P::IDC_REFR_EDIT), "1,50");
    EXPECT_EQ(Filled(sheet).m_nParam5, 50u);
    // A typed 3 would be 200 hundredths above 1 and is held to 100; -4 is below 1 and is held to
    // 0.
    const std::pair<const char*, std::pair<int, const char*>> typed[] = {
        {"1,25", {25, "1,25"}}, {"3", {100, "2,00"}}, {"-4", {0, "1,00"}}};
    for (const auto& [text, expected] : typed) {
        Type(loupe, P::IDC_REFR_EDIT, text);
        // The checks are made once the field has lost the focus; what it shows during typing is
        // not tested.
        Leave(loupe, P::IDC_REFR_EDIT);
        EXPECT_EQ(Slider(loupe, P::IDC_REFR_SLIDER)->value(), expected.first) << text;
        EXPECT_EQ(Text(loupe, P::IDC_REFR_EDIT), expected.second) << text;
        EXPECT_EQ(Filled(sheet).m_nParam5, DWORD(expected.first)) << text;
    }
    QLocale::setDefault(before);

    // The labels say what the figures mean and within which range.
    const auto labels = [](CDIBPropertyPage* page) {
        QStringList texts;
        for (const QLabel* label : page->m_hWnd->findChildren<QLabel*>())
            texts << label->text();
        return texts;
    };
    for (const char* text : {"Indice de réfraction (1 - 2)", "Distance à l'image (% du Rayon)", "Position du centre"})
        EXPECT_TRUE(labels(loupe).contains(QString::fromUtf8(text))) << text;
    ChooseTab(sheet, 1);
    for (const char* text : {"Nombre de carreaux", "Indice de réfraction (1.0 - 2.0)"})
        EXPECT_TRUE(labels(sheet.GetCurrentPage()).contains(QString::fromUtf8(text))) << text;

    // "Miroir sphérique": the light's angle plus 360.
    ChooseTab(sheet, 2);
    CDIBPropertyPage* mirror = sheet.GetCurrentPage();
    QWidget* lux = Control(mirror, P::IDC_PICKER);
    // Four pixels above the middle of the lower edge, which is straight down from the centre. The
    // expected 90 shows that angles turn clockwise from the right, and with 360 added the record
    // holds 450.
    QTest::mouseClick(lux, Qt::LeftButton, {}, QPoint(lux->width() / 2, lux->height() - 4));
    const SEffet e = Filled(sheet);
    EXPECT_EQ(e.m_nType, 29);
    EXPECT_EQ(e.m_nParam6, 90u + 360u);
    EXPECT_GT(e.m_nParam5, 0u);
}

// Tabs of one group keep what was typed while the user moves between them. Showing another group
// throws the pages away, so coming back starts from the defaults again, here 16 instead of 40.
TEST(EffectsDialog, PagesLiveWhileTheirGroupIsShown)
{
    SheetScene scene(6);
    CDIBSheet& sheet = scene.sheet;
    ChooseTab(sheet, 4);
    Type(sheet.GetCurrentPage(), P::IDC_EDIT1, "40");
    ChooseTab(sheet, 5);
    EXPECT_EQ(Filled(sheet).m_nType, 6);
    ChooseTab(sheet, 4);
    EXPECT_EQ(Filled(sheet).m_nParam3, 40u);
    EXPECT_EQ(Text(sheet.GetCurrentPage(), P::IDC_EDIT1), "40");
    // Another group, then back: the pages start again.
    Click(&sheet, 2202);
    EXPECT_EQ(Tabs(&sheet)->count(), 3);
    Click(&sheet, 2206);
    EXPECT_EQ(Tabs(&sheet)->tabText(4), "Solarisation");
    ChooseTab(sheet, 4);
    EXPECT_EQ(Filled(sheet).m_nParam3, 16u);
}

TEST(EffectsDialog, PreviewKeepsThePictureProportions)
{
    struct Case {
        int w, h, shownW, shownH;
    };
    // The wide picture is bound by the width, 238 / 2 = 119, and the tall one by the height, 258 /
    // 3 = 86.
    for (const Case& c : {Case{80, 40, 238, 119}, Case{30, 90, 86, 258}}) {
        SheetScene scene(6, c.w, c.h);
        CRect shown;
        scene.sheet.Preview().GetPictureRect(&shown);
        EXPECT_EQ(shown.Width(), c.shownW) << c.w << "x" << c.h;
        EXPECT_EQ(shown.Height(), c.shownH) << c.w << "x" << c.h;
    }
}

TEST(EffectsDialog, OpensOnTheCommandsGroup)
{
    ViewScene s;
    AddPicture(s, 40, 20);
    QStringList tabs;
    bool optics = false, loupe = false;
    // Prepared before the command, because the command returns only when the dialog has closed.
    // The callback therefore stores what it sees in the locals checked afterwards, and ends by
    // closing the dialog.
    pavo_test::WhenModal([&] {
        auto* sheet = dynamic_cast<CDIBSheet*>(CWnd::FromHandle(QApplication::activeModalWidget()));
        ASSERT_TRUE(sheet);
        optics = qobject_cast<QAbstractButton*>(Control(sheet, 2207))->isChecked();
        for (int i = 0; i < Tabs(sheet)->count(); ++i)
            tabs << Tabs(sheet)->tabText(i);
        // The class of the page is tested, so the tab's title alone is not enough.
        loupe = dynamic_cast<CDIBLoupe*>(sheet->GetCurrentPage()) != nullptr;
        pavo_test::ClickModal(IDOK);
    });
    Command(s, ID_EFFECTS_OPTICAL);
    EXPECT_TRUE(optics);
    EXPECT_EQ(tabs, QStringList({"Loupe", "Carreaux de verres", QString::fromUtf8("Miroir sphérique")}));
    EXPECT_TRUE(loupe);
}

TEST(EffectsDialog, AppliesAreTakenBackByAnnuler)
{
    ViewScene s;
    CForeBmp* picture = AddPicture(s, 40, 20);
    // The pixels and the task count from before are what the dialog has to bring back exactly.
    const QImage before = ResultImage(picture);
    const int tasksBefore = s.Tasks().GetCount();
    bool disabled = false;
    int appliedAfterThree = 0;
    std::vector<int> kindsAfterThree;
    pavo_test::WhenModal([&] {
        auto* sheet = dynamic_cast<CDIBSheet*>(CWnd::FromHandle(QApplication::activeModalWidget()));
        auto* undo = qobject_cast<QAbstractButton*>(Control(sheet, CDIBSheet::IDC_UNDO_APPLIED));
        EXPECT_FALSE(undo->isEnabled());
        for (int tab : {0, 1, 2}) {
            ChooseTab(*sheet, tab);
            Click(sheet, CDIBSheet::IDC_APPLY);
        }
        appliedAfterThree = sheet->GetAppliedCount();
        // Looked up through the view's selection and not through picture, so the check follows
        // whichever object is selected after the applies. No selected picture gives an empty list,
        // which fails the comparison.
        CTvxBmp* selected = dynamic_cast<CTvxBmp*>(s.view.GetSingleSelection());
        kindsAfterThree = selected ? EffectKinds(selected) : std::vector<int>{};
        // One click for each apply; the button must go grey again when none is left to take back.
        for (int i = 0; i < 3; ++i)
            Click(sheet, CDIBSheet::IDC_UNDO_APPLIED);
        disabled = !undo->isEnabled();
        pavo_test::ClickModal(IDOK);
    });
    Command(s, ID_EFFECTS_TEXTURES);
    EXPECT_EQ(appliedAfterThree, 3);
    EXPECT_EQ(kindsAfterThree, std::vector<int>({15, 16, 17}));
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(EffectKinds(picture).empty());
    EXPECT_EQ(ResultImage(picture), before);
    // Applies taken back inside the dialog leave no trace in the Edit menu: the task count is as
    // before and there is nothing to redo.
    EXPECT_EQ(s.Tasks().GetCount(), tasksBefore);
    EXPECT_STREQ(s.Tasks().GetRedoName(), "");

    // Closing right after an apply keeps it, named for the Edit menu.
    pavo_test::WhenModal([&] {
        pavo_test::ClickModal(CDIBSheet::IDC_APPLY);
        pavo_test::ClickModal(IDOK);
    });
    Command(s, ID_EFFECTS_TEXTURES);
    // Only the first tab's effect is left, so the three taken back earlier do not return with the
    // next apply.
    EXPECT_EQ(EffectKinds(picture), std::vector<int>({15}));
    EXPECT_STREQ(s.Tasks().GetUndoName(), "Briques");
}

TEST(RemoveEffects, ChosenEffectsGoInOneStep)
{
    ViewScene s;
    CForeBmp* picture = AddPicture(s, 40, 20);
    // Added in an order that is not the order of their numbers, so a list sorted by kind would be
    // noticed.
    for (int kind : {2, 34, 30}) {
        SEffet e;
        e.m_nType = kind;
        e.m_nParam3 = 5;
        picture->AddEffect(e, TRUE);
    }
    QStringList names;
    bool removeEnabledAtFirst = true, removeEnabledAfterDeselect = true;
    pavo_test::WhenModal([&] {
        auto* list = qobject_cast<QListWidget*>(pavo_test::ModalControl(CDlgRemoveEffets::IDC_LIST));
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        auto* remove = qobject_cast<QAbstractButton*>(pavo_test::ModalControl(IDOK));
        removeEnabledAtFirst = remove->isEnabled();
        // Clicks toggle an item, so the second one deselects it and the button must be disabled
        // again. They go to the viewport, since that is the widget of an item view that receives
        // the mouse.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        removeEnabledAfterDeselect = remove->isEnabled();
        // The first and third entries are kinds 2 and 30, which leaves 34.
        for (int i : {0, 2})
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
        remove->click();
    });
    Command(s, ID_PICTURE_REMOVE_EFFECTS);
    EXPECT_EQ(names, QStringList({"Flou", QString::fromUtf8("Néon"), "Plis"}));
    EXPECT_FALSE(removeEnabledAtFirst);
    EXPECT_FALSE(removeEnabledAfterDeselect);
    EXPECT_EQ(EffectKinds(picture), std::vector<int>({34}));
    // A single undo brings both back, each at its old place around 34 and not at the end of the
    // list.
    s.Tasks().Undo();
    EXPECT_EQ(EffectKinds(picture), std::vector<int>({2, 34, 30}));

    // This button closes the dialog by itself; no OK is needed for the command to return.
    pavo_test::WhenModal([] { pavo_test::ClickModal(CDlgRemoveEffets::IDC_REMOVE_ALL); });
    Command(s, ID_PICTURE_REMOVE_EFFECTS);
    EXPECT_TRUE(EffectKinds(picture).empty());
    s.Tasks().Undo();
    EXPECT_EQ(EffectKinds(picture), std::vector<int>({2, 34, 30}));
}

TEST(EffectsDialog, PictureWithoutPixelsOpensNothing)
{
    ViewScene s;
    auto* empty = new CForeBmp;
    Put(s, empty, 1000000, 1000000);
    s.Page()->SelectObject(empty, FALSE);
    bool opened = false;
    // Runs only if a dialog does appear, and then closes it, so a failure shows in opened and does
    // not leave the command waiting.
    pavo_test::WhenModal([&] {
        opened = true;
        pavo_test::ClickModal(IDOK);
    });
    Command(s, ID_EFFECTS_OPTICAL);
    EXPECT_FALSE(opened);
    // The sheet refuses such a picture too when asked directly, so the rule does not rest on the
    // command alone.
    CDIBSheet sheet;
    EXPECT_FALSE(sheet.SetPicture(empty, 4));
}
