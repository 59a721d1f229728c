#pragma once
// The prompts of the mail-merge commands: the data file, then one of its
// tables or sheets.
#include "platform/afx/CString.h"

class CMergeDataSource;

// The file-open dialog of the data files, in the data folder; OK stores the
// path, Cancel leaves it.
BOOL PromptDataSourceFile(CString& path);
// The table of a data file: with two names or more the user chooses one
// (Cancel: an empty name, FALSE); otherwise the source's own answer and the
// name it gave.
BOOL ChooseDataSourceTable(CMergeDataSource& source, const CString& path, const CString& connect, CString& table);
