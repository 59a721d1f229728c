#pragma once
// The registry profile as an INI file: sections and keys keep the registry's
// names and are matched without regard to case. Every write replaces the file
// atomically (temporary file and rename), so a crash never leaves half a file.
// Machine-wide values come from a second, read-only INI.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <QString>
#include <vector>

class CProfileStore {
public:
    CProfileStore() = default;
    // userFile is read now and rewritten on every change; machineFile, when
    // given, is only ever read. Missing or damaged files read as empty.
    explicit CProfileStore(const QString& userFile, const QString& machineFile = QString());

    UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int nDefault) const;
    CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR lpszDefault = nullptr) const;
    BOOL GetProfileBinary(LPCTSTR section, LPCTSTR entry, std::vector<BYTE>& data) const;

    BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int nValue);
    // A null value removes the entry; a null entry removes the whole section.
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR lpszValue);
    BOOL WriteProfileBinary(LPCTSTR section, LPCTSTR entry, const BYTE* pData, UINT nBytes);

    // Machine-wide values: FALSE when absent or not a number.
    BOOL GetMachineInt(LPCTSTR section, LPCTSTR entry, DWORD& value) const;

    const QString& UserFile() const { return m_userFile; }

    // $XDG_CONFIG_HOME/<company>/<application>.ini
    static QString UserProfilePath(const QString& company, const QString& application);

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };
    using Sections = std::vector<Section>;

    static Sections Read(const QString& file);
    static const QString* Find(const Sections& sections, LPCTSTR section, LPCTSTR entry);
    BOOL Set(LPCTSTR section, LPCTSTR entry, const QString* value);
    bool Save() const;

    QString m_userFile;
    Sections m_user;
    Sections m_machine;
};
