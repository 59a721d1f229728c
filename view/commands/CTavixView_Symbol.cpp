// A symbol dropped from the symbols dialog.
#include "view/CTavixView.h"

#include "document/CTavixDoc.h"
#include "text/CTextRect.h"
#include "undo/CCreateObjectTask.h"

#include <cstring>

void CTavixView::DropSymbol(int nCode, CPoint screenPoint, const CString& face)
{
    CTavixDoc* doc = GetTavixDocument();
    if (!doc || nCode < 32 || nCode > 255)
        return;
    CPoint client = screenPoint;
    ScreenToClient(&client);
    // A 15 mm square text frame holding the character in the symbol face.
    constexpr int kSide = 1500000;
    LOGFONT font;
    std::strncpy(font.lfFaceName, face.GetString(), LF_FACESIZE - 1);
    font.lfCharSet = SYMBOL_CHARSET;
    font.lfHeight = -kSide;
    auto* frame = new CTextRect;
    frame->Create(m_hWnd, 0, 0, kSide, kSide, RGB(0, 0, 0), RGB(255, 255, 255), font, 1, nullptr, 0, 0);
    frame->SetEditState(0);
    frame->InsertPlainText(CString(char(nCode), 1));
    frame->RecalcBounds(0, 0, 0);
    doc->m_taskStack.AddTask(new CCreateObjectTask(doc, frame, client.x, client.y, 0, TRUE, 0));
}
