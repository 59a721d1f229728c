#include "document/CTavixDoc.h"

void CTavixDoc::SetCurrentPage(CPage* pPage, int) { m_pCurrentPage = pPage; }
