#pragma once
// Files that tests leave for inspection (galleries of renderings), beside the
// test program: <build>/tests/test-output/<program>/<name>.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace pavo_test {

// The path for `name`, its folder made; the path is printed.
inline QString OutputFile(const QString& name)
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString dir = QCoreApplication::applicationDirPath() + "/test-output/" + program;
    QDir().mkpath(dir);
    const QString path = dir + '/' + name;
    std::printf("[ output   ] %s\n", qPrintable(path));
    return path;
}

} // namespace pavo_test
