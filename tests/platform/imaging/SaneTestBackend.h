#pragma once
// SANE restricted to its "test" backend for the life of the object: no
// hardware or network is probed.
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

namespace scan_test {

class TestBackend {
public:
    TestBackend()
    {
        QFile conf(m_dir.filePath("dll.conf"));
        if (conf.open(QIODevice::WriteOnly))
            conf.write("test\n");
        conf.close();
        const char* old = std::getenv("SANE_CONFIG_DIR");
        m_hadOld = old != nullptr;
        if (old)
            m_old = old;
        setenv("SANE_CONFIG_DIR", m_dir.path().toLocal8Bit().constData(), 1);
    }
    ~TestBackend()
    {
        if (m_hadOld)
            setenv("SANE_CONFIG_DIR", m_old.c_str(), 1);
        else
            unsetenv("SANE_CONFIG_DIR");
    }
    TestBackend(const TestBackend&) = delete;
    TestBackend& operator=(const TestBackend&) = delete;

private:
    QTemporaryDir m_dir;
    bool m_hadOld = false;
    std::string m_old;
};

} // namespace scan_test
