// A symbol dropped from the symbols window: one graphic-text character of
// the symbol face where the pointer let it go.
#include "view/CTavixView.h"

#include "document/CTavixDoc.h"
#include "drawing/CTransformator.h"
#include "graphictext/CTTChar.h"
#include "platform/win/WinInput.h"
#include "undo/CCreateObjectTask.h"
#include "view/input/MouseStates.h"

#include <cstring>
#include <memory>

namespace {
constexpr int kSymbolMeasureHeight = 300; // the face's measuring height, which the character keeps
} // namespace

void CTavixView::DropSymbol(int nCode, CPoint screenPoint, const CString& face)
{
    CTavixDoc* doc = GetTavixDocument();
    if (!doc || !m_pCurrentPage || nCode < 32 || nCode > 255)
        return;
    LOGFONT font{};
    font.lfHeight = -kSymbolMeasureHeight;
    font.lfWeight = 400;
    font.lfCharSet = SYMBOL_CHARSET;
    font.lfOutPrecision = 4;
    font.lfClipPrecision = 0x30;
    font.lfQuality = 2;
    std::strncpy(font.lfFaceName, face.GetString(), LF_FACESIZE - 1);
    // The symbol takes the style of new shapes.
    StyleRecord(1) = StyleRecord(0);
    if (GetMouseState() == MS_TEXT_EDITING)
        OnKeyDown(VK_ESCAPE, 1, 0);
    SetMouseState(MS_IDLE);
    CPoint client = screenPoint;
    ScreenToClient(&client);
    auto symbol = std::make_unique<CTTSymbol>();
    symbol->CTTChar::Create(BYTE(nCode), font, double(kSymbolMeasureHeight), StyleRecord(1), CTransformator(), m_zoom,
                            0);
    symbol->EnsureOutline();
    doc->m_taskStack.AddTask(
        new CCreateObjectTask(doc, symbol.release(), client.x, client.y, 4, TRUE, CCreateObjectTask::kInteractive));
    ReleaseCapture();
}
