#pragma once
// Small helpers shared by every test program.
#include <QString>
#include <QTemporaryDir>

namespace pavo_test {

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
