#pragma once
// SANE restricted to its "test" backend: no hardware or network is probed.
// SANE reads SANE_CONFIG_DIR once per process, so one folder serves every
// test of the program and stays until it ends.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtGlobal>

#include <dlfcn.h>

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
        // The backend keeps its buffers in its own globals and SANE unloads
        // it at sane_exit, after which the leak checker finds them
        // unreferenced: it stays mapped for the process instead.
        void* library = dlopen("libsane.so.1", RTLD_NOW | RTLD_LOCAL);
        void* init = library ? dlsym(library, "sane_init") : nullptr;
        Dl_info sane{};
        if (init && dladdr(init, &sane) && sane.dli_fname) {
            const QString backend = QFileInfo(QString::fromLocal8Bit(sane.dli_fname)).absolutePath() +
                                    QStringLiteral("/sane/libsane-test.so.1");
            dlopen(QFile::encodeName(backend).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        }
        return true;
    }();
    (void)made;
}

} // namespace scan_test
