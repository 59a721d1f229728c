// The new-document dialog over the shipped catalogue, in French: the paper
// kinds, the products of a sub-type with their preview and references, the
// reference search, the change-paper form and the custom sheet page.
#include "app/CTavixApp.h"
#include "app/CTavixAppServices.h"
#include "platform/win/AfxMessageBox.h"
#include "data/CInterfaceBD.h"
#include "view/dialogs/newdoc/CDlgNew.h"
#include "view/dialogs/newdoc/PaperPicture.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/CatalogueFixture.h"
#include "tests/common/RedPixels.h"
#include "tests/common/TestUtil.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QTabBar>
#include "platform/win/CTabRows.h"
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::WhenModal;

namespace newdoc_test {

inline QTreeWidget* List() { return qobject_cast<QTreeWidget*>(ModalControl(CDlgNewPavonel::IDC_LIST)); }

class NewDocumentDialog : public ::testing::Test {
protected:
    NewDocumentDialog()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        m_app.m_content.Init();
        EXPECT_EQ(m_db.OpenCatalogue(CString::FromQString(pavo_test::BuiltCatalogueFolder()), CInterfaceBD::kFrench),
                  CInterfaceBD::kFound);
        m_app.m_pCatalogue = &m_db;
    }
    ~NewDocumentDialog() override
    {
        m_app.m_pCatalogue = nullptr;
        QLocale::setDefault(QLocale::system());
    }

    // Presses a paper kind's button of the first page.
    static void Kind(int index)
    {
        auto* button = qobject_cast<QAbstractButton*>(ModalControl(CDlgNewGeneral::IDC_FIRST_KIND + index));
        ASSERT_NE(button, nullptr);
        button->click();
    }
    static void Type(const char* text)
    {
        qobject_cast<QLineEdit*>(ModalControl(CDlgNew::IDC_REFERENCE))->setText(QString::fromUtf8(text));
    }
    static bool OkEnabled() { return ModalControl(IDOK)->isEnabled(); }
    // The row of the list whose first column reads text.
    static int Row(const char* text)
    {
        QTreeWidget* list = List();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == QString::fromUtf8(text))
                return i;
        return -1;
    }

    CTavixApp m_app;
    CInterfaceBD m_db;
};

TEST(NewDocumentPatterns, ATypedReferenceSearchesOnlyOnceADigitHasTwoMoreCharacters)
{
    const struct {
        const char* typed;
        const char* pattern; // null: no search
    } cases[] = {{"L7", nullptr}, {"7", nullptr}, {"L716", "L716"}, {"3475", "*-3475"}, {"Avery-L7160", "Avery-L7160"},
                 {"AB12", nullptr}, {"AB123", "AB123"}};
    for (const auto& c : cases) {
        CString pattern;
        EXPECT_EQ(bool(ReferencePattern(c.typed, pattern)), c.pattern != nullptr) << c.typed;
        if (c.pattern) {
            EXPECT_EQ(pattern, CString(c.pattern)) << c.typed;
        }
    }
}

