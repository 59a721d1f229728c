// The printer calibration dialog: values shown in the user's unit and
// notation, stored in document units per printer, written by OK and
// "Appliquer" only.
#include "app/CDlgPrinterCalibration.h"
#include "platform/win/AfxCommandIds.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/app/AppFixture.h"

#include <QLineEdit>
#include <QLocale>

namespace {

class PrinterCalibrationDialog : public AppFixture {
protected:
    PrinterCalibrationDialog() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    ~PrinterCalibrationDialog() override { QLocale::setDefault(m_kept); }

    const QLocale m_kept; // the default before the test

    static QString Text(int id)
    {
        auto* edit = qobject_cast<QLineEdit*>(pavo_test::ModalControl(id));
        return edit ? edit->text() : QString();
    }
    // Runs the dialog on two printers, the second the default, in millimetres.
    int Run(std::function<void()> steps)
    {
        pavo_test::WhenModal(steps);
        CDlgPrinterCalibration dialog({"Bureau", "Atelier HP"}, "atelier", 0.01, "mm");
        return int(dialog.DoModal());
    }
};

using DCal = CDlgPrinterCalibration;

TEST_F(PrinterCalibrationDialog, OffsetsShownInMillimetresAndStoredPerPrinter)
{
    m_app->WriteProfileString("Devices", "Atelier HP", "150000 0 0 -20000 100.00 80.00 2");
    QString shownX, shownY, shownZoom;
    bool right = false;
    Run([&] {
        shownX = Text(DCal::IDC_LANDSCAPE_X);
        shownY = Text(DCal::IDC_PORTRAIT_Y);
        shownZoom = Text(DCal::IDC_PORTRAIT_ZOOM);
        right = qobject_cast<QAbstractButton*>(pavo_test::ModalControl(DCal::IDC_RIGHT))->isChecked();
        pavo_test::TypeAndLeave(DCal::IDC_PORTRAIT_X, "2,5");
        pavo_test::ClickModal(IDOK);
    });
    EXPECT_EQ(shownX, "1,5");
    EXPECT_EQ(shownY, "-0,2");
    EXPECT_EQ(shownZoom, "80,00");
    EXPECT_TRUE(right);
    EXPECT_STREQ(m_app->GetProfileString("Devices", "Atelier HP", "").GetString(),
                 "150000 250000 0 -20000 100.00 80.00 2");
    // OK writes every listed printer, with the defaults where none was kept.
    EXPECT_STREQ(m_app->GetProfileString("Devices", "Bureau", "").GetString(), "0 0 0 0 100.00 100.00 1");
    EXPECT_EQ(GetPrinterCalibrationOffset("Atelier HP", TRUE), CPoint(312500, -25000)); // divided by the 80 % zoom
}

TEST_F(PrinterCalibrationDialog, CancelLeavesTheProfile)
{
    m_app->WriteProfileString("Devices", "Bureau", "1 2 3 4 100.00 100.00 0");
    Run([&] {
        pavo_test::TypeAndLeave(DCal::IDC_LANDSCAPE_ZOOM, "300");
        pavo_test::ClickModal(IDCANCEL);
    });
    EXPECT_STREQ(m_app->GetProfileString("Devices", "Bureau", "").GetString(), "1 2 3 4 100.00 100.00 0");
    EXPECT_STREQ(m_app->GetProfileString("Devices", "Atelier HP", "").GetString(), "");
}

} // namespace
