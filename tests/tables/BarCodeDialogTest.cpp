// The barcode dialogs, driven as a user drives them: the properties dialog's
// defaults, typed and pasted digits, the type buttons and a barcode bound to
// a merge field; the type dialog's answers.
#include "tables/CBarCode.h"
#include "view/dialogs/tables/CDlgCodeBarres.h"
#include "tests/app/AppDialogUtil.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::WhenModal;

namespace barcode_dialog_test {

using D = CDlgCodeBarreProperties;

// Gives null when the control is no line edit.
QLineEdit* ModalEdit(int id) { return qobject_cast<QLineEdit*>(ModalControl(id)); }

TEST(BarCodeDialog, DefaultsTypedAndPastedDigits)
{
    D dialog;
    QString check, typed, pastedField;
    // Handed over before DoModal, which blocks: the steps run while the dialog is up, and the IDOK
    // click at their end is what lets DoModal return.
    WhenModal([&] {
        check = ModalEdit(D::IDC_EAN13_CHECK)->text();
        EXPECT_TRUE(ModalEdit(D::IDC_EAN13_DIGITS)->text().isEmpty());
        ClickModal(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(check, "0");
    EXPECT_EQ(dialog.m_nType, 0);
    EXPECT_EQ(dialog.m_strResult, CString("000000000000"));

    D typing;
    WhenModal([&] {
        QTest::keyClicks(ModalEdit(D::IDC_EAN13_DIGITS), "123");
        check = ModalEdit(D::IDC_EAN13_CHECK)->text();
        ClickModal(IDOK);
    });
    ASSERT_EQ(typing.DoModal(), IDOK);
    // Short input is filled with zeros on the left to twelve digits.
    EXPECT_EQ(typing.m_strResult, CString("000000000123"));
    // Check digit of 000000000123, with weights 1 and 3 in turn from the left: 3 * 1 + 1 * 2 + 3 *
    // 3 = 14, and 6 more make 20.
    EXPECT_EQ(check, "6");

    D pasting;
    WhenModal([&] {
        ModalEdit(D::IDC_EAN13_DIGITS)->setText("12a"); // a paste that slips past the keys
        pastedField = ModalEdit(D::IDC_EAN13_DIGITS)->text();
        ClickModal(IDOK);
    });
    ASSERT_EQ(pasting.DoModal(), IDOK);
    // The whole field is emptied, not just its letter, so the result is the zeros of an untouched
    // dialog.
    EXPECT_TRUE(pastedField.isEmpty());
    EXPECT_EQ(pasting.m_strResult, CString("000000000000"));
}

TEST(BarCodeDialog, TypeButtonsEnableTheirEditAndBoundBarcodesKeepTheirText)
{
    D dialog;
    // Each flag starts at the opposite of what is expected, so steps that never ran would fail the
    // test.
    bool ean13Enabled = true, code128Enabled = false, ean8Enabled = true;
    WhenModal([&] {
        qobject_cast<QRadioButton*>(ModalControl(D::IDC_CODE128))->click();
        QTest::keyClicks(ModalEdit(D::IDC_CODE128_TEXT), "ABC");
        ean13Enabled = ModalControl(D::IDC_EAN13_DIGITS)->isEnabled();
        code128Enabled = ModalControl(D::IDC_CODE128_TEXT)->isEnabled();
        ean8Enabled = ModalControl(D::IDC_EAN8_DIGITS)->isEnabled();
        ClickModal(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(ean13Enabled);
    EXPECT_TRUE(code128Enabled);
    EXPECT_FALSE(ean8Enabled);
    EXPECT_EQ(dialog.m_nType, 1);
    EXPECT_EQ(dialog.m_strResult, CString("ABC"));

    CBarCode bound;
    bound.Create(CRect(0, 0, 10, 10), CBarCode::kEan8);
    bound.SetValue("1234567", CBarCode::kEan8);
    // The mark and the field number in << >> tie the barcode to a merge field, so the dialog must
    // not let its value be edited.
    bound.SetInternalName("\xB5@<<2>>");
    D fromBarcode;
    fromBarcode.SetFromBarcode(bound);
    // Sum for 1234567 with weights 3 and 1: 3 * (1 + 3 + 5 + 7) + 2 + 4 + 6 = 60, so the check
    // digit is 0.
    EXPECT_EQ(fromBarcode.m_strEan8Check, CString("0"));
    EXPECT_EQ(fromBarcode.m_strEan13, CString("000000000000"));
    int enabled = 0;
    bool keysInAValue = true;
    WhenModal([&] {
        keysInAValue = qobject_cast<QLineEdit*>(QApplication::activeModalWidget()->focusWidget()) != nullptr;
        // Three types times three edits: nine looks, and not one may find an edit enabled.
        for (int type : {D::IDC_EAN13, D::IDC_CODE128, D::IDC_EAN8}) {
            qobject_cast<QRadioButton*>(ModalControl(type))->click();
            for (int edit : {D::IDC_EAN13_DIGITS, D::IDC_CODE128_TEXT, D::IDC_EAN8_DIGITS})
                enabled += ModalControl(edit)->isEnabled();
        }
        qobject_cast<QRadioButton*>(ModalControl(D::IDC_EAN13))->click();
        ClickModal(IDOK);
    });
    ASSERT_EQ(fromBarcode.DoModal(), IDOK);
    EXPECT_EQ(enabled, 0);
    EXPECT_FALSE(keysInAValue) << "the keys start in a value that cannot change";
    // The type follows the last button clicked, EAN-13, but the text is still the seven EAN-8
    // digits.
    EXPECT_EQ(fromBarcode.m_nType, 0);
    EXPECT_EQ(fromBarcode.m_strResult, CString("1234567")) << "the text prepared on opening";
}

// What is typed as the dialog opens lands in the value of its type and
// replaces what that shows.
TEST(BarCodeDialog, KeysStartInTheValueOfTheTypeAllOfItSelected)
{
    // A type of -1 with no value leaves the dialog as constructed, without a barcode; its ten
    // typed digits come back filled to twelve.
    struct Case {
        int type;
        const char* value;
        const char* typed;
        const char* result;
    } cases[] = {
        {-1, nullptr, "4006381333", "004006381333"},
        {CBarCode::kEan13, "123456789012", "978201234567", "978201234567"},
        {CBarCode::kEan8, "1234567", "7654321", "7654321"},
        {CBarCode::kCode128, "OLD-1", "PAV-2026-0042", "PAV-2026-0042"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CBarCode code;
        D dialog;
        if (c.value) {
            code.Create(CRect(0, 0, 10, 10), c.type);
            code.SetValue(c.value, c.type);
            dialog.SetFromBarcode(code);
        }
        WhenModal([&] {
            // The keys go to whatever has the focus, not to an edit looked up by its identifier,
            // since the starting focus is what is tested.
            QTest::keyClicks(QApplication::activeModalWidget()->focusWidget(), c.typed);
            ClickModal(IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_strResult, CString(c.result));
    }

}

TEST(BarCodeDialog, TypeDialogAnswersTypeAndShownNumber)
{
    CDlgCodeBarres dialog;
    WhenModal([] {
        qobject_cast<QRadioButton*>(ModalControl(CDlgCodeBarres::IDC_EAN8))->click();
        qobject_cast<QAbstractButton*>(ModalControl(CDlgCodeBarres::IDC_SHOW_NUMBER))->click();
        ClickModal(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nType, 2);
    // One click turned the number off, so the dialog opens with it shown.
    EXPECT_EQ(dialog.m_bShowNumber, 0);
}

} // namespace barcode_dialog_test