// Labels: seven tabs; the tab of 17 to 24 labels lists references, its
// first row chosen and shown; Avery-7160's white paper shows 3 x 7 red
// labels; both headers sort; the description lists the references.
TEST_F(NewDocumentDialog, LabelsListTheirSubTypesAndPreviewTheChosenSheet)
{
    CDlgNew dialog;
    WhenModal([&] {
        Kind(2);
        CDlgNewPavonel* page = dialog.ProductPage();
        ASSERT_NE(page, nullptr);
        auto* tabs = qobject_cast<CTabRowsWidget*>(ModalControl(CDlgNewPavonel::IDC_TABS));
        ASSERT_EQ(tabs->count(), 7);
        EXPECT_EQ(tabs->tabText(2), QString::fromUtf8("17 à 24 par feuille"));
        tabs->setCurrentIndex(2);
        QTreeWidget* list = List();
        // The tabs wrap; the chosen one's row comes next to the list, which
        // stays below them all.
        EXPECT_GT(tabs->rowCount(), 1);
        EXPECT_EQ(tabs->tabRect(2).bottom(), tabs->height() - 1);
        EXPECT_GT(list->geometry().top(), tabs->geometry().bottom());
        EXPECT_EQ(list->headerItem()->text(0), QString::fromUtf8("Référence(s)"));
        EXPECT_EQ(list->headerItem()->text(1), QString::fromUtf8("Type de papier"));
        ASSERT_GT(list->topLevelItemCount(), 10);
        EXPECT_TRUE(list->topLevelItem(0)->isSelected());
        EXPECT_EQ(dialog.m_nProductId, 8); // Apli-01293
        EXPECT_TRUE(OkEnabled());

        list->setCurrentItem(list->topLevelItem(Row("Avery-7160")));
        EXPECT_EQ(dialog.m_nProductId, 39);
        QWidget* preview = ModalControl(CDlgNew::IDC_PREVIEW);
        ASSERT_TRUE(dialog.Preview().HasImage());
        ASSERT_TRUE(dialog.Preview().HasOverlay());
        EXPECT_EQ(dialog.Preview().Overlay().m_nCountX, 3);
        EXPECT_EQ(dialog.Preview().Overlay().m_nCountY, 7);
        // Three labels apart: six edges across the middle.
        EXPECT_EQ(pavo_test::RedEdgesAcross(preview, preview->height() / 2), 6);

        dialog.FillReferences();
        const QString description = qobject_cast<QLabel*>(ModalControl(CDlgNew::IDC_DESCRIPTION))->text();
        // The shipped catalogue knows no pack sizes: none is made up.
        EXPECT_EQ(description, QString::fromUtf8("Référence(s) : \r\n Avery-7160\r\n Avery-L7160\r\n Avery-J8160"));

        // Both headers sort, ascending.
        list->header()->sectionClicked(0);
        for (int i = 1; i < list->topLevelItemCount(); ++i)
            EXPECT_LE(list->topLevelItem(i - 1)->text(0).toUtf8(), list->topLevelItem(i)->text(0).toUtf8());
        list->header()->sectionClicked(1);
        for (int i = 1; i < list->topLevelItemCount(); ++i)
            EXPECT_LE(list->topLevelItem(i - 1)->text(1).toUtf8(), list->topLevelItem(i)->text(1).toUtf8());
        ClickModal(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nProductId, 39);
}

// The dark columns (grey under 100) of an image's rows top to bottom, as
// [first, last] inside [left, right]; {-1, -1} for none.
static std::pair<int, int> InkColumns(const QImage& image, int left, int right, int top, int bottom)
{
    std::pair<int, int> ink{-1, -1};
    for (int x = std::max(0, left); x <= std::min(right, image.width() - 1); ++x)
        for (int y = std::max(0, top); y <= std::min(bottom, image.height() - 1); ++y)
            if (qGray(image.pixel(x, y)) < 100) {
                if (ink.first < 0)
                    ink.first = x;
                ink.second = x;
                break;
            }
    return ink;
}

// Every paper kind's tab titles show whole: each title's ink lies inside
// its tab, clear of the edges, as wide as the title drawn alone, and each
// tab is as wide as the toolkit's tab bar would make it.
TEST_F(NewDocumentDialog, EveryKindsTabTitlesShowWhole)
{
    CDlgNew dialog;
    int titles = 0;
    WhenModal([&] {
        for (int kind = 0; kind < 9; ++kind) {
            Kind(kind);
            auto* tabs = qobject_cast<CTabRowsWidget*>(ModalControl(CDlgNewPavonel::IDC_TABS));
            ASSERT_NE(tabs, nullptr) << kind;
            const QImage shown = tabs->grab().toImage();
            for (int i = 0; i < tabs->count(); ++i, ++titles) {
                const QString title = tabs->tabText(i);
                const QRect rect = tabs->tabRect(i);
                QImage alone(tabs->fontMetrics().horizontalAdvance(title) + 20, rect.height(), QImage::Format_RGB32);
                alone.fill(Qt::white);
                QPainter painter(&alone);
                painter.setFont(tabs->font());
                painter.setPen(Qt::black);
                painter.drawText(alone.rect(), Qt::AlignCenter, title);
                painter.end();
                const auto whole = InkColumns(alone, 0, alone.width() - 1, 0, alone.height() - 1);
                const auto ink = InkColumns(shown, rect.left(), rect.right(), rect.top() + 3, rect.bottom() - 3);
                const std::string name = title.toStdString();
                EXPECT_GT(ink.first, rect.left() + 2) << name;
                EXPECT_LT(ink.second, rect.right() - 2) << name;
                EXPECT_GE(ink.second - ink.first, whole.second - whole.first - 1) << name;
                // At least as wide as the toolkit's own tab bar makes it.
                QTabBar bar;
                bar.setExpanding(false);
                bar.setFont(tabs->font());
                bar.addTab(title);
                EXPECT_GE(rect.width(), bar.sizeHint().width()) << name;
            }
            ClickModal(CDlgNew::IDC_BACK);
        }
        ClickModal(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_GT(titles, 20);
}

// A product with more than four references shows four, without pack
// sizes; a reference typed on the product page selects its row.
TEST_F(NewDocumentDialog, TheDescriptionShowsFourReferencesAtMost)
{
    CDlgNew dialog;
    WhenModal([&] {
        Kind(2);
        qobject_cast<CTabRowsWidget*>(ModalControl(CDlgNewPavonel::IDC_TABS))->setCurrentIndex(2);
        Type("Herma-4103");
        EXPECT_EQ(dialog.m_nProductId, 228);
        EXPECT_EQ(List()->currentItem()->text(0), QString::fromUtf8("Herma-4103"));
        dialog.FillReferences();
        const QString text = qobject_cast<QLabel*>(ModalControl(CDlgNew::IDC_DESCRIPTION))->text();
        EXPECT_TRUE(text.startsWith(QString::fromUtf8("Référence(s) : \r\n Herma-4103\r\n")))
            << text.toStdString();
        EXPECT_EQ(text.count("\r\n "), 4) << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromUtf8("feuilles")));
        ClickModal(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// The reference box: on the first page a found product enables OK; on the
// product page a product of another sub-type changes nothing; going back
// keeps the product.
TEST_F(NewDocumentDialog, TypedReferencesFindProductsAndBackKeepsTheChoice)
{
    CDlgNew dialog;
    WhenModal([&] {
        EXPECT_FALSE(OkEnabled());
        Type("L7");
        EXPECT_FALSE(OkEnabled());
        Type("L716"); // no reference is exactly that
        EXPECT_FALSE(OkEnabled());
        EXPECT_EQ(dialog.m_nProductId, 0);
        Type("3475");
        EXPECT_TRUE(OkEnabled());
        EXPECT_EQ(dialog.m_nProductId, 487); // Zweckform-3475
        Type("Avery-L7160");
        EXPECT_TRUE(OkEnabled());
        EXPECT_EQ(dialog.m_nProductId, 39);

        Kind(2); // the labels' first tab: 1 to 8 a sheet
        const int shown = dialog.m_nProductId;
        EXPECT_EQ(shown, 9); // Apli-1999
        Type("Avery-L7160"); // 21 a sheet: another tab
        EXPECT_EQ(dialog.m_nProductId, shown);
        EXPECT_EQ(List()->currentItem()->text(0), QString::fromUtf8("Apli-1999"));
        Type("Avery-L7165"); // on this tab
        EXPECT_EQ(List()->currentItem()->text(0), QString::fromUtf8("Avery-7165"));
        const int chosen = dialog.m_nProductId;
        EXPECT_NE(chosen, shown);

        ClickModal(CDlgNew::IDC_BACK);
        EXPECT_EQ(dialog.ProductPage(), nullptr);
        EXPECT_EQ(dialog.m_nProductId, chosen);
        EXPECT_FALSE(OkEnabled());
        EXPECT_FALSE(ModalControl(CDlgNew::IDC_PREVIEW)->isVisible());
        ClickModal(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// A product that left the catalogue while the dialog was open changes
// nothing, and the user is told.
TEST_F(NewDocumentDialog, AProductNoLongerInTheCatalogueChangesNothing)
{
    pavo_test::ScratchDir dir;
    ASSERT_TRUE(pavo_test::BuildCatalogue(dir.path(), pavo_test::kSmallCatalogue));
    CInterfaceBD small;
    ASSERT_EQ(small.OpenCatalogue(CString::FromQString(dir.path() + "/"), CInterfaceBD::kFrench), CInterfaceBD::kFound);
    CTavixUserServices services(m_app);
    CMessageBoxScript boxes({IDOK});
    PaperChoice choice;
    WhenModal([&] {
        Type("Avery-L7160");
        m_app.m_pCatalogue = &small;
        ClickModal(IDOK);
    });
    EXPECT_FALSE(services.ChoosePaper(choice));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(CString(boxes.Boxes()[0].text).Find("ne se trouve plus dans le catalogue"), -1);
    m_app.m_pCatalogue = &m_db;
}

TEST_F(NewDocumentDialog, ChangePaperFormHasItsCaptionAndTheAdjustBox)
{
    for (int newDocument : {1, 0}) {
        CDlgNew dialog;
        dialog.m_bNewDocument = newDocument;
        WhenModal([&] {
            QWidget* top = QApplication::activeModalWidget();
            QWidget* adjust = ModalControl(CDlgNew::IDC_ADJUST);
            if (newDocument) {
                EXPECT_EQ(top->windowTitle(), QString("Nouveau document"));
                EXPECT_FALSE(adjust->isVisible());
            } else {
                EXPECT_EQ(top->windowTitle(), QString("Changer le papier"));
                EXPECT_TRUE(adjust->isVisible());
                EXPECT_FALSE(adjust->isEnabled());
                Kind(0);
                EXPECT_TRUE(adjust->isEnabled());
            }
            ClickModal(IDCANCEL);
        });
        dialog.DoModal();
        EXPECT_EQ(dialog.m_bAdjustObjects, 1);
    }
}

// The custom sheet page, in millimetres, over a grid list of its own: a
// built-in grid, a hidden-name one and two user grids, the last a portrait
// A4 sheet of 3 x 8 labels 60 x 30 mm 5 mm apart.
class CustomSheetPage : public NewDocumentDialog {
protected:
    CustomSheetPage()
    {
        m_app.m_unitTable.m_nCurrentUnit = 0;
        CGridItemArray& grids = m_app.m_gridItems;
        grids.DeleteAll();
        grids.Add(7000000, 3700000, 7000000, 3700000, kA4W, kA4H, 0, 0, 1, 0, "Livre 3x8", 5, 0, 3, 8);
        grids.Add(7000000, 3700000, 7000000, 3700000, kA4W, kA4H, 0, 0, 1, 0, "\xFF" "Cache", 6, 0, 3, 8);
        grids.Add(0, 0, 6000000, 3000000, kA4W, kA4H, 0, 0, 1, 0, "Sans pas", 8, 0, 0, 0);
        grids.Add(6500000, 3500000, 6000000, 3000000, kA4W, kA4H, 500000, 500000, 1, 0, "Premier", 1000, 0, 0, 0);
        grids.Add(6500000, 3500000, 6000000, 3000000, kA4W, kA4H, 1000000, 1000000, 1, -1, "Cartes", 1001, 0, 3, 8);
    }
    ~CustomSheetPage() override { m_app.m_gridItems.DeleteAll(); }

    static constexpr int kA4W = 21000000, kA4H = 29700000;

    static QLineEdit* Field(int id) { return qobject_cast<QLineEdit*>(ModalControl(id)); }
    static void Enter(int id, const char* text) { pavo_test::TypeAndLeave(id, text); }
    static void Choose(int index)
    {
        auto* combo = qobject_cast<QComboBox*>(ModalControl(CDlgNewPerso::IDC_GRIDS));
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
};

TEST_F(CustomSheetPage, PageKindsLengthsAndCounts)
{
    CDlgNew dialog;
    WhenModal([&] {
        Kind(CDlgNewGeneral::kCustomIndex);
        CDlgNewPerso* page = dialog.CustomPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(dialog.m_nProductId, 0);
        EXPECT_FALSE(ModalControl(CDlgNew::IDC_REFERENCE)->isVisible());
        // The last grid, a user grid with its name, the elliptic box checked.
        EXPECT_EQ(dialog.m_grid.m_id, 1001);
        EXPECT_EQ(Field(CDlgNewPerso::IDC_NAME)->text(), QString("Cartes"));
        EXPECT_TRUE(ModalControl(CDlgNewPerso::IDC_DELETE)->isEnabled());
        EXPECT_TRUE(qobject_cast<QAbstractButton*>(ModalControl(CDlgNewPerso::IDC_ELLIPTIC))->isChecked());
        EXPECT_TRUE(qobject_cast<QAbstractButton*>(ModalControl(CDlgNewPerso::IDC_A4))->isChecked());
        EXPECT_FALSE(Field(CDlgNewPerso::IDC_PAGE_WIDTH)->isEnabled());
        EXPECT_TRUE(dialog.Preview().HasOverlay());

        // A3 on a portrait grid: 297 x 420 mm, the counts at what fits.
        qobject_cast<QAbstractButton*>(ModalControl(CDlgNewPerso::IDC_A3))->click();
        EXPECT_EQ(dialog.m_grid.m_sheetWidth, 29700000);
        EXPECT_EQ(dialog.m_grid.m_sheetHeight, 42000000);
        EXPECT_FALSE(Field(CDlgNewPerso::IDC_PAGE_WIDTH)->isEnabled());
        EXPECT_EQ(dialog.m_grid.m_columns, (29700000 - 1000000 - 6000000 + 6500000) / 6500000);
        EXPECT_EQ(dialog.m_grid.m_rows, (42000000 - 1000000 - 3000000 + 3500000) / 3500000);
        qobject_cast<QAbstractButton*>(ModalControl(CDlgNewPerso::IDC_A4))->click();

        // An element wider than the page less the origin is cut to it.
        Enter(CDlgNewPerso::IDC_WIDTH, "250");
        EXPECT_EQ(dialog.m_grid.m_labelWidth, 20000000);
        EXPECT_EQ(Field(CDlgNewPerso::IDC_WIDTH)->text(), QString("200,00"));
        EXPECT_EQ(dialog.m_grid.m_columns, 1);
        Enter(CDlgNewPerso::IDC_WIDTH, "60");
        // Lengths taken to a tenth of a millimetre, halves up.
        Enter(CDlgNewPerso::IDC_ORIGIN_X, "12,34");
        EXPECT_EQ(dialog.m_grid.m_originX, 1230000);
        Enter(CDlgNewPerso::IDC_ORIGIN_X, "12,35");
        EXPECT_EQ(dialog.m_grid.m_originX, 1240000);

        // Three 60 mm elements 5 mm apart centred on 210 mm: 10 mm.
        Enter(CDlgNewPerso::IDC_COUNT_X, "3");
        qobject_cast<QAbstractButton*>(ModalControl(CDlgNewPerso::IDC_CENTRE))->click();
        EXPECT_EQ(dialog.m_grid.m_originX, 1000000);
        // The grid file splits at commas: the name takes none.
        Field(CDlgNewPerso::IDC_NAME)->clear();
        QTest::keyClicks(Field(CDlgNewPerso::IDC_NAME), "Mes,cartes");
        EXPECT_EQ(dialog.m_grid.m_name, CString("Mescartes"));
        ClickModal(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nProductId, 0);
    EXPECT_EQ(dialog.m_grid.m_stepX, 6500000);
    EXPECT_EQ(dialog.m_grid.m_name, CString("Mescartes"));
}

// Built-in grids show no name and cannot be deleted, a hidden name counts
// as built in; deleting the last user grid loads the new last one and
// rewrites the user's grid file without it.
TEST_F(CustomSheetPage, BuiltInGridsAndDeletion)
{
    CDlgNew dialog;
    WhenModal([&] {
        Kind(CDlgNewGeneral::kCustomIndex);
        for (int index : {0, 1}) {
            Choose(index);
            EXPECT_TRUE(Field(CDlgNewPerso::IDC_NAME)->text().isEmpty()) << index;
            EXPECT_FALSE(ModalControl(CDlgNewPerso::IDC_DELETE)->isEnabled()) << index;
        }
        EXPECT_EQ(qobject_cast<QComboBox*>(ModalControl(CDlgNewPerso::IDC_GRIDS))->itemText(1), QString("Cache"));
        // A grid without a step fits one element and cannot be confirmed.
        Choose(2);
        EXPECT_EQ(dialog.m_grid.m_columns, 1);
        EXPECT_EQ(dialog.m_grid.m_rows, 1);
        ClickModal(IDOK);
        ASSERT_NE(QApplication::activeModalWidget(), nullptr);
        Choose(4);
        ClickModal(CDlgNewPerso::IDC_DELETE);
        EXPECT_EQ(m_app.m_gridItems.FindById(1001), nullptr);
        EXPECT_EQ(dialog.m_grid.m_id, 1000);
        EXPECT_EQ(Field(CDlgNewPerso::IDC_NAME)->text(), QString("Premier"));
        // Its counts of 0 show what fits.
        EXPECT_EQ(dialog.m_grid.m_columns, (kA4W - 500000 - 6000000 + 6500000) / 6500000);
        ClickModal(IDCANCEL);
    });
    dialog.DoModal();
    QFile file(CTavixApp::UserGridFile().ToQString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("Premier"));
    EXPECT_FALSE(written.contains("Cartes"));
}

} // namespace newdoc_test
