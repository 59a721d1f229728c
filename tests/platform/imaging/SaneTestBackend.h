#pragma once
// SANE restricted to its "test" backend: no hardware or network is probed.
// SANE reads SANE_CONFIG_DIR once per process, so one folder serves every
// test of the program and stays until it ends.
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

namespace scan_test {

inline void UseTestBackend()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        QFile conf(dir.filePath("dll.conf"));
        if (!conf.open(QIODevice::WriteOnly))
            return false;
        conf.write("test\n");
        conf.close();
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(dir.path()));
        return true;
    }();
    (void)made;
}

} // namespace scan_test
