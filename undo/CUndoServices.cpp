#include "undo/CUndoServices.h"

namespace {

class CBuiltInUndoServices : public CUndoServices {
public:
    int GetUndoDepth() const override { return 200; }
    int GetBatchUpdate() const override { return m_nBatchUpdate; }
    void SetBatchUpdate(int nValue) override { m_nBatchUpdate = nValue; }
    void RefreshCurrentView(CTavixDoc*) override {}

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
