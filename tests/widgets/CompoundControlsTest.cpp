/*
 * Drives three controls through real Qt mouse events on a dialog opened afresh for each test: a
 * date combo with a calendar button, an edit with a picture-choosing button, and a combo that
 * draws items in symbol faces. The fixture opens the dialog, and each test creates its controls as
 * children of it. Where a click opens a modal window, the reply is queued with WhenModal before
 * the click, because the click returns only once that window has closed. Results are then read
 * back through the controls' own getters, window rectangles and drawn pixels.
 */
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/FontFace.h"
#include "platform/gdi/SysColors.h"
#include "platform/win/CDialogTemplate.h"
#include "tests/common/TestUtil.h"
#include "tests/widgets/UioTestUtil.h"
#include "widgets/CComboSymboleTexte.h"
#include "widgets/CEditInputPicture.h"
#include "widgets/CInputDate.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <cstring>
#include <gtest/gtest.h>

namespace {

constexpr UINT kHostTemplate = 9803;

// The registration runs during static initialisation, so the template is known before a fixture
// constructs its dialog. The bool gives that call somewhere to live and lets SetUp check it.
const bool hostRegistered = CDialogTemplate::Register(kHostTemplate, [](CDialogTemplate& t) {
    t.Window()->setMinimumSize(500, 300);
});

// The user's day and month names for one test.
class ScopedTimeLocale {
public:
    // setlocale with a null name only asks for the current locale. The answer is copied into a
    // string at once, because the next setlocale call may overwrite the storage it points to.
    explicit ScopedTimeLocale(const char* name) : m_old(std::setlocale(LC_TIME, nullptr))
    {
        // A refused name leaves the locale as it was, so the destructor is harmless in that case
        // too.
        m_ok = std::setlocale(LC_TIME, name) != nullptr;
    }
    // The locale belongs to the whole process: without this, later tests would format their dates
    // in French.
    ~ScopedTimeLocale() { std::setlocale(LC_TIME, m_old.c_str()); }
    bool ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok = false;
};

class CompoundControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(hostRegistered);
        dlg.Open();
    }
    // Runs inside once the next modal window is up.
    static void WhenModal(std::function<void(QWidget*)> inside)
    {
        // The zero timer cannot fire before control returns to an event loop, which here is the
        // loop of the modal window opened by the caller's next click. The callback is captured by
        // value because WhenModal has returned by then. What it captures by reference stays alive,
        // since the caller is still blocked in its click. It has to bring about the closing of the
        // window, or that click does not return.
        QTimer::singleShot(0, [inside] {
            QWidget* modal = nullptr;
            // A failed assertion here leaves only this lambda, not the test that called WhenModal.
            ASSERT_TRUE(QTest::qWaitFor([&] { return (modal = QApplication::activeModalWidget()) != nullptr; }));
            inside(modal);
        });
    }

    uio_test::RecordingDialog dlg{kHostTemplate};
};

CString ComboText(const CComboBox& combo, int i)
{
    CString s;
    combo.GetLBText(i, s);
    return s;
}

