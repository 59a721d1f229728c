#pragma once
// The prompts of the mail-merge commands: the data file, then one of its
// tables or sheets.
#include "platform/afx/CString.h"

// The file-open dialog of the data files, in the data folder; OK stores the
// path, Cancel leaves it.
BOOL PromptDataSourceFile(CString& path);
// The table of a data file (CMergeDataSource::GetTableNames completes the
// connect string and, for a text file, the path): with two names or more the
// user chooses one (Cancel: an empty name, FALSE); otherwise the source's own
// answer and the name it gave.
BOOL ChooseDataSourceTable(CString& connect, CString& path, CString& table);
