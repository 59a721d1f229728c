// The page format, rotation, label grid and one-card commands of the view,
// driven through their dialogs. With PAVO_PAGEFMT_SHOT naming a folder,
// the format and grid dialogs are saved there as pictures.
#include "document/CGuideLine.h"
#include "document/CPaperSizeTable.h"
#include "platform/gdi/DefaultPrinter.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/view/ModalChecks.h"
#include "tests/view/ViewCommands.h"
#include "view/dialogs/CDlgBackgroundRotation.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>
#include <cstdlib>
#include <gtest/gtest.h>

using view_test::Checked;
using view_test::Command;
using view_test::Update;
using view_test::ViewScene;

namespace {

void SetText(int id, const char* text)
{
    qobject_cast<QLineEdit*>(pavo_test::ModalControl(id))->setText(text);
}

void Shoot(const char* name)
{
    if (const char* folder = std::getenv("PAVO_PAGEFMT_SHOT"))
        QApplication::activeModalWidget()->grab().save(QString(folder) + "/" + name);
}

// Chooses a size in the format dialog as the user would.
void ChoosePaper(int index)
{
    auto* combo = qobject_cast<QComboBox*>(pavo_test::ModalControl(369));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void Grid(CPage* page, CSize label, CPoint origin, int optionA, int columns, int rows)
{
    page->ApplyGrid(label.cx, label.cy, label.cx, label.cy, origin.x, origin.y, optionA, 0,
                    columns, rows, -1, 2);
}

} // namespace

// A custom size has no orientation radio: a square one counts as portrait,
// so that its guides and margins stay as they lie.
TEST(ViewPageFormat, CustomSquareFormatIsPortraitAndCancelChangesNothing)
{
    ViewScene s;
    CPage* page = s.Page();
    page->AddGuideLine(new CGuideLine(0, page->m_ptPosition.y + 1000000));
    pavo_test::WhenModal([] {
        ChoosePaper(CPaperSizeTable::kCount - 1);
        pavo_test::ClickModal(IDCANCEL);
    });
    Command(s, 51196);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 0);
    EXPECT_EQ(page->m_bPortrait, 1);

    pavo_test::WhenModal([] {
        ChoosePaper(CPaperSizeTable::kCount - 1);
        EXPECT_FALSE(pavo_test::ModalControl(372)->isEnabled());
        SetText(177, "20");
        SetText(170, "20");
        Shoot("page-format.png");
        pavo_test::ClickModal(IDOK);
    });
    Command(s, 51196);
    ASSERT_EQ(s.Tasks().GetDoneCount(), 1);
    EXPECT_EQ(page->m_pageSize, CSize(20000000, 20000000));
    EXPECT_EQ(page->m_bPortrait, 1);
    EXPECT_EQ(page->m_grid.m_size, CSize(20000000, 20000000)); // one label, the page
    EXPECT_TRUE(page->GetFirstHorzGuidePosition()) << "the guide was turned a quarter";
    EXPECT_FALSE(page->GetFirstVertGuidePosition());
    s.Tasks().Undo();
    EXPECT_EQ(page->m_bPortrait, 1);
}

// Each size the paper list names is the size the page takes, the right way
// round and with two decimals, in centimetres or inches.
TEST(ViewPageFormat, PaperListNamesTheSizesOfThePaperTable)
{
    ViewScene s;
    QStringList names;
    pavo_test::WhenModal([&names] {
        auto* combo = qobject_cast<QComboBox*>(pavo_test::ModalControl(369));
        for (int i = 0; i < combo->count(); ++i)
            names << combo->itemText(i);
        pavo_test::ClickModal(IDCANCEL);
    });
    Command(s, 51196);
    const CPaperSizeTable table;
    ASSERT_EQ(names.size(), CPaperSizeTable::kCount);
    const QRegularExpression size(R"(\((\d+),(\d\d)( cm|'') x (\d+),(\d\d)( cm|'')\)$)");
    for (int i = 0; i < CPaperSizeTable::kCount - 2; ++i) { // the printer's and the custom entries name none
        const QRegularExpressionMatch m = size.match(names[i]);
        ASSERT_TRUE(m.hasMatch()) << names[i].toStdString();
        const double unit = m.captured(3) == " cm" ? 10.0 : 25.4; // millimetres
        const double w = (m.captured(1).toInt() + m.captured(2).toInt() / 100.0) * unit;
        const double h = (m.captured(4).toInt() + m.captured(5).toInt() / 100.0) * unit;
        EXPECT_NEAR(w, table.GetAt(i).cx / 100000.0, 0.6) << names[i].toStdString();
        EXPECT_NEAR(h, table.GetAt(i).cy / 100000.0, 0.6) << names[i].toStdString();
    }
}

