#pragma once
// The CSV data files of the merge benchmarks.
#include "platform/afx/CString.h"

#include <QFile>
#include <QTemporaryDir>

// A folder holding "n.csv" of n records: a header and five fields a line.
class CsvFolder {
public:
    explicit CsvFolder(int records)
    {
        QByteArray text = "Nom;Prenom;Adresse;Ville;Code\r\n";
        for (int i = 0; i < records; ++i)
            text += "Dupont" + QByteArray::number(i) + ";Jean;\"12, rue des Lilas\";Lyon;" +
                    QByteArray::number(69000 + i % 1000) + "\r\n";
        QFile f(m_dir.filePath(QString::number(records) + ".csv"));
        f.open(QIODevice::WriteOnly);
        f.write(text);
        m_table = CString::FromQString(QString::number(records) + "#csv");
    }
    CString Folder() const { return CString::FromQString(m_dir.path() + "/"); }
    const CString& Table() const { return m_table; }

private:
    QTemporaryDir m_dir;
    CString m_table;
};
