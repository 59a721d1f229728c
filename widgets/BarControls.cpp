/*
 * Builds the controls of the program's bars from Qt widgets that behave like Windows controls.
 * Each widget gets its control number, window class and style through WndProps, and the edit and
 * the list are then attached to their wrapper object. What the user does reaches the parent or
 * main window as Windows notifications and messages, and the PreTranslateMessage overrides see
 * keys before the control does. The icon list draws its own rows through a delegate that reads its
 * settings from the wrapper.
 */
#include "widgets/BarControls.h"

#include "widgets/ControlMessages.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/WinInput.h"

#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QSignalBlocker>

#include <climits>

IMPLEMENT_DYNAMIC(CMyComboBox, CComboBox)
IMPLEMENT_DYNAMIC(CMyEdit, CEdit)
IMPLEMENT_DYNAMIC(CIconListBox, CListBox)

int LeadingNumber(const CString& text)
{
    // Reads blanks, one sign and then digits, and stops at the first other character: "12abc"
    // gives 12, "abc" and an empty text give 0.
    const char* p = text.GetString();
    while (*p == ' ' || *p == '\t')
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    long long n = 0;
    // Capped at 2147483648, one above INT_MAX, so n cannot overflow however many digits follow and
    // -n can still reach INT_MIN. "99999999999" thus ends as 2147483647 and "-99999999999" as
    // -2147483648.
    for (; *p >= '0' && *p <= '9'; ++p)
        n = std::min(n * 10 + (*p - '0'), (long long)INT_MAX + 1);
    if (negative)
        return int(std::max(-n, (long long)INT_MIN));
    return int(std::min(n, (long long)INT_MAX));
}

namespace {

// A bar's combo tells the frame when it gains the keyboard focus, as a Windows combo box does (CBN_SETFOCUS).
class BarComboFocusNotifier : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (auto* combo = qobject_cast<QWidget*>(watched))
                WndProps::NotifyParent(combo, CBN_SETFOCUS);
        // The event is only watched; returning true would keep the focus change from the combo
        // itself.
        return false;
    }
};

} // namespace

QComboBox* MakeBarCombo(CWnd* pBar, const RECT& rect, UINT nID, bool bEditable)
{
    // Without a window on the bar there is no parent to put the combo in, and the caller gets
    // null.
    if (!pBar || !pBar->m_hWnd)
        return nullptr;
    auto* combo = new CComboBoxWidget(pBar->m_hWnd);
    combo->setEditable(bEditable);
    if (bEditable) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr); // a Windows drop-down completes nothing
        // Qt takes a typed text that matches an item other than the current one for a choice from the list when
        // the edit loses the focus; a Windows drop-down never does. The matching item is made current, quietly,
        // as the user types.
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [combo](const QString& text) {
            // findText compares whole texts and case here and gives -1 when nothing matches.
            const int index = combo->findText(text);
            if (index < 0 || index == combo->currentIndex())
                return;
            // setCurrentIndex rewrites the edit's text and moves the cursor to its end. Without
            // putting it back, typing in the middle of a text would jump.
            const int cursor = combo->lineEdit()->cursorPosition();
            // Keeps the combo from announcing a new index while the user is still typing.
            const QSignalBlocker quiet(combo);
            combo->setCurrentIndex(index);
            combo->lineEdit()->setCursorPosition(cursor);
        });
    }
    combo->setMaxVisibleItems(12);
    combo->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    WndProps::SetControl(combo, int(nID), WC_COMBOBOX,
                         WS_CHILD | WS_VISIBLE | (bEditable ? CBS_DROPDOWN : CBS_DROPDOWNLIST));
    // A choice from the list tells the frame, as a Windows combo box does.
    QObject::connect(combo, &QComboBox::activated, combo,
                     [combo] { WndProps::NotifyParent(combo, CBN_SELCHANGE); });
    // The filter is a child of the combo and is deleted with it.
    combo->installEventFilter(new BarComboFocusNotifier(combo));
    combo->show();
    return combo;
}

// --- CMyComboBox -----------------------------------------------------------------

void CMyComboBox::ReturnFocus()
{
    // The list is closed first, so it does not stay open once the main window has moved the focus.
    ShowDropDown(FALSE);
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_FOCUSVIEW, WPARAM(this), LPARAM(this));
}

BOOL CMyComboBox::PreTranslateMessage(MSG* pMsg)
{
    // The focus goes back before the base class handles the key, which is still passed on.
    if (pMsg->message == WM_KEYDOWN &&
        (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_TAB || pMsg->wParam == VK_ESCAPE))
        ReturnFocus();
    return CComboBox::PreTranslateMessage(pMsg);
}

// --- CMyEdit -----------------------------------------------------------------------

