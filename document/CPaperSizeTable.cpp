/*
 * Answers paper sizes by table index or by Windows paper code, with A4 wherever there is no better
 * answer. The constructor fills the table without touching the print system. GetAt, for the
 * printer's entry, and IsPrinterPortrait go through ReadPrinterOnce, which stores size and
 * orientation together and is const, so the members it fills are mutable. ReadPrinterDefault drops
 * that stored answer and asks again.
 */
#include "document/CPaperSizeTable.h"

#include "platform/gdi/DefaultPrinter.h"

namespace {

// A millimetre is 100,000 units: A4 is 210 by 297 mm.
constexpr CSize kA4(21000000, 29700000);

// The standard entries, in the order of the size list.
constexpr SIZE kStandard[24] = {
    {14800000, 21000000},  {21000000, 29700000}, {29700000, 42000000},
    {42000000, 59400000},  {59400000, 84100000}, {84100000, 118900000},
    {18200000, 25700000},  {25000000, 35400000}, {21590000, 27940000},
    {27940000, 43180000},  {43180000, 55880000}, {55880000, 86360000},
    {86360000, 111760000}, {21590000, 35560000}, {13970000, 21590000},
    {18415000, 26670000},  {11400000, 16200000}, {11400000, 22900000},
    {16200000, 22900000},  {22900000, 32400000}, {32400000, 45800000},
    {17600000, 12500000},  {17600000, 25000000}, {25000000, 35300000},
};

// Windows paper codes 1 to 41; {0, 0} for codes without a size of their own.
constexpr SIZE kPaperCodes[42] = {
    {0, 0},
    {21590000, 27940000}, {21590000, 27940000}, {27940000, 43180000}, // 1-3
    {43180000, 27940000}, {21590000, 35560000}, {13970000, 21590000}, // 4-6
    {18415000, 26670000}, {29700000, 42000000}, {21000000, 29700000}, // 7-9
    {21000000, 29700000}, {14800000, 21000000}, {25000000, 35400000}, // 10-12
    {18200000, 25700000}, {21590000, 33020000}, {21590000, 33020000}, // 13-15
    {25400000, 35560000}, {27940000, 43180000}, {21590000, 27940000}, // 16-18
    {9843000, 22543000},  {10478000, 24130000}, {11430000, 26353000}, // 19-21
    {12065000, 27940000}, {12700000, 29210000}, {43180000, 55880000}, // 22-24
    {55880000, 86360000}, {86360000, 111760000}, {11000000, 22000000}, // 25-27
    {16200000, 22900000}, {32400000, 45800000}, {22900000, 32400000}, // 28-30
    {11400000, 16200000}, {11400000, 22900000}, {25000000, 35300000}, // 31-33
    {17600000, 25000000}, {17600000, 12500000}, {11000000, 23000000}, // 34-36
    {9843000, 19050000},  {9208000, 15748000},  {37783000, 27940000}, // 37-39
    {21590000, 30480000}, {21590000, 33020000},                       // 40-41
};

} // namespace

CPaperSizeTable::CPaperSizeTable()
{
    for (int i = 0; i < 24; ++i)
        m_sizes[i] = kStandard[i];
    // The standard sizes end at index 23; 24 (printer) and 25 (custom) start as A4 so that they
    // hold a usable size before they are set.
    m_sizes[kCount - 2] = kA4;
    m_sizes[kCount - 1] = kA4;
}

CSize CPaperSizeTable::SizeOfPaperCode(int code)
{
    if (code < 1 || code > 41)
        return kA4;
    // The code is the index itself, entry 0 being a filler: code 9 gives 210 by 297 mm. The test
    // above keeps the index within the 42 entries.
    return CSize(kPaperCodes[code]);
}

void CPaperSizeTable::ReadPrinterDefault()
{
    m_bPrinterRead = false;
    ReadPrinterOnce();
}

void CPaperSizeTable::ReadPrinterOnce() const
{
    if (m_bPrinterRead)
        return;
    // Set before asking, so that a failed query is remembered too and not repeated at each call.
    m_bPrinterRead = true;
    PrinterSettings settings;
    if (!GetDefaultPrinterSettings(settings)) {
        m_bPrinterPortrait = TRUE;
        m_sizes[m_nCount - 2] = kA4;
        return;
    }
    m_bPrinterPortrait = settings.dmOrientation == DMORIENT_PORTRAIT;
    m_sizes[m_nCount - 2] = SizeOfPaperCode(settings.dmPaperSize);
}

CSize CPaperSizeTable::GetAt(int index) const
{
    // Only this entry needs the printer; other indices are answered without waiting for it.
    if (index == m_nCount - 2)
        ReadPrinterOnce();
    return index >= 0 && index < m_nCount ? m_sizes[index] : kA4;
}

BOOL CPaperSizeTable::IsPrinterPortrait() const
{
    ReadPrinterOnce();
    return m_bPrinterPortrait;
}
