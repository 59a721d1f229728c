/*
 * Keeps two complete formats of one page and applies one or the other.
 */
#include "undo/CUpdateCaractTask.h"

#include "document/CPage.h"
#include "resources/StringIds.h"

// The former format is read here, so build the task before changing the page.
CUpdateCaractTask::CUpdateCaractTask(CTavixDoc*, CPage* pPage, const PageSetup& setup, int fit)
    : m_pPage(pPage), m_new{setup, fit}, m_former{pPage->GetPageSetup(), pPage->m_bFit}
{
}

void CUpdateCaractTask::Apply(const Format& f)
{
    m_pPage->SetPageFormat(f.setup, 0, 0);
    m_pPage->m_bFit = f.fit;
}

void CUpdateCaractTask::Do(CTavixDoc*) { Apply(m_new); }

void CUpdateCaractTask::Undo(CTavixDoc*) { Apply(m_former); }

const char* CUpdateCaractTask::GetName() { return LoadName(IDS_UNDO_CHANGE_PAPER); }
