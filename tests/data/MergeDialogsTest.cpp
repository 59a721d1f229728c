// The dialogs over a merge source: the filter, choice and sort sheet, the
// record search, the table, field and separator choices and the address
// book's filter, driven through their controls on a thirty-person workbook
// (text Nom, Prénom, Ville, a number Age, a Boolean Actif) and an SQLite
// address book.
#include "view/dialogs/CDlgSchema1.h"
#include "view/dialogs/CDlgSelectItem.h"
#include "view/dialogs/merge/CChooseRecords.h"
#include "view/dialogs/merge/CDlgFilterRecords.h"
#include "view/dialogs/merge/CDlgFusion.h"
#include "view/dialogs/merge/CDlgPropQueryRecords.h"
#include "view/dialogs/merge/CDlgSearchRecord.h"
#include "view/dialogs/merge/CDlgSelectTable.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/WinInput.h"
#include "resources/StringIds.h"
#include "tests/common/RecordingDialog.h"
#include "tests/data/MergeTestUtil.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QWindow>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace merge_test;

namespace {

// Answers 1..30 in workbook order: Ville is empty on every seventh person,
// Age is 20 + (n - 1).
std::unique_ptr<CMergeDataSource> People()
{
    // Null when the workbook can't be opened, so callers assert the pointer before using it.
    auto source = Opened(Fixture("people.xlsx"), "Personnes", "");
    return source;
}

QWidget* Control(const CWnd& wnd, int id)
{
    CWnd* item = wnd.GetDlgItem(id);
    // An unknown id gives null, and qobject_cast passes null through, so the helpers built on this
    // can test one pointer for both a missing control and one of another type.
    return item ? item->m_hWnd : nullptr;
}

QComboBox* ComboOf(const CWnd& wnd, int id) { return qobject_cast<QComboBox*>(Control(wnd, id)); }

// Chooses an entry of a list as the user does, by its text.
void Choose(const CWnd& wnd, int id, const char* text)
{
    QComboBox* combo = ComboOf(wnd, id);
    ASSERT_TRUE(combo) << id;
    const int index = combo->findText(QString::fromUtf8(text), Qt::MatchExactly);
    ASSERT_GE(index, 0) << text;
    // Changing the index from code does not emit activated, which Qt keeps for choices made by the
    // user, so it is emitted by hand. Both are needed: the index for the control's state, the
    // signal for a dialog that reacts to the choice.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void Type(const CWnd& wnd, int id, const char* text)
{
    QWidget* w = Control(wnd, id);
    // Editable lists and plain edits take text by different calls. In either case the text is set
    // even on a disabled control, which the merge options test makes use of.
    if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setEditText(QString::fromUtf8(text));
    else
        qobject_cast<QLineEdit*>(w)->setText(QString::fromUtf8(text));
}

// A click on a disabled button does nothing, as for a user, so a test that relies on its effect
// also relies on the button being enabled.
void Click(const CWnd& wnd, int id) { qobject_cast<QAbstractButton*>(Control(wnd, id))->click(); }

QTabWidget* Tabs(const CWnd& sheet) { return qobject_cast<QTabWidget*>(Control(sheet, 0x3020)); }

// Runs a modal dialog; body runs once it is up and must end it.
INT_PTR RunModal(CDialog& dialog, std::function<void()> body)
{
    // Queued before DoModal blocks; the zero timer fires from the dialog's own event loop, when
    // its controls exist.
    QTimer::singleShot(0, [body] { body(); });
    return dialog.DoModal();
}

using Filter = CDlgPropPageFilterRecords;

// A filter row as the user fills it.
void FillRow(const CWnd& page, int row, const char* field, const char* criterion, const char* value)
{
    // The order matters: a row's criterion and value stay disabled until it has a field. The
    // controls of a row are found by adding its number, from 0, to the first row's id.
    Choose(page, Filter::IDC_FIELD + row, field);
    Choose(page, Filter::IDC_CRITERION + row, criterion);
    Type(page, Filter::IDC_VALUE + row, value);
}

// Every label and button of a window shows its whole text; the picture is
// kept for a reviewer (PAVO_TEST_PICTURES).
void ExpectUnclipped(CWnd& wnd, const char* name)
{
    // Sizes are only meaningful after the layout has run, hence the resize and the pass through
    // the event loop before anything is measured.
    wnd.m_hWnd->adjustSize();
    QApplication::processEvents();
    pavo_test::Picture(wnd, name);
    for (QWidget* w : wnd.m_hWnd->findChildren<QWidget*>()) {
        // Visibility is asked relative to the window, which leaves out controls on the tab pages
        // that are not in front.
        if (!w->isVisibleTo(wnd.m_hWnd) || !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)))
            continue;
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << name << " " << WndProps::Id(w);
    }
    // Accented texts arrive whole (no UTF-8 read as Windows-1252).
    for (QWidget* w : wnd.m_hWnd->findChildren<QWidget*>()) {
        QString text = w->windowTitle();
        if (auto* label = qobject_cast<QLabel*>(w))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            text = group->title();
        // C3 is the first of the two UTF-8 bytes of the French accented letters: é is C3 A9 and
        // would show as "Ã©" if read as Windows-1252. No text of these dialogs needs that letter
        // itself.
        EXPECT_FALSE(text.contains(QChar(0xC3))) << name << " " << text.toStdString();
    }
}

} // namespace

