#pragma once
// The merge printing's floor, shared by its benchmark and the bare program
// that measures its memory (floor_mergeprint): a bare QPdfWriter and
// QPainter drawing the three lines of the same address records into 3 x 7
// labels a page at 600 dpi, with no merge logic.
#include "tests/view/MergeAddresses.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

namespace merge_print {

// The high-water mark of this process's resident memory in MB, from /proc:
// unlike getrusage's, it starts again at exec, so that a process started by
// a benchmark does not inherit the benchmark's.
inline double HighWaterMegabytes()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

class FloorLabels {
public:
    explicit FloorLabels(int records) : m_records(records)
    {
        for (int i = 0; i < records; ++i) {
            const Address a = AddressOf(i);
            m_lines << a.prenom + ' ' + a.nom << a.adresse << a.cp + ' ' + a.ville;
        }
    }
    void Print(const QString& pdf) const
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(600);
        QPainter painter(&writer);
        painter.setFont(QFont("Liberation Sans", 10));
        const double mm = 600 / 25.4, line = painter.fontMetrics().lineSpacing();
        for (int i = 0; i < m_records; ++i) {
            const int cell = i % 21;
            if (cell == 0 && i > 0)
                writer.newPage();
            const QPointF at((cell % 3) * 70 * mm + 6 * mm, (cell / 3) * 42.3 * mm + 15 * mm);
            for (int l = 0; l < 3; ++l)
                painter.drawText(at + QPointF(0, l * line), m_lines[3 * i + l]);
        }
        painter.end();
    }

private:
    int m_records;
    QStringList m_lines;
};

} // namespace merge_print
