// The master page's editable text zone: its look shared by every page, its
// text set page by page.
#include "document/CAppState.h"
#include "graphictext/CTTZone.h"
#include "platform/gdi/GdiFontTypes.h"
#include "view/CTavixView.h"
#include "view/commands/CInsertCommands.h"
#include "view/tools/CPlacementTool.h"
#include "view/tools/NewText.h"
#include "resources/StringIds.h"

#include <memory>

void CInsertCommands::OnInsertMasterZone()
{
    m_view.EndCurrentEdits(AppEditMode(), TRUE);
    TextAttributes& attrs = m_view.m_curTextAttrs;
    attrs.size = attrs.defaultSize;
    ResetNewTextAttributes(m_view, attrs.just[0]);
    LOGFONT font;
    BuildNewTextFont(m_view, &font);
    CString text;
    text.LoadString(IDS_EDIT_ZONE_TEXT);
    auto zone = std::make_unique<CTTZone>();
    zone->BuildFromString(text, &font, m_view.m_zoom, m_view.StyleRecord(3), attrs.just[0]);
    m_view.Tool<CPlacementTool>().StartPlacingObject(zone.release());
}
