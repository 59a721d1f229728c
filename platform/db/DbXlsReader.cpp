// .xls workbooks (BIFF) through FreeXL, which reads out of bounds on some
// damaged files: the program reads them through the reader program.
#include "platform/db/DbReaders.h"

#include "platform/db/DbReaderProcess.h"

#include "platform/win/UiNumbers.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include "platform/win/LateLibrary.h"

#include "LateLibraries.h"

#include <freexl.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

namespace {

constexpr const char* kXlsDamaged = "Le classeur est endommagé ou n'est pas un classeur Excel 97-2003.";

#define PAVO_FREEXL_FUNCTIONS(F) \
    F(freexl_open) F(freexl_close) F(freexl_get_info) F(freexl_get_worksheet_name) \
    F(freexl_select_active_worksheet) F(freexl_worksheet_dimensions) F(freexl_get_cell_value)

struct FreexlApi {
    PAVO_FREEXL_FUNCTIONS(PAVO_LATE_MEMBER)
};

LateLibrary& FreexlLibraryFile()
{
    static LateLibrary library(PAVO_LIBRARY_FREEXL, AFX_IDS_LATE_DATA);
    return library;
}

// FreeXL, opened at the first workbook; null when it cannot be: workbooks
// are then read from their own records where they can be, else the
// library's message is the reader's answer.
const FreexlApi* FreexlLibrary()
{
    return FreexlLibraryFile().Table<FreexlApi>([](LateLibrary& lib, FreexlApi& api) {
        return PAVO_FREEXL_FUNCTIONS(PAVO_LATE_BIND_MEMBER) true;
    }, false);
}

const FreexlApi& Freexl() { return *FreexlLibrary(); }

class XlsFile {
public:
    explicit XlsFile(const CString& path)
    {
        if (FreexlLibrary())
            m_rc = Freexl().freexl_open(path.ToUtf8().c_str(), &m_handle);
    }
    ~XlsFile()
    {
        if (m_handle)
            Freexl().freexl_close(m_handle);
    }
    XlsFile(const XlsFile&) = delete;
    XlsFile& operator=(const XlsFile&) = delete;
    bool IsOpen() const { return m_rc == FREEXL_OK && m_handle; }
    const void* Handle() const { return m_handle; }

private:
    const void* m_handle = nullptr;
    int m_rc = -1;
};

bool OpenXls(const XlsFile& xls, CString& error)
{
    unsigned int protection = 0;
    if (!xls.IsOpen()) {
        error = CString::FromUtf8(kXlsDamaged);
        return false;
    }
    if (Freexl().freexl_get_info(xls.Handle(), FREEXL_BIFF_PASSWORD, &protection) == FREEXL_OK &&
        protection == FREEXL_BIFF_OBFUSCATED) {
        error = CString::FromUtf8("Le classeur est protégé par un mot de passe.");
        return false;
    }
    return true;
}

bool SheetNames(const XlsFile& xls, std::vector<CString>& names)
{
    unsigned int count = 0;
    if (Freexl().freexl_get_info(xls.Handle(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count > 65535)
        return false;
    for (unsigned int i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (Freexl().freexl_get_worksheet_name(xls.Handle(), (unsigned short)i, &name) != FREEXL_OK || !name)
            return false;
        names.push_back(CString::FromUtf8(name));
    }
    return true;
}

// Excel's General format, as a text conversion writes it: up to ten
// significant digits, the user's decimal separator.
CString GeneralNumber(double value)
{
    CString text = FormatUiNumber("%.10G", value);
    return text;
}

bool ParseIsoDate(const char* text, int& y, int& mo, int& d, int& h, int& mi, int& s)
{
    y = mo = d = h = mi = s = 0;
    return std::sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) >= 3 && mo >= 1 && mo <= 12 &&
           d >= 1 && d <= 31;
}

CDbVariant CellValue(const FreeXL_CellValue& cell, bool asText)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        if (asText) {
            CString text;
            text.Format("%d", cell.value.int_value);
            return CDbVariant(text);
        }
        return CDbVariant(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        if (!std::isfinite(cell.value.double_value))
            return CDbVariant::Null();
        if (asText)
            return CDbVariant(GeneralNumber(cell.value.double_value));
        return CDbVariant(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        if (!cell.value.text_value)
            return CDbVariant::Null();
        return CDbVariant(CString::FromUtf8(cell.value.text_value));
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: {
        int y, mo, d, h, mi, s;
        if (!cell.value.text_value || !ParseIsoDate(cell.value.text_value, y, mo, d, h, mi, s))
            return CDbVariant::Null();
        if (asText) {
            const QDate date(y, mo, d);
            return CDbVariant(CString::FromQString(QLocale().toString(date, QLocale::ShortFormat)));
        }
        CDbVariant v;
        v.vt = VT_DATE;
        v.dblVal = OleDateFromYmd(y, mo, d, h, mi, s);
        return v;
    }
    case FREEXL_CELL_TIME:
        if (!cell.value.text_value)
            return CDbVariant::Null();
        return CDbVariant(CString(cell.value.text_value));
    default:
        return CDbVariant::Null();
    }
}

// A workbook FreeXL cannot open or finds no sheet in: its version when it
// is one that is not read, else the damaged workbook's message.
CString OpenFailure(const CString& path)
{
    std::string bytes;
    CString ignored;
    XlsStoredValues stored;
    if (ReadWholeFile(path, bytes, ignored) && ReadXlsStoredValues(bytes, stored) && stored.version >= 2 &&
        stored.version <= 5) {
        const char* name = stored.version == 5 ? "Excel 5.0/95 (BIFF5)"
                           : stored.version == 4 ? "Excel 4.0 (BIFF4)"
                           : stored.version == 3 ? "Excel 3.0 (BIFF3)"
                                                 : "Excel 2.x (BIFF2)";
        return CString::FromUtf8("Le classeur est au format ") + name +
               CString::FromUtf8(", que Pavonel ne lit pas : enregistrez-le au format Excel 97-2003 (.xls) ou "
                                 "Excel (.xlsx).");
    }
    return CString::FromUtf8(kXlsDamaged);
}

// The date of an Excel day number as FreeXL counts it (1900 as a leap
// year, as Excel shows it), so that a formula's date reads like a date cell.
void ExcelDate(int days, bool from1904, int& y, int& mo, int& d)
{
    y = from1904 ? 1904 : 1900;
    mo = 1;
    d = from1904 ? 2 : 1;
    for (int left = days - 1; left > 0;) {
        const int monthDays = mo == 2 ? (y % 4 == 0 ? 29 : 28) : (mo == 4 || mo == 6 || mo == 9 || mo == 11) ? 30 : 31;
        if (d + left <= monthDays) {
            d += left;
            break;
        }
        left -= monthDays - d + 1;
        d = 1;
        if (++mo > 12) {
            mo = 1;
            ++y;
        }
    }
}

// A number Excel stored with a formula: in a date or time format, the
// date, date and time or time FreeXL gives for such a cell.
CDbVariant StoredNumber(double value, XlsDateFormat format, bool from1904, bool asText)
{
    // Beyond Excel's last date (31 December 9999) a number stays a number.
    if (format == XlsDateFormat::None || value < 0 || value >= 2958466)
        return asText ? CDbVariant(GeneralNumber(value)) : CDbVariant(value);
    const int days = int(std::floor(value));
    const int seconds = int(std::lround((value - days) * 86400));
    const int h = seconds / 3600, mi = seconds / 60 % 60, s = seconds % 60;
    int y, mo, d;
    ExcelDate(days, from1904, y, mo, d);
    char text[40];
    FreeXL_CellValue cell{};
    cell.value.text_value = text;
    if (format == XlsDateFormat::Time) {
        cell.type = FREEXL_CELL_TIME;
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, mi, s);
    } else if (format == XlsDateFormat::DateTime) {
        cell.type = FREEXL_CELL_DATETIME;
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
    } else {
        cell.type = FREEXL_CELL_DATE;
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, mo, d);
    }
    return CellValue(cell, asText);
}

