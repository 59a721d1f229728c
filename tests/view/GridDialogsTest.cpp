// The label-grid dialog with the references dialog over the shipped
// catalogue and grid list: a grid chosen by a paper reference, spin arrows
// taken at once, edits widened by unit, centring, built-in and deleted
// grids.
#include "app/CTavixApp.h"
#include "data/CInterfaceBD.h"
#include "view/dialogs/newdoc/CDlgRef.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/CatalogueFixture.h"
#include "tests/common/RedPixels.h"
#include "tests/common/TestUtil.h"
#include "view/dialogs/CDlgGrid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using pavo_test::ClickModal;
using pavo_test::ModalControl;

namespace {

constexpr int kA4W = 21000000, kA4H = 29700000;

// Runs step once the modal dialog on top has that caption.
void WhenDialog(const QString& caption, std::function<void()> step)
{
    QTimer::singleShot(0, [caption, step] {
        QWidget* top = QApplication::activeModalWidget();
        if (top && top->windowTitle() == caption)
            step();
        else
            WhenDialog(caption, step);
    });
}

QLineEdit* Field(int id) { return qobject_cast<QLineEdit*>(ModalControl(id)); }

void Enter(int id, const char* text) { pavo_test::TypeAndLeave(id, text); }

class GridDialogs : public ::testing::Test {
protected:
    GridDialogs()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        m_app.m_content.Init();
        m_app.ReadLabelGrids();
        EXPECT_EQ(m_db.OpenCatalogue(CString::FromQString(pavo_test::BuiltCatalogueFolder()), CInterfaceBD::kFrench),
                  CInterfaceBD::kFound);
        m_app.m_pCatalogue = &m_db;
    }
    ~GridDialogs() override
    {
        m_app.m_pCatalogue = nullptr;
        QLocale::setDefault(QLocale::system());
    }

    // Two labels 102 x 50 mm side by side on A4, from the left edge.
    static void TwoLabels(CDlgGrid& dialog, int id = -1)
    {
        dialog.SetGrid(kA4W, kA4H, 10200000, 5000000, 10200000, 5000000, 0, 0, id, 0, 0, 0, 2, 5);
    }

    CTavixApp m_app;
    CInterfaceBD m_db;
};

