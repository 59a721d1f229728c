/*
 * Builds the combo from a Qt widget, paints its rows through a delegate and turns typed characters
 * into a selection. Create hangs the helpers on the widget: FontItemDelegate fetches the record
 * behind a row through GetFont, TypeAheadFilter hands key presses to OnKey, and a single-shot
 * timer ends the typed text. OnKey asks OnCharToItem for a row and applies it to the open list or
 * to the closed field. The records are kept as bare pointers in the item data, so they must
 * outlive the rows that refer to them.
 */
#include "widgets/CComboFont.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <functional>

IMPLEMENT_DYNAMIC(CComboFont, CComboBox)

namespace {

class FontItemDelegate : public QStyledItemDelegate {
public:
    // Owned by the widget: a combo box does not delete its delegate.
    FontItemDelegate(CComboFont* combo, QWidget* widget, int height)
        : QStyledItemDelegate(widget), m_combo(combo), m_height(height)
    {
    }

    // The row height is the one handed over at construction; a later change of the combo's
    // m_nItemHeight does not reach it.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_height);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        // Paired with restore below, so that this row's pen and font do not carry over to the next
        // one.
        painter->save();
        painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // A row added with a null record gets its background and focus frame but no text.
        if (const FontList::Entry* font = m_combo->GetFont(index.row())) {
            QFont face = m_combo->m_hWnd->font();
            face.setPixelSize(16);
            // Other character sets keep the combo's face: a symbol face
            // would make its own name unreadable.
            if (font->charSet == 0)
                face.setFamily(font->face.ToQString());
            painter->setFont(face);
            painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              font->face.ToQString());
        }
        if (option.state & QStyle::State_HasFocus) {
            // A one-pixel pen draws the right and bottom sides just outside the given rectangle,
            // hence the rectangle shrunk by one.
            painter->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

private:
    CComboFont* m_combo;
    int m_height;
};

// Typed characters of the combo and of its open list go to the type-ahead.
class TypeAheadFilter : public QObject {
public:
    TypeAheadFilter(QObject* parent, std::function<bool(QObject*, int)> onKey)
        : QObject(parent), m_onKey(std::move(onKey))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Both Enter keys are reported as 13, the value OnCharToItem and OnKey test for.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return m_onKey(watched, 13);
        const QString text = key->text();
        // Arrows, function keys and Ctrl or Alt combinations go on to the widget's own handling.
        if (text.size() != 1 || !text[0].isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const CString local = CString::FromQString(text);
        // The unsigned cast keeps bytes above 127 positive: 0xE9 arrives as 233, not as -23. A
        // character whose conversion gives nothing is searched as a question mark.
        return m_onKey(watched, local.IsEmpty() ? '?' : static_cast<unsigned char>(local.GetString()[0]));
    }

private:
    std::function<bool(QObject*, int)> m_onKey;
};

} // namespace

// Fails without a parent window, or when this object already has one. The delegate, timer and
// filter are children of the widget and are deleted with it.
BOOL CComboFont::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    if (!pParent || !pParent->m_hWnd || m_hWnd)
        return FALSE;
    auto* combo = new CComboBoxWidget(pParent->m_hWnd);
    combo->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    WndProps::SetControl(combo, int(nID), WC_COMBOBOX, dwStyle | WS_CHILD | CBS_DROPDOWNLIST);
    // Until Attach succeeds nothing else answers for the widget, so it is deleted here.
    if (!Attach(combo)) {
        delete combo;
        return FALSE;
    }
    m_bOwnsWindow = true;
    combo->setItemDelegate(new FontItemDelegate(this, combo, m_nItemHeight));
    combo->setMaxVisibleItems(12);
    // The activated signal comes from a choice by the user, not from setCurrentIndex; OnKey
    // therefore sends its own notification.
    QObject::connect(combo, &QComboBox::activated, combo, [combo] { WndProps::NotifyParent(combo, CBN_SELCHANGE); });
    m_pTimer = new QTimer(combo);
    m_pTimer->setSingleShot(true);
    QObject::connect(m_pTimer, &QTimer::timeout, combo, [this] { OnTypeAheadTimer(); });
    // One filter serves two objects, because key presses go to the view while the list is open;
    // the watched argument tells OnKey which one it was.
    auto* filter = new TypeAheadFilter(combo, [this](QObject* watched, int ch) { return OnKey(watched, ch); });
    combo->installEventFilter(filter);
    combo->view()->installEventFilter(filter);
    combo->setVisible(dwStyle & WS_VISIBLE);
    return TRUE;
}

int CComboFont::AddFont(const FontList::Entry* pFont)
{
    const int index = AddString(pFont ? pFont->face.GetString() : "");
    if (index >= 0)
        SetItemData(index, DWORD_PTR(pFont));
    return index;
}

const FontList::Entry* CComboFont::GetFont(int nIndex) const
{
    // Callers may pass a row number unchecked; outside the list the answer is null, as for a row
    // without a record.
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return reinterpret_cast<const FontList::Entry*>(GetItemData(nIndex));
}

// The search takes the first row not below the text, so the rows must be in ascending order. With
// Arial, Courier and Times, "c" finds Courier, "d" finds Times and "z" finds nothing, which gives
// -2.
int CComboFont::OnCharToItem(UINT nChar)
{
    if (m_pTimer)
        m_pTimer->stop();
    if (nChar == 13) {
        SetCurSel(GetCurSel());
        return -2;
    }
    // Started anew with each character, so the pause is measured from the last key and not from
    // the first.
    if (m_pTimer)
        m_pTimer->start(kTypeAheadMs);
    // Characters past the buffer's end are dropped: the text found so far
    // stays the one searched.
    if (m_nTyped < kMaxTyped) {
        // The array has one place more than kMaxTyped, so the terminator still fits after the last
        // accepted character.
        m_szTyped[m_nTyped++] = char(nChar);
        m_szTyped[m_nTyped] = '\0';
    }
    // The first name not below the typed text: typing a whole name finds
    // that name, and a beginning the first name that starts with it.
    for (int i = 0; i < GetCount(); ++i)
        if (const FontList::Entry* font = GetFont(i); font && font->face.CompareNoCase(m_szTyped) >= 0)
            return i;
    return -2;
}

void CComboFont::OnTypeAheadTimer()
{
    m_nTyped = 0;
    std::fill(std::begin(m_szTyped), std::end(m_szTyped), '\0');
    if (m_pTimer)
        m_pTimer->stop();
}

// True means the key is used up and the widget does not see it.
bool CComboFont::OnKey(QObject* watched, int ch)
{
    auto* combo = qobject_cast<QComboBox*>(m_hWnd);
    if (!combo)
        return false;
    const bool inList = watched == combo->view();
    if (ch == 13 && inList)
        return false; // the list's own Enter chooses the entry
    const int index = OnCharToItem(UINT(ch));
    // A key without a match is swallowed too; otherwise Qt's own keyboard search would act on it.
    if (index < 0)
        return true;
    if (inList) {
        // In the open list just the highlighted row moves; the parent hears of it once the user
        // confirms the entry.
        combo->view()->setCurrentIndex(combo->model()->index(index, 0));
    } else if (index != combo->currentIndex()) {
        // The closed field changes at once. The test above avoids a notification when the same
        // entry is found again.
        combo->setCurrentIndex(index);
        WndProps::NotifyParent(combo, CBN_SELCHANGE);
    }
    return true;
}
