#include "undo/CUndoServices.h"

#include "app/CTavixApp.h"
#include "undo/CTaskWithPageChange.h"
#include "view/CTavixView.h"

namespace {

// The undo depth and the batch-update flag are the application's; without an
// application object (tests of the stack alone) it keeps 200 tasks and a flag
// of its own. The refresh is the view's own.
class CBuiltInUndoServices : public CUndoServices {
public:
    int GetUndoDepth() const override
    {
        const CTavixApp* pApp = GetTavixApp();
        return pApp ? pApp->m_defaults.m_undoDepth : 200;
    }
    int GetBatchUpdate() const override
    {
        const CTavixApp* pApp = GetTavixApp();
        return pApp ? pApp->m_nBatchUpdate : m_nBatchUpdate;
    }
    void SetBatchUpdate(int nValue) override
    {
        if (CTavixApp* pApp = GetTavixApp())
            pApp->m_nBatchUpdate = nValue;
        else
            m_nBatchUpdate = nValue;
    }
    void RefreshCurrentView(CTavixDoc* pDoc) override
    {
        if (CTavixView* pView = CurrentPageView(pDoc))
            pView->OnViewRefresh(0);
    }

private:
    int m_nBatchUpdate = 0;
};

CBuiltInUndoServices g_builtIn;
CUndoServices* g_pServices = &g_builtIn;

} // namespace

CUndoServices& UndoServices() { return *g_pServices; }

void SetUndoServices(CUndoServices* pServices)
{
    g_pServices = pServices ? pServices : &g_builtIn;
}

CBatchUpdate::CBatchUpdate() : m_nKept(UndoServices().GetBatchUpdate())
{
    UndoServices().SetBatchUpdate(1);
}

CBatchUpdate::~CBatchUpdate()
{
    UndoServices().SetBatchUpdate(m_nKept);
}
