// The page's background picture, regular and exact guides, the paper
// information against a catalogue of the test's own, and the locked-objects
// dialog.
#include "view/dialogs/CDlgPaperInfo.h"
#include "data/CInterfaceBD.h"
#include "document/CGuideLine.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/WinInput.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/CatalogueFixture.h"
#include "tests/common/TestUtil.h"
#include "tests/view/ViewCommands.h"
#include "view/commands/CDlgLineGuide.h"
#include "view/commands/CDlgQuadrillePage.h"
#include "view/dialogs/CDlgVerrouille.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPixmap>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <vector>

using view_test::Command;
using view_test::Update;
using view_test::ViewScene;

namespace {

// Runs the view's page commands by number and checks their effect on the page, on the undo list
// and on the command states that Update returns. A command that opens a dialog returns only once
// the dialog is closed, so its answer is queued with WhenModal beforehand and runs while Command
// is still waiting. Edit, List and Items look up controls of the dialog on top, which ties them to
// such an answer. Guides turns the page's guides into plain pairs that can be compared with
// positions in document units, measured from the page's own m_ptPosition.
QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(pavo_test::ModalControl(id)); }

// Answers the picture dialog with a file, or cancels it.
void AnswerPictureDialog(const QString& file)
{
    // The file name is captured by value because the lambda runs after this function has returned.
    pavo_test::WhenModal([file] {
        auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (file.isEmpty()) {
            QMetaObject::invokeMethod(box, "reject");
            return;
        }
        box->selectFile(file);
        // QFileDialog's accept is protected, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(box, "accept");
    });
}

std::vector<std::pair<int, int>> Guides(CPage* page)
{
    // Pairs of direction and position: 0 for a horizontal guide, 1 for a vertical one. Horizontal
    // guides come first, and within a direction the page's own order is kept, not sorted.
    std::vector<std::pair<int, int>> all;
    for (POSITION pos = page->GetFirstHorzGuidePosition(); pos;)
        all.emplace_back(0, page->GetNextHorzGuide(pos)->m_nPosition);
    for (POSITION pos = page->GetFirstVertGuidePosition(); pos;)
        all.emplace_back(1, page->GetNextVertGuide(pos)->m_nPosition);
    return all;
}

// One centimetre, so 2,5 typed in a dialog becomes 2500000 on the page.
constexpr int kCm = 1000000; // document units

// With PAVO_PAGEBG_SHOT set to a folder, the dialog on top is saved there.
void Shot(const char* name)
{
    // Without the variable getenv gives null and nothing is saved. Call it from a WhenModal
    // answer, since outside a dialog there is no active modal widget to grab.
    if (const char* folder = std::getenv("PAVO_PAGEBG_SHOT"))
        QApplication::activeModalWidget()->grab().save(QString::fromUtf8(folder) + "/" + name);
}

} // namespace

TEST(ViewPageBackground, UpdateRulesFollowThePageAndItsPaper)
{
    ViewScene s;
    CPage* page = s.Page();
    // A new page has no background to show, hide or remove and no paper reference, so all three
    // commands start disabled.
    EXPECT_FALSE(Update(s, 32781).m_bEnabled);
    EXPECT_FALSE(Update(s, 32782).m_bEnabled);
    EXPECT_FALSE(Update(s, 183).m_bEnabled);
    // A catalogue paper with a picture of its own keeps it.
    const struct {
        // A name alone does not close the command: "_blanche" leaves 32794 enabled, "a4_photo.png"
        // disables it.
        const char* picture;
        bool open;
    } papers[] = {{"", true}, {"_blanche", true}, {"a4_photo.png", false}};
    for (const auto& p : papers) {
        page->m_strPaperPicture = p.picture;
        EXPECT_EQ(bool(Update(s, 32794).m_bEnabled), p.open) << p.picture;
    }
    // The reference is enough to enable the command, with no catalogue set up by this test.
    page->m_strPaperRef = "DE1234";
    EXPECT_TRUE(Update(s, 183).m_bEnabled);
}

