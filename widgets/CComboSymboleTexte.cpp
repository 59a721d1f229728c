/*
 * Keeps a list of text and symbol items beside the combo's own strings, draws them, and gives the
 * edit field the matching font. Row i of the combo must be m_items[i]: both AddItem forms append
 * to the two lists together, and drawing and selection look items up by row number. The list
 * paints through SymbolItemDelegate, which calls back DrawItem. SetSymbolFont changes the edit
 * field's font and m_strFace together, and m_strFace is what GetSelectedItem reports as the face
 * when no item is selected.
 */
#include "widgets/CComboSymboleTexte.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/FontFace.h"
#include "platform/gdi/SysColors.h"
#include "widgets/ControlPlace.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <cstring>

IMPLEMENT_DYNAMIC(CComboSymboleTexte, CComboBox)

namespace {

constexpr const char* kTextFace = "Ms Sans Serif";

// The sign of height follows the GDI rule: positive asks for a cell height, negative for a
// character height without the internal leading.
void MakeFont(CFont& font, const CString& face, BYTE charSet, int height)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfCharSet = charSet;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    font.CreateFontIndirect(&lf);
}

// The list's items, drawn by the combo through a device context.
class SymbolItemDelegate : public QStyledItemDelegate {
public:
    SymbolItemDelegate(const CComboSymboleTexte* combo, QObject* parent) : QStyledItemDelegate(parent), m_combo(combo) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Read from the combo at each measurement, so a new SetItemHeight counts for rows measured
        // afterwards.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_combo->MeasureItem());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // DrawItem draws on a device context, so the row is made in an image with its own origin
        // at 0, 0 and then copied to its place. The image starts with undefined pixels; DrawItem's
        // fill covers them.
        QImage image(option.rect.size(), QImage::Format_RGB32);
        CDC dc;
        dc.AttachImage(&image);
        m_combo->DrawItem(dc, RECT{0, 0, option.rect.width(), option.rect.height()}, index.row(),
                          option.state & QStyle::State_Selected, option.state & QStyle::State_HasFocus);
        // The context lets go of the image before the painter reads it.
        dc.DeleteDC();
        painter->drawImage(option.rect.topLeft(), image);
    }

private:
    const CComboSymboleTexte* m_combo;
};

} // namespace

CComboSymboleTexte::CComboSymboleTexte() = default;
CComboSymboleTexte::~CComboSymboleTexte() = default;

BOOL CComboSymboleTexte::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The two lowest style bits choose the kind of combo. They are cleared first because a
    // caller's CBS_DROPDOWNLIST (3) combined with CBS_DROPDOWN (2) would stay 3, a combo without
    // the edit field that SetSymbolFont needs.
    if (!CComboBox::Create((dwStyle & ~DWORD(0x3)) | WS_VSCROLL | CBS_DROPDOWN | CBS_OWNERDRAWVARIABLE, rect,
                           pParentWnd, nID))
        return FALSE;
    if (auto* combo = qobject_cast<QComboBox*>(m_hWnd))
        combo->setItemDelegate(new SymbolItemDelegate(this, combo));
    return TRUE;
}

int CComboSymboleTexte::AddItem(const CString& text)
{
    auto item = std::make_unique<Item>();
    item->text = text;
    AddString(text);
    m_items.push_back(std::move(item));
    return 1;
}

int CComboSymboleTexte::AddItem(int nCode, const CString& face)
{
    auto item = std::make_unique<Item>();
    item->isText = 0;
    // Just the low byte is kept: 0xF041 becomes 0x41. This keeps the code comparable with the
    // unsigned byte in SetSelectedItem.
    item->code = nCode & 0xFF;
    item->face = face;
    AddString(CString(char(item->code), 1));
    m_items.push_back(std::move(item));
    return 1;
}

// Null for -1, the answer for no selection, and for rows past the end, so callers need a single
// test.
const CComboSymboleTexte::Item* CComboSymboleTexte::ItemAt(int nIndex) const
{
    return nIndex >= 0 && size_t(nIndex) < m_items.size() ? m_items[size_t(nIndex)].get() : nullptr;
}

