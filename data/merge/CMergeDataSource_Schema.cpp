// The schema.ini of a text source. It describes the file to the text reader
// (separator, header line, column names) and is written in the source's own
// temporary folder: a schema.ini beside the user's data is never touched.
#include "data/CMergeDataSource.h"

#include <QFile>
#include <QTemporaryDir>

void CMergeDataSource::WriteSchemaIni()
{
    if (!m_pSchemaDir) {
        m_pSchemaDir = std::make_unique<QTemporaryDir>();
        if (!m_pSchemaDir->isValid())
            return; // the reader then keeps its defaults
    }
    CString name = m_strTable;
    const int hash = name.ReverseFind('#');
    if (hash >= 0)
        name.SetAt(hash, '.');
    CString text = "[" + name + "]\r\n";
    if (m_chSeparator == '\t')
        text += "Format=TabDelimited\r\n";
    else if (m_chSeparator == ',')
        text += "Format=CSVDelimited\r\n";
    else
        text += CString("Format=Delimited(") + m_chSeparator + ")\r\n";
    text += m_bColNameHeader ? "ColNameHeader=True\r\n" : "ColNameHeader=False\r\n";
    text += "CharacterSet=ANSI\r\n";
    if (m_pStaging)
        for (int i = 0; i < m_nFields && kReservedValues + i < m_arrFieldNames.GetSize(); ++i) {
            CString field = m_arrFieldNames[kReservedValues + i];
            field.Replace('"', '\'');
            CString line;
            line.Format("Col%d=\"%s\" Text\r\n", i + 1, field.GetString());
            text += line;
        }
    QFile file(m_pSchemaDir->filePath("schema.ini"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.GetString(), text.GetLength());
}
