#include "undo/CUndoServices.h"

#include "document/CAppState.h"
#include "document/CPageViewLink.h"
#include "undo/CTaskWithPageChange.h"

namespace {

// The undo depth and the batch-update flag are the application's (its
// installed state); without one (tests of the stack alone) it keeps 200
// tasks and a flag of its own. The refresh is the view's own.
class CBuiltInUndoServices : public CUndoServices {
public:
    int GetUndoDepth() const override
    {
        const std::optional<ModelSettings> settings = AppState().GetSettings();
        return settings ? settings->undoDepth : 200;
    }
    int GetBatchUpdate() const override
    {
        return AppStateInstalled() ? AppState().GetBatchUpdate() : m_nBatchUpdate;
    }
    void SetBatchUpdate(int nValue) override
    {
        if (AppStateInstalled())
            AppState().SetBatchUpdate(nValue);
        else
            m_nBatchUpdate = nValue;
    }
    void RefreshCurrentView(CTavixDoc* pDoc) override
    {
        if (CPageViewLink* pView = CurrentPageView(pDoc))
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
