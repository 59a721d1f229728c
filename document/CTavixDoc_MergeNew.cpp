// Merging into a new document: one filled copy of each designed page per
// sheet the selected records need, laid out part after part as the merge
// options say.
#include "document/CTavixDoc.h"

#include "data/CMergeDataSource.h"
#include "document/MergeDialogs.h"
#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "document/CUserServices.h"
#include "document/MergeOptions.h"
#include "platform/win/CWaitCursor.h"
#include "resources/CommandIds.h"

#include <algorithm>
#include <vector>

namespace {

// The parts a page is merged over.
struct Parts {
    // Builds a new document out of merged sheets. OnMergeToNewDocument asks for the options,
    // creates the target and passes both to MergeIntoDocument, which steps through the source's
    // records and appends the sheets that MakeMergedSheet returns. The merge moves the same source
    // that this document displays, so the commands note its mode and record beforehand and restore
    // them afterwards.
    int columns = 1, rows = 1, count = 1;
};
Parts PartsOf(CPage& page)
{
    Parts parts;
    parts.count = page.GetMergeParts(parts.columns, parts.rows);
    return parts;
}

// "labels.qvs" gives "labels - MailMerging.qvs", "labels" "labels - MailMerging".
CString MergedTitle(CString title)
{
    static const char* const kSuffix = " - MailMerging";
    // The last dot counts, so "a.b.qvs" becomes "a.b - MailMerging.qvs".
    const int dot = title.ReverseFind('.');
    if (dot >= 0)
        title.Insert(dot, kSuffix);
    else
        title += kSuffix;
    return title;
}

} // namespace

void CTavixDoc::OnMergeToNewDocument()
{
    CMergeDataSource* pSource = m_pMergeSource;
    CPage* pCurrent = m_pCurrentPage;
    if (!pSource || !pCurrent)
        return;
    CWaitCursor wait;
    CUserServices& services = UserServices();
    services.ShowProgress();
    services.SetProgressPos(0);
    const int mode = pSource->m_nDisplayMode;
    const int shown = pSource->m_nCurrent;
    // The progress bar goes however the command ends.
    struct Hide {
        CUserServices& services;
        ~Hide() { services.HideProgress(); }
    } hide{services};

    CMergeDialogs* dialogs = MergeDialogs();
    MergeChoice choice;
    choice.showFitGroup = pCurrent->HoldsMergedTextFrame() ? TRUE : FALSE;
    // The dialog starts with as many copies as the page has parts, so that one record fills a
    // sheet: 8 copies for 8 parts.
    choice.options.copies = PartsOf(*pCurrent).count;
    int columns = 1, rows = 1;
    // Front and back are offered only for exactly two printed pages, when the current page has no
    // more than one part.
    choice.offerRectoVerso = GetPrintedPageCount() == 2 && pCurrent->GetPartCount(columns, rows) <= 1;
    if (!dialogs || !dialogs->ChooseMergeOptions(choice))
        return;

    // The one page made here is a placeholder, which MergeIntoDocument deletes once it has added a
    // sheet.
    CTavixDoc* pNew = services.NewDocumentWithPages(1);
    if (!pNew)
        return;
    // The title without the modified mark, which the document puts back.
    UpdateTitleModifiedMark(FALSE, FALSE);
    const CString title = GetTitle();
    UpdateTitleModifiedMark(IsModified(), FALSE);
    pNew->SetTitle(MergedTitle(title));

    MergeIntoDocument(pNew, choice.options, choice.rectoVerso);
    services.SetProgressPos(100);
    pNew->GoToPage(0);
    if (CPage* pFirst = pNew->GetPage(0))
        if (CPageViewLink* pView = pFirst->GetView())
            pView->RefreshPageTabs();

    RestoreRecordDisplay(mode, shown);
}

