// Update rules of the mode and drawing-tool commands and of the drawing
// bar's option boxes.
#include "document/CTavixDoc.h"

#include "document/CAppState.h"
#include "platform/win/CCmdUI.h"

#include <algorithm>
#include <iterator>

namespace {

struct IdValue {
    UINT id;
    int value;
};

struct IdMode {
    UINT id;
    EditMode mode;
};

constexpr IdMode kModes[] = {{51191, EditMode::Selection},
                             {51192, EditMode::GraphicText},
                             {32828, EditMode::TextBlock},
                             {51194, EditMode::Drawing},
                             {51319, EditMode::Reshape}};
constexpr IdValue kTools[] = {{51197, 0}, {51198, 1}, {51200, 2}, {51201, 3}, {51199, 4}, {51207, 5},
                              {51277, 6}, {51278, 7}, {51208, 8}, {51209, 9}, {51210, 10}, {51279, 11}};

int ValueOf(const IdValue* table, size_t count, UINT id)
{
    for (size_t i = 0; i < count; ++i)
        if (table[i].id == id)
            return table[i].value;
    return -1;
}

constexpr int kMarkToolPolygon = 7, kMarkToolRoundRect = 8, kMarkToolStar = 11;

} // namespace

void CTavixDoc::OnUpdateModeCommand(CCmdUI* pCmdUI)
{
    const auto* entry = std::find_if(std::begin(kModes), std::end(kModes),
                                     [&](const IdMode& m) { return m.id == pCmdUI->m_nID; });
    pCmdUI->SetCheck(entry != std::end(kModes) && AppState().GetBarKind() == entry->mode ? 1 : 0);
}

void CTavixDoc::OnUpdateDrawTool(CCmdUI* pCmdUI)
{
    const int tool = ValueOf(kTools, std::size(kTools), pCmdUI->m_nID);
    pCmdUI->SetCheck(tool >= 0 && m_nTool == tool ? 1 : 0);
}

// The sides box (51342, label 51343) serves the regular polygon and the
// star, the ratio box (51345, label 51344) the star, the corner box (51347,
// label 51346) the rounded rectangle.
void CTavixDoc::OnUpdateDrawToolOption(CCmdUI* pCmdUI)
{
    switch (pCmdUI->m_nID) {
    case 51342:
    case 51343: pCmdUI->Enable(m_nTool == kMarkToolPolygon || m_nTool == kMarkToolStar); break;
    case 51344:
    case 51345: pCmdUI->Enable(m_nTool == kMarkToolStar); break;
    case 51346:
    case 51347: pCmdUI->Enable(m_nTool == kMarkToolRoundRect); break;
    default: break;
    }
}