// Landscape turns the shown size and the margins a quarter; OK at once
// gives the margins back as they were.
TEST(ViewPageFormat, LandscapeTurnsTheShownSizeAndMargins)
{
    ViewScene s;
    CPage* page = s.Page();
    page->SetPageFormat(PageSetup{CSize(21000000, 29700000), 0, 1, 1, 100000, 200000, 300000, 400000}, 0, 0);
    pavo_test::WhenModal([] {
        EXPECT_EQ(qobject_cast<QLineEdit*>(pavo_test::ModalControl(198))->text(), "0,30");
        qobject_cast<QAbstractButton*>(pavo_test::ModalControl(373))->click();
        EXPECT_EQ(qobject_cast<QLineEdit*>(pavo_test::ModalControl(177))->text(), "29,70");
        EXPECT_EQ(qobject_cast<QLineEdit*>(pavo_test::ModalControl(185))->text(), "0,40");
        qobject_cast<QAbstractButton*>(pavo_test::ModalControl(372))->click();
        EXPECT_EQ(qobject_cast<QLineEdit*>(pavo_test::ModalControl(185))->text(), "0,10");
        pavo_test::ClickModal(IDOK);
    });
    Command(s, 51196);
    const PageSetup setup = page->GetPageSetup();
    EXPECT_EQ(setup.portrait, 1);
    EXPECT_EQ(setup.top, 100000);
    EXPECT_EQ(setup.bottom, 200000);
    EXPECT_EQ(setup.left, 300000);
    EXPECT_EQ(setup.right, 400000);

    pavo_test::WhenModal([] {
        qobject_cast<QAbstractButton*>(pavo_test::ModalControl(373))->click();
        pavo_test::ClickModal(IDOK);
    });
    Command(s, 51196);
    EXPECT_EQ(page->m_pageSize, CSize(29700000, 21000000));
    EXPECT_EQ(page->m_bPortrait, 0);
    EXPECT_EQ(page->m_nTopMargin, 400000);
}

TEST(ViewPageFormat, RotationDialogTurnsThePage)
{
    ViewScene s;
    CPage* page = s.Page();
    const CSize upright = page->m_pageSize;
    pavo_test::WhenModal([] {
        EXPECT_TRUE(Checked(444));
        pavo_test::ClickModal(IDCANCEL);
    });
    Command(s, 32790);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 0);
    pavo_test::WhenModal([] {
        pavo_test::ClickModal(2202);
        pavo_test::ClickModal(IDOK);
    });
    Command(s, 32790);
    EXPECT_EQ(page->m_pageSize, CSize(upright.cy, upright.cx));
    EXPECT_EQ(page->m_bPortrait, 0);

    // The illustration shows a white page and a red arrow on the dialog's
    // face; the fourth choice turns the page by 270 degrees, the other way
    // from 90 (the sheet's half-turn flag stays).
    s.Tasks().Undo();
    const int halfTurn = page->GetPageSetup().halfTurn;
    pavo_test::WhenModal([] {
        auto* label = qobject_cast<QLabel*>(pavo_test::ModalControl(CDlgBackgroundRotation::IDC_PICTURE));
        ASSERT_NE(label, nullptr);
        const QImage shown = label->pixmap().toImage();
        ASSERT_FALSE(shown.isNull());
        EXPECT_TRUE(label->isVisible());
        bool white = false, red = false;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                white = white || c == Qt::white;
                red = red || (c.red() > 150 && c.green() < 60 && c.blue() < 60);
            }
        EXPECT_TRUE(white);
        EXPECT_TRUE(red);
        pavo_test::ClickModal(2204);
        pavo_test::ClickModal(IDOK);
    });
    Command(s, 32790);
    EXPECT_EQ(page->m_pageSize, CSize(upright.cy, upright.cx));
    EXPECT_EQ(page->GetPageSetup().halfTurn, halfTurn);
}

TEST(ViewPageFormat, UpdateRules)
{
    ViewScene s;
    CPage* page = s.Page();
    Grid(page, page->m_pageSize, CPoint(), 0, 1, 1);
    EXPECT_TRUE(Update(s, 32790).m_bEnabled);
    EXPECT_FALSE(Update(s, 32789).m_bEnabled); // one label the size of the sheet

    Grid(page, CSize(page->m_pageSize.cx / 2, page->m_pageSize.cy), CPoint(), 0, 2, 1);
    EXPECT_TRUE(Update(s, 32789).m_bEnabled);
    EXPECT_FALSE(Update(s, 32789).m_nCheck);

    s.app.m_mode = EditMode::FreeDeformation; // free deformation
    EXPECT_FALSE(Update(s, 32790).m_bEnabled);
    EXPECT_TRUE(Update(s, 32789).m_bEnabled);
    s.app.m_mode = EditMode::Selection;

    page->m_nPaperIndex = CPaperSizeTable::kCount - 2; // the printer's paper
    EXPECT_FALSE(Update(s, 32790).m_bEnabled);
    EXPECT_FALSE(Update(s, 32789).m_bEnabled);
}