TEST(ViewPageBackground, PictureChosenShownHiddenAndRemovedWithUndo)
{
    pavo_test::ScratchDir dir;
    const QString png = dir.file("fond.png"), text = dir.file("notes.txt");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(png));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists and can be opened, so the refusal below comes from its content and not from
    // a missing file.
    f.write("pas une image");
    // Closed now so that the bytes are on disk before the view reads them; f itself lives until
    // the end of the test.
    f.close();

    ViewScene s;
    CPage* page = s.Page();
    AnswerPictureDialog("");
    Command(s, 32794);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 0);

    // A file that is no picture: told, and nothing changes.
    {
        // The script takes the message box in place of a user, and its block keeps it to this one
        // command.
        CMessageBoxScript boxes;
        AnswerPictureDialog(text);
        Command(s, 32794);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Boxes()[0].text,
                  CString::FromUtf8("Ce fichier n'est pas une image lisible : le fond de la page n'a pas changé."));
        EXPECT_EQ(s.Tasks().GetDoneCount(), 0);
        EXPECT_FALSE(page->m_bHasBackground);
    }

    AnswerPictureDialog(png);
    Command(s, 32794);
    ASSERT_EQ(s.Tasks().GetDoneCount(), 1);
    EXPECT_EQ(page->GetBackgroundFileName(), CString::FromQString(png));
    EXPECT_TRUE(page->m_bShowBackground);
    EXPECT_EQ(Update(s, 32781).m_nCheck, 1);

    // Showing and hiding is no undo step.
    Command(s, 32781);
    EXPECT_FALSE(page->m_bShowBackground);
    EXPECT_EQ(Update(s, 32781).m_nCheck, 0);
    Command(s, 32781);
    EXPECT_TRUE(page->m_bShowBackground);
    // Still the one step from choosing the picture, after two toggles.
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);

    Command(s, 32782);
    EXPECT_FALSE(page->m_bHasBackground);
    EXPECT_FALSE(Update(s, 32782).m_bEnabled);
    // Two steps are done by now, choosing and removing. The first undo takes back the removal, the
    // second the choice, and the redo applies the choice again.
    s.Tasks().Undo(); // the picture comes back from its file
    EXPECT_EQ(page->GetBackgroundFileName(), CString::FromQString(png));
    s.Tasks().Undo(); // the page had none
    EXPECT_FALSE(page->m_bHasBackground);
    EXPECT_TRUE(page->GetBackgroundFileName().IsEmpty());
    s.Tasks().Redo();
    EXPECT_EQ(page->GetBackgroundFileName(), CString::FromQString(png));
}

TEST(ViewPageBackground, RegularGuidesFromTheDialog)
{
    ViewScene s;
    CPage* page = s.Page();
    const CPoint o = page->m_ptPosition;
    const CSize size = page->GetPageSize();
    // Starts from a known 1, so the 5 checked after the command shows that 4 was added and the 1
    // kept.
    s.view.m_alignTargets = 1;

    // Typed in centimetres; an unticked direction gives neither step nor origin.
    pavo_test::WhenModal([] {
        Shot("grid.png");
        EXPECT_EQ(Edit(CDlgQuadrillePage::IDC_STEP_H)->text(), "1"); // 1 cm, the arrows' low end
        Edit(CDlgQuadrillePage::IDC_STEP_H)->setText("5");
        // The decimal comma is what the dialog reads here; 2,5 cm puts the first guide at 2500000
        // from the page's top.
        Edit(CDlgQuadrillePage::IDC_ORIGIN_H)->setText("2,5");
        // The click unticks the vertical direction, so the expected list holds horizontal guides
        // only.
        qobject_cast<QCheckBox*>(pavo_test::ModalControl(CDlgQuadrillePage::IDC_CHECK_V))->click();
        EXPECT_FALSE(Edit(CDlgQuadrillePage::IDC_STEP_V)->isEnabled());
        pavo_test::ClickModal(IDOK);
    });
    Command(s, 32907);
    std::vector<std::pair<int, int>> expected;
    // The first guide lies at the origin and the next ones a step apart, strictly above the bottom
    // edge. On a page 29.7 cm high that gives 2.5, 7.5, 12.5, 17.5, 22.5 and 27.5 cm.
    for (long long y = 2500000; y < size.cy; y += 5 * kCm)
        expected.emplace_back(0, o.y + int(y));
    // Guards the comparison: on a page too small for a guide, two empty lists would match and
    // prove nothing.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Guides(page), expected);
    EXPECT_EQ(s.view.m_alignTargets, 5); // the guides are shown
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);

    // A step longer than the page adds nothing; Cancel pushes nothing.
    s.Tasks().Undo();
    pavo_test::WhenModal([size] {
        // The division drops the fraction, and the added 1 takes the step past the edge: 29700000
        // gives 29, then 30 cm on a page of 29.7 cm.
        Edit(CDlgQuadrillePage::IDC_STEP_H)->setText(QString::number(size.cy / kCm + 1));
        // Text that is no number adds no vertical guide either.
        Edit(CDlgQuadrillePage::IDC_STEP_V)->setText("abc");
        pavo_test::ClickModal(IDOK);
    });
    Command(s, 32907);
    EXPECT_TRUE(Guides(page).empty());
    pavo_test::WhenModal([] { pavo_test::ClickModal(IDCANCEL); });
    // Read just before the cancelled run, so the check holds whether or not the OK without guides
    // pushed a step.
    const int done = s.Tasks().GetDoneCount();
    Command(s, 32907);
    EXPECT_EQ(s.Tasks().GetDoneCount(), done);
}