// The references of A4 products; a typed reference selects its product and
// draws its grid; OK gives it, and the grid dialog then selects its grid.
TEST_F(GridDialogs, AGridChosenByAPaperReference)
{
    CDlgRef references;
    references.m_nPageWidth = kA4W;
    references.m_nPageHeight = kA4H;
    pavo_test::WhenModal([&] {
        auto* list = qobject_cast<QTreeWidget*>(ModalControl(CDlgRef::IDC_LIST));
        ASSERT_GT(list->topLevelItemCount(), 100);
        bool allA4 = true;
        for (int i = 0; i < list->topLevelItemCount(); i += 25) {
            const int id = list->topLevelItem(i)->data(0, Qt::UserRole + 1).toInt();
            CString name;
            int twoSided = 0, w = 0, h = 0;
            m_db.GetProductInfo(id, name, twoSided, w, h);
            allA4 = allA4 && w == 210 && h == 297;
        }
        EXPECT_TRUE(allA4);
        Field(CDlgRef::IDC_REFERENCE)->setText("Avery-L7160");
        EXPECT_EQ(references.m_nProductId, 39);
        EXPECT_EQ(references.Preview().Overlay().m_nCountX, 3);
        EXPECT_EQ(references.Preview().Overlay().m_nCountY, 7);
        EXPECT_GT(pavo_test::RedPixels(ModalControl(CDlgRef::IDC_PREVIEW)), 100);
        ClickModal(IDOK);
    });
    ASSERT_EQ(references.DoModal(), IDOK);
    EXPECT_EQ(references.m_nProductId, 39);

    CDlgGrid dialog;
    TwoLabels(dialog);
    pavo_test::WhenModal([&] {
        EXPECT_TRUE(ModalControl(CDlgGrid::IDC_BY_REFERENCE)->isEnabled());
        WhenDialog(QString::fromUtf8("Références Pavonel"), [] {
            Field(CDlgRef::IDC_REFERENCE)->setText("Avery-L7160");
            ClickModal(IDOK);
        });
        ClickModal(CDlgGrid::IDC_BY_REFERENCE);
        auto* combo = qobject_cast<QComboBox*>(ModalControl(CDlgGrid::IDC_GRIDS));
        EXPECT_EQ(combo->currentData().toInt(), 138) << combo->currentText().toStdString();
        ClickModal(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_grid.m_id, 138);
    EXPECT_EQ(dialog.m_grid.m_columns, 3);
    EXPECT_EQ(dialog.m_grid.m_rows, 7);
}

// One click on an arrow changes the grid at once; the count's arrows go
// when one label fills the width; centring two touching 102 mm labels on
// A4 leaves 3 mm each side.
TEST_F(GridDialogs, ArrowsCentringAndASingleColumn)
{
    CDlgGrid dialog;
    TwoLabels(dialog);
    pavo_test::WhenModal([&] {
        QWidget* arrows = ModalControl(1984);
        QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(arrows->width() / 2, 2));
        EXPECT_EQ(dialog.m_grid.m_labelWidth, 10300000);
        EXPECT_EQ(dialog.m_grid.m_stepX, 10300000);
        Enter(CDlgGrid::IDC_WIDTH, "10,2");
        qobject_cast<QAbstractButton*>(ModalControl(CDlgGrid::IDC_CENTRE))->click();
        EXPECT_EQ(dialog.m_grid.m_originX, 300000);
        EXPECT_TRUE(ModalControl(CDlgGrid::IDC_SPIN_COUNT_X)->isEnabled());
        Enter(CDlgGrid::IDC_WIDTH, "15");
        EXPECT_EQ(dialog.m_grid.m_columns, 1);
        EXPECT_FALSE(ModalControl(CDlgGrid::IDC_SPIN_COUNT_X)->isEnabled());
        ClickModal(IDCANCEL);
    });
    dialog.DoModal();
}

// Millimetres widen the six length boxes by 1.2, points by 1.4; centimetres
// keep them.
TEST_F(GridDialogs, LengthBoxesWidenWithTheUnitsDigits)
{
    const auto width = [&](int unit) {
        m_app.m_unitTable.m_nCurrentUnit = unit;
        CDlgGrid dialog;
        TwoLabels(dialog);
        int w[2] = {};
        pavo_test::WhenModal([&] {
            w[0] = Field(CDlgGrid::IDC_WIDTH)->width();
            w[1] = Field(CDlgGrid::IDC_ORIGIN_Y)->width();
            ClickModal(IDCANCEL);
        });
        dialog.DoModal();
        EXPECT_EQ(w[0], w[1]);
        return w[0];
    };
    const int cm = width(1);
    EXPECT_NEAR(width(0), cm * 1.2, 1.0);
    EXPECT_NEAR(width(5), cm * 1.4, 1.0);
    m_app.m_unitTable.m_nCurrentUnit = 1;
}

// A name starting with 0xFF is a built-in's: not shown, not deletable. A
// user grid deleted leaves the user's grid file.
TEST_F(GridDialogs, HiddenNamesAndDeletedUserGrids)
{
    CGridItem mine;
    mine.m_sheetWidth = kA4W;
    mine.m_sheetHeight = kA4H;
    mine.m_stepX = mine.m_labelWidth = 10200000;
    mine.m_stepY = mine.m_labelHeight = 5000000;
    mine.m_name = "Mes badges";
    ASSERT_TRUE(m_app.SaveUserGrid(mine));
    m_app.m_gridItems.Add(7000000, 3700000, 7000000, 3700000, kA4W, kA4H, 0, 0, 1, 0, "\xFF" "Cache", 1500, 0, 3, 8);

    CDlgGrid hidden;
    TwoLabels(hidden, 1500);
    pavo_test::WhenModal([&] {
        EXPECT_TRUE(Field(CDlgGrid::IDC_NAME)->text().isEmpty());
        EXPECT_FALSE(ModalControl(CDlgGrid::IDC_DELETE)->isEnabled());
        ClickModal(IDCANCEL);
    });
    hidden.DoModal();

    CDlgGrid dialog;
    TwoLabels(dialog, mine.m_id);
    pavo_test::WhenModal([&] {
        // Chosen in the list, it shows its name.
        auto* combo = qobject_cast<QComboBox*>(ModalControl(CDlgGrid::IDC_GRIDS));
        ASSERT_EQ(combo->currentData().toInt(), mine.m_id);
        emit combo->activated(combo->currentIndex());
        EXPECT_EQ(Field(CDlgGrid::IDC_NAME)->text(), QString("Mes badges"));
        ASSERT_TRUE(ModalControl(CDlgGrid::IDC_DELETE)->isEnabled());
        ClickModal(CDlgGrid::IDC_DELETE);
        ClickModal(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(m_app.m_gridItems.FindById(mine.m_id), nullptr);
    QFile file(CTavixApp::UserGridFile().ToQString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("Avery-7160"));
    EXPECT_FALSE(written.contains("Mes badges"));
}

} // namespace