TEST(MergeDialogs, FilterRowsGiveTheirClauseAndANonNumberIsRefused)
{
    MergeScene scene;
    auto source = People();
    ASSERT_TRUE(source);
    struct Case {
        const char* field;
        const char* criterion;
        const char* value;
        const char* clause; // null: refused
    } cases[] = {
        {"Nom", "est égal à", "O'Brien", " WHERE [Nom] = 'O''Brien'"},
        {"Ville", "est vide", "", " WHERE ([Ville] IS NULL OR [Ville]=\"\")"},
        {"Age", "est supérieur ou égal à", "30", " WHERE [Age] >= 30"},
        {"Actif", "est VRAI", "", " WHERE [Actif]"},
        {"Age", "est supérieur ou égal à", "trente", nullptr},
    };
    for (const Case& c : cases) {
        // A new sheet for each case, on the same source. Cancel writes no row back, so the next
        // sheet starts with blank rows although the filter applied before may still be in force.
        CDlgPropQueryRecords sheet(IDS_QUERY_RECORDS_CAPTION);
        sheet.m_pSource = source.get();
        CMessageBoxScript boxes;
        RunModal(sheet, [&] {
            FillRow(*sheet.m_pFilterPage, 0, c.field, c.criterion, c.value);
            // Leaving the filter page is what checks its rows and builds the clause. A refused
            // value keeps the sheet on page 0, so the index tells which way it went.
            Tabs(sheet)->setCurrentIndex(1);
            EXPECT_EQ(sheet.GetActiveIndex(), c.clause ? 1 : 0) << c.value;
            Click(sheet, IDCANCEL);
        });
        if (c.clause) {
            // In the clause an apostrophe inside a text is doubled, a number stands without
            // quotes, and a Boolean criterion is the field alone.
            EXPECT_EQ(sheet.m_strFilter, CString::FromUtf8(c.clause));
            EXPECT_EQ(boxes.Count(), 0);
        } else {
            ASSERT_EQ(boxes.Count(), 1);
            // The message counts rows from 1, so row 0 is "Ligne 1", and it quotes the text that
            // was refused.
            EXPECT_NE(boxes.Boxes()[0].text.Find("Ligne 1"), -1);
            EXPECT_NE(boxes.Boxes()[0].text.Find("trente"), -1);
            EXPECT_EQ(sheet.m_strFilter, CString());
        }
    }
    // The values reach the records: 20 people are 30 or older.
    EXPECT_TRUE(source->Requery(" WHERE [Age] >= 30"));
    EXPECT_EQ(source->m_nRecords, 20);
}

TEST(MergeDialogs, RemovingAFilterRowMovesTheNextRowsUpAndStoredRowsReopen)
{
    MergeScene scene;
    auto source = People();
    ASSERT_TRUE(source);
    CDlgPropQueryRecords sheet(IDS_QUERY_RECORDS_CAPTION);
    sheet.m_pSource = source.get();
    RunModal(sheet, [&] {
        const CWnd& page = *sheet.m_pFilterPage;
        // A row opens when the one before it is linked to it, so at first only row 0 can be
        // filled.
        EXPECT_TRUE(Control(page, Filter::IDC_FIELD)->isEnabled());
        EXPECT_FALSE(Control(page, Filter::IDC_FIELD + 1)->isEnabled());
        FillRow(page, 0, "Nom", "est différent de", "a");
        // Choosing a link opens the next row; without it the following FillRow would act on
        // disabled controls.
        Choose(page, Filter::IDC_LINK + 0, "Et");
        FillRow(page, 1, "Ville", "est égal à", "b");
        Choose(page, Filter::IDC_LINK + 1, "Ou");
        FillRow(page, 2, "Age", "est strictement inférieur à", "40");
        Choose(page, Filter::IDC_LINK + 2, "Et");
        FillRow(page, 3, "Prénom", "est égal à", "c");
        // Removing row 1 moves rows 2 and 3 to places 1 and 2. The removed row's own link, "Ou",
        // goes with it, while "Et" stays in place 0 and the link of the Age row moves up to place
        // 1.
        Choose(page, Filter::IDC_FIELD + 1, "(aucun)");
        EXPECT_TRUE(Control(page, Filter::IDC_FIELD + 3)->isEnabled()); // row 3 has a field
        // The row left free at the end is emptied: its field can be chosen, but nothing is
        // selected and the rest of the row is closed.
        EXPECT_EQ(ComboOf(page, Filter::IDC_FIELD + 3)->currentIndex(), -1);
        EXPECT_FALSE(Control(page, Filter::IDC_CRITERION + 3)->isEnabled());
        EXPECT_FALSE(Control(page, Filter::IDC_VALUE + 3)->isEnabled());
        EXPECT_FALSE(Control(page, Filter::IDC_FIELD + 4)->isEnabled());
        // OK, unlike Cancel, writes the rows back to the source, where the checks below and the
        // second sheet find them.
        Click(sheet, IDOK);
    });
    // The link before row 2 stayed "Et"; the one after moved up with row 3.
    EXPECT_EQ(sheet.m_strFilter, CString::FromUtf8(" WHERE [Nom] <> 'a' AND [Age] < 40 AND [Prénom] = 'c'"));
    EXPECT_EQ(source->m_strFilterField[1], CString("Age"));
    // Criteria and links are stored as numbers: 2 is "est strictement inférieur à" here, and in
    // the link array 2 is "Et". Changing either numbering would alter what a reopened sheet shows.
    EXPECT_EQ(source->m_nFilterOperator[1], 2);
    EXPECT_EQ(source->m_strFilterField[3], CString());
    EXPECT_EQ(source->m_nFilterLink[0], 2);

    // A second sheet on the same source must rebuild the rows from what the first one stored, not
    // from the SQL text.
    CDlgPropQueryRecords again(IDS_QUERY_RECORDS_CAPTION);
    again.m_pSource = source.get();
    RunModal(again, [&] {
        const CWnd& page = *again.m_pFilterPage;
        EXPECT_EQ(ComboOf(page, Filter::IDC_FIELD + 1)->currentText(), QString("Age"));
        EXPECT_EQ(ComboOf(page, Filter::IDC_CRITERION + 1)->currentText(), QString::fromUtf8("est strictement inférieur à"));
        EXPECT_EQ(qobject_cast<QLineEdit*>(Control(page, Filter::IDC_VALUE + 1))->text(), QString("40"));
        // The three filled rows come back fully usable, and the fourth again offers its field
        // alone.
        for (int row = 0; row < 3; ++row) {
            EXPECT_TRUE(Control(page, Filter::IDC_CRITERION + row)->isEnabled()) << row;
            EXPECT_TRUE(Control(page, Filter::IDC_LINK + row)->isEnabled()) << row;
        }
        EXPECT_TRUE(Control(page, Filter::IDC_FIELD + 3)->isEnabled());
        EXPECT_FALSE(Control(page, Filter::IDC_CRITERION + 3)->isEnabled());
        EXPECT_FALSE(Control(page, Filter::IDC_FIELD + 4)->isEnabled());
        Click(again, IDCANCEL);
    });
}

