#pragma once
// Small helpers shared by every test program.
#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace pavo_test {

// tests/data/<folder> of the running test program (generated with the program).
// The folder need not exist (a program without data files of its own): paths
// through it are cleaned before the file system sees them.
extern const char kTestDataDir[];
inline QString DataFile(const QString& name) { return QDir::cleanPath(QString::fromUtf8(kTestDataDir) + '/' + name); }

// A scratch folder removed when the test ends.
class ScratchDir {
public:
    ScratchDir() { m_dir.setAutoRemove(true); }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    std::string fileUtf8(const QString& name) const { return file(name).toStdString(); }

private:
    QTemporaryDir m_dir;
};

} // namespace pavo_test

#include <QFile>
#include <cstdlib>
#include <optional>
#include <string>

namespace pavo_test {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value.toUtf8().constData(), 1);
    }
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// Private XDG folders below root for the life of the object: config/ and
// data/, and the user folders (documents, pictures) named in
// config/user-dirs.dirs. The user folders are not created.
class ScopedXdgHome {
public:
    ScopedXdgHome(const QString& root, const QString& documents, const QString& pictures)
        : m_config("XDG_CONFIG_HOME", root + "/config"), m_data("XDG_DATA_HOME", root + "/data"),
          m_runtime("XDG_RUNTIME_DIR", root + "/run")
    {
        QDir().mkpath(root + "/config");
        // The local service's sockets: private to the test.
        QDir().mkpath(root + "/run");
        QFile::setPermissions(root + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile dirs(root + "/config/user-dirs.dirs");
        if (dirs.open(QIODevice::WriteOnly))
            dirs.write(("XDG_DOCUMENTS_DIR=\"" + documents + "\"\nXDG_PICTURES_DIR=\"" + pictures + "\"\n").toUtf8());
    }

private:
    ScopedEnv m_config;
    ScopedEnv m_data;
    ScopedEnv m_runtime;
};

} // namespace pavo_test