// In centimetres the step arrows run from 1 to 30 and the origin's from 0
// to 30; an unticked direction greys its six controls and gives 0 and 0;
// an empty step gives 0.
TEST(ViewPageBackground, RegularGuidesDialogArrowsAndDirections)
{
    ViewScene s;
    // Filled while the dialog is open and checked after it closes: 0 and 1 are the step's low and
    // high ends, 2 and 3 the origin's.
    std::map<int, QString> ends;
    bool greyed = true;
    // The -1 values cannot be mistaken for the zeros expected later, so a value GetGridValues
    // failed to set would show.
    CSize steps(-1, -1), origins(-1, -1);
    auto press = [](int spin, bool up, int times) {
        QWidget* arrows = pavo_test::ModalControl(spin);
        // Both arrows belong to one control: a click one pixel below its top edge goes up, one
        // just above its bottom edge goes down.
        const QPoint at(arrows->width() / 2, up ? 1 : arrows->height() - 2);
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(arrows, Qt::LeftButton, {}, at);
    };
    using DQ = CDlgQuadrillePage;
    CDlgQuadrillePage dlg;
    pavo_test::WhenModal([&] {
        press(DQ::IDC_SPIN_STEP_H, false, 3);
        ends[0] = Edit(DQ::IDC_STEP_H)->text();
        // From 1, 29 clicks reach 30; the other 11 show that the arrows stop there.
        press(DQ::IDC_SPIN_STEP_H, true, 40);
        ends[1] = Edit(DQ::IDC_STEP_H)->text();
        press(DQ::IDC_SPIN_ORIGIN_H, false, 3);
        ends[2] = Edit(DQ::IDC_ORIGIN_H)->text();
        press(DQ::IDC_SPIN_ORIGIN_H, true, 40);
        ends[3] = Edit(DQ::IDC_ORIGIN_H)->text();
        qobject_cast<QCheckBox*>(pavo_test::ModalControl(DQ::IDC_CHECK_V))->click();
        for (int id : {DQ::IDC_STEP_V, DQ::IDC_SPIN_STEP_V, DQ::IDC_ORIGIN_V, DQ::IDC_SPIN_ORIGIN_V,
                       DQ::IDC_UNIT_STEP_V, DQ::IDC_UNIT_ORIGIN_V})
            greyed = greyed && !pavo_test::ModalControl(id)->isEnabled();
        Edit(DQ::IDC_STEP_H)->setText("");
        pavo_test::ClickModal(IDOK);
    });
    // Opened directly rather than through a command, so the dialog object is still there to be
    // asked for its values after OK.
    ASSERT_EQ(dlg.DoModal(), IDOK);
    dlg.GetGridValues(steps, origins);
    EXPECT_EQ(ends[0], "1");
    EXPECT_EQ(ends[1], "30");
    EXPECT_EQ(ends[2], "0");
    EXPECT_EQ(ends[3], "30");
    EXPECT_TRUE(greyed);
    // Both are 0 for different reasons: cx from the emptied step, cy from the unticked direction.
    EXPECT_EQ(steps, CSize(0, 0));
    // The origin typed by the arrows survives the empty step: 30 cm is 30000000 units.
    EXPECT_EQ(origins, CSize(30 * kCm, 0));
}

