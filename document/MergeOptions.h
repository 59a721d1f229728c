#pragma once
// The options of a repetition over a sheet, as the print and merge dialogs
// fill them, and the print job's abort procedure.
#include "platform/afx/AfxTypes.h"

#include <cstddef>

class CDC;
class CPrintInfo;

// Eleven 32-bit values; a print job's user data (CPrintInfo::m_lpUserData)
// points at one. The repetition reads the first five, a merged text frame
// the fitting three.
struct MergeOptions {
    int skipBetween = 0;      // empty labels after each record's copies
    int copies = 1;           // consecutive labels filled with each record
    int skipBefore = 0;       // labels left empty before the first record
    int order = 0;            // 0 row by row, 1 column by column
    int mergeRecords = 1;     // 1: the labels take the source's records
    int fitParagraphs = 0;    // 1: merged paragraphs shrink to one line each
    int fitIndependently = 0; // 0: a frame's paragraphs in proportion
    int minFontSize = 8;      // the smallest size the fitting reaches (points)
    int returnRecord = 0;     // the record a merge print comes back to
    int reserved[2] = {};

    // The options of plain printing and of the master page: the design
    // repeated, never merged.
    static MergeOptions Plain()
    {
        MergeOptions options;
        options.mergeRecords = 0;
        return options;
    }
    // The length of a record's cycle, never 0 so that it divides.
    int Cycle() const { return skipBetween + copies > 0 ? skipBetween + copies : 1; }
};
static_assert(sizeof(MergeOptions) == 11 * sizeof(int));

// The job's options, or plain printing's when it carries none.
MergeOptions PrintOptionsOf(const CPrintInfo* pInfo);

// Lets the print job's messages run between sheets: FALSE when the user
// cancelled the job. The application installs its own; without one the
// job always goes on.
using PrintAbortHandler = BOOL (*)(CDC* pDC, int code);
BOOL PrintAbortProc(CDC* pDC, int code);
// Installs a handler (null: none) and returns the previous one.
PrintAbortHandler SetPrintAbortHandler(PrintAbortHandler handler);

// The print job a print run carries as its print information's user data.
// The options come first, so that the page's printing reads the user data as
// its options whether a job or bare options were given.
struct PrintJob {
    MergeOptions options;
    int stop = 0;          // the last page was not printed: the run ends
    int repeatOnSheet = 0; // the first label's design repeated over the sheet
    int mergePrinting = 0; // the labels take the records
    int rectoVerso = 0;    // double-sided merge printing
};
static_assert(offsetof(PrintJob, options) == 0);
