#include "platform/afx/StringTable.h"

#include "platform/afx/CodePage.h"

#include <QDir>
#include <QFile>
#include <QtDebug>

#include <charconv>
#include <unordered_map>

namespace StringTable {
namespace {

const char* const Folder = ":/pavonel/strings/";

std::string unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] != '\\' || (next != 'n' && next != 't' && next != '\\')) {
            out += text[i];
            continue;
        }
        out += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
        ++i;
    }
    return out;
}

void load(std::unordered_map<UINT, std::string>& table, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "string table not readable:" << path;
        return;
    }
    const QByteArray bytes = file.readAll();
    for (auto& [id, text] : Parse(std::string_view(bytes.constData(), size_t(bytes.size()))))
        table[id] = CodePage::FromUtf8(text, CodePage::Ansi);
}

std::unordered_map<UINT, std::string> loadAll()
{
    std::unordered_map<UINT, std::string> table;
    const QString first = QStringLiteral("platform.txt");
    load(table, Folder + first);
    for (const QString& name : QDir(Folder).entryList(QDir::Files, QDir::Name))
        if (name != first)
            load(table, Folder + name);
    return table;
}

} // namespace

const std::string* Find(UINT id)
{
    static const std::unordered_map<UINT, std::string> table = loadAll();
    const auto it = table.find(id);
    return it == table.end() ? nullptr : &it->second;
}

std::vector<std::pair<UINT, std::string>> Parse(std::string_view text)
{
    std::vector<std::pair<UINT, std::string>> lines;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == '#')
            continue;
        UINT id = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), id);
        const size_t idLength = size_t(end - line.data());
        if (error != std::errc() || (idLength < line.size() && line[idLength] != ' ' && line[idLength] != '\t')) {
            qWarning() << "string table: no id on line" << lineNumber;
            continue;
        }
        line.remove_prefix(idLength);
        const size_t textStart = line.find_first_not_of(" \t");
        lines.emplace_back(id, textStart == std::string_view::npos ? std::string()
                                                                   : unescape(line.substr(textStart)));
    }
    return lines;
}

} // namespace StringTable
