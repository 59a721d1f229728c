#pragma once
// CChangeCaracStarTask: the selected star's or polygon's kind, number of
// points and radius ratio exchanged; the star rebuilds its points.
#include "undo/CTaskTmpGroup.h"

class CChangeCaracStarTask : public CTaskTmpGroup {
public:
    CChangeCaracStarTask(CTavixDoc* pDoc, int starFlag, int n, double ratio);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    int m_nStarFlag;
    int m_nPoints;
    double m_ratio;
};