TEST(MergeDialogs, LeavingTheFilterPageAppliesItToTheChoicePage)
{
    MergeScene scene;
    auto source = People();
    ASSERT_TRUE(source);
    {
        CDlgPropQueryRecords sheet(IDS_QUERY_RECORDS_CAPTION);
        sheet.m_pSource = source.get();
        EXPECT_EQ(RunModal(sheet,
                           [&] {
                               FillRow(*sheet.m_pFilterPage, 0, "Ville", "est égal à", "Paris");
                               // The new filter is applied to the source during this call, so the
                               // list built for the choice page already shows the reduced set.
                               Tabs(sheet)->setCurrentIndex(1);
                               auto* list = qobject_cast<QListWidget*>(
                                   Control(*sheet.m_pChoosePage, CChooseRecords::IDC_RECORDS));
                               EXPECT_EQ(list->count(), source->m_nRecords);
                               // A freshly filled list has all its lines selected.
                               EXPECT_EQ(int(list->selectedItems().size()), list->count());
                               Click(sheet, IDCANCEL);
                           }),
                  IDCANCEL);
    }
    // Cancel keeps what leaving the page applied, and writes no row back.
    EXPECT_EQ(source->GetFilter(), CString(" WHERE [Ville] = 'Paris'"));
    EXPECT_EQ(source->m_nRecords, 9);
    // The SQL filter and the row descriptions are separate state: the first was applied on the way
    // to the choice page, the second is written by OK, so after Cancel one is set and the other is
    // not.
    EXPECT_EQ(source->m_strFilterField[0], CString());

    // OK without showing the sort page: an empty sort clause.
    CDlgPropQueryRecords sheet(IDS_QUERY_RECORDS_CAPTION);
    sheet.m_pSource = source.get();
    RunModal(sheet, [&] { Click(sheet, IDOK); });
    EXPECT_EQ(sheet.m_strSort, CString());
    // Pages are created when first shown. This one never was, so OK has to cope with a sort page
    // that has no window and no controls to read.
    EXPECT_EQ(sheet.m_pSortPage->m_hWnd, nullptr);
}

TEST(MergeDialogs, SortKeysGiveTheOrderClauseAndNoneMovesTheNextKeyUp)
{
    MergeScene scene;
    auto source = People();
    ASSERT_TRUE(source);
    using Sort = CDlgPropPageSortRecords;
    // The last argument is the page to open on: 2 is the sort page, 1 the choice page, 0 the
    // filter.
    CDlgPropQueryRecords sheet(IDS_QUERY_RECORDS_CAPTION, nullptr, 2);
    sheet.m_pSource = source.get();
    RunModal(sheet, [&] {
        const CWnd& page = *sheet.m_pSortPage;
        EXPECT_FALSE(Control(page, Sort::IDC_KEY + 1)->isEnabled());
        Choose(page, Sort::IDC_KEY, "Ville");
        // Each key has two buttons in a row, ascending then descending, so key k uses
        // IDC_ASCENDING + 2k and the one after it: +1 is descending for the first key, +5 for the
        // third.
        Click(page, Sort::IDC_ASCENDING + 1);
        Choose(page, Sort::IDC_KEY + 1, "Nom");
        Choose(page, Sort::IDC_KEY + 2, "Age");
        Click(page, Sort::IDC_ASCENDING + 5);
        // Leaving the page builds the sort clause, as it does the filter's; coming back afterwards
        // shows the keys still in place.
        Tabs(sheet)->setCurrentIndex(0);
        EXPECT_EQ(sheet.m_strSort, CString(" ORDER BY [Ville] DESC, [Nom] ASC, [Age] DESC"));
        Tabs(sheet)->setCurrentIndex(2);
        // Removing the first key moves the others up together with their directions: Age was
        // descending as the third key and must be descending as the second, which is button +3.
        // The third key is left empty and its buttons closed.
        Choose(page, Sort::IDC_KEY, "(aucun)");
        EXPECT_EQ(ComboOf(page, Sort::IDC_KEY)->currentText(), QString("Nom"));
        EXPECT_EQ(ComboOf(page, Sort::IDC_KEY + 1)->currentText(), QString("Age"));
        EXPECT_TRUE(qobject_cast<QAbstractButton*>(Control(page, Sort::IDC_ASCENDING + 3))->isChecked());
        EXPECT_EQ(ComboOf(page, Sort::IDC_KEY + 2)->currentIndex(), -1);
        EXPECT_FALSE(Control(page, Sort::IDC_ASCENDING + 4)->isEnabled());
        Click(sheet, IDOK);
    });
    EXPECT_EQ(sheet.m_strSort, CString(" ORDER BY [Nom] ASC, [Age] DESC"));
    EXPECT_EQ(source->m_strSortField[1], CString("Age"));
    // 1 stands for descending; the emptied third key is stored as an empty name.
    EXPECT_EQ(source->m_nSortOrder[1], 1);
    EXPECT_EQ(source->m_strSortField[2], CString());
}