BOOL CMyEdit::CreateOnBar(CWnd* pBar, const RECT& rect, UINT nID)
{
    // Also refused when this object already has a window: it wraps one widget at a time.
    if (!pBar || !pBar->m_hWnd || m_hWnd)
        return FALSE;
    auto* edit = new QLineEdit(pBar->m_hWnd);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    WndProps::SetControl(edit, int(nID), WC_EDIT, WS_CHILD | WS_VISIBLE | ES_RIGHT | ES_MULTILINE);
    // Without this delete, a widget that could not be attached would stay on the bar.
    if (!Attach(edit)) {
        delete edit;
        return FALSE;
    }
    m_bOwnsWindow = true;
    edit->show();
    return TRUE;
}

BOOL CMyEdit::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_CHAR)
        return CEdit::PreTranslateMessage(pMsg);
    const WPARAM ch = pMsg->wParam;
    // FALSE lets the digit go on to the edit; TRUE below means the character is used up.
    if (ch >= '0' && ch <= '9')
        return FALSE;
    if (ch == 13) {
        // Enter asks the parent for the record of that number; an empty edit sends 0.
        CString text;
        GetWindowText(text);
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_GOTORECORD, WPARAM(LeadingNumber(text)), 0);
        return TRUE;
    }
    // Any other character is refused with a beep and does not reach the edit.
    MessageBeep(UINT(-1));
    return TRUE;
}

// --- CIconListBox -------------------------------------------------------------------

namespace {

// Item data that holds the icon's handle as a number. The item does not own the icon, which must
// live as long as the row may be painted.
constexpr int kIconRole = Qt::UserRole + 1;

// Paints each row of a CIconListBox itself. It reads m_bIcons and m_dwExStyle at every paint, so a
// change shows at the next repaint.
class IconListDelegate : public QStyledItemDelegate {
public:
    // Owned by the widget: a view does not delete its delegate.
    IconListDelegate(CIconListBox* box, QWidget* widget) : QStyledItemDelegate(widget), m_box(box) {}

    // As wide as the list: a long line is shortened, never scrolled.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(1, CIconListBox::kRowHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QPalette& pal = option.palette;
        const bool selected = option.state & QStyle::State_Selected;
        const bool enabled = option.state & QStyle::State_Enabled;
        QRect fill = option.rect;
        QRect text = option.rect.adjusted(0, 2, 0, 0);
        // The highlight starts after the indent, so the icon stands on the list's own background
        // even in a selected row.
        if (m_box->m_bIcons) {
            fill.setLeft(fill.left() + CIconListBox::kIconIndent);
            text.setLeft(text.left() + CIconListBox::kIconIndent);
        }
        painter->save();
        painter->fillRect(fill, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
            // One less in width and height because drawRect with a one-pixel pen draws its right
            // and bottom lines just outside the rectangle.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->setPen(selected  ? pal.color(QPalette::HighlightedText)
                        : enabled ? pal.color(QPalette::Text)
                                  : pal.color(QPalette::Disabled, QPalette::Text));
        QString line = index.data(Qt::DisplayRole).toString();
        // With WS_EX_RIGHT the middle of a long line is replaced by dots, so its end stays
        // readable.
        if (m_box->m_dwExStyle & WS_EX_RIGHT)
            line = option.fontMetrics.elidedText(line, Qt::ElideMiddle, text.width());
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs, line);
        if (m_box->m_bIcons)
            if (auto icon = HICON(index.data(kIconRole).value<quintptr>()))
                icon->paint(painter, QRect(option.rect.topLeft(), QSize(16, 16)));
        painter->restore();
    }

private:
    CIconListBox* m_box;
};

} // namespace

BOOL CIconListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, DWORD dwExStyle)
{
    if (!pParent || !pParent->m_hWnd || m_hWnd)
        return FALSE;
    auto* list = new QListWidget(pParent->m_hWnd);
    list->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // Lets the view measure one row for all, which holds because sizeHint is the same for each.
    list->setUniformItemSizes(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WndProps::SetControl(list, int(nID), WC_LISTBOX, dwStyle | WS_CHILD);
    if (!Attach(list)) {
        delete list;
        return FALSE;
    }
    m_bOwnsWindow = true;
    // Set before the list is shown, as the delegate reads it while painting.
    m_dwExStyle = dwExStyle;
    list->setItemDelegate(new IconListDelegate(this, list));
    list->setVisible(dwStyle & WS_VISIBLE);
    return TRUE;
}

int CIconListBox::AddItem(LPCTSTR text, HICON icon)
{
    // AddString reports the row where the line was put; the icon has to go to that row. A negative
    // result is an error and is handed on.
    const int index = AddString(text);
    if (index < 0)
        return index;
    if (auto* list = qobject_cast<QListWidget*>(m_hWnd))
        list->item(index)->setData(kIconRole, QVariant::fromValue(quintptr(icon)));
    return index;
}

HICON CIconListBox::GetItemIcon(int nIndex) const
{
    auto* list = qobject_cast<QListWidget*>(m_hWnd);
    // Null also comes back for a valid row that was given no icon.
    if (!list || nIndex < 0 || nIndex >= list->count())
        return nullptr;
    return HICON(list->item(nIndex)->data(kIconRole).value<quintptr>());
}