TEST(ViewPageFormat, OneCardTogglesAndIsChecked)
{
    ViewScene s;
    CPage* page = s.Page();
    Grid(page, CSize(page->m_pageSize.cx / 2, page->m_pageSize.cy / 2), CPoint(), 0, 2, 2);
    Command(s, 32789);
    EXPECT_EQ(page->GetPartIndex(), 1);
    EXPECT_TRUE(Update(s, 32789).m_nCheck);
    Command(s, 32789);
    EXPECT_EQ(page->GetPartIndex(), 0);
    EXPECT_FALSE(Update(s, 32789).m_nCheck);
    s.Tasks().Undo();
    EXPECT_EQ(page->GetPartIndex(), 1);
}

// An elliptic grid keeps its shape through an OK; a width that would push
// the first label off the sheet is cut to what fits.
TEST(ViewPageFormat, GridDialogKeepsTheShapeAndClampsTheWidth)
{
    ViewScene s;
    CPage* page = s.Page();
    Grid(page, CSize(5000000, 4000000), CPoint(1000000, 1000000), -1, 3, 4);
    pavo_test::WhenModal([] { pavo_test::ClickModal(IDCANCEL); });
    Command(s, 108);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 0);

    pavo_test::WhenModal([] {
        EXPECT_TRUE(Checked(1981));
        Shoot("label-grid.png");
        pavo_test::ClickModal(IDOK);
    });
    Command(s, 108);
    ASSERT_EQ(s.Tasks().GetDoneCount(), 1);
    EXPECT_EQ(page->m_grid.m_nOptionA, -1);
    EXPECT_EQ(page->m_grid.m_size, CSize(5000000, 4000000));
    EXPECT_EQ(page->m_grid.m_origin, CPoint(1000000, 1000000));

    pavo_test::WhenModal([] {
        SetText(438, "50");
        pavo_test::ClickModal(IDOK);
    });
    Command(s, 108);
    EXPECT_EQ(page->m_grid.m_size.cx, page->m_pageSize.cx - 1000000);
    EXPECT_EQ(page->m_grid.m_nColumns, 1);
}

// Margins that leave no page keep the dialog open with a message naming
// them; OK then works once they fit.
TEST(ViewPageFormat, MarginsWiderThanThePageAreRefusedWithAMessage)
{
    ViewScene s;
    CMessageBoxScript boxes({IDOK, IDOK});
    pavo_test::WhenModal([] {
        SetText(198, "15");
        SetText(204, "10"); // 25 cm on a 21 cm page
        pavo_test::ClickModal(IDOK);
        EXPECT_NE(QApplication::activeModalWidget(), nullptr);
        SetText(198, "1");
        SetText(185, "20");
        SetText(191, "20"); // 40 cm on 29.7 cm
        pavo_test::ClickModal(IDOK);
        SetText(185, "2");
        SetText(191, "2");
        pavo_test::ClickModal(IDOK);
    });
    Command(s, 51196);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_NE(boxes.Boxes()[0].text.Find("gauche et droite"), -1);
    EXPECT_NE(boxes.Boxes()[1].text.Find("haut et bas"), -1);
    ASSERT_EQ(s.Tasks().GetDoneCount(), 1);
    EXPECT_EQ(s.Page()->m_nTopMargin, 2000000);
}

// "Zone imprimable" takes the printer's orientation and fits the page, with
// the size, orientation and fit controls greyed; margins inside a printer's
// border ask 51544 and "Oui" raises them to the printer's.
TEST(ViewPageFormat, PrintableAreaAndTheMarginsOfThePrinter)
{
    ViewScene s;
    // A landscape A4 printer at 100 dpi with a 0.5 inch border all round.
    PrinterCaps caps;
    caps.physicalOffsetX = caps.physicalOffsetY = 50;
    caps.logPixelsX = caps.logPixelsY = 100;
    caps.physicalWidth = 827;
    caps.physicalHeight = 1169;
    caps.horzRes = 727;
    caps.vertRes = 1069;
    CFakePrinter printer(PrinterSettings{9, DMORIENT_LANDSCAPE}, caps);
    s.app.m_paperSizes.ReadPrinterDefault(); // as at start-up with that printer
    CMessageBoxScript boxes({IDYES});
    pavo_test::WhenModal([] {
        ChoosePaper(CPaperSizeTable::kCount - 2);
        EXPECT_TRUE(Checked(373)); // the printer's landscape
        EXPECT_TRUE(Checked(377)); // fitted
        for (int id : {177, 170, 372, 373, 377})
            EXPECT_FALSE(pavo_test::ModalControl(id)->isEnabled()) << id;
        ChoosePaper(0);
        for (int id : {185, 191, 198, 204})
            SetText(id, "0,5");
        pavo_test::ClickModal(IDOK);
    });
    Command(s, 51196);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.Boxes()[0].text.Find("zone imprimable"), -1);
    // Half an inch is 1,270,000 units: each 0.5 cm margin is raised to it.
    EXPECT_EQ(s.Page()->m_nTopMargin, 1270000);
    EXPECT_EQ(s.Page()->m_nLeftMargin, 1270000);
}