void CTavixDoc::MergeIntoDocument(CTavixDoc* pNew, const MergeOptions& options, BOOL bRectoVerso)
{
    CMergeDataSource* pSource = m_pMergeSource;
    if (!pSource || !pNew)
        return;
    CUserServices& services = UserServices();
    std::vector<CPage*> pages;
    // Empty pages yield no sheets. The master page is left out too and is copied once at the end.
    for (int n = 0; n < GetPageCount(); ++n) {
        CPage* pPage = GetPage(n);
        if (pPage != m_pMasterPage && pPage->GetChildCount() > 0)
            pages.push_back(pPage);
    }
    // Each page gets an equal part of the progress bar, 25 percent with four pages; the test
    // avoids dividing by zero when there are none.
    const double share = pages.empty() ? 0.0 : 100.0 / double(pages.size());
    double done = 0.0;
    // Each sheet follows the one before, after the document's first page:
    // at the tail.
    int inserted = 0;
    const auto append = [&](CPage* pSheet) {
        pNew->InsertPage(-2, pSheet);
        ++inserted;
    };

    if (bRectoVerso) {
        // Front and back of each record in turn.
        pSource->ShowValues();
        pSource->MoveFirst(1);
        // With no selected record nothing is added. Each pass makes one sheet per page before
        // moving on, so two pages and three records give six sheets, with each record's pages
        // together.
        for (bool more = pSource->m_nSelected > 0; more;) {
            for (CPage* pPage : pages) {
                const Parts parts = PartsOf(*pPage);
                // Options and counter are fresh for each sheet, so nothing carries over to the
                // next; the other branch shares them across a page's sheets.
                MergeOptions sheetOptions = options;
                int span = 1;
                pPage->SelectAllForRepeat();
                append(pPage->MakeMergedSheet(pSource, 1, parts.count, parts.columns, parts.rows, sheetOptions,
                                              &span));
                pPage->EmptySelection();
            }
            more = pSource->MoveNext(1);
        }
    } else {
        for (CPage* pPage : pages) {
            MergeOptions b = options;
            const Parts parts = PartsOf(*pPage);
            pPage->SelectAllForRepeat();
            pSource->ShowValues();
            // At least one part of the first sheet stays usable: with 6 parts, a skip of 9 becomes
            // 5.
            b.skipBefore = std::min(b.skipBefore, parts.count - 1);
            const long long span = (long long)b.skipBetween + b.copies;
            // Each record takes its copies and the gap after them, but the last gap is dropped.
            // Five records with 2 copies, a gap of 1 and 3 parts skipped first give 5 * 3 - 1 + 3
            // = 17 parts; at 8 parts a sheet that makes 3 sheets with a rest of 1.
            const long long total = (long long)pSource->m_nSelected * span - b.skipBetween + b.skipBefore;
            const long long sheets = total > 0 ? (total + parts.count - 1) / parts.count : 0;
            const int rest = int(total > 0 ? total % parts.count : 0);
            pSource->MoveFirst(1);
            // The counter starts at the value that marks a finished record; the k != 1 test below
            // keeps the first sheet from stepping past the first record.
            int counter = int(span);
            for (long long k = 1; k <= sheets; ++k) {
                // The previous sheet ended on a record's last part.
                if (k != 1 && b.skipBefore == 0 && counter == b.skipBetween + b.copies)
                    pSource->MoveNext(1);
                // The last sheet visits only the parts left over, 1 of 8 in the example above; a
                // rest of 0 means that it is full.
                const int visit = k == sheets && rest != 0 ? rest : parts.count;
                append(pPage->MakeMergedSheet(pSource, int(k), visit, parts.columns, parts.rows, b, &counter));
                services.SetProgressPos(int(done + share * double(k) / double(sheets)));
            }
            pPage->EmptySelection();
            done += share;
            services.SetProgressPos(int(done));
        }
    }

    // The page the new document started with goes, unless it is all it has.
    if (inserted > 0)
        delete pNew->RemovePage(0);
    // Copied after the placeholder is removed and the sheets are in, so it lands behind them. The
    // page list and m_pMasterPage must name the same clone.
    if (m_pMasterPage) {
        auto* pMaster = static_cast<CPage*>(m_pMasterPage->Clone());
        pNew->InsertPage(-2, pMaster);
        pNew->m_pMasterPage = pMaster;
    }
}

void CTavixDoc::OnMergeToPrinter()
{
    CMergeDataSource* pSource = m_pMergeSource;
    CPageViewLink* pView = m_pCurrentPage ? m_pCurrentPage->GetView() : nullptr;
    if (!pSource || !pView)
        return;
    // Noted before the print command, so that the display returns to it whatever record the
    // printing leaves the source on.
    const int mode = pSource->m_nDisplayMode;
    const int shown = pSource->m_nCurrent;
    pView->SendViewCommand(ID_FILE_PRINT_MERGED);
    RestoreRecordDisplay(mode, shown);
}