namespace {

QListWidget* List(int id) { return qobject_cast<QListWidget*>(pavo_test::ModalControl(id)); }

QStringList Items(int id)
{
    // The texts are taken whole, with the trailing spaces the dialog pads them with, so expected
    // lists must carry them too.
    QStringList items;
    for (int i = 0; i < List(id)->count(); ++i)
        items << List(id)->item(i)->text();
    return items;
}

} // namespace

TEST(ViewPageBackground, GuideLinesDialogEditsCopiesAndAppliesOnOk)
{
    ViewScene s;
    CPage* page = s.Page();
    const CPoint o = page->m_ptPosition;
    page->AddGuideLine(new CGuideLine(0, o.y + 5 * kCm));
    const auto before = Guides(page);
    // The beep count runs on across dialogs, so only its increase is checked.
    const int beeps = MessageBeepCount();
    using D = CDlgLineGuide;

    // Cancel after adding and removing: the page and the undo list unchanged.
    pavo_test::WhenModal([] {
        // Index 0 of each control array is the horizontal direction, index 1 the vertical one.
        EXPECT_EQ(Items(D::IDC_LIST[0]), QStringList{"5,00    "});
        EXPECT_FALSE(pavo_test::ModalControl(D::IDC_REMOVE[1])->isEnabled());
        Shot("guides.png");
        pavo_test::ClickModal(D::IDC_ADD[0]); // 5 again: refused
        // Typed out of order, so that the check below shows the list sorting them.
        for (const char* v : {"3", "1", "2"}) {
            Edit(D::IDC_POSITION[0])->setText(v);
            pavo_test::ClickModal(D::IDC_ADD[0]);
        }
        EXPECT_EQ(Items(D::IDC_LIST[0]), (QStringList{"1,00    ", "2,00    ", "3,00    ", "5,00    "}));
        // Row 3 is "5,00", the guide the page already had.
        List(D::IDC_LIST[0])->setCurrentRow(3);
        pavo_test::ClickModal(D::IDC_REMOVE[0]); // the last: the new last is selected
        EXPECT_EQ(List(D::IDC_LIST[0])->currentRow(), 2);
        EXPECT_EQ(Edit(D::IDC_POSITION[0])->text(), "3,00");
        pavo_test::ClickModal(IDCANCEL);
    });
    Command(s, 32908);
    // Only the refused duplicate beeps; the three additions and the removal are silent.
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
    EXPECT_EQ(Guides(page), before);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 0);

    // OK: one task with the edited lists.
    pavo_test::WhenModal([] {
        Edit(D::IDC_POSITION[1])->setText("1,5");
        pavo_test::ClickModal(D::IDC_ADD[1]);
        EXPECT_TRUE(pavo_test::ModalControl(D::IDC_REMOVE[1])->isEnabled());
        pavo_test::ClickModal(D::IDC_REMOVE[0]); // the only horizontal one
        EXPECT_FALSE(pavo_test::ModalControl(D::IDC_REMOVE[0])->isEnabled());
        pavo_test::ClickModal(IDOK);
    });
    Command(s, 32908);
    // The new vertical guide is counted from the page's left edge, and the removed horizontal one
    // is gone.
    EXPECT_EQ(Guides(page), (std::vector<std::pair<int, int>>{{1, o.x + 1500000}}));
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
    s.Tasks().Undo();
    // A single undo reverses both the addition and the removal.
    EXPECT_EQ(Guides(page), before);
}