TEST_F(CompoundControls, DateFormsKeepTheChosenForm)
{
    ScopedTimeLocale french("fr_FR.UTF-8");
    ASSERT_TRUE(french.ok()) << "the fr_FR.UTF-8 locale is needed (locales-all)";
    CInputDate date;
    ASSERT_TRUE(date.Create(CBS_DROPDOWNLIST | WS_VISIBLE, CRect(10, 10, 210, 30), &dlg, 4001));
    EXPECT_EQ(date.GetCount(), 7); // today's date at creation
    date.SetDate(COleDateTime(2024, 3, 5, 14, 30, 0));
    const char* const expected[] = {"05/03/2024", "03/05/2024", "mardi 05 mars 2024", "05 mars 2024",
                                    "05 mars 2024", "2024-03-05", "mars 2024"};
    // The item order is part of the contract: callers choose a form by its index, as SetCurSel(2)
    // and SetCurSel(5) do in these tests.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ComboText(date, i), expected[i]) << i;
    date.SetCurSel(2);
    // A new date rewrites the item texts, and the selection must survive that: form 2 stays
    // selected and now reads as the new day in full.
    date.SetDate(COleDateTime(2025, 12, 25, 0, 0, 0));
    EXPECT_EQ(date.GetCurSel(), 2);
    CString shown;
    date.GetDate(shown);
    EXPECT_EQ(shown, CString::FromQString(QString::fromUtf8("jeudi 25 décembre 2025")));
    // There is no 30 February, so the date is invalid and the item says so instead of rolling over
    // to 2 March.
    date.SetDate(COleDateTime(2025, 2, 30, 0, 0, 0));
    EXPECT_EQ(ComboText(date, 0), "Invalid DateTime");

    // The button beside it, counted in its width.
    CRect combo, button;
    date.GetWindowRect(&combo);
    date.GetDateButton()->GetWindowRect(&button);
    EXPECT_EQ(button.left, combo.right + 3);
    EXPECT_EQ(date.GetControlWidth(), combo.Width() + 24);

    // The control needs a parent to be created in; a null one makes Create report failure.
    CInputDate orphan;
    EXPECT_FALSE(orphan.Create(CBS_DROPDOWNLIST, CRect(0, 0, 100, 20), nullptr, 4002));
}

TEST_F(CompoundControls, CalendarDaySetsTheDateAtMidnight)
{
    CInputDate date;
    ASSERT_TRUE(date.Create(CBS_DROPDOWNLIST | WS_VISIBLE, CRect(10, 10, 210, 30), &dlg, 4001));
    // This form holds digits only, so the comparison at the end does not depend on the language of
    // the day and month names.
    date.SetCurSel(5); // "%Y-%m-%d"
    WhenModal([](QWidget* modal) {
        auto* calendar = modal->findChild<QCalendarWidget*>();
        ASSERT_NE(calendar, nullptr);
        auto* table = calendar->findChild<QTableView*>();
        ASSERT_NE(table, nullptr);
        // Row 0 holds the day names. The 15th is sought because the neighbouring months' days that
        // fill the ends of the grid never reach it, while a 1 or a 30 could appear twice.
        for (int row = 1; row < table->model()->rowCount(); ++row)
            for (int col = 0; col < table->model()->columnCount(); ++col) {
                const QModelIndex index = table->model()->index(row, col);
                if (index.data().toString() == "15") {
                    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
                    return;
                }
            }
        FAIL() << "no 15th in the calendar";
    });
    // The day is clicked while this call is still running, and that one click must both choose the
    // date and close the calendar.
    QTest::mouseClick(date.GetDateButton()->m_hWnd, Qt::LeftButton);
    // The control starts on today's date, so the calendar opens on the current month. Every month
    // has a 15th, so the expected date is always valid.
    QDate day = QDate::currentDate();
    day.setDate(day.year(), day.month(), 15);
    CString shown;
    date.GetDate(shown);
    EXPECT_EQ(shown.ToQString(), day.toString("yyyy-MM-dd"));
}