TEST(MergeDialogs, ChoicePageListsSelectsSearchesAndWritesTheSelection)
{
    MergeScene scene;
    auto source = People();
    ASSERT_TRUE(source);
    CDlgPropQueryRecords sheet(IDS_QUERY_RECORDS_CAPTION, nullptr, 1);
    sheet.m_pSource = source.get();
    RunModal(sheet, [&] {
        const CWnd& page = *sheet.m_pChoosePage;
        auto* list = qobject_cast<QListWidget*>(Control(page, CChooseRecords::IDC_RECORDS));
        ASSERT_EQ(list->count(), 30);
        // A line is the record's values joined by " ; ". An empty value keeps its place, so person
        // 7, who has no Ville, shows two separators with nothing between them.
        EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("Martin ; P1 ; Paris ; 20 ; est VRAI"));
        EXPECT_EQ(list->item(6)->text(), QString::fromUtf8("Richard ; P7 ;  ; 26 ; est VRAI"));
        // The first search after the fill includes record 1.
        const int beeps = MessageBeepCount();
        Type(page, CChooseRecords::IDC_TEXT, "Martin");
        Click(page, CChooseRecords::IDC_SEARCH);
        // The counter runs on through the whole process, so it is compared with the value noted
        // before, not with zero.
        EXPECT_EQ(MessageBeepCount(), beeps);
        // The list began with all lines selected; a search without Shift drops that selection and
        // leaves the found line alone.
        EXPECT_EQ(list->selectedItems().size(), 1);
        EXPECT_TRUE(list->item(0)->isSelected());
        // Shift held keeps the highlight and adds the found line.
        QTest::keyPress(list, Qt::Key_Shift, Qt::ShiftModifier);
        Type(page, CChooseRecords::IDC_TEXT, "Dup");
        Click(page, CChooseRecords::IDC_SEARCH);
        QTest::keyRelease(list, Qt::Key_Shift);
        EXPECT_TRUE(list->item(0)->isSelected());
        EXPECT_TRUE(list->item(2)->isSelected()); // Dupont
        EXPECT_EQ(list->selectedItems().size(), 2);
        Type(page, CChooseRecords::IDC_TEXT, "Personne");
        Click(page, CChooseRecords::IDC_SEARCH);
        // Nothing matches: the only sign is a beep, and the selection is not tested here. The
        // source's current record is still number 1, since searching the list does not move it.
        EXPECT_EQ(MessageBeepCount(), beeps + 1);
        EXPECT_EQ(source->m_nCurrent, 1);
        Click(page, CChooseRecords::IDC_SELECT_ALL);
        EXPECT_EQ(list->selectedItems().size(), 30);
        list->item(4)->setSelected(false);
        list->item(5)->setSelected(false);
        Click(sheet, IDOK);
    });
    EXPECT_EQ(source->m_nSelected, 28);
    // The selection array is indexed from 0 like the list lines, whereas record numbers start at
    // 1: entry 4 is record 5.
    EXPECT_EQ(source->m_pSelection[4], 0);
    EXPECT_EQ(source->m_pSelection[6], 1);
}

TEST(MergeDialogs, SearchMovesBothWaysFindsEmptyFieldsAndBeepsOnAMiss)
{
    MergeScene scene;
    auto source = People();
    ASSERT_TRUE(source);
    CDlgSearchRecord dialog;
    dialog.m_pSource = source.get();
    int shown = 0;
    // Called when a search has moved to a record, so the count tells hits from misses.
    dialog.m_showRecordPosition = [&] { ++shown; };
    RunModal(dialog, [&] {
        EXPECT_EQ(ComboOf(dialog, CDlgSearchRecord::IDC_FIELD)->maxVisibleItems(), 7);
        Type(dialog, CDlgSearchRecord::IDC_TEXT, "Du");
        Click(dialog, CDlgSearchRecord::IDC_NEXT);
        EXPECT_EQ(Values(*source)[0], CString("Dupont"));
        Click(dialog, CDlgSearchRecord::IDC_NEXT);
        EXPECT_EQ(Values(*source)[0], CString("Durand"));
        // Goes back from Durand to Dupont: the search starts beside the current record and does
        // not stay on it.
        Click(dialog, CDlgSearchRecord::IDC_PREVIOUS);
        EXPECT_EQ(Values(*source)[0], CString("Dupont"));
        EXPECT_EQ(shown, 3);
        Choose(dialog, CDlgSearchRecord::IDC_FIELD, "Ville");
        // An empty search text looks for an empty field. From Dupont, record 3, the next person
        // without a Ville is number 7.
        Type(dialog, CDlgSearchRecord::IDC_TEXT, "");
        Click(dialog, CDlgSearchRecord::IDC_NEXT);
        EXPECT_EQ(source->m_nCurrent, 7);
        const int beeps = MessageBeepCount();
        Type(dialog, CDlgSearchRecord::IDC_TEXT, "Tombouctou");
        Click(dialog, CDlgSearchRecord::IDC_NEXT);
        EXPECT_EQ(MessageBeepCount(), beeps + 1);
        // A miss leaves the current record alone and does not report a position, so the callback's
        // count goes from 3 to 4 for the empty Ville and stays there.
        EXPECT_EQ(source->m_nCurrent, 7);
        EXPECT_EQ(shown, 4);
        Click(dialog, IDOK);
    });
}