// The list texts and the typed positions follow the user's decimal
// separator: in English the list reads "5.00" and a typed "2.5" is 2.5 cm.
TEST(ViewPageBackground, GuideLinesDialogUsesTheUsersDecimalSeparator)
{
    ViewScene s;
    CPage* page = s.Page();
    const CPoint o = page->m_ptPosition;
    page->AddGuideLine(new CGuideLine(0, o.y + 5 * kCm));
    // The default locale belongs to the whole process, so it is set before the command builds the
    // list and replaced once the dialog is closed.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    using D = CDlgLineGuide;
    pavo_test::WhenModal([] {
        EXPECT_EQ(Items(D::IDC_LIST[0]), QStringList{"5.00    "});
        Edit(D::IDC_POSITION[0])->setText("2.5");
        pavo_test::ClickModal(D::IDC_ADD[0]);
        EXPECT_EQ(Items(D::IDC_LIST[0]), (QStringList{"2.50    ", "5.00    "}));
        pavo_test::ClickModal(IDOK);
    });
    Command(s, 32908);
    QLocale::setDefault(QLocale::system());
    // The dialog shows 2.50 before 5.00, but the page lists the guide it already had first.
    EXPECT_EQ(Guides(page), (std::vector<std::pair<int, int>>{{0, o.y + 5 * kCm}, {0, o.y + 2500000}}));
}

TEST(ViewPageBackground, PaperInformationOpensOnlyForAKnownPaper)
{
    ViewScene s;
    pavo_test::ScratchDir dir;
    ASSERT_TRUE(pavo_test::BuildCatalogue(dir.path(), pavo_test::kSmallCatalogue));
    CInterfaceBD catalogue;
    ASSERT_EQ(catalogue.OpenCatalogue(CString::FromQString(dir.path() + "/"), CInterfaceBD::kFrench),
              CInterfaceBD::kFound);
    // The application keeps a bare pointer to this local object; the test changes or clears it
    // itself.
    s.app.m_pCatalogue = &catalogue;
    int opened = 0;
    QString shown;
    // Queues the answer for one dialog, so it is called again before each command expected to open
    // one. The text is copied out before OK closes the dialog.
    auto watch = [&] {
        pavo_test::WhenModal([&] {
            ++opened;
            Shot("paper.png");
            shown = qobject_cast<QLabel*>(pavo_test::ModalControl(CDlgPaperInfo::IDC_DESCRIPTION))->text();
            pavo_test::ClickModal(IDOK);
        });
    };
    s.Page()->m_strPaperRef = "XX0000";
    Command(s, 183);
    EXPECT_EQ(opened, 0);

    s.Page()->m_strPaperRef = "DE1234";
    watch();
    Command(s, 183);
    EXPECT_EQ(opened, 1);
    // Ten references at most, the tenth read first; whole millimetres.
    const QString expected = QString::fromUtf8(
        "Type de papier : Cartes de visite\r\nMotif : Uni\r\nRéférence(s) : "
        "\r\n    R10: Quantité 100 feuilles\r\n    R9: Quantité 90 feuilles\r\n    R8: Quantité 80 feuilles"
        "\r\n    R7: Quantité 70 feuilles\r\n    R6: Quantité 60 feuilles\r\n    R5: Quantité 50 feuilles"
        "\r\n    R4: Quantité 40 feuilles\r\n    R3: Quantité 30 feuilles\r\n    R2: Quantité 20 feuilles"
        "\r\n    R1: Quantité 10 feuilles\r\nÉlément : 63x38 mm\r\n");
    EXPECT_EQ(shown, expected);
    // An unknown product describes nothing.
    EXPECT_TRUE(CDlgPaperInfo::Describe(&catalogue, 8).IsEmpty());

    // A sheet of the shipped catalogue.
    CInterfaceBD shipped;
    ASSERT_EQ(shipped.OpenCatalogue(CString::FromQString(pavo_test::BuiltCatalogueFolder()), CInterfaceBD::kFrench),
              CInterfaceBD::kFound);
    // The same command now reads the other catalogue, because the application's pointer is all
    // that has changed besides the paper reference.
    s.app.m_pCatalogue = &shipped;
    s.Page()->m_strPaperRef = "Avery-7160";
    watch();
    Command(s, 183);
    EXPECT_EQ(opened, 2);
    // The type line keeps the catalogue's own wording with its decimals, while the element line is
    // cut to whole millimetres: 38,1 becomes 38. The reference asked for is itself among the three
    // listed.
    EXPECT_EQ(shown, QString::fromUtf8("Type de papier : Étiquettes 64 x 38,1 mm, 21 par feuille\r\nMotif : Uni\r\n"
                                       "Référence(s) : \r\n    Avery-J8160"
                                       "\r\n    Avery-L7160\r\n    Avery-7160"
                                       "\r\nÉlément : 63x38 mm\r\n"));
    // The scene is declared before both catalogues and so is destroyed after them; clearing the
    // pointer keeps it from outliving what it points to.
    s.app.m_pCatalogue = nullptr;
}

