/*
 * Loads INI text into memory, answers typed reads from there, and rewrites the user's file from
 * memory after changes. Read parses both files into lists of sections; Find looks an entry up for
 * the typed getters, which decode its text as a number, a string or hex bytes. The typed writers
 * turn their value into text and meet in Set, which edits the user's list and calls Save. While a
 * Batch is alive, Save only marks the store dirty, and the end of the outermost batch does the
 * write.
 */
#include "platform/win/CProfileStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// Profile names are ASCII in practice; values are code-page text.
QString Name(LPCTSTR s) { return CString(s).ToQString(); }

bool SameName(const QString& a, LPCTSTR b) { return a.compare(Name(b), Qt::CaseInsensitive) == 0; }

// Values keep leading and trailing blanks; only backslash and line breaks
// need escaping so that one value stays on one line.
QString Escape(const QString& v)
{
    // Escaping the backslash itself keeps plain text apart from line breaks: C:\new is stored as
    // C:\\new, and the reader pairs the two backslashes before it sees the n.
    QString out;
    out.reserve(v.size());
    for (QChar c : v) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString UnescapeValue(QStringView v)
{
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        // Any other escaped character stands for itself, and a lone backslash at the end is kept.
        if (v[i] == u'\\' && i + 1 < v.size()) {
            const QChar n = v[++i];
            out += n == u'n' ? QChar(u'\n') : n == u'r' ? QChar(u'\r') : n;
        } else {
            out += v[i];
        }
    }
    return out;
}

// A stored number is the 32-bit value, written signed; anything else is not a number.
bool ParseInt(const QString& text, DWORD& value)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok, 10);
    // The range spans the signed and unsigned readings of 32 bits: "-1" and "4294967295" both give
    // 0xFFFFFFFF, while "4294967296" is refused.
    if (!ok || v < INT32_MIN || v > UINT32_MAX)
        return false;
    value = DWORD(v);
    return true;
}

const QString kHexPrefix = QStringLiteral("hex:");

} // namespace

CProfileStore::CProfileStore(const QString& userFile, const QString& machineFile)
    : m_userFile(userFile), m_user(Read(userFile)), m_machineFile(machineFile)
{
    if (!machineFile.isEmpty())
        m_machine = Read(machineFile);
}

QString CProfileStore::UserProfilePath(const QString& company, const QString& application)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + company
        + u'/' + application + QStringLiteral(".ini");
}

CProfileStore::Sections CProfileStore::Read(const QString& file)
{
    Sections sections;
    QFile f(file);
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly))
        return sections;
    const QString text = QString::fromUtf8(f.readAll());
    Section* current = nullptr;
    for (QStringView line : QStringView(text).split(u'\n')) {
        // Accepts files with CRLF line ends; without this the carriage return would become part of
        // the value.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            // A section that appears twice continues the first one.
            const QString name = trimmed.mid(1, trimmed.size() - 2).toString();
            auto it = std::find_if(sections.begin(), sections.end(), [&](const Section& s) {
                return s.name.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (it == sections.end()) {
                sections.push_back({name, {}});
                it = sections.end() - 1;
            }
            // Points into the vector, which may move its sections when one is added; it is set
            // again at every header, so it never outlives such a move.
            current = &*it;
            continue;
        }
        // The first equals sign splits the line, so path=a=b gives the key path with the value
        // a=b. The value is taken from the untrimmed line to keep its blanks.
        const qsizetype eq = line.indexOf(u'=');
        // Comments, blank and malformed lines, and keys outside a section are skipped.
        if (!current || eq <= 0 || trimmed.startsWith(u';'))
            continue;
        current->entries.push_back({line.left(eq).trimmed().toString(), UnescapeValue(line.mid(eq + 1))});
    }
    return sections;
}

// The pointer returned leads into the list itself and holds only until that list next changes.
const QString* CProfileStore::Find(const Sections& sections, LPCTSTR section, LPCTSTR entry)
{
    if (!section || !entry)
        return nullptr;
    for (const Section& s : sections) {
        if (!SameName(s.name, section))
            continue;
        // A key written twice by hand: the last one wins, as a reader expects.
        for (auto e = s.entries.rbegin(); e != s.entries.rend(); ++e)
            if (SameName(e->key, entry))
                return &e->value;
    }
    return nullptr;
}

