// The style libraries: the start-up copy, loading, and the rewrite after a
// deletion.
#include "app/CTavixApp.h"

#include "document/AppFolders.h"
#include "platform/afx/SafeSave.h"
#include "platform/afx/StringTable.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/FileSystem.h"
#include "resources/StringIds.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

#include <cerrno>
#include <string>
#include <unistd.h>

namespace {

// Folder and file name are joined as they stand, so the folder has to bring its own trailing
// separator.
CString StyleLibraryPath(int nKind) { return GetAppDataFolder(FALSE) + CTavixApp::StyleLibraryFile(nKind); }

// Every line of a library, each read whole, without its line break; lines
// that start with a line break (empty ones) are dropped. Empty when the file
// cannot be read.
std::vector<std::string> ReadLibraryLines(const CString& path)
{
    std::vector<std::string> lines;
    QFile file(path.ToQString());
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    const QByteArray bytes = file.readAll();
    qsizetype start = 0;
    while (start < bytes.size()) {
        // Either break character ends a line, which covers both styles of line ending. In "a\r\nb"
        // the \r closes "a", the next round starts on the \n and finds an empty stretch, which is
        // dropped, and then "b" is read. A last line without a break is kept too.
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        if (end > start)
            lines.emplace_back(bytes.constData() + start, size_t(end - start));
        start = end + 1;
    }
    return lines;
}

int CellLineKind(const std::string& line)
{
    const char first = line.empty() ? '\0' : line[0];
    if (first == '#' || first == '$')
        return first;
    // The cast matters where char is signed: the byte 0xA3 would then read as -93 and never match.
    if (BYTE(first) == 0xA3)
        return kStyleColumnLine;
    return 0;
}

// Puts nothing between records, so the line breaks that ReadLibraryLines splits on can come only
// from FormatTextStyleLine.
void AppendRecord(std::string& out, const CTextStyle* style, int nKind)
{
    char buffer[512] = {};
    FormatTextStyleLine(buffer, style, nKind);
    out += buffer;
}

} // namespace

// The kind is an index used throughout: 0 to 2 also select a list in m_textStyles, while 3 stands
// for m_tableStyles. The order of the names must therefore stay as it is. Any other kind gives an
// empty name.
const char* CTavixApp::StyleLibraryFile(int nKind)
{
    static const char* const files[] = {"TTStyle.ini", "BlockStyle.ini", "ParaStyle.ini", "TableStyle.ini"};
    return nKind >= 0 && nKind < 4 ? files[nKind] : "";
}

void CTavixApp::CopyMissingStyleLibraries()
{
    const CString folder = GetAppDataFolder(FALSE);
    if (folder.IsEmpty())
        return;
    for (const char* name : {"BlockStyle.ini", "TTStyle.ini", "ParaStyle.ini", "TableStyle.ini"}) {
        const CString target = folder + name;
        // A library already in place is left alone, so styles the user has saved survive the next
        // start.
        if (QFileInfo::exists(target.ToQString()))
            continue;
        const CString source = m_content.m_installFolder + name;
        // TRUE makes the copy fail rather than overwrite, so a file that appears after the check
        // above is kept as well.
        CopyFile(source, target, TRUE); // a failed copy leaves the library as missing
    }
}

