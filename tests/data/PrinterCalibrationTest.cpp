// Printer calibration records: reading a stored record as outside input,
// writing it back, and the printing offset its zoom gives.
#include "data/PrinterCalibration.h"

#include <gtest/gtest.h>

#include <clocale>

// Fields are read by position, landscape before portrait in each pair. An unreadable or absent
// field takes its default without shifting those after it, as "x 2 y 4" shows. Offsets and finite
// zooms are clamped to their bounds (9999 gives 500), but an alignment of 7 or -1 goes back to 1.
TEST(PrinterCalibration, RecordsReadWithDefaultsAndBounds)
{
    struct Case {
        const char* record;
        PrinterCalibration expected;
    } cases[] = {
        {"", {}},
        {"0 0 0 0 100.00 100.00 1", {}},
        {"150000 -2 3 4 75.50 120.25 2", {150000, -2, 3, 4, 75.5, 120.25, 2}},
        // A zoom of 0 would divide the offset by zero: the smallest zoom.
        {"0 0 0 0 0.00 0.00", {0, 0, 0, 0, 50, 50, 1}},
        {"1 2 3", {1, 2, 3, 0, 100, 100, 1}},
        {"x 2 y 4 abc 9999 7", {0, 2, 0, 4, 100, 500, 1}},
        {"99999999999 -99999999999 0 0 nan inf -1",
         {PrinterCalibration::kMaxOffset, -PrinterCalibration::kMaxOffset, 0, 0, 100, 100, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const PrinterCalibration r = ParsePrinterCalibration(c.record);
        const PrinterCalibration& e = c.expected;
        EXPECT_EQ(r.landscapeX, e.landscapeX);
        EXPECT_EQ(r.portraitX, e.portraitX);
        EXPECT_EQ(r.landscapeY, e.landscapeY);
        EXPECT_EQ(r.portraitY, e.portraitY);
        EXPECT_DOUBLE_EQ(r.landscapeZoom, e.landscapeZoom);
        EXPECT_DOUBLE_EQ(r.portraitZoom, e.portraitZoom);
        EXPECT_EQ(r.alignment, e.alignment);
    }
}

TEST(PrinterCalibration, WrittenWithAPointAndReadBack)
{
    const char* kept = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string it returned.
    const std::string before = kept ? kept : "C";
    // A French locale prints a decimal comma, which must not reach the record. Where this locale
    // is not installed the call changes nothing, and the checks run under the previous one.
    std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    EXPECT_STREQ(FormatPrinterCalibration(PrinterCalibration()).GetString(), "0 0 0 0 100.00 100.00 1");
    PrinterCalibration c;
    c.landscapeX = 150000; // 1,5 mm
    c.portraitZoom = 50;
    c.alignment = 2;
    const CString text = FormatPrinterCalibration(c);
    EXPECT_STREQ(text.GetString(), "150000 0 0 0 100.00 50.00 2");
    EXPECT_EQ(ParsePrinterCalibration(text).landscapeX, 150000);
    // The locale belongs to the whole process, so later tests would inherit it.
    std::setlocale(LC_NUMERIC, before.c_str());
}

// The offset is multiplied by 100 / zoom: 100000 at 50 % gives 200000, and -10001 at 200 % gives
// -5000.5, cut to -5000. TRUE selects the portrait values.
TEST(PrinterCalibration, OffsetScaledByTheOrientationsZoom)
{
    PrinterCalibration c;
    c.portraitX = 100000;
    c.portraitY = 200000;
    c.portraitZoom = 50;
    c.landscapeX = 30000;
    c.landscapeY = -10001;
    c.landscapeZoom = 200;
    EXPECT_EQ(CalibrationOffset(c, TRUE), CPoint(200000, 400000));
    EXPECT_EQ(CalibrationOffset(c, FALSE), CPoint(15000, -5000)); // truncated toward zero
    // No application profile or no name: unshifted.
    EXPECT_EQ(GetPrinterCalibrationOffset("", TRUE), CPoint(0, 0));
}
