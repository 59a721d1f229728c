#pragma once
// The view's print loop: the chosen pages in order, copies with or without
// collating, one pass over the pages per merge record, and booklet sides in
// place of pages; what it prints on is a PrintTarget.
class CMergeDataSource;

// The dialog's last page number for "to the end".
constexpr int kPrintOpenEnd = 65535;

struct PrintRun {
    int from = 1, to = 1; // page numbers as the dialog gave them; to < from runs backwards
    int copies = 1;       // 0 prints nothing
    bool collate = false; // whole passes, else each page's copies in a row
    bool booklet = false; // the numbers are booklet sides: half as many as pages
    int records = 0;      // merged passes, one a record from the first; 0 one plain pass
    int pictureDpi = 0;   // pictures resampled to it when lower than the device's; 0 the device's
};

class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    // A page the loop leaves out (the master page of a merged print).
    virtual bool Skip(int) { return false; }
    // The device page of page (or booklet side) n begun; false ends the job as failed.
    virtual bool StartPage(int n) = 0;
    // Page (or booklet side) number n drawn on the page begun.
    virtual void PrintPage(int n) = 0;
    // false ends the job as failed.
    virtual bool EndPage() = 0;
    // The user's cancel between pages: false stops the job.
    virtual bool Continue() = 0;
};

enum class PrintEnd { Done, Cancelled, StartPageFailed, EndPageFailed };

// The loop's numbers: page n printed from first while n != end, by step.
struct PrintSpan {
    int first, end, step;
};
PrintSpan SpanOf(const PrintRun& run);

// Runs the loop; with records the source starts on its first selected record
// and is put back on the record it showed, whatever the end.
PrintEnd RunPrintLoop(const PrintRun& run, PrintTarget& target, CMergeDataSource* pRecords);

// A page larger than the sheet printed at true size (sizes in 1/100 mm):
// true when the sheet turned takes strictly fewer sheets than the sheet as
// the device holds it.
bool TurnSheetForPage(int pageW, int pageH, int printableW, int printableH);