// A value Excel stored, as the reader gives FreeXL's.
CDbVariant StoredValue(const XlsStoredCell& cell, bool from1904, bool asText)
{
    const CDbVariant& value = cell.value;
    if (value.vt == VT_R8)
        return StoredNumber(value.dblVal, cell.format, from1904, asText);
    if (value.vt == VT_I4) {
        if (cell.format != XlsDateFormat::None)
            return StoredNumber(double(value.intVal), cell.format, from1904, asText);
        FreeXL_CellValue integer{};
        integer.type = FREEXL_CELL_INT;
        integer.value.int_value = int(value.intVal);
        return CellValue(integer, asText);
    }
    if (!asText)
        return value;
    if (value.vt == VT_BOOL) {
        const bool french = QLocale().language() == QLocale::French;
        return CDbVariant(value.intVal ? (french ? "VRAI" : "TRUE") : (french ? "FAUX" : "FALSE"));
    }
    return value;
}

std::uint64_t CellKey(unsigned row, unsigned column) { return std::uint64_t(row) << 16 | column; }

// A workbook FreeXL refuses or finds no sheet in (it gives up on an empty
// text, a code page it does not know, a lone half of a UTF-16 pair), read
// from its own records when every sheet of them is whole.
bool ReadOwnCells(const CString& path, XlsStoredValues& values)
{
    std::string bytes;
    CString ignored;
    if (!ReadWholeFile(path, bytes, ignored) || !ReadXlsStoredValues(bytes, values, true) || values.version < 5 ||
        values.passwordProtected || values.sheetNames.empty())
        return false;
    for (const bool read : values.sheetRead)
        if (!read)
            return false;
    return true;
}

