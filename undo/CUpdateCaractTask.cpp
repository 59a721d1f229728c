#include "undo/CUpdateCaractTask.h"

#include "document/CPage.h"

CUpdateCaractTask::CUpdateCaractTask(CTavixDoc*, CPage* pPage, int width, int height,
                                     int halfTurn, int paperIndex, int portrait, int top,
                                     int bottom, int left, int right, int fit)
    : m_pPage(pPage),
      m_new{CSize(width, height), halfTurn, paperIndex, portrait, top, bottom, left, right, fit}
{
    Format& f = m_former;
    pPage->GetPageSetup(f.size, f.halfTurn, f.paperIndex, f.portrait, f.top, f.bottom, f.left,
                        f.right);
    f.fit = pPage->m_bFit;
}

void CUpdateCaractTask::Apply(const Format& f)
{
    m_pPage->SetPageFormat(f.size.cx, f.size.cy, f.halfTurn, f.paperIndex, f.portrait, f.top,
                           f.bottom, f.left, f.right, 0, 0);
    m_pPage->m_bFit = f.fit;
}

void CUpdateCaractTask::Do(CTavixDoc*) { Apply(m_new); }

void CUpdateCaractTask::Undo(CTavixDoc*) { Apply(m_former); }

const char* CUpdateCaractTask::GetName() { return LoadName(51511); }
