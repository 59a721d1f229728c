#pragma once
// CMergeDataSource: the open data source of a mail merge, as the document
// reads it: its records, which of them are selected and the filter of the
// current query.
#include "platform/afx/CArray.h"
#include "platform/afx/CString.h"

#include <algorithm>

class CMergeDataSource {
public:
    virtual ~CMergeDataSource() = default;

    // Runs the source's query again with that filter.
    virtual void Requery(const CString& filter) { m_strFilter = filter; }
    // The table or sheet names of a data file (connect is passed through);
    // a reader may fill the table name itself. FALSE when the file gives
    // none.
    virtual BOOL GetTableNames(const CString& path, const CString& connect, CString& table, CStringArray& names)
    {
        (void)path, (void)connect, (void)table, (void)names;
        return FALSE;
    }
    // Makes record n (from 1) current; past the last record, the last.
    virtual void GoToRecord(int n)
    {
        n = std::min(n, m_nRecordCount);
        if (n >= 1)
            m_nCurrent = n;
    }

    int m_nRecordCount = 0;
    int m_nCurrent = 0; // from 1; 0 before the first move
    int m_nSelectedCount = 0;
    CDWordArray m_selection; // one value per record, 1 selected
    CString m_strFilter;
    // The current record: 20 reserved slots, then one value per field.
    CStringArray m_values;
    // 1: a picture field whose file is missing still builds its picture.
    int m_nKeepMissingPictures = 0;

    static constexpr int kReservedValues = 20;
    int GetFieldCount() const
    {
        const INT_PTR n = m_values.GetSize() - kReservedValues;
        return n > 0 ? int(n) : 0;
    }
};
