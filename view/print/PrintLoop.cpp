/*
 * Turns a print run into an ordered series of device pages. SpanOf works out the page numbers, and
 * RunPrintLoop nests records, collated passes, pages and copies in a row around the target's
 * StartPage, PrintPage, EndPage and Continue. TurnSheetForPage stands apart and only compares
 * sheet counts.
 */
#include "view/print/PrintLoop.h"

#include "data/CMergeDataSource.h"

#include <algorithm>

namespace {

// The source back on the record and the display it showed when the job
// began.
struct RecordKeeper {
    CMergeDataSource* pSource;
    int shown;
    int displayMode;
    // Being a destructor, it runs on a failed or cancelled return as well as at the normal end.
    ~RecordKeeper()
    {
        if (!pSource)
            return;
        pSource->GoToRecord(shown);
        if (displayMode == 1)
            pSource->ShowFieldMarkers();
        else
            pSource->m_nDisplayMode = displayMode;
    }
};

} // namespace

bool TurnSheetForPage(int pageW, int pageH, int printableW, int printableH)
{
    if (printableW <= 0 || printableH <= 0)
        return false;
    // Division rounded up, with a size below 1 counted as 1. A page of 28000 x 20000 on 20000 x
    // 28000 takes 2 * 1 sheets standing and 1 * 1 turned, so the sheet is turned; a tie leaves it
    // standing.
    const auto sheets = [](long long a, long long b) { return (std::max(a, 1LL) + b - 1) / b; };
    const long long standing = sheets(pageW, printableW) * sheets(pageH, printableH);
    const long long turned = sheets(pageH, printableW) * sheets(pageW, printableH);
    return turned < standing;
}

PrintSpan SpanOf(const PrintRun& run)
{
    const int first = std::clamp(run.from, 1, kPrintOpenEnd);
    const int last = std::clamp(run.to, 1, kPrintOpenEnd);
    const int step = last < first ? -1 : 1;
    // The end is exclusive: 2 to 4 gives 5, and 4 to 2 gives 1 with step -1.
    int end = last == kPrintOpenEnd ? last : last + step;
    if (run.booklet)
        end = (end + step) / 2;
    return {first, end, step};
}

PrintEnd RunPrintLoop(const PrintRun& run, PrintTarget& target, CMergeDataSource* pRecords)
{
    if (run.copies <= 0)
        return PrintEnd::Done;
    CMergeDataSource* pSource = run.records > 0 ? pRecords : nullptr;
    RecordKeeper keeper{pSource, pSource ? pSource->m_nCurrent : 0, pSource ? pSource->m_nDisplayMode : 0};
    const int passes = pSource ? run.records : 1;
    // One of these two counts is 1. Pages 1 and 2 in two copies come out as 1 2 1 2 collated, else
    // as 1 1 2 2.
    const int collated = run.collate ? run.copies : 1;
    const int inARow = run.collate ? 1 : run.copies;
    const PrintSpan span = SpanOf(run);
    if (pSource) {
        // Each record's values, not the field markers, go to the pages.
        pSource->m_nDisplayMode = 2;
        pSource->MoveFirst(1);
    }
    for (int pass = 0; pass < passes; ++pass) {
        if (pass > 0) {
            // Running out of records early is a normal end, not a failure.
            if (!pSource->MoveNext(1))
                break;
        }
        for (int copy = 0; copy < collated; ++copy) {
            for (int n = span.first; n != span.end && n >= 1; n += span.step) {
                if (target.Skip(n))
                    continue;
                for (int k = 0; k < inARow; ++k) {
                    if (!target.StartPage(n))
                        return PrintEnd::StartPageFailed;
                    target.PrintPage(n);
                    if (!target.EndPage())
                        return PrintEnd::EndPageFailed;
                    if (!target.Continue())
                        return PrintEnd::Cancelled;
                }
            }
        }
    }
    return PrintEnd::Done;
}