// Rebuilds all the lists from the files and frees the styles held before, so pointers to them must
// not be kept across a call. A library that cannot be read simply adds nothing: the text kinds
// still get their built-in entry, the tables stay empty.
void CTavixApp::LoadStyleLibraries()
{
    DeleteStyleLibraries();
    CTextStyle::Defaults defaults;
    // With an invalid font index the face and character set stay as Defaults makes them.
    if (m_fontList.IsValidIndex(m_defaults.m_font)) {
        defaults.face = m_fontList.GetAt(m_defaults.m_font).face;
        defaults.charSet = m_fontList.GetAt(m_defaults.m_font).charSet;
    }
    defaults.just = m_defaults.m_just;
    defaults.size = m_defaults.m_textSize;
    defaults.bold = m_defaults.m_bold;
    defaults.italic = m_defaults.m_italic;
    defaults.underline = m_defaults.m_underline;
    defaults.inset = m_defaults.m_cellPadding;
    defaults.spacing = m_defaults.m_cellSpacing;
    defaults.color = m_defaults.m_color;
    defaults.shadowColor = m_defaults.m_shColor;
    CTextStyle::SetDefaultValues(defaults);

    for (int kind = 0; kind < 3; ++kind) {
        auto* entry = new CTextStyle;
        // A zero m_nValid also hides this entry from the name search in AddStyleToLibrary, so a
        // user style with the same name does not replace it. Styles from the file follow from
        // index 1.
        entry->m_nValid = 0;
        entry->m_strName.LoadString(IDS_DEFAULT_STYLE_NAME);
        entry->Reset(kind);
        m_textStyles[size_t(kind)].push_back(entry);
        for (const std::string& line : ReadLibraryLines(StyleLibraryPath(kind))) {
            auto* style = new CTextStyle;
            ParseTextStyleLine(line.c_str(), style, kind);
            m_textStyles[size_t(kind)].push_back(style);
        }
    }

    // A header opens a table style; the line after it is always a cell.
    // Cells before the first header have no table and are dropped.
    std::vector<CTextStyle*>* current = nullptr;
    bool afterHeader = false;
    for (const std::string& line : ReadLibraryLines(StyleLibraryPath(3))) {
        const int cellKind = CellLineKind(line);
        // Take the lines "T1", "x", "#y", "T2". T1 opens a table; x has no mark but follows a
        // header, so it is a cell; #y is a cell by its mark; T2 is unmarked and follows a cell, so
        // it stores the first table and opens the next.
        if (cellKind == 0 && !afterHeader) {
            if (current)
                m_tableStyles.push_back(current);
            current = new std::vector<CTextStyle*>;
            auto* head = new CTextStyle;
            ParseTextStyleLine(line.c_str(), head, 3);
            current->push_back(head);
            afterHeader = true;
            continue;
        }
        afterHeader = false;
        if (!current)
            continue;
        auto* cell = new CTextStyle;
        // An unmarked cell passes its first byte as the kind. Reading line[0] is possible because
        // ReadLibraryLines returns no empty lines.
        ParseTextStyleLine(line.c_str(), cell, cellKind ? cellKind : BYTE(line[0]));
        current->push_back(cell);
    }
    // A table is stored when the next header turns up, so the last one has to be stored here.
    if (current)
        m_tableStyles.push_back(current);
}

namespace {

// Writes the group in the order the loader expects: the first element as the header, the rest as
// cells. Row and column cells keep their kind and any other m_nCellKind is written as
// kStyleCellLine.
void AppendTableStyle(std::string& text, const std::vector<CTextStyle*>& group)
{
    for (size_t i = 0; i < group.size(); ++i) {
        const int kind = group[i]->m_nCellKind;
        AppendRecord(text, group[i],
                     i == 0 ? 3 : (kind == kStyleRowLine || kind == kStyleColumnLine) ? kind : kStyleCellLine);
    }
}

// The new file replaces the library only once complete; the old one stays
// beside it as ".bak". A failure is told and changes no file.
bool WriteStyleLibraryText(int nKind, const std::string& text)
{
    const CString path = StyleLibraryPath(nKind);
    SafeSave save(path.ToUtf8());
    // Drops the last three characters, so "BlockStyle.ini" is backed up as "BlockStyle.bak". This
    // relies on each library name having a three-letter extension.
    save.SetBackup((path.Left(path.GetLength() - 3) + "bak").ToUtf8());
    bool written = false;
    const int fd = save.CreateTemp();
    if (fd >= 0) {
        size_t done = 0;
        while (done < text.size()) {
            // A write may take only part of the text. If 600 of 1000 bytes go through, the next
            // round offers the remaining 400. An interrupted call is repeated; any other error or
            // a zero count ends the loop with done too small.
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += size_t(n);
        }
        // The order counts: close runs whatever was written, and it can still report a write
        // error. Commit is reached only when the close succeeded and the whole text went out.
        written = ::close(fd) == 0 && done == text.size() && save.Commit();
    }
    if (!written) {
        save.Discard();
        CString message;
        AfxFormatString1(message, IDS_STYLE_LIBRARY_NOT_SAVED, CTavixApp::StyleLibraryFile(nKind));
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    }
    return written;
}

} // namespace

// Gives the library's text as it would be without entry nSkip; -1 leaves nothing out. Memory is
// not touched, so callers can write the result first and change the lists afterwards. The kind
// must already be checked as 0 to 3.
std::string CTavixApp::StyleLibraryText(int nKind, int nSkip) const
{
    // The built-in "Défaut" entry 0 is the loader's and is never written.
    std::string text;
    if (nKind != 3) {
        const auto& styles = m_textStyles[size_t(nKind)];
        for (size_t i = 0; i < styles.size(); ++i)
            if (int(i) != nSkip && styles[i]->m_nValid != 0)
                AppendRecord(text, styles[i], nKind);
    } else {
        for (size_t t = 0; t < m_tableStyles.size(); ++t)
            if (int(t) != nSkip)
                AppendTableStyle(text, *m_tableStyles[t]);
    }
    return text;
}

