/*
 * Runs real scans through SANE's test backend, first by direct calls and then through the modal
 * dialog. Each test calls UseTestBackend before any scan call, because SANE reads its
 * configuration folder once per process. The scan limits and the selected source outlive a single
 * call, so the tests put them back after changing them.
 */
#include "platform/imaging/LeadScan.h"
#include "tests/platform/imaging/SaneTestBackend.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QProgressDialog>
#include <QTimer>


TEST(LeadScan, TheTestBackendScansEachModeAndCancels)
{
    scan_test::UseTestBackend();
    const std::vector<ScanSource> sources = L_GetScanSources();
    ASSERT_FALSE(sources.empty());
    for (const ScanSource& s : sources)
        EXPECT_TRUE(s.name.startsWith("test:")) << s.name.toStdString();

    struct Case {
        int mode, bits;
    };
    for (const Case& c : {Case{SCAN_COLOUR, 24}, Case{SCAN_GREY, 8}, Case{SCAN_LINEART, 1}}) {
        SCOPED_TRACE(c.mode);
        struct_LEAD_Bitmap bitmap;
        int calls = 0;
        // The callback's result decides whether the scan goes on: the count is raised before the
        // comparison, so it returns true from the first call (1 > 0).
        ASSERT_EQ(L_ScanBitmap({"test:0", c.mode, 50}, &bitmap, [&](qint64, qint64) { return ++calls > 0; }), SUCCESS);
        EXPECT_TRUE(bitmap.Flags.Allocated);
        EXPECT_GT(bitmap.Width, 50);
        EXPECT_GT(bitmap.Height, 50);
        EXPECT_EQ(bitmap.BitsPerPixel, c.bits);
        EXPECT_EQ(bitmap.XResolution, 50);
        EXPECT_GT(calls, 0);
        L_FreeBitmap(&bitmap);
    }
    // A higher resolution gives more pixels.
    struct_LEAD_Bitmap low, high;
    ASSERT_EQ(L_ScanBitmap({"test:0", SCAN_GREY, 50}, &low), SUCCESS);
    ASSERT_EQ(L_ScanBitmap({"test:0", SCAN_GREY, 100}, &high), SUCCESS);
    EXPECT_GT(high.Width, low.Width);

    // Cancel from the progress, a missing device, a picture past the caps:
    // no bitmap.
    struct_LEAD_Bitmap none;
    EXPECT_EQ(L_ScanBitmap({"test:0", SCAN_COLOUR, 50}, &none, [](qint64, qint64) { return false; }),
              ERROR_SCAN_CANCELLED);
    EXPECT_FALSE(none.Flags.Allocated);
    EXPECT_EQ(L_ScanBitmap({"nothing:0", SCAN_COLOUR, 50}, &none), ERROR_SCAN_DEVICE);
    EXPECT_FALSE(none.Flags.Allocated);
    const LeadLimits limits = L_GetLimits();
    L_SetLimits({1000, limits.maxBytes});
    // Only a negative result is required here, not a particular error code.
    EXPECT_LT(L_ScanBitmap({"test:0", SCAN_COLOUR, 50}, &none), 0);
    L_SetLimits(limits);
    EXPECT_FALSE(none.Flags.Allocated);
}

TEST(LeadScan, TheDialogScansTheChosenSourceOrCancels)
{
    scan_test::UseTestBackend();
    L_SetSelectedScanSource("test:0");
    // OK at 75 dots per inch in grey.
    QTimer::singleShot(0, [] {
        // L_AcquireScan blocks in the dialog's own event loop, so this must be queued beforehand;
        // it runs once the dialog is the active modal widget.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        // The mode constant serves as the list index, so the combo box must keep its entries in
        // the order of the SCAN_ values.
        dialog->findChild<QComboBox*>("scanMode")->setCurrentIndex(SCAN_GREY);
        auto* dpi = dialog->findChild<QComboBox*>("scanResolution");
        // The entry is found by its item data, the number 75, so the wording of its label does not
        // matter.
        dpi->setCurrentIndex(dpi->findData(75));
        dialog->accept();
    });
    struct_LEAD_Bitmap bitmap;
    ASSERT_EQ(L_AcquireScan(nullptr, &bitmap), SUCCESS);
    EXPECT_EQ(bitmap.BitsPerPixel, 8);
    EXPECT_EQ(bitmap.XResolution, 75);
    // Cancel in the dialog.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    // The bitmap still describes the 75 dpi scan, so the check below also proves that a cancelled
    // call resets its output.
    EXPECT_EQ(L_AcquireScan(nullptr, &bitmap), ERROR_SCAN_CANCELLED);
    EXPECT_FALSE(bitmap.Flags.Allocated);
    L_SetSelectedScanSource({});
}