TEST(MergeDialogs, SelectItemHidesCancelAndEndsADoubleClickOnTheRelease)
{
    CStringArray items;
    for (const char* name : {"Clients", "Produits", "Ventes"})
        items.Add(name);
    CDlgSelectItem dialog;
    // The second argument is the first entry to offer: from 1 on, "Clients" is left out and two
    // lines remain. TRUE asks for a choice that can't be cancelled.
    dialog.SetChoices(items, 1, TRUE, CString());
    // Starts as true, the failing value, so the test can't pass if the body never gets as far as
    // the double click.
    bool endedBeforeRelease = true;
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           EXPECT_EQ(dialog.m_hWnd->windowTitle(), QString("Faites votre choix"));
                           EXPECT_FALSE(Control(dialog, IDCANCEL)->isVisible());
                           // With Cancel hidden, Escape must not close the dialog by the back
                           // door.
                           QTest::keyClick(dialog.m_hWnd, Qt::Key_Escape);
                           EXPECT_TRUE(dialog.m_hWnd->isVisible());
                           auto* list = qobject_cast<QListWidget*>(Control(dialog, CDlgSelectItem::IDC_ITEMS));
                           ASSERT_EQ(list->count(), 2);
                           // The second press of a double click, through the window
                           // system so that the button is known to be down.
                           const QPoint at = list->visualItemRect(list->item(1)).center();
                           QWindow* window = dialog.m_hWnd->windowHandle();
                           const QPoint inWindow = list->viewport()->mapTo(dialog.m_hWnd, at);
                           // The press goes through the window and the double click straight to
                           // the list's viewport, so each needs the same point in its own
                           // coordinates.
                           QTest::mousePress(window, Qt::LeftButton, {}, inWindow);
                           QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(at),
                                             QPointF(list->viewport()->mapToGlobal(at)), Qt::LeftButton,
                                             Qt::LeftButton, Qt::NoModifier);
                           QApplication::sendEvent(list->viewport(), &twice);
                           QApplication::processEvents();
                           // Recorded while the button is still down. Were the dialog to close at
                           // this moment, the release would land on whatever window lies beneath
                           // it.
                           endedBeforeRelease = !dialog.m_hWnd->isVisible();
                           QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow);
                       }),
              IDOK);
    EXPECT_FALSE(endedBeforeRelease);
    EXPECT_EQ(dialog.GetSelectedText(), CString("Ventes"));
    EXPECT_EQ(dialog.GetSelectedPosition(), 1);
}

TEST(MergeDialogs, SelectTableNeedsAFieldAndRefillsOnAnotherTable)
{
    MergeScene scene;
    const CString path = scene.Database("two.sqlite", "CREATE TABLE Clients (Nom TEXT, Ville TEXT, Age INTEGER);"
                                                      "CREATE TABLE Produits (Article TEXT, Prix REAL);");
    CDlgSelectTable dialog;
    dialog.m_strPath = path;
    RunModal(dialog, [&] {
        auto* tables = qobject_cast<QListWidget*>(Control(dialog, CDlgSelectTable::IDC_TABLES));
        auto* fields = qobject_cast<QListWidget*>(Control(dialog, CDlgSelectTable::IDC_FIELDS));
        ASSERT_EQ(tables->count(), 2);
        // The first table is chosen on opening and all its fields are selected, so OK is available
        // at once.
        EXPECT_EQ(fields->count(), 3);
        EXPECT_EQ(fields->selectedItems().size(), 3);
        // A choice without fields is not allowed, so OK closes as soon as the last one is
        // deselected.
        fields->clearSelection();
        EXPECT_FALSE(Control(dialog, IDOK)->isEnabled());
        // Another table refills the list and selects all its fields again, which also brings OK
        // back.
        tables->setCurrentRow(1);
        EXPECT_EQ(fields->count(), 2);
        EXPECT_EQ(fields->selectedItems().size(), 2);
        EXPECT_TRUE(Control(dialog, IDOK)->isEnabled());
        // Deselecting Article leaves Prix, at position 1 among the fields of Produits.
        fields->item(0)->setSelected(false);
        Click(dialog, IDOK);
    });
    CString table, connect;
    CUIntArray positions;
    // Called after the dialog has ended, so the choice must have been stored by then and not be
    // read from the controls.
    dialog.GetChoice(table, connect, positions);
    EXPECT_EQ(table, CString("Produits"));
    ASSERT_EQ(positions.GetSize(), 1);
    EXPECT_EQ(positions[0], 1u);
}

