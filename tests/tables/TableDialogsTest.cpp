// The table dialogs driven as a user drives them: the sum dialog's proposed
// block and its selection, the operations dialog's tabs and results, the
// counts and lengths of the insert, add, spacing and size dialogs.
#include "platform/win/AfxMessageBox.h"
#include "platform/win/UiNumbers.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "view/dialogs/tables/CDlgCalcul.h"
#include "view/dialogs/tables/CDlgSigma.h"
#include "view/dialogs/tables/CDlgTableLengths.h"
#include "view/dialogs/tables/CDlgTableau.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/tables/TableFixtures.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabBar>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::TypeAndLeave;
using pavo_test::WhenModal;
using namespace table_test;

namespace {

QString ModalText(int id)
{
    QWidget* w = ModalControl(id);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    // Anything that is neither a line edit nor a label is read through its Qt "text" property; a
    // widget without that property gives an empty string.
    return w ? w->property("text").toString() : QString("<none>");
}

// A number typed with the user's decimal separator in place of '_'.
std::string InUserNotation(std::string text)
{
    // "1_5" becomes "1,5" where the separator is a comma and "1.5" where it is a point, so typed
    // numbers do not depend on the machine's settings.
    for (char& c : text)
        c = c == '_' ? UiDecimalPoint() : c;
    return text;
}

using CellSet = std::set<std::pair<int, int>>;

// Collects the zero-based (row, column) pairs of the selected cells. Being a set, the result
// compares equal whatever order the cells were selected in. Every position of the table must hold
// a cell, as the result of FindCell is used directly.
CellSet SelectedCells(CTableau& t)
{
    CellSet cells;
    for (int r = 0; r < t.GetRowCount(); ++r)
        for (int c = 0; c < t.GetColumnCount(); ++c)
            if (t.FindCell(r, c)->IsSelected())
                cells.insert({r, c});
    return cells;
}

TEST(SumDialog, ProposedBlockIsSelectedWhileOpen)
{
    document_test::NoPrinterApp s;
    auto t = Table(3, 3, 0, CRect(0, 0, 600000, 600000));
    // The cell's row and column are zero-based, while the fields show one-based numbers. For cell
    // (2, 1) the fields read rows 1 to 2 and column 2 to 2, which is the selection {0, 1}, {1, 1}.
    const struct {
        int row, column;
        const char* shown[4]; // first row, first column, last row, last column
        CellSet selected;
    } cases[] = {
        {2, 1, {"1", "2", "2", "2"}, {{0, 1}, {1, 1}}},         // the last row: the cells above
        {1, 2, {"2", "1", "2", "2"}, {{1, 0}, {1, 1}}},         // the last column: the cells left of it
        {1, 1, {"1", "1", "1", "1"}, {{0, 0}}},                  // elsewhere: the block above and left
    };
    for (const auto& c : cases) {
        int repaints = 0;
        CDlgSigma dialog(t.get(), c.row, c.column, [&repaints] { ++repaints; });
        QString shown[4];
        CellSet whileOpen;
        // The callback has to be registered before DoModal, which does not return until the dialog
        // closes. Texts and selection are copied into locals because they can only be observed
        // while it is open.
        WhenModal([&] {
            const int ids[4] = {CDlgSigma::IDC_FROM_ROW, CDlgSigma::IDC_FROM_COLUMN, CDlgSigma::IDC_TO_ROW,
                                CDlgSigma::IDC_TO_COLUMN};
            for (int i = 0; i < 4; ++i)
                shown[i] = ModalText(ids[i]);
            whileOpen = SelectedCells(*t);
            ClickModal(IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(shown[i].toStdString(), c.shown[i]) << c.row << "," << c.column << " field " << i;
        EXPECT_EQ(whileOpen, c.selected) << c.row << "," << c.column;
        EXPECT_TRUE(SelectedCells(*t).empty()) << "deselected after OK";
        // A lower bound, since showing the block and clearing it both change what is drawn;
        // additional repaints are allowed.
        EXPECT_GE(repaints, 2);
    }

    // A range typed while open moves the selection; "Annuler" clears it.
    CDlgSigma dialog(t.get(), 2, 2, {});
    CellSet afterTyping;
    WhenModal([&] {
        TypeAndLeave(CDlgSigma::IDC_FROM_COLUMN, "1");
        afterTyping = SelectedCells(*t);
        ClickModal(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(afterTyping, (CellSet{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}));
    EXPECT_TRUE(SelectedCells(*t).empty());

    CDlgSigma sum(t.get(), 2, 0, {});
    WhenModal([] { ClickModal(IDOK); });
    ASSERT_EQ(sum.DoModal(), IDOK);
    // The field carries the range as zero-based corners: for cell (2, 0) that is rows 0 to 1 of
    // column 0.
    const CComputedField f = sum.GetField();
    EXPECT_EQ(f.kind, 20);
    EXPECT_EQ(std::vector<int>({f.row, f.column, f.row2, f.column2}), std::vector<int>({0, 0, 1, 0}));
}

TEST(OperationsDialog, TabsLabelsAndResults)
{
    document_test::NoPrinterApp s;
    {
        // One earlier cell in the column: only the one-operand tabs.
        CMessageBoxScript boxes({IDOK});
        CDlgCalcul dialog;
        // With one earlier cell there is no valid first operand yet, hence -1; the dialog is
        // expected to return index 0. Direction 0 gives the "Ligne" label, direction 1 further
        // down gives "Colonne".
        dialog.m_nCount = 1, dialog.m_nDirection = 0, dialog.m_nSecond = 0, dialog.m_nFirst = -1;
        int tabs = 0;
        QString firstTab, label1, label2;
        QList<QSize> tabSizes;
        WhenModal([&] {
            auto* bar = qobject_cast<QTabBar*>(ModalControl(CDlgCalcul::IDC_TAB));
            // A missing tab bar gives -1, so the test fails on the count instead of crashing
            // inside the callback.
            tabs = bar ? bar->count() : -1;
            firstTab = bar ? bar->tabText(0) : QString();
            for (int i = 0; bar && i < bar->count(); ++i)
                tabSizes << bar->tabRect(i).size();
            label1 = ModalText(CDlgCalcul::IDC_LABEL_FIRST);
            label2 = ModalText(CDlgCalcul::IDC_LABEL_SECOND);
            // If OK were refused, the dialog would stay open and DoModal would not return; the
            // cancel that follows ends it, and the assertion then reports the refusal text.
            ClickModal(IDOK);
            ClickModal(IDCANCEL); // only after a refusal
        });
        ASSERT_EQ(dialog.DoModal(), IDOK) << (boxes.Count() ? boxes.Boxes()[0].text.ToUtf8() : "");
        EXPECT_EQ(tabs, 3);
        EXPECT_EQ(firstTab.toStdString(), "x^n");
        EXPECT_EQ(tabSizes, QList<QSize>(3, QSize(32, 16))) << "every tab 32 x 16";
        EXPECT_EQ(label1.toStdString(), "Ligne");
        EXPECT_EQ(label2.toStdString(), "n");
        // The operation number is not the tab's position: "x^n" is the first tab here but still
        // returns 4, the same number as for tab 4 in the full set below.
        EXPECT_EQ(dialog.m_nOperation, 4);
        EXPECT_EQ(dialog.m_nFirst, 0);
        EXPECT_EQ(dialog.m_nSecond, 2) << "the exponent itself, not minus 1";
    }
    // A null second or factor means the field is not typed in, so the expected value is then the
    // one the dialog started with or proposed.
    struct Case {
        int tab;
        const char* first;
        const char* second;
        const char* factor;
        int operation, firstIndex, secondValue;
        float factorValue;
    };
    // Operands are typed one-based and returned zero-based, so columns "1" and "3" come back as 0
    // and 2. An exponent is returned as typed, so "3" stays 3. The last case types no second value
    // and keeps the 2 set before opening.
    const Case cases[] = {
        {0, "1", "3", nullptr, 0, 0, 2, 2.0f},   // "+" of columns 1 and 3
        {4, "2", "3", nullptr, 4, 1, 3, 2.0f},   // "x^n", n = 3
        {6, "3", nullptr, "1_5", 6, 2, 2, 1.5f}, // "f*x" with 1.5
    };
    for (const Case& c : cases) {
        CMessageBoxScript boxes({IDOK, IDCANCEL});
        CDlgCalcul dialog;
        dialog.m_nCount = 3, dialog.m_nDirection = 1, dialog.m_nSecond = 2, dialog.m_nFirst = 1;
        QString label1, label2, tab3;
        bool factorShown = true;
        WhenModal([&] {
            auto* bar = qobject_cast<QTabBar*>(ModalControl(CDlgCalcul::IDC_TAB));
            // Labels, tab text and factor visibility are read before the tab changes, so they
            // describe the dialog as it opens.
            label1 = ModalText(CDlgCalcul::IDC_LABEL_FIRST);
            label2 = ModalText(CDlgCalcul::IDC_LABEL_SECOND);
            tab3 = bar->tabText(3);
            factorShown = ModalControl(CDlgCalcul::IDC_FACTOR)->isVisible();
            // The tab is chosen before typing because the fields depend on it: the factor field is
            // hidden when the dialog opens.
            bar->setCurrentIndex(c.tab);
            TypeAndLeave(CDlgCalcul::IDC_FIRST, c.first);
            if (c.second)
                TypeAndLeave(CDlgCalcul::IDC_SECOND, c.second);
            if (c.factor)
                TypeAndLeave(CDlgCalcul::IDC_FACTOR, InUserNotation(c.factor).c_str());
            ClickModal(IDOK);
            ClickModal(IDCANCEL); // only after a refusal
        });
        ASSERT_EQ(dialog.DoModal(), IDOK) << c.tab << (boxes.Count() ? boxes.Boxes()[0].text.ToUtf8() : "");
        // A message box counts as a failure even when the dialog finally returned IDOK.
        for (const auto& box : boxes.Boxes())
            ADD_FAILURE() << box.text.ToUtf8();
        EXPECT_EQ(label1.toStdString(), "Colonne 1");
        EXPECT_EQ(label2.toStdString(), "Colonne 2");
        EXPECT_EQ(tab3.toStdString(), "\xC3\xB7");
        EXPECT_FALSE(factorShown);
        EXPECT_EQ(dialog.m_nOperation, c.operation);
        EXPECT_EQ(dialog.m_nFirst, c.firstIndex);
        EXPECT_EQ(dialog.m_nSecond, c.secondValue);
        EXPECT_FLOAT_EQ(dialog.m_fFactor, c.factorValue);
    }
}

TEST(TableDialogs, CountsStayInTheirRanges)
{
    document_test::NoPrinterApp s;
    // The defaults are set before the dialog is constructed, and its fields are expected to show
    // them.
    s.app.m_defaults.m_nbRows = 4;
    s.app.m_defaults.m_nbCols = 7;
    s.app.m_defaults.m_cellSpacing = 100000;
    CDlgTableau table;
    QString rows, columns, spacing;
    CMessageBoxScript boxes({IDOK, IDOK});
    WhenModal([&] {
        rows = ModalText(CDlgTableau::IDC_ROWS);
        columns = ModalText(CDlgTableau::IDC_COLUMNS);
        spacing = ModalText(CDlgTableau::IDC_SPACING);
        // 0 and 101 lie just outside the range and 100 is its upper end. A refused OK leaves the
        // dialog open, so the same callback can go on typing.
        for (const char* refused : {"0", "101"}) {
            TypeAndLeave(CDlgTableau::IDC_ROWS, refused);
            ClickModal(IDOK);
        }
        TypeAndLeave(CDlgTableau::IDC_ROWS, "100");
        ClickModal(IDOK);
    });
    ASSERT_EQ(table.DoModal(), IDOK);
    EXPECT_EQ(rows.toStdString(), "4") << "the profile's last values";
    EXPECT_EQ(columns.toStdString(), "7");
    // Parsed with the current locale rather than compared as text, because the decimal separator
    // may vary.
    EXPECT_EQ(QLocale().toDouble(spacing), 0.1);
    EXPECT_EQ(boxes.Count(), 2) << "0 and 101 refused with the range message";
    EXPECT_EQ(table.m_nRows, 100);
    EXPECT_EQ(table.m_nColumns, 7);
    EXPECT_EQ(table.m_nSpacing, 100000);

    CDlgAddRowsCols add;
    QString startRows;
    WhenModal([&] {
        startRows = ModalText(CDlgAddRowsCols::IDC_ROWS);
        // Zero is accepted here, unlike in the dialog for a new table: adding only rows or only
        // columns is legitimate.
        TypeAndLeave(CDlgAddRowsCols::IDC_ROWS, "0");
        TypeAndLeave(CDlgAddRowsCols::IDC_COLUMNS, "0");
        ClickModal(IDOK);
    });
    ASSERT_EQ(add.DoModal(), IDOK);
    EXPECT_EQ(startRows.toStdString(), "1");
    EXPECT_EQ(add.m_nRows, 0u);
    EXPECT_EQ(add.m_nColumns, 0u);

    CDlgAddRowsCols tooMany;
    CMessageBoxScript refused({IDOK});
    WhenModal([&] {
        TypeAndLeave(CDlgAddRowsCols::IDC_COLUMNS, "51");
        ClickModal(IDOK);
        // The refusal of 51 columns leaves the dialog open, so it has to be cancelled for DoModal
        // to return.
        ClickModal(IDCANCEL);
    });
    EXPECT_EQ(tooMany.DoModal(), IDCANCEL);
    EXPECT_EQ(refused.Count(), 1);
}

TEST(TableDialogs, LengthsInCentimetresWithAComma)
{
    document_test::NoPrinterApp s;
    // The default locale is process-wide and must be set before the dialogs format their lengths.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    s.app.m_unitTable.m_nCurrentUnit = 1; // cm
    CDlgTableau table;
    // One centimetre is 1000000 units, so 250000 is shown as "0,25" and a typed "0,3" comes back
    // as 300000.
    table.m_nSpacing = 250000;
    QString shown, unit;
    WhenModal([&] {
        shown = ModalText(CDlgTableau::IDC_SPACING);
        unit = ModalText(CDlgTableau::IDC_UNIT);
        TypeAndLeave(CDlgTableau::IDC_SPACING, "0,3");
        ClickModal(IDOK);
    });
    EXPECT_EQ(table.DoModal(), IDOK);
    EXPECT_EQ(shown.toStdString(), "0,25");
    EXPECT_EQ(unit.toStdString(), "cm");
    EXPECT_EQ(table.m_nSpacing, 300000) << "rounded, not truncated to 299999";

    CDlgCellSpacing spacing;
    spacing.m_nSpacing = 20000;
    spacing.m_nMargin = 50000;
    QString margin;
    WhenModal([&] {
        margin = ModalText(CDlgCellSpacing::IDC_MARGIN);
        TypeAndLeave(CDlgCellSpacing::IDC_MARGIN, "0,7");
        ClickModal(IDOK);
    });
    EXPECT_EQ(spacing.DoModal(), IDOK);
    EXPECT_EQ(margin.toStdString(), "0,05");
    EXPECT_EQ(spacing.m_nMargin, 700000);
    // Only the margin was typed, so the spacing must come back untouched.
    EXPECT_EQ(spacing.m_nSpacing, 20000);

    CDlgPadding padding;
    CMessageBoxScript boxes({IDOK});
    WhenModal([&] {
        // 12 cm is refused and the dialog stays open; 1,1 cm is then accepted and gives 1100000.
        // The padding dialog answers to the same margin control id as the spacing dialog.
        TypeAndLeave(CDlgCellSpacing::IDC_MARGIN, "12");
        ClickModal(IDOK);
        TypeAndLeave(CDlgCellSpacing::IDC_MARGIN, "1,1");
        ClickModal(IDOK);
    });
    EXPECT_EQ(padding.DoModal(), IDOK);
    EXPECT_EQ(boxes.Count(), 1) << "beyond 10 cm";
    EXPECT_EQ(padding.m_nMargin, 1100000);
    // Puts the system locale back for the tests that follow. The checks above are all EXPECT,
    // which lets the test reach this line; a failing ASSERT would return before it.
    QLocale::setDefault(QLocale::system());
}

TEST(TableDialogs, RowHeightAndColumnWidth)
{
    document_test::NoPrinterApp s;
    s.app.m_unitTable.m_nCurrentUnit = 0; // mm
    CDlgWidthRowsCols width;
    width.m_nMinimum = 120000; // a spacing of 0.2 mm + 1 mm
    width.m_nSize = 300000;
    QString caption, all;
    // Each flag starts at the opposite of its expected value, so a callback that never ran cannot
    // pass.
    bool keepEnabledPrecise = true, keepEnabledFit = false, sizeEnabledFit = true;
    WhenModal([&] {
        QWidget* top = QApplication::activeModalWidget();
        caption = top->windowTitle();
        all = ModalText(CDlgWidthRowsCols::IDC_ALL);
        keepEnabledPrecise = ModalControl(CDlgWidthRowsCols::IDC_KEEP_ROWS)->isEnabled();
        ClickModal(CDlgWidthRowsCols::IDC_FIT);
        keepEnabledFit = ModalControl(CDlgWidthRowsCols::IDC_KEEP_ROWS)->isEnabled();
        sizeEnabledFit = ModalControl(CDlgWidthRowsCols::IDC_SIZE)->isEnabled();
        // Back to the precise mode, since the size field is disabled while fitting to the content.
        ClickModal(CDlgWidthRowsCols::IDC_PRECISE);
        // 0.5 mm is 50000 units, below the minimum of 120000. OK still closes the dialog, and the
        // size is raised instead of refused.
        TypeAndLeave(CDlgWidthRowsCols::IDC_SIZE, InUserNotation("0_5").c_str());
        ClickModal(IDOK);
    });
    ASSERT_EQ(width.DoModal(), IDOK);
    EXPECT_EQ(caption.toStdString(), "Largeur de la colonne");
    EXPECT_EQ(all.toStdString(), "Appliquer \xC3\xA0 toutes les colonnes");
    EXPECT_FALSE(keepEnabledPrecise);
    EXPECT_TRUE(keepEnabledFit) << "\"Conserver les lignes actuelles\" with \"Ajuster au contenu\"";
    EXPECT_FALSE(sizeEnabledFit);
    EXPECT_EQ(width.m_nMode, 0);
    EXPECT_EQ(width.m_nSize, 120000) << "raised to the spacing + 1 mm";

    CDlgWidthRowsCols height;
    // The same class serves both directions: this flag switches the caption and the "all" text to
    // rows and hides the option to keep the current rows.
    height.m_bRows = 1;
    height.m_nMinimum = 100000;
    bool keepVisible = true;
    WhenModal([&] {
        caption = QApplication::activeModalWidget()->windowTitle();
        all = ModalText(CDlgWidthRowsCols::IDC_ALL);
        keepVisible = ModalControl(CDlgWidthRowsCols::IDC_KEEP_ROWS)->isVisible();
        ClickModal(CDlgWidthRowsCols::IDC_FIT);
        ClickModal(IDOK);
    });
    ASSERT_EQ(height.DoModal(), IDOK);
    EXPECT_EQ(caption.toStdString(), "Hauteur de la ligne");
    EXPECT_EQ(all.toStdString(), "Appliquer \xC3\xA0 toutes les lignes");
    EXPECT_FALSE(keepVisible);
    EXPECT_EQ(height.m_nMode, 1);
}

} // namespace