TEST(ViewPageBackground, LockedObjectsDialogAppliesOneUndoStep)
{
    ViewScene s;
    CDraw* a = view_test::AddRect(s, 1000000, 1000000, 2000000, 1000000);
    CDraw* b = view_test::AddRect(s, 4000000, 1000000, 2000000, 1000000);
    // Only b starts locked, so locking all and unlocking all each have one object to change.
    b->SetLockLevel(1);
    using D = CDlgVerrouille;
    // A row's check box and name button share its id.
    auto check = [](int row) -> QCheckBox* {
        // Searching among check boxes alone passes over the button with the same id. A row without
        // a box gives nullptr, which the caller checks for.
        for (QCheckBox* box : QApplication::activeModalWidget()->findChildren<QCheckBox*>())
            if (WndProps::Id(box) == D::IDC_FIRST_ROW + row)
                return box;
        return nullptr;
    };

    // Cancel changes nothing, whatever was ticked.
    pavo_test::WhenModal([] {
        pavo_test::ClickModal(D::IDC_UNLOCK_ALL);
        pavo_test::ClickModal(IDCANCEL);
    });
    Command(s, 32997);
    EXPECT_EQ(b->GetLockLevel(), 1);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 0);

    // The tool button with nothing selected opens the list too.
    int rows = 0;
    pavo_test::WhenModal([&] {
        // Fetches the dialog object behind the widget, since the row order and the highlighted row
        // cannot be read from the controls' ids.
        auto* dlg = dynamic_cast<D*>(CWnd::FromHandlePermanent(QApplication::activeModalWidget()));
        ASSERT_NE(dlg, nullptr);
        rows = int(dlg->Objects().size());
        EXPECT_EQ(dlg->HighlightedRow(), 0);
        Shot("locked.png");
        // Each box shows its object's lock.
        for (int row = 0; row < rows; ++row) {
            ASSERT_NE(check(row), nullptr);
            // Matched by pointer, so the check does not depend on the order in which the dialog
            // lists the objects.
            EXPECT_EQ(check(row)->checkState(), dlg->Objects()[row] == b ? Qt::Checked : Qt::Unchecked);
        }
        pavo_test::ClickModal(D::IDC_LOCK_ALL);
        pavo_test::ClickModal(IDOK);
    });
    Command(s, 32998);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(a->GetLockLevel(), 1);
    EXPECT_EQ(b->GetLockLevel(), 1);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
    s.Tasks().Undo();
    // Undo gives each object its own former level back: a returns to 0, while b stays at the 1 it
    // had before.
    EXPECT_EQ(a->GetLockLevel(), 0);
    EXPECT_EQ(b->GetLockLevel(), 1);
}

TEST(ViewPageBackground, ObjectOffsetIsFromTheSheetsCorner)
{
    ViewScene s;
    auto* rect = new CRectangle;
    // Built at 0, 0, so the offset checked below comes from Put alone.
    BuildRectangleObject(rect, 0, 0, 2000000, 1000000, 1.0, CSettings(), FALSE);
    view_test::Put(s, rect, 3000000, 4000000);
    POINT at{};
    GetObjectOffsetOnPage(rect, &at);
    EXPECT_EQ(CPoint(at), CPoint(3000000, 4000000));
}