TEST(MergeDialogs, SeparatorOpensOnTheLocaleAndNeedsTheOtherCharacter)
{
    // With a French locale the separator is ';', which has no button of its own and goes into the
    // edit beside "other"; with an American one it is the comma, and that edit is empty and
    // closed.
    for (auto [locale, radio, edit] :
         {std::tuple{QLocale(QLocale::French, QLocale::France), CDlgSchema1::IDC_OTHER, ";"},
          {QLocale(QLocale::English, QLocale::UnitedStates), CDlgSchema1::IDC_COMMA, ""}}) {
        const QLocale before;
        // Set before the dialog is built and put back after it closes, so that later tests don't
        // inherit it.
        QLocale::setDefault(locale);
        CDlgSchema1 dialog;
        bool stayed = false;
        // Copies: clang 14 cannot capture structured bindings by reference.
        RunModal(dialog, [&, radio = radio, edit = edit] {
            EXPECT_TRUE(qobject_cast<QAbstractButton*>(Control(dialog, radio))->isChecked()) << radio;
            auto* other = qobject_cast<QLineEdit*>(Control(dialog, CDlgSchema1::IDC_OTHER_CHAR));
            EXPECT_EQ(other->text(), QString(edit));
            EXPECT_EQ(other->isEnabled(), radio == CDlgSchema1::IDC_OTHER);
            Click(dialog, CDlgSchema1::IDC_OTHER);
            // "Other" without a character gives no separator, so OK is refused and the dialog
            // stays. The result is kept in a variable and checked after the default locale is
            // restored.
            other->clear();
            Click(dialog, IDOK);
            stayed = dialog.m_hWnd->isVisible();
            Click(dialog, CDlgSchema1::IDC_TAB);
            Click(dialog, IDOK);
        });
        QLocale::setDefault(before);
        EXPECT_TRUE(stayed);
        // 0 is the tab, the choice made last.
        EXPECT_EQ(dialog.m_nChoice, 0);
    }
}

namespace {

using Address = CDlgFilterRecords;

// An address book: its identifier first, then the contacts' fields.
struct AddressBook {
    // Opening may fail and leave the pointer null, which the tests assert. The book owns its
    // source, so it must outlive the dialogs that are given the raw pointer.
    explicit AddressBook(const MergeScene& scene)
    {
        const CString path = scene.Database(
            "contacts.sqlite",
            "CREATE TABLE Contacts (Id INTEGER PRIMARY KEY, Nom TEXT, Ville TEXT);"
            "INSERT INTO Contacts (Nom, Ville) VALUES ('Dupont', 'Paris'), ('Durand', 'Lyon'), ('Martin', 'Paris'),"
            " ('O''Brien', 'Lyon'), ('Dubois', 'Salt AND Pepper'), ('Petit', 'Paris');");
        source = Opened(path, "Contacts", "");
    }
    std::unique_ptr<CMergeDataSource> source;
};

} // namespace

TEST(MergeDialogs, AddressFilterBuildsQuotedConditionsAndReadsThemBack)
{
    MergeScene scene;
    AddressBook book(scene);
    ASSERT_TRUE(book.source);
    CMergeDataSource& s = *book.source;
    {
        Address dialog;
        dialog.m_pSource = &s;
        EXPECT_EQ(RunModal(dialog,
                           [&] {
                               QComboBox* field = ComboOf(dialog, Address::IDC_FIELD);
                               // The identifier is the first column of the table and is not
                               // offered for filtering. The three entries are an empty one, which
                               // means no condition, then Nom and Ville.
                               EXPECT_EQ(field->findText("Id"), -1);
                               EXPECT_EQ(field->count(), 3);
                               Choose(dialog, Address::IDC_FIELD, "Ville");
                               QComboBox* values = ComboOf(dialog, Address::IDC_VALUE);
                               // The six contacts have three different towns; each is listed once
                               // and in order.
                               ASSERT_EQ(values->count(), 3);
                               EXPECT_EQ(values->itemText(0), QString("Lyon"));
                               EXPECT_EQ(values->itemText(1), QString("Paris"));
                               Choose(dialog, Address::IDC_FIELD, "Nom");
                               // "contient" needs free text, so the edit takes the place of the
                               // list of values.
                               Choose(dialog, Address::IDC_CRITERION, "contient");
                               EXPECT_TRUE(Control(dialog, Address::IDC_TEXT)->isVisible());
                               EXPECT_FALSE(Control(dialog, Address::IDC_VALUE)->isVisible());
                               Type(dialog, Address::IDC_TEXT, "Du");
                               Click(dialog, IDOK);
                           }),
                  IDOK);
    }
    EXPECT_EQ(s.GetFilter(), CString(" WHERE [Nom] LIKE \"*Du*\""));
    // Dupont, Durand and Dubois: the typed text is set between two wildcards.
    EXPECT_EQ(s.m_nRecords, 3);

    // Values with an apostrophe and with " AND " come back in their rows; a
    // typed '*' is literal.
    EXPECT_TRUE(s.Requery(" WHERE [Nom] = \"O'Brien\" OR [Ville] = \"Salt AND Pepper\" OR [Nom] LIKE \"*a[*]b*\""));
    {
        Address dialog;
        // Here the rows are read back from the filter's text. A plain split at " AND " or at an
        // apostrophe would break these values, so the quotes have to be respected.
        dialog.m_pSource = &s;
        RunModal(dialog, [&] {
            EXPECT_EQ(ComboOf(dialog, Address::IDC_VALUE)->currentText(), QString("O'Brien"));
            EXPECT_EQ(ComboOf(dialog, Address::IDC_FIELD + 1)->currentText(), QString("Ville"));
            EXPECT_EQ(ComboOf(dialog, Address::IDC_LINK)->currentText(), QString("Ou"));
            EXPECT_EQ(ComboOf(dialog, Address::IDC_VALUE + 1)->currentText(), QString("Salt AND Pepper"));
            EXPECT_EQ(qobject_cast<QLineEdit*>(Control(dialog, Address::IDC_TEXT + 2))->text(), QString("a*b"));
            EXPECT_FALSE(Control(dialog, Address::IDC_VALUE + 2)->isVisible());
            Click(dialog, IDOK);
        });
    }
    // OK without a change must give the same filter, character for character, with [*] still
    // standing for a literal star.
    EXPECT_EQ(s.GetFilter(), CString(" WHERE [Nom] = \"O'Brien\" OR [Ville] = \"Salt AND Pepper\" OR [Nom] LIKE \"*a[*]b*\""));
    // O'Brien by name and Dubois by town; the third condition matches nobody.
    EXPECT_EQ(s.m_nRecords, 2);
}

