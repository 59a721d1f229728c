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
    // A machine-wide text; empty when absent.
    QString GetMachineString(LPCTSTR section, LPCTSTR entry) const;

    const QString& UserFile() const { return m_userFile; }
    const QString& MachineFile() const { return m_machineFile; }

    // While a batch lives, writes change the profile in memory and the file
    // is replaced once, when the outermost batch ends: saving every setting
    // at exit costs one file write instead of one per key.
    class Batch {
    public:
        explicit Batch(CProfileStore& store) : m_store(store) { ++m_store.m_batchDepth; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        CProfileStore& m_store;
    };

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
    bool Save();

    QString m_userFile;
    Sections m_user;
    int m_batchDepth = 0;
    bool m_dirty = false;
    Sections m_machine;
    QString m_machineFile;
};