UINT CProfileStore::GetProfileInt(LPCTSTR section, LPCTSTR entry, int nDefault) const
{
    DWORD value = 0;
    const QString* text = Find(m_user, section, entry);
    return text && ParseInt(*text, value) ? UINT(value) : UINT(nDefault);
}

CString CProfileStore::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR lpszDefault) const
{
    if (const QString* text = Find(m_user, section, entry))
        return CString::FromQString(*text);
    return CString(lpszDefault ? lpszDefault : "");
}

BOOL CProfileStore::GetProfileBinary(LPCTSTR section, LPCTSTR entry, std::vector<BYTE>& data) const
{
    // Cleared first, so a failed read leaves the caller with an empty vector.
    data.clear();
    const QString* text = Find(m_user, section, entry);
    if (!text || !text->startsWith(kHexPrefix))
        return FALSE;
    const QByteArray hex = text->mid(kHexPrefix.size()).toLatin1();
    // fromHex skips bad digits silently, so check them first.
    const bool wellFormed = hex.size() % 2 == 0
        && std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(uchar(c)); });
    if (!wellFormed)
        return FALSE;
    const QByteArray bytes = QByteArray::fromHex(hex);
    data.assign(bytes.begin(), bytes.end());
    return TRUE;
}

BOOL CProfileStore::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int nValue)
{
    const QString text = QString::number(nValue);
    return Set(section, entry, &text);
}

BOOL CProfileStore::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR lpszValue)
{
    if (!lpszValue)
        return Set(section, entry, nullptr);
    const QString text = CString(lpszValue).ToQString();
    return Set(section, entry, &text);
}

BOOL CProfileStore::WriteProfileBinary(LPCTSTR section, LPCTSTR entry, const BYTE* pData, UINT nBytes)
{
    // The bytes 0A FF become hex:0aff. GetProfileBinary insists on the prefix; no bytes give the
    // bare prefix, which reads back as empty data with TRUE.
    const QString text = kHexPrefix
        + QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(pData), qsizetype(nBytes)).toHex());
    return Set(section, entry, &text);
}

BOOL CProfileStore::GetMachineInt(LPCTSTR section, LPCTSTR entry, DWORD& value) const
{
    const QString* text = Find(m_machine, section, entry);
    return text && ParseInt(*text, value);
}

QString CProfileStore::GetMachineString(LPCTSTR section, LPCTSTR entry) const
{
    const QString* text = Find(m_machine, section, entry);
    return text ? *text : QString();
}

BOOL CProfileStore::Set(LPCTSTR section, LPCTSTR entry, const QString* value)
{
    if (!section || m_userFile.isEmpty())
        return FALSE;
    auto s = std::find_if(m_user.begin(), m_user.end(),
                          [&](const Section& x) { return SameName(x.name, section); });
    if (!entry) {
        if (s != m_user.end())
            m_user.erase(s);
        return Save();
    }
    if (s == m_user.end()) {
        // Removing from a section that does not exist changes nothing, so no file is written.
        if (!value)
            return TRUE;
        m_user.push_back({Name(section), {}});
        s = m_user.end() - 1;
    }
    auto& entries = s->entries;
    // Drops every duplicate of the key, whatever its case, so that one entry remains; a rewritten
    // key moves to the end of its section.
    std::erase_if(entries, [&](const Entry& e) { return SameName(e.key, entry); });
    if (value)
        entries.push_back({Name(entry), *value});
    // The change stays in memory even if the file cannot be written.
    return Save();
}

CProfileStore::Batch::~Batch()
{
    // The count drops first, so that Save sees depth 0 and writes; an inner batch going from 2 to
    // 1 leaves the work to the outer one.
    if (--m_store.m_batchDepth == 0 && m_store.m_dirty) {
        m_store.m_dirty = false;
        m_store.Save();
    }
}

bool CProfileStore::Save()
{
    if (m_batchDepth > 0) {
        m_dirty = true;
        // True here means recorded, not yet written.
        return true;
    }
    QDir().mkpath(QFileInfo(m_userFile).absolutePath());
    QString text;
    for (const Section& s : m_user) {
        text += u'[' + s.name + QStringLiteral("]\n");
        for (const Entry& e : s.entries)
            text += e.key + u'=' + Escape(e.value) + u'\n';
        text += u'\n';
    }
    QSaveFile f(m_userFile);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile remembers a failed write and makes commit return false, leaving the old file as it
    // was.
    f.write(text.toUtf8());
    return f.commit();
}
