// .xls workbooks (BIFF) through FreeXL, which reads out of bounds on some
// damaged files: the program reads them through the reader program.
#include "platform/db/DbReaders.h"

#include "platform/db/DbReaderProcess.h"

#include "platform/win/UiNumbers.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <freexl.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kXlsDamaged = "Le classeur est endommagé ou n'est pas un classeur Excel 97-2003.";

class XlsFile {
public:
    explicit XlsFile(const CString& path) { m_rc = freexl_open(path.ToUtf8().c_str(), &m_handle); }
    ~XlsFile()
    {
        if (m_handle)
            freexl_close(m_handle);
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
    if (freexl_get_info(xls.Handle(), FREEXL_BIFF_PASSWORD, &protection) == FREEXL_OK &&
        protection == FREEXL_BIFF_OBFUSCATED) {
        error = CString::FromUtf8("Le classeur est protégé par un mot de passe.");
        return false;
    }
    return true;
}

bool SheetNames(const XlsFile& xls, std::vector<CString>& names)
{
    unsigned int count = 0;
    if (freexl_get_info(xls.Handle(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count > 65535)
        return false;
    for (unsigned int i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(xls.Handle(), (unsigned short)i, &name) != FREEXL_OK || !name)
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

} // namespace

bool ListXlsSheetsHere(const CString& path, CStringArray& names, CString& error)
{
    XlsFile xls(path);
    if (!OpenXls(xls, error))
        return false;
    std::vector<CString> list;
    if (!SheetNames(xls, list)) {
        error = CString::FromUtf8(kXlsDamaged);
        return false;
    }
    for (const CString& n : list)
        names.Add(n);
    return true;
}

bool ReadXlsSheetHere(const CString& path, const CString& sheet, bool asText, DbTable& table, CString& error,
                      bool* notFound)
{
    if (notFound)
        *notFound = false;
    table = DbTable();
    XlsFile xls(path);
    if (!OpenXls(xls, error))
        return false;
    std::vector<CString> names;
    if (!SheetNames(xls, names)) {
        error = CString::FromUtf8(kXlsDamaged);
        return false;
    }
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
    if (freexl_select_active_worksheet(xls.Handle(), (unsigned short)index) != FREEXL_OK ||
        freexl_worksheet_dimensions(xls.Handle(), &rows, &columns) != FREEXL_OK) {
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
    for (int c = 0; c < width; ++c) {
        FreeXL_CellValue cell{};
        DbColumn col;
        if (freexl_get_cell_value(xls.Handle(), 0, (unsigned short)c, &cell) == FREEXL_OK) {
            const CDbVariant h = CellValue(cell, true);
            if (h.vt == VT_BSTR)
                col.name = h.strVal;
        }
        col.vt = asText ? VT_BSTR : VT_NULL;
        table.columns.push_back(col);
    }
    MakeColumnNamesUnique(table.columns);
    for (unsigned int r = 1; r < rows; ++r) {
        std::vector<CDbVariant> row(size_t(width), CDbVariant::Null());
        bool any = false;
        for (int c = 0; c < width; ++c) {
            FreeXL_CellValue cell{};
            if (freexl_get_cell_value(xls.Handle(), r, (unsigned short)c, &cell) != FREEXL_OK)
                continue;
            row[size_t(c)] = CellValue(cell, asText);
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