TEST(MergeDialogs, AddressFilterWithoutMatchKeepsThePreviousOneAndAnEmptyFirstRowRemovesIt)
{
    MergeScene scene;
    AddressBook book(scene);
    ASSERT_TRUE(book.source);
    CMergeDataSource& s = *book.source;
    ASSERT_TRUE(s.Requery(" WHERE [Ville] = \"Paris\""));
    {
        Address dialog;
        dialog.m_pSource = &s;
        CMessageBoxScript boxes;
        EXPECT_EQ(RunModal(dialog,
                           [&] {
                               // The field is left alone, as the dialog has read Ville back from
                               // the current filter; only the criterion and the text change.
                               Choose(dialog, Address::IDC_CRITERION, "contient");
                               Type(dialog, Address::IDC_TEXT, "zzz");
                               Click(dialog, IDOK);
                           }),
                  IDCANCEL);
        ASSERT_EQ(boxes.Count(), 1);
        CString expected;
        expected.LoadString(IDS_NO_MATCHING_RECORD);
        EXPECT_EQ(boxes.Boxes()[0].text, expected);
    }
    // The former filter is in force again with its three records, so a failed attempt leaves no
    // empty source behind.
    EXPECT_EQ(s.GetFilter(), CString(" WHERE [Ville] = \"Paris\""));
    EXPECT_EQ(s.m_nRecords, 3);
    Address dialog;
    dialog.m_pSource = &s;
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           // The empty entry in the first row means no filter at all, and all six
                           // contacts return.
                           Choose(dialog, Address::IDC_FIELD, "");
                           Click(dialog, IDOK);
                       }),
              IDOK);
    EXPECT_EQ(s.GetFilter(), CString());
    EXPECT_EQ(s.m_nRecords, 6);
}

TEST(MergeDialogs, EveryDialogShowsItsTextsWhole)
{
    MergeScene scene;
    auto source = People();
    ASSERT_TRUE(source);
    AddressBook book(scene);
    ASSERT_TRUE(book.source);
    CDlgPropQueryRecords sheet(IDS_QUERY_RECORDS_CAPTION);
    sheet.m_pSource = source.get();
    RunModal(sheet, [&] {
        for (int page = 0; page < 3; ++page) {
            // A page must be in front to be measured, since controls on hidden pages are skipped.
            Tabs(sheet)->setCurrentIndex(page);
            ExpectUnclipped(sheet, page == 0 ? "filter-581" : page == 1 ? "choice-618" : "sort-582");
        }
        Click(sheet, IDCANCEL);
    });
    CDlgSearchRecord search;
    search.m_pSource = source.get();
    RunModal(search, [&] {
        ExpectUnclipped(search, "search-583");
        Click(search, IDOK);
    });
    CDlgSelectTable table;
    // The dialog reads its list from the file, so a small database with one table is enough; its
    // path also serves the field choice below.
    table.m_strPath = scene.Database("pic.sqlite", "CREATE TABLE T (a TEXT);");
    RunModal(table, [&] {
        ExpectUnclipped(table, "select-table-750");
        Click(table, IDCANCEL);
    });
    CDlgSelectChamps fields;
    fields.m_strPath = table.m_strPath;
    fields.m_strTable = "T";
    RunModal(fields, [&] {
        ExpectUnclipped(fields, "select-fields-447");
        Click(fields, IDCANCEL);
    });
    CDlgSchema1 separator;
    RunModal(separator, [&] {
        ExpectUnclipped(separator, "separator-616");
        Click(separator, IDCANCEL);
    });
    Address address;
    address.m_pSource = book.source.get();
    RunModal(address, [&] {
        ExpectUnclipped(address, "address-filter-2157");
        Click(address, IDCANCEL);
    });
}