// The font's cell height is the height of the row, so a higher row shows larger characters. A row
// without an item gets its background and, if asked, the focus frame.
void CComboSymboleTexte::DrawItem(CDC& dc, const RECT& rect, int nIndex, bool bSelected, bool bFocus) const
{
    const COLORREF back = GetSysColor(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    CBrush brush(back);
    dc.FillRect(&rect, &brush);
    dc.SetTextColor(GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc.SetBkMode(TRANSPARENT);
    if (const Item* item = ItemAt(nIndex)) {
        CFont font;
        const int height = rect.bottom - rect.top;
        if (item->isText)
            MakeFont(font, kTextFace, DEFAULT_CHARSET, height);
        else
            MakeFont(font, item->face, SYMBOL_CHARSET, height);
        CFont* old = dc.SelectObject(&font);
        const CString text = item->isText ? item->text : CString(char(item->code), 1);
        dc.ExtTextOut(rect.left, rect.top, ETO_CLIPPED, &rect, text, nullptr);
        // The old font goes back in before the local one is destroyed; a GDI font must not be
        // deleted while selected.
        dc.SelectObject(old);
    }
    if (bFocus)
        dc.DrawFocusRect(&rect);
}

// The edit field's font: the symbol face at the field's character height,
// or the plain face at its cell height.
void CComboSymboleTexte::SetSymbolFont(BOOL bSymbol, const CString& face)
{
    auto* combo = qobject_cast<QComboBox*>(m_hWnd);
    QLineEdit* edit = combo ? combo->lineEdit() : nullptr;
    // A combo without an edit field has nothing to set, and m_strFace then stays as it was.
    if (!edit)
        return;
    // At least 1, because a font height of 0 asks GDI for its default size.
    const int clientHeight = std::max(1, edit->contentsRect().height());
    CFont font;
    if (bSymbol) {
        m_strFace = face;
        MakeFont(font, face, SYMBOL_CHARSET, -clientHeight);
    } else {
        m_strFace.Empty();
        MakeFont(font, kTextFace, DEFAULT_CHARSET, clientHeight);
    }
    // Starts from the field's present font and replaces family and size, so other attributes stay.
    // If no font can be realized, the present one is set again.
    QFont qfont = edit->font();
    if (auto realized = CFont::Realize(HFONT(font.m_hObject))) {
        qfont.setFamily(realized->Raw().familyName());
        // The em size is rounded to whole pixels, 12.6 giving 13, and kept at 1 or more because Qt
        // refuses a pixel size of 0.
        qfont.setPixelSize(std::max(1, int(realized->Em() + 0.5)));
    }
    edit->setFont(qfont);
    edit->update();
}

// Without a selected item the edit field keeps its text and font.
void CComboSymboleTexte::OnSelchange()
{
    const Item* item = ItemAt(GetCurSel());
    if (!item)
        return;
    SetSymbolFont(!item->isText, item->face);
    SetWindowText(item->isText ? item->text : CString(char(item->code), 1));
}

int CComboSymboleTexte::GetSelectedItem(CString& text, CString& face) const
{
    const Item* item = ItemAt(GetCurSel());
    if (!item) {
        GetWindowText(text);
        face = m_strFace;
    } else if (item->isText) {
        text = item->text;
        // An empty face tells the caller that the text is plain.
        face.Empty();
    } else {
        text = CString(char(item->code), 1);
        face = item->face;
    }
    return 1;
}

// An empty face asks for a plain text, otherwise for the symbol whose code is the first byte of
// text.
int CComboSymboleTexte::SetSelectedItem(const CString& text, const CString& face)
{
    // Clearing the selection empties the edit field: it keeps its text.
    CString shown;
    GetWindowText(shown);
    SetCurSel(-1);
    SetWindowText(shown);
    if (face.IsEmpty()) {
        // The text is written into the field by hand just when the list has no entry for it.
        if (SelectString(-1, text) == CB_ERR)
            SetWindowText(text);
        SetSymbolFont(FALSE, face);
    } else {
        // Unsigned, so that the byte 0xB7 compares as 183 with the stored code. Empty text gives
        // -1, which no stored code equals.
        const int first = text.IsEmpty() ? -1 : static_cast<unsigned char>(text[0]);
        for (size_t i = 0; i < m_items.size(); ++i) {
            const Item& item = *m_items[i];
            if (!item.isText && item.code == first && item.face == face) {
                SetCurSel(int(i));
                // Setting the selection from code sends no change notification, so the field is
                // brought up to date here.
                OnSelchange();
                break;
            }
        }
        SetSymbolFont(TRUE, face);
    }
    Invalidate();
    return 1;
}

int CComboSymboleTexte::GetControlWidth() const { return WidthWithButton(*this, nullptr); }
