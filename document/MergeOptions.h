#pragma once
// The options of a repetition over a sheet, as the print and merge dialogs
// fill them, and the print job's abort procedure.
#include "platform/afx/AfxTypes.h"

class CDC;
class CPrintInfo;

// Eleven 32-bit values; a print job's user data (CPrintInfo::m_lpUserData)
// points at one. The repetition reads the first five.
struct MergeOptions {
    int gap = 0;    // empty labels after each record's copies
    int copies = 1; // copies per record
    int skip = 0;   // labels left empty at the start of the first sheet
    int order = 0;  // 0 row by row, otherwise column by column
    int merge = 0;  // 1: one merge record per group of labels
    int reserved[6] = {};

    // The length of a record's cycle, never 0 so that it divides.
    int Cycle() const { return gap + copies > 0 ? gap + copies : 1; }
};
static_assert(sizeof(MergeOptions) == 11 * sizeof(int));

// The job's options, or the defaults when it carries none.
MergeOptions PrintOptionsOf(const CPrintInfo* pInfo);

// Lets the print job's messages run between sheets: FALSE when the user
// cancelled the job. The application installs its own; without one the
// job always goes on.
using PrintAbortHandler = BOOL (*)(CDC* pDC, int code);
BOOL PrintAbortProc(CDC* pDC, int code);
// Installs a handler (null: none) and returns the previous one.
PrintAbortHandler SetPrintAbortHandler(PrintAbortHandler handler);
