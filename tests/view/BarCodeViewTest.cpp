// Barcodes in the view: "Code barre..." places one whose dialog opens at the
// drop (Cancel still places it), a merge barcode takes its record's value
// without the dialog, and the properties dialog's answer is one undo step.
#include "data/CMergeDataSource.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "resources/CommandIds.h"
#include "tables/CBarCode.h"
#include "view/dialogs/tables/CDlgCodeBarres.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/view/MouseScene.h"
#include "tests/view/ViewCommands.h"
#include "undo/CTaskStack.h"
#include "view/input/MouseStates.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::WhenModal;
using view_test::Command;
using D = CDlgCodeBarreProperties;

namespace barcode_view_test {

// Walks the page's children in page order and keeps those that cast to a barcode. GetNextChild
// moves pos on, so the loop header needs no step of its own, and a page without barcodes gives an
// empty vector.
std::vector<CBarCode*> Barcodes(view_test::MouseScene& s)
{
    std::vector<CBarCode*> found;
    for (POSITION pos = s.Page()->GetFirstChildPosition(nullptr); pos;)
        if (auto* p = dynamic_cast<CBarCode*>(s.Page()->GetNextChild(&pos)))
            found.push_back(p);
    return found;
}

TEST(BarCodeView, InsertedBarcodeAsksAtTheDropAndCancelStillPlacesIt)
{
    view_test::MouseScene s;
    Command(s, ID_INSERT_BARCODE);
    ASSERT_EQ(s.view.GetMouseState(), MS_PLACE_BARCODE);
    // The answer is queued before the click, because the click does not return while the modal
    // dialog is open.
    WhenModal([] {
        QTest::keyClicks(qobject_cast<QLineEdit*>(ModalControl(D::IDC_EAN13_DIGITS)), "123456789012");
        qobject_cast<QRadioButton*>(ModalControl(D::IDC_ROTATION_90))->click();
        ClickModal(IDOK);
    });
    s.view.OnMouseMove(0, CPoint(200, 150));
    s.Click(CPoint(200, 150));
    ASSERT_EQ(Barcodes(s).size(), 1u);
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    CBarCode* code = Barcodes(s)[0];
    EXPECT_EQ(code->GetText(), CString("123456789012"));
    // Twelve digits were typed, so the last element is the EAN-13 check digit: 26 from the odd
    // places plus 3 x 22 from the even ones is 92, and 8 brings it to 100.
    EXPECT_EQ(code->GetElements().back(), 8);
    EXPECT_EQ(code->m_nRotation, 1);

    Command(s, ID_INSERT_BARCODE);
    WhenModal([] { ClickModal(IDCANCEL); });
    s.view.OnMouseMove(0, CPoint(300, 250));
    s.Click(CPoint(300, 250));
    ASSERT_EQ(Barcodes(s).size(), 2u);
    EXPECT_EQ(s.Tasks().GetCount(), 2);
}

TEST(BarCodeView, MergeBarcodeTakesItsValueWithoutTheDialog)
{
    view_test::MouseScene s;
    auto* source = new CMergeDataSource;
    source->m_nFields = 2;
    // Index 21 is the last of 22 entries, so the array is sized before it is written.
    source->m_arrDisplay.SetSize(22);
    source->m_arrDisplay[21] = "1234567";
    s.doc.m_pMergeSource = source;
    auto* code = new CBarCode;
    code->Create(CRect(0, 0, 3000000, 2000000), CBarCode::kEan8);
    code->SetInternalName("\xB5@<<1>>");
    // The object is handed to the view directly, in place of the insert command, so that it
    // already has its type and internal name when the placement starts. No value is set on it
    // here.
    s.view.m_pPlacingObject = code;
    s.view.BeginPlacement(MS_PLACE_BARCODE);
    s.view.OnMouseMove(0, CPoint(200, 150));
    s.Click(CPoint(200, 150)); // no dialog: a modal one would never close
    ASSERT_EQ(Barcodes(s).size(), 1u);
    EXPECT_EQ(Barcodes(s)[0]->GetText(), CString("1234567"));
}

TEST(BarCodeView, PropertiesAnswerIsOneUndoStep)
{
    view_test::MouseScene s;
    auto* code = new CBarCode;
    code->Create(CRect(0, 0, 3000000, 2000000), CBarCode::kEan13);
    code->SetValue("123456789012", CBarCode::kEan13);
    // The page's own position is added, which puts the barcode 1000000 units inside the page on
    // both axes.
    const POINT at{s.Page()->m_ptPosition.x + 1000000, s.Page()->m_ptPosition.y + 1000000};
    s.Page()->AddOffsetsHead(&at);
    s.Page()->AddChildHead(at.x, at.y, code);
    code->SetParent(s.Page());
    s.Page()->SelectObject(code, FALSE);
    QString shown;
    WhenModal([&] {
        // Read while the dialog is still open and before another type is chosen; the field shows
        // the twelve data digits without the check digit.
        shown = qobject_cast<QLineEdit*>(ModalControl(D::IDC_EAN13_DIGITS))->text();
        qobject_cast<QRadioButton*>(ModalControl(D::IDC_CODE128))->click();
        QTest::keyClicks(qobject_cast<QLineEdit*>(ModalControl(D::IDC_CODE128_TEXT)), "ABC");
        ClickModal(IDOK);
    });
    Command(s, ID_OBJECT_PROPERTIES_ALT);
    EXPECT_EQ(shown, "123456789012");
    // The barcode was put on the page by direct calls, so the one task counted is the dialog's
    // answer, holding both the new type and the new text.
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_EQ(code->GetType(), CBarCode::kCode128);
    EXPECT_EQ(code->GetText(), CString("ABC"));
    s.Tasks().Undo();
    EXPECT_EQ(code->GetType(), CBarCode::kEan13);
    EXPECT_EQ(code->GetText(), CString("123456789012"));
}

} // namespace barcode_view_test