TEST_F(CompoundControls, ThreePointsChoosesAPictureInThePreviewDialog)
{
    pavo_test::ScratchDir scratch;
    QImage blue(20, 20, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QString picture = scratch.file("blue.png");
    blue.save(picture);

    CEditInputPicture edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER, CRect(10, 50, 210, 72), &dlg, 5001));
    CString text;
    edit.GetButton()->GetWindowText(text);
    EXPECT_EQ(text, "...");
    CRect rect, button;
    edit.GetWindowRect(&rect);
    edit.GetButton()->GetWindowRect(&button);
    // The button starts 3 pixels after the edit, is 24 wide (3 + 24 = 27) and shares the edit's
    // top and bottom.
    EXPECT_EQ(button, CRect(rect.right + 3, rect.top, rect.right + 27, rect.bottom));
    EXPECT_EQ(edit.GetControlWidth(), rect.Width() + 24);

    QString title;
    WhenModal([&](QWidget* modal) {
        auto* fd = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(fd, nullptr);
        // The title is copied while the dialog is up, for the check made after the click has
        // returned.
        title = fd->windowTitle();
        fd->selectFile(picture);
        // Queued, so that this callback returns before the dialog is accepted from its own event
        // loop.
        QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
    });
    QTest::mouseClick(edit.GetButton()->m_hWnd, Qt::LeftButton);
    EXPECT_EQ(title, "Select a Picture");
    edit.GetWindowText(text);
    EXPECT_EQ(text.ToQString(), picture);

    CEditInputPicture orphan;
    EXPECT_FALSE(orphan.Create(WS_VISIBLE, CRect(0, 0, 100, 20), nullptr, 5002));
}

// Gives the family that the platform really uses for a face and character set. The machine may
// replace Symbol by another font, so the test compares with this result and not with a fixed name.
QString MappedFamily(const char* face, BYTE charSet)
{
    LOGFONT lf;
    lf.lfHeight = -12;
    lf.lfCharSet = charSet;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    CFont font;
    font.CreateFontIndirect(&lf);
    return CFont::Realize(HFONT(font.m_hObject))->Raw().familyName();
}

TEST_F(CompoundControls, SymbolComboShowsItemsInTheirFaces)
{
    CComboSymboleTexte combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE, CRect(10, 100, 210, 124), &dlg, 6001));
    EXPECT_TRUE(combo.GetStyle() & CBS_OWNERDRAWVARIABLE);
    // The result is a success flag, not an index: both calls give 1, although the items are at 0
    // and 1.
    EXPECT_EQ(combo.AddItem(CString("Texte")), 1);
    // The item is given as a character code; 0x41 is "A", the text it is later found by.
    EXPECT_EQ(combo.AddItem(0x41, "Symbol"), 1);
    QLineEdit* field = qobject_cast<QComboBox*>(combo.m_hWnd)->lineEdit();
    ASSERT_NE(field, nullptr);

    combo.SetWindowText("z");
    combo.SetSelectedItem("B", "Symbol"); // not in the list: the text stays, in the face
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(field->text(), "z");
    EXPECT_EQ(combo.GetFace(), "Symbol");
    EXPECT_EQ(field->font().family(), MappedFamily("Symbol", SYMBOL_CHARSET));
    CString text, face;
    combo.GetSelectedItem(text, face);
    EXPECT_EQ(text, "z");
    EXPECT_EQ(face, "Symbol");

    combo.SetSelectedItem("A", "Symbol");
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(field->text(), "A");
    combo.GetSelectedItem(text, face);
    EXPECT_EQ(text, "A");
    EXPECT_EQ(face, "Symbol");

    combo.SetSelectedItem("Texte", "");
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_TRUE(combo.GetFace().IsEmpty());
    combo.GetSelectedItem(text, face);
    EXPECT_EQ(text, "Texte");
    EXPECT_TRUE(face.IsEmpty());

    // A selected item is drawn on the highlight colour.
    combo.SetItemHeight(20);
    EXPECT_EQ(combo.MeasureItem(), 20);
    QImage item(100, 20, QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&item);
    combo.DrawItem(dc, RECT{0, 0, 100, 20}, 1, true, false);
    dc.DeleteDC();
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // The last pixel of the 100 by 20 item lies far from the letter, so it shows that the
    // background fills the whole rectangle. A COLORREF keeps red in its low byte, unlike a QRgb,
    // hence the split into components.
    EXPECT_EQ(item.pixel(99, 19), qRgb(GetRValue(highlight), GetGValue(highlight), GetBValue(highlight)));
}

} // namespace
