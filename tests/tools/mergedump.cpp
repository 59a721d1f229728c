// mergedump FILE TABLE: opens a data file as the program's mail merge does
// and prints its field names, then each record's values, one line each,
// separated by '|'.
#include "data/CMergeDataSource.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mergedump FILE TABLE\n");
        return 2;
    }
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const CString path = CString::FromUtf8(argv[1]), table = CString::FromUtf8(argv[2]);
    CStringArray names;
    if (!CMergeDataSource::GetFieldNames("", path, table, &names))
        return 1;
    CMergeDataSource source(path, table, "", 1);
    if (!source.Open())
        return 1;
    source.ShowValues();
    QStringList line;
    for (int i = 0; i < names.GetSize(); ++i)
        line << names[i].ToQString();
    std::printf("fields: %s\n", line.join('|').toUtf8().constData());
    source.MoveFirst(0);
    if (source.m_nRecords > 0)
        do {
            line.clear();
            for (int i = 0; i < source.m_nFields; ++i)
                line << source.m_arrDisplay[CMergeDataSource::kReservedValues + i].ToQString();
            std::printf("record: %s\n", line.join('|').toUtf8().constData());
        } while (source.MoveNext(0));
    return 0;
}