// The caller must have checked kind and index. The styles are freed, and later entries move down
// by one, so indexes held elsewhere go stale.
void CTavixApp::RemoveStyleEntry(int nKind, int nIndex)
{
    if (nKind != 3) {
        auto& styles = m_textStyles[size_t(nKind)];
        DeleteTextStyle(styles[size_t(nIndex)]);
        styles.erase(styles.begin() + nIndex);
    } else {
        std::vector<CTextStyle*>* group = m_tableStyles[size_t(nIndex)];
        for (auto it = group->rbegin(); it != group->rend(); ++it)
            DeleteTextStyle(*it);
        delete group;
        m_tableStyles.erase(m_tableStyles.begin() + nIndex);
    }
}

// Deletes entry nIndex: the library is written without it, and only then does the entry leave
// memory. An unknown kind or index returns FALSE before anything is written.
BOOL CTavixApp::SaveStyleLibrary(int nKind, int nIndex)
{
    if (nKind < 0 || nKind > 3)
        return FALSE;
    const size_t count = nKind == 3 ? m_tableStyles.size() : m_textStyles[size_t(nKind)].size();
    if (nIndex < 0 || size_t(nIndex) >= count)
        return FALSE;
    // On failure memory and file keep the entry.
    if (!WriteStyleLibraryText(nKind, StyleLibraryText(nKind, nIndex)))
        return FALSE;
    RemoveStyleEntry(nKind, nIndex);
    return TRUE;
}

// Takes ownership of pStyle whatever the result: a refused or unsaved style is freed on return, so
// the caller must not use it after FALSE. Table styles go through AddTableStyleToLibrary.
BOOL CTavixApp::AddStyleToLibrary(int nKind, CTextStyle* pStyle)
{
    std::unique_ptr<CTextStyle, void (*)(CTextStyle*)> owned(pStyle, DeleteTextStyle);
    if (nKind < 0 || nKind > 2 || !pStyle)
        return FALSE;
    auto& styles = m_textStyles[size_t(nKind)];
    int same = -1;
    for (size_t i = 0; i < styles.size() && same < 0; ++i)
        if (styles[i]->m_nValid != 0 && styles[i]->m_strName == pStyle->m_strName)
            same = int(i);
    // A style of the same name is left out and the new one goes at the end. The lists are changed
    // the same way after the write, so file and memory keep the same order. With no match, same is
    // -1 and nothing is skipped.
    std::string text = StyleLibraryText(nKind, same);
    AppendRecord(text, pStyle, nKind);
    if (!WriteStyleLibraryText(nKind, text))
        return FALSE;
    if (same >= 0)
        RemoveStyleEntry(nKind, same);
    styles.push_back(owned.release());
    return TRUE;
}

// Works as AddStyleToLibrary does, but for a whole group, header and cells, which it also owns
// from the call on. Tables are matched by the name of their header, the first element.
BOOL CTavixApp::AddTableStyleToLibrary(std::vector<CTextStyle*>* pStyle)
{
    const auto release = [](std::vector<CTextStyle*>* group) {
        if (!group)
            return;
        for (auto it = group->rbegin(); it != group->rend(); ++it)
            DeleteTextStyle(*it);
        delete group;
    };
    std::unique_ptr<std::vector<CTextStyle*>, decltype(release)> owned(pStyle, release);
    // An empty group has no header to name it, so it is refused, and freed by owned.
    if (!pStyle || pStyle->empty())
        return FALSE;
    int same = -1;
    for (size_t t = 0; t < m_tableStyles.size() && same < 0; ++t)
        if (!m_tableStyles[t]->empty() && m_tableStyles[t]->front()->m_strName == pStyle->front()->m_strName)
            same = int(t);
    std::string text = StyleLibraryText(3, same);
    AppendTableStyle(text, *pStyle);
    if (!WriteStyleLibraryText(3, text))
        return FALSE;
    if (same >= 0)
        RemoveStyleEntry(3, same);
    m_tableStyles.push_back(owned.release());
    return TRUE;
}

// Frees the styles and leaves the lists empty, ready for LoadStyleLibraries to fill again.
void CTavixApp::DeleteStyleLibraries()
{
    for (auto& styles : m_textStyles) {
        for (auto it = styles.rbegin(); it != styles.rend(); ++it)
            DeleteTextStyle(*it);
        styles.clear();
    }
    for (auto* group : m_tableStyles) {
        for (auto it = group->rbegin(); it != group->rend(); ++it)
            DeleteTextStyle(*it);
        delete group;
    }
    m_tableStyles.clear();
}