// A workbook open for reading: its sheets as FreeXL finds them, else those
// of its own records, then read from those alone (ownCells).
struct Workbook {
    explicit Workbook(const CString& file) : path(file), xls(file) {}

    // False with the reason when neither finds a sheet.
    bool Open(CString& error)
    {
        if (xls.IsOpen()) {
            if (!OpenXls(xls, error))
                return false;
            if (SheetNames(xls, names) && !names.empty())
                return true;
        }
        // A workbook has a sheet: an empty list is a lost one, or one of the
        // worksheet files of Excel 4.0 and before.
        names.clear();
        if (!ReadOwnCells(path, own)) {
            error = FreexlLibrary() ? OpenFailure(path) : CString::FromQString(FreexlLibraryFile().Message());
            return false;
        }
        ownCells = true;
        names = own.sheetNames;
        return true;
    }

    const CString path;
    XlsFile xls;
    std::vector<CString> names;
    XlsStoredValues own;
    bool ownCells = false;
};

} // namespace

bool ListXlsSheetsHere(const CString& path, CStringArray& names, CString& error)
{
    Workbook book(path);
    if (!book.Open(error))
        return false;
    for (const CString& n : book.names)
        names.Add(n);
    return true;
}

bool ReadXlsSheetHere(const CString& path, const CString& sheet, bool asText, DbTable& table, CString& error,
                      bool* notFound)
{
    if (notFound)
        *notFound = false;
    table = DbTable();
    Workbook book(path);
    if (!book.Open(error))
        return false;
    const XlsFile& xls = book.xls;
    const std::vector<CString>& names = book.names;
    const XlsStoredValues& own = book.own;
    const bool ownCells = book.ownCells;
    int index = -1;
    for (size_t i = 0; i < names.size() && index < 0; ++i)
        if (names[i] == sheet)
            index = int(i);
    if (index < 0) {
        int n = 0;
        if (ScanUiInt(sheet, &n) && n >= 1 && n <= int(names.size()))
            index = n - 1;
    }
    if (index < 0) {
        if (notFound)
            *notFound = true;
        error = CString::FromUtf8("La feuille de calcul ") + sheet + CString::FromUtf8(" est introuvable.");
        return false;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (ownCells) {
        for (const XlsStoredCell& cell : own.sheets[size_t(index)]) {
            rows = std::max(rows, cell.row + 1);
            columns = std::max<unsigned short>(columns, std::min<unsigned>(cell.column + 1, 65535));
        }
    } else if (Freexl().freexl_select_active_worksheet(xls.Handle(), (unsigned short)index) != FREEXL_OK ||
               Freexl().freexl_worksheet_dimensions(xls.Handle(), &rows, &columns) != FREEXL_OK) {
        error = CString::FromUtf8(kXlsDamaged);
        return false;
    }
    if (rows > unsigned(DbLimits::kMaxRecords) + 1) {
        error = CString::FromUtf8("Le classeur a trop de lignes.");
        return false;
    }
    const int width = std::min<int>(columns, DbLimits::kMaxFields);
    if (rows == 0 || width == 0)
        return true;
    // FreeXL gives formula cells as empty and Boolean ones as numbers: the
    // values Excel stored for them come from the workbook's records.
    std::unordered_map<std::uint64_t, XlsStoredCell> stored;
    bool from1904 = false;
    if (ownCells) {
        from1904 = own.dates1904;
        for (const XlsStoredCell& cell : own.sheets[size_t(index)])
            stored[CellKey(cell.row, cell.column)] = cell;
    } else {
        std::string bytes;
        CString ignored;
        XlsStoredValues values;
        bool found = false;
        if (ReadWholeFile(path, bytes, ignored) && ReadXlsStoredValues(bytes, values))
            for (size_t s = 0; s < values.sheetNames.size() && !found; ++s)
                if (values.sheetNames[s] == names[size_t(index)]) {
                    found = true;
                    from1904 = values.dates1904;
                    for (const XlsStoredCell& cell : values.sheets[s])
                        stored[CellKey(cell.row, cell.column)] = cell;
                }
        if (!found)
            table.notes.push_back(CString::FromUtf8("Les valeurs des formules et des cases à cocher de la feuille ") +
                                  names[size_t(index)] +
                                  CString::FromUtf8(" n'ont pas pu être lues : ces cellules restent vides."));
    }
    DbLostCharacters lostCharacters;
    auto cellAt = [&](unsigned r, int c, bool text) {
        const auto found = stored.find(CellKey(r, unsigned(c)));
        if (found != stored.end()) {
            if (found->second.lostCharacters)
                lostCharacters.Mark(r == 0 ? 0 : table.rows.size() + 1, size_t(c));
            return StoredValue(found->second, from1904, text);
        }
        if (ownCells)
            return CDbVariant::Null();
        FreeXL_CellValue cell{};
        if (Freexl().freexl_get_cell_value(xls.Handle(), r, (unsigned short)c, &cell) != FREEXL_OK)
            return CDbVariant::Null();
        if ((cell.type == FREEXL_CELL_TEXT || cell.type == FREEXL_CELL_SST_TEXT) && cell.value.text_value)
            lostCharacters.Check(QString::fromUtf8(cell.value.text_value), r == 0 ? 0 : table.rows.size() + 1,
                                 size_t(c));
        return CellValue(cell, text);
    };
    for (int c = 0; c < width; ++c) {
        DbColumn col;
        const CDbVariant h = cellAt(0, c, true);
        if (h.vt == VT_BSTR)
            col.name = h.strVal;
        col.vt = asText ? VT_BSTR : VT_NULL;
        table.columns.push_back(col);
    }
    MakeColumnNamesUnique(table.columns);
    for (unsigned int r = 1; r < rows; ++r) {
        std::vector<CDbVariant> row(size_t(width), CDbVariant::Null());
        bool any = false;
        for (int c = 0; c < width; ++c) {
            row[size_t(c)] = cellAt(r, c, asText);
            if (row[size_t(c)].vt == VT_NULL)
                continue;
            any = true;
            if (table.columns[size_t(c)].vt == VT_NULL)
                table.columns[size_t(c)].vt = row[size_t(c)].vt;
        }
        if (any)
            table.rows.push_back(std::move(row));
    }
    for (DbColumn& col : table.columns)
        if (col.vt == VT_NULL)
            col.vt = VT_BSTR;
    lostCharacters.AddNote(table);
    return true;
}

bool ListXlsSheets(const CString& path, CStringArray& names, CString& error)
{
    return RunDbReader({"xls-sheets", path.ToQString()}, CString::FromUtf8(kXlsDamaged), error, &names, nullptr,
                       nullptr);
}

bool ReadXlsSheet(const CString& path, const CString& sheet, bool asText, DbTable& table, CString& error,
                  bool* notFound)
{
    table = DbTable();
    return RunDbReader({"xls-read", path.ToQString(), sheet.ToQString(), asText ? "text" : "values"},
                       CString::FromUtf8(kXlsDamaged), error, nullptr, &table, notFound);
}
