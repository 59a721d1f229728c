#pragma once
// Runs a command-line tool (pdfinfo, pdftoppm…) and returns its standard
// output; empty when it failed or took more than 30 s.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace pavo_test {

inline QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace pavo_test