TEST(MergeDialogs, MergeOptionsKeepTheRepetitionOnlyWhenSeveralCopiesIsTicked)
{
    MergeScene scene;
    // The defaults are what a merge without the dialog would use. Listing them in one comparison
    // makes a changed default show up with its neighbours.
    EXPECT_EQ(std::vector<int>({MergeOptions{}.skipBetween, MergeOptions{}.copies, MergeOptions{}.skipBefore,
                                MergeOptions{}.order, MergeOptions{}.mergeRecords, MergeOptions{}.fitParagraphs,
                                MergeOptions{}.fitIndependently, MergeOptions{}.minFontSize,
                                MergeOptions{}.returnRecord}),
              std::vector<int>({0, 1, 0, 0, 1, 0, 0, 8, 0}));
    using DF = CDlgFusion;
    for (const bool several : {false, true}) {
        CDlgFusion dialog;
        // Set before the dialog opens. Without the box ticked it is shown in the closed edit but
        // must not come out: the result is 1 copy.
        dialog.options.copies = 4; // a preset, as the merge command gives
        bool repeatEnabled = true, fitEnabled = true;
        int copiesShown = 0;
        RunModal(dialog, [&] {
            // Read before any click, to catch the state in which the dialog opens: both groups are
            // closed until their box is ticked.
            repeatEnabled = Control(dialog, DF::IDC_COPIES)->isEnabled();
            fitEnabled = Control(dialog, DF::IDC_MIN_SIZE)->isEnabled();
            copiesShown = Control(dialog, DF::IDC_COPIES)->property("text").toInt();
            if (several)
                Click(dialog, DF::IDC_SEVERAL);
            // The arrows reach what the edit accepts.
            Type(dialog, DF::IDC_BETWEEN, "690");
            auto* arrows = static_cast<CUpDownWidget*>(Control(dialog, DF::IDC_SPIN_BETWEEN));
            // Twenty steps from 690 would give 710; the arrows stop at 700, the limit of the edit
            // itself.
            for (int i = 0; i < 20; ++i)
                arrows->Step(+1);
            Click(dialog, DF::IDC_DOWN);
            Type(dialog, DF::IDC_BEFORE, "3");
            // Ticking this box opens the minimum size, which is why it is clicked before the size
            // is typed.
            Click(dialog, DF::IDC_FIT);
            EXPECT_TRUE(Control(dialog, DF::IDC_MIN_SIZE)->isEnabled());
            Click(dialog, DF::IDC_INDEPENDENT);
            Type(dialog, DF::IDC_MIN_SIZE, "10");
            Click(dialog, IDOK);
        });
        EXPECT_FALSE(repeatEnabled);
        EXPECT_FALSE(fitEnabled);
        EXPECT_EQ(copiesShown, 4);
        MergeOptions got;
        // Without the box the typed 3 and the stepped value are still in their closed edits, and
        // GetOptions must answer with the defaults instead: 0, 1, 0, 0.
        dialog.GetOptions(got);
        if (several)
            EXPECT_EQ(std::vector<int>({got.skipBetween, got.copies, got.skipBefore, got.order}),
                      std::vector<int>({700, 4, 3, 1}));
        else
            EXPECT_EQ(std::vector<int>({got.skipBetween, got.copies, got.skipBefore, got.order, got.mergeRecords}),
                      std::vector<int>({0, 1, 0, 0, 1}));
        // The fit group doesn't depend on the box for several copies, so both passes give the same
        // three values.
        EXPECT_EQ(std::vector<int>({got.fitParagraphs, got.fitIndependently, got.minFontSize}),
                  std::vector<int>({1, 1, 10}));
    }

    // A value past the edit's range is refused and the dialog stays.
    CDlgFusion dialog;
    CMessageBoxScript boxes;
    bool stayed = false;
    RunModal(dialog, [&] {
        Click(dialog, DF::IDC_SEVERAL);
        // 701 is one past the limit and 700 the last value allowed: the first gives a box and
        // keeps the dialog open, the second closes it. One box in all shows that 700 raised none.
        Type(dialog, DF::IDC_COPIES, "701");
        Click(dialog, IDOK);
        stayed = dialog.m_hWnd->isVisible();
        Type(dialog, DF::IDC_COPIES, "700");
        Click(dialog, IDOK);
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(dialog.options.copies, 700);
}

TEST(MergeDialogs, MergeOptionsWithoutTheFitGroupAreAHundredPixelsShorter)
{
    MergeScene scene;
    using DF = CDlgFusion;
    struct Shown {
        int okTop = 0, cancelTop = 0, height = 0;
        bool fitVisible = false, rectoVersoVisible = false;
    };
    // Opens the dialog, measures it and cancels. The measurements are copied out because the
    // controls are gone once DoModal returns.
    const auto open = [](int fit, BOOL offer, const char* picture) {
        CDlgFusion dialog;
        // Both settings go in before the dialog is shown, as its layout depends on them.
        dialog.showFitGroup = fit;
        dialog.offerRectoVerso = offer;
        Shown shown;
        RunModal(dialog, [&] {
            QApplication::processEvents();
            // Also resizes the window to its contents, so it has to come before the positions are
            // taken.
            ExpectUnclipped(dialog, picture);
            // Mapped to the dialog, which gives comparable positions whatever widget the button
            // sits in.
            shown.okTop = Control(dialog, IDOK)->mapTo(dialog.m_hWnd, QPoint(0, 0)).y();
            shown.cancelTop = Control(dialog, IDCANCEL)->mapTo(dialog.m_hWnd, QPoint(0, 0)).y();
            shown.height = dialog.m_hWnd->height();
            shown.fitVisible = Control(dialog, DF::IDC_FIT)->isVisible();
            shown.rectoVersoVisible = Control(dialog, DF::IDC_RECTO_VERSO)->isVisible();
            Click(dialog, IDCANCEL);
        });
        return shown;
    };
    const Shown full = open(1, FALSE, "merge-options");
    const Shown small = open(0, FALSE, "merge-options-no-fit");
    EXPECT_TRUE(full.fitVisible);
    EXPECT_FALSE(small.fitVisible);
    // Only differences are compared, so the test holds whatever the font and its sizes. Buttons
    // and lower edge must move by the same amount, or a gap or a cut would be left at the bottom.
    EXPECT_EQ(full.okTop - small.okTop, DF::kFitGroupHeight);
    EXPECT_EQ(full.cancelTop - small.cancelTop, DF::kFitGroupHeight);
    EXPECT_EQ(full.height - small.height, DF::kFitGroupHeight);
    EXPECT_FALSE(full.rectoVersoVisible);
    EXPECT_TRUE(open(1, TRUE, "merge-options-recto-verso").rectoVersoVisible);
}
