#pragma once
// The undoable calendar edits: another date or other header rows for the
// selected month calendar, and a whole year laid out as twelve calendars
// in one group. Implemented in CTableauTasks.cpp beside the table tasks.
#include "undo/CMultiTask.h"
#include "undo/CTableauTasks.h"

#include <functional>

class CTableau;

// Gives the selected calendar its values and keeps the ones it had, so
// that running again (undo, redo) exchanges them back.
class CCalendeTask : public CTableauTask {
public:
    // month 0 to 11; day-name kind 0 to 3; title kind 0 to 2.
    CCalendeTask(CTavixDoc* pDoc, int month, int year, int dayNameKind, int titleKind);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override { Do(pDoc); }
    const char* GetName() override;

private:
    int m_nMonth;
    int m_nYear;
    int m_nDayNameKind;
    int m_nTitleKind;
};

// The twelve months of a year, three across and four down, centred on the
// page (the label shown) and scaled to fit, their texts with them, grouped
// as a year of calendars. Built done; undone and redone as one step.
class CCalendrierAnnuelTask : public CMultiTask {
public:
    // Gives a fresh grid the text look of new text before it is filled.
    using GridInit = std::function<void(CTableau&)>;

    // bDayNames 0 or 1; styleOffset 0 full names, 1 first letter, 2 first
    // two letters; bTitle 0 or 1 (the month's name alone).
    CCalendrierAnnuelTask(CTavixDoc* pDoc, int year, int bDayNames, int styleOffset, int bTitle,
                          const GridInit& initGrid);
    const char* GetName() override;
};
