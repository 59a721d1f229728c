// Delimited text and its schema.ini description.
#include "platform/db/DbReaders.h"

#include "platform/afx/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cmath>

namespace {

bool FailText(CString& error, const char* utf8)
{
    error = CString::FromUtf8(utf8);
    return false;
}

bool IsValidUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra;
        unsigned min;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0)
            extra = 1, min = 0x80;
        else if ((c & 0xF0) == 0xE0)
            extra = 2, min = 0x800;
        else if ((c & 0xF8) == 0xF0)
            extra = 3, min = 0x10000;
        else
            return false;
        if (i + size_t(extra) >= s.size())
            return false;
        unsigned cp = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += size_t(extra) + 1;
    }
    return true;
}

CString Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return CString(s);
}

} // namespace

DbTextOptions ParseSchemaIni(std::string_view ini, const CString& fileName)
{
    DbTextOptions options;
    bool inSection = false;
    while (!ini.empty()) {
        const size_t end = ini.find('\n');
        std::string_view line = ini.substr(0, end);
        ini = end == std::string_view::npos ? std::string_view() : ini.substr(end + 1);
        const CString text = Trimmed(line);
        if (text.IsEmpty())
            continue;
        if (text[0] == '[') {
            const int close = text.ReverseFind(']');
            inSection = close > 0 && text.Mid(1, close - 1).CompareNoCase(fileName) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const int eq = text.Find('=');
        if (eq < 0)
            continue;
        const CString key = Trimmed(text.Left(eq).str());
        const CString value = Trimmed(text.Mid(eq + 1).str());
        if (key.CompareNoCase("Format") == 0) {
            if (value.CompareNoCase("TabDelimited") == 0)
                options.separator = '\t';
            else if (value.CompareNoCase("CSVDelimited") == 0)
                options.separator = ',';
            else if (value.GetLength() >= 12 && value.Left(10).CompareNoCase("Delimited(") == 0 &&
                     value[value.GetLength() - 1] == ')')
                options.separator = value[10];
        } else if (key.CompareNoCase("ColNameHeader") == 0) {
            options.header = value.CompareNoCase("True") == 0;
        }
    }
    return options;
}

bool ParseDelimitedText(std::string_view bytes, const DbTextOptions& options, DbTable& table, CString& error)
{
    table = DbTable();
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    const bool utf8 = IsValidUtf8(bytes);
    const char sep = options.separator;

    // Fields of the record being read; a field is null when empty and unquoted.
    std::vector<std::string> fields;
    std::vector<bool> present;
    std::string field;
    bool quotedField = false;
    std::vector<std::vector<std::string>> records;
    std::vector<std::vector<bool>> presence;
    bool tooWide = false;
    size_t i = 0;
    const size_t n = bytes.size();
    auto endField = [&] {
        if (fields.size() >= size_t(DbLimits::kMaxFields)) {
            tooWide = true;
            return false;
        }
        present.push_back(quotedField || !field.empty());
        fields.push_back(std::move(field));
        field.clear();
        quotedField = false;
        return true;
    };
    auto endRecord = [&] {
        const bool blank = fields.size() == 1 && !present[0];
        if (!blank) {
            if (records.size() >= size_t(DbLimits::kMaxRecords) + 1)
                return false;
            records.push_back(std::move(fields));
            presence.push_back(std::move(present));
        }
        fields.clear();
        present.clear();
        return true;
    };
    bool ok = true;
    bool pending = false; // a record has started
    while (i < n && ok) {
        const char c = bytes[i];
        pending = true;
        if (c == '"' && field.empty() && !quotedField) {
            // A quoted field: up to the lone closing quote.
            quotedField = true;
            ++i;
            for (;;) {
                if (i >= n)
                    return FailText(error, "Le fichier texte se termine dans un champ entre guillemets.");
                const char d = bytes[i];
                if (d == '"') {
                    if (i + 1 < n && bytes[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += d;
                ++i;
                if (field.size() > size_t(DbLimits::kMaxCellBytes))
                    return FailText(error, "Un champ du fichier texte est trop long.");
            }
            // Text after the closing quote belongs to the same field.
            while (i < n && bytes[i] != sep && bytes[i] != '\r' && bytes[i] != '\n')
                field += bytes[i++];
            continue;
        }
        if (c == sep) {
            ok = endField();
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ok = endField() && endRecord();
            pending = false;
            i += (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        field += c;
        ++i;
        if (field.size() > size_t(DbLimits::kMaxCellBytes))
            return FailText(error, "Un champ du fichier texte est trop long.");
    }
    if (ok && pending)
        ok = endField() && endRecord();
    if (!ok)
        return FailText(error, tooWide
                                   ? "Le fichier texte a plus de 255 champs."
                                   : "Le fichier texte a trop d'enregistrements.");

    auto toAnsi = [utf8](std::string&& s) -> CString {
        return utf8 ? CString(CodePage::FromUtf8(s)) : CString(std::move(s));
    };
    size_t columns = 0;
    if (options.header && !records.empty())
        columns = records.front().size();
    else
        for (const auto& r : records)
            columns = std::max(columns, r.size());
    size_t first = 0;
    for (size_t c = 0; c < columns; ++c) {
        DbColumn col;
        if (options.header && !records.empty())
            col.name = toAnsi(std::move(records.front()[c]));
        if (col.name.IsEmpty())
            col.name.Format("F%d", int(c) + 1);
        for (size_t k = 0; k < c; ++k)
            if (table.columns[k].name.CompareNoCase(col.name) == 0) {
                col.name.Format("F%d", int(c) + 1);
                break;
            }
        table.columns.push_back(col);
    }
    if (options.header && !records.empty())
        first = 1;
    table.rows.reserve(records.size() - first);
    for (size_t r = first; r < records.size(); ++r) {
        std::vector<CDbVariant> row(columns, CDbVariant::Null());
        for (size_t c = 0; c < columns && c < records[r].size(); ++c)
            if (presence[r][c])
                row[c] = CDbVariant(toAnsi(std::move(records[r][c])));
        table.rows.push_back(std::move(row));
    }
    return true;
}

bool ReadWholeFile(const CString& path, std::string& bytes, CString& error)
{
    QFile file(QString::fromStdString(path.ToUtf8()));
    if (!file.open(QIODevice::ReadOnly)) {
        error = CString::FromUtf8("Impossible d'ouvrir le fichier ") + path + ".";
        return false;
    }
    if (file.size() > DbLimits::kMaxFileBytes)
        return FailText(error, "Le fichier de données est trop grand.");
    const QByteArray data = file.readAll();
    bytes.assign(data.constData(), size_t(data.size()));
    return true;
}

bool ReadDelimitedTextFile(const CString& path, const DbTextOptions& options, DbTable& table, CString& error)
{
    std::string bytes;
    return ReadWholeFile(path, bytes, error) && ParseDelimitedText(bytes, options, table, error);
}

double OleDateFromYmd(int year, int month, int day, int hour, int minute, double second)
{
    // Days from 1899-12-30 by the civil-from-days algorithm's inverse.
    auto daysFromCivil = [](long long y, unsigned m, unsigned d) {
        y -= m <= 2;
        const long long era = (y >= 0 ? y : y - 399) / 400;
        const unsigned yoe = unsigned(y - era * 400);
        const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + (long long)doe - 719468;
    };
    const double days = double(daysFromCivil(year, unsigned(month), unsigned(day)) - daysFromCivil(1899, 12, 30));
    const double fraction = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    return days >= 0 ? days + fraction : days - fraction;
}
