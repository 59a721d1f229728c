/*
 * Turns a numeric template id into the live Qt controls of a dialog, and makes those controls
 * answer with Windows-style notifications. Builders are stored by id in one shared map; Build
 * looks one up and runs it on a short-lived CDialogTemplate wrapped around the caller's window.
 * The builder calls the factory methods, which create a widget as a child of that window, tag it
 * through Adopt and connect its Qt signals or events to WM_COMMAND or WM_NOTIFY style notices for
 * the parent. Finish must run last, since the tab order and label accelerators depend on the whole
 * set of controls.
 */
#include "platform/win/CDialogTemplate.h"

#include "platform/win/CListCtrl.h"
#include "platform/win/CSliderCtrl.h"
#include "platform/win/CTabCtrl.h"
#include "platform/win/CTabRows.h"

#include <QCursor>
#include <QHeaderView>
#include <QTabBar>
#include <QTreeWidget>

#include "platform/win/AfxMessageBox.h"
#include "platform/win/CButton.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "platform/win/CWnd.h"
#include "platform/win/CWndWidget.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QStringDecoder>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <map>

namespace {

// The map lives inside the function so that it is constructed on first use. A Register call made
// while another source file initialises its statics therefore finds it ready, whatever the
// initialisation order.
std::map<UINT, CDialogTemplate::Builder>& Builders()
{
    static std::map<UINT, CDialogTemplate::Builder> builders;
    return builders;
}

// Check boxes and radio buttons change their state by themselves only with
// the automatic styles; an automatic radio button also clears the others of
// its group and is not cleared by a second click.
class TemplateCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Qt calls this on a click before it emits clicked. With a non-automatic style the box stays
    // as it was, yet BN_CLICKED still goes out, and the dialog's handler sets the new state
    // itself.
    void nextCheckState() override
    {
        // The button type is a number in the low bits, not a set of flags, so it is masked out and
        // compared whole.
        const DWORD type = WndProps::Style(this) & BS_TYPEMASK;
        if (type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE)
            QCheckBox::nextCheckState();
    }
};

class TemplateRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void nextCheckState() override
    {
        if ((WndProps::Style(this) & BS_TYPEMASK) != BS_AUTORADIOBUTTON)
            return;
        // Clearing the others by hand works because RadioButton turns Qt's own exclusivity off;
        // with it on, Qt refuses to uncheck the checked button of a group. The cast is unchecked,
        // so RadioGroup has to yield radio buttons.
        for (HWND other : CButton::RadioGroup(this))
            if (other != this)
                static_cast<QRadioButton*>(other)->setChecked(false);
        // Setting rather than toggling is what keeps a second click from clearing the button. The
        // state is final before clicked is emitted, so a BN_CLICKED handler reads the new choice.
        setChecked(true);
    }
};

// Notifications that come from Qt events rather than signals.
class ControlNotifier : public QObject {
public:
    // Also the key by which NotifierOf finds the object again; no other direct child of the window
    // may carry this name, because the result is cast without a check.
    static constexpr const char* kName = "pavo-control-notifier";
    explicit ControlNotifier(QObject* parent) : QObject(parent) { setObjectName(kName); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return false;
        const bool combo = qobject_cast<QComboBox*>(w) != nullptr;
        switch (event->type()) {
        case QEvent::FocusIn:
            WndProps::NotifyParent(w, combo ? CBN_SETFOCUS : EN_SETFOCUS);
            break;
        case QEvent::FocusOut:
            WndProps::NotifyParent(w, combo ? CBN_KILLFOCUS : EN_KILLFOCUS);
            break;
        case QEvent::MouseButtonRelease:
            if (qobject_cast<QLabel*>(w) && (WndProps::Style(w) & SS_NOTIFY))
                WndProps::NotifyParent(w, STN_CLICKED);
            break;
        default:
            break;
        }
        // Returning false lets the event go on to the widget, which still needs it for its caret,
        // focus frame and click handling.
        return false;
    }
};

// One notifier serves all the controls of a window: it is created on first demand and is deleted
// with the window, its QObject parent. The search stops at direct children, so a nested page's
// notifier is not taken for the outer window's.
ControlNotifier* NotifierOf(QWidget* window)
{
    // Without Q_OBJECT, findChild<ControlNotifier*> would take any child
    // (a label, say) for the notifier: it is found by its name instead.
    QObject* found = window->findChild<QObject*>(ControlNotifier::kName, Qt::FindDirectChildrenOnly);
    return found ? static_cast<ControlNotifier*>(found) : new ControlNotifier(window);
}

} // namespace

// A second registration of the same id replaces the first. The constant result lets the call
// initialise a static variable, which is a way to register before main runs.
bool CDialogTemplate::Register(UINT nIDTemplate, Builder builder)
{
    Builders()[nIDTemplate] = std::move(builder);
    return true;
}

bool CDialogTemplate::Exists(UINT nIDTemplate) { return Builders().count(nIDTemplate) != 0; }

// An unknown id or a null window gives false before anything is created. The CDialogTemplate is a
// local, so a builder must not keep a reference to it, in a signal handler for instance; the
// widgets outlive it because the window owns them.
bool CDialogTemplate::Build(UINT nIDTemplate, QWidget* window)
{
    auto it = Builders().find(nIDTemplate);
    if (it == Builders().end() || !window)
        return false;
    CDialogTemplate t(window);
    it->second(t);
    t.Finish();
    return true;
}

// Gets the title by running the whole builder on a window that is not shown, then drops the
// controls with it. A builder must therefore tolerate running without a CDialog attached. An
// unknown id gives an empty string.
CString CDialogTemplate::Caption(UINT nIDTemplate)
{
    QWidget scratch;
    return Build(nIDTemplate, &scratch) ? CString::FromQString(scratch.windowTitle()) : CString();
}

CDialogTemplate::CDialogTemplate(QWidget* window) : m_window(window) {}

namespace {

// A template's texts are source literals in UTF-8 or strings of the code
// page (the string table's): bytes that are not valid UTF-8 are the code
// page's, so an accented literal shows as written either way.
QString TemplateText(LPCTSTR text)
{
    if (!text)
        return {};
    const QByteArray bytes(text);
    // Pure ASCII reads the same both ways and skips the attempt. Otherwise UTF-8 is tried first:
    // the bytes C3 A9 decode to one accented letter, while a lone E9 before a plain letter is
    // invalid and falls through to the code page.
    if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        // Stateless makes a sequence cut off at the end count as an error instead of being held
        // for a next call.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoding happens in this conversion to QString, so hasError has a meaning only after
        // it.
        const QString decoded = utf8(bytes);
        if (!utf8.hasError())
            return decoded;
    }
    return CString(text).ToQString();
}

} // namespace

void CDialogTemplate::SetCaption(LPCTSTR caption) { m_window->setWindowTitle(TemplateText(caption)); }

void CDialogTemplate::SetStyle(DWORD style) { WndProps::SetStyle(m_window, style); }

// The window takes ownership of the layout. Qt ignores a second layout on a window that already
// has one, so a builder calls this once, with its outermost layout.
void CDialogTemplate::SetLayout(QLayout* layout) { m_window->setLayout(layout); }

// The common step of the factories: it records id, class name and style on the widget. They call
// it before connecting signals, because the notifications and the nextCheckState overrides read
// those values back. A widget added without it is left out of Finish.
void CDialogTemplate::Adopt(QWidget* control, int id, const char* className, DWORD style)
{
    WndProps::SetControl(control, id, className, style);
    control->setEnabled(!(style & WS_DISABLED));
    // A hidden control keeps its place, as a hidden window does.
    QSizePolicy policy = control->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    control->setSizePolicy(policy);
}

QPushButton* CDialogTemplate::Button(int id, LPCTSTR text, DWORD style)
{
    auto* b = new QPushButton(TemplateText(text), m_window);
    Adopt(b, id, WC_BUTTON, style);
    b->setDefault((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    // The button is also the connection's context object, so the connection ends with it. A
    // click() made by CDialogWidget for Enter emits the same signal, so keyboard and mouse share
    // this path.
    QObject::connect(b, &QPushButton::clicked, b, [b] { WndProps::NotifyParent(b, BN_CLICKED); });
    return b;
}

// The leading stretch pushes the buttons to the right. The returned row has no parent yet: the
// builder must add it to a layout, which then owns it. Passing WS_DISABLED as okExtraStyle, for
// example, starts the dialog with OK greyed.
QHBoxLayout* CDialogTemplate::OkCancelRow(DWORD okExtraStyle, bool withCancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(Button(IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | okExtraStyle));
    if (withCancel)
        row->addWidget(Button(IDCANCEL, "Annuler"));
    return row;
}

QCheckBox* CDialogTemplate::CheckBox(int id, LPCTSTR text, DWORD style)
{
    auto* b = new TemplateCheckBox(TemplateText(text), m_window);
    Adopt(b, id, WC_BUTTON, style);
    const DWORD type = style & BS_TYPEMASK;
    b->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
    QObject::connect(b, &QCheckBox::clicked, b, [b] { WndProps::NotifyParent(b, BN_CLICKED); });
    return b;
}

QRadioButton* CDialogTemplate::RadioButton(int id, LPCTSTR text, DWORD style)
{
    auto* b = new TemplateRadioButton(TemplateText(text), m_window);
    Adopt(b, id, WC_BUTTON, style);
    // Qt would otherwise treat all radio buttons with the same parent as one group; here
    // TemplateRadioButton decides the groups, so several can share a window.
    b->setAutoExclusive(false);
    QObject::connect(b, &QRadioButton::clicked, b, [b] { WndProps::NotifyParent(b, BN_CLICKED); });
    return b;
}

QGroupBox* CDialogTemplate::GroupBox(int id, LPCTSTR text, DWORD style)
{
    auto* g = new QGroupBox(TemplateText(text), m_window);
    Adopt(g, id, WC_BUTTON, style);
    return g;
}

QLineEdit* CDialogTemplate::Edit(int id, DWORD style)
{
    auto* e = new QLineEdit(m_window);
    Adopt(e, id, WC_EDIT, style);
    if (style & ES_RIGHT)
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    else if (style & ES_CENTER)
        e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    e->setReadOnly(style & ES_READONLY);
    if (style & ES_PASSWORD)
        e->setEchoMode(QLineEdit::Password);
    // The validator stops typed or pasted non-digits but accepts an empty text. It does not filter
    // setText, so a value written by the program, such as -5, still appears.
    if (style & ES_NUMBER)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
    e->setFrame(style & WS_BORDER);
    // textChanged also fires when the program sets the text, so EN_CHANGE is not proof of typing.
    // CDialog::UpdateData raises m_nNotifyLockout around its own writes for this reason.
    QObject::connect(e, &QLineEdit::textChanged, e, [e] { WndProps::NotifyParent(e, EN_CHANGE); });
    e->installEventFilter(NotifierOf(m_window));
    return e;
}

QPlainTextEdit* CDialogTemplate::MultiLineEdit(int id, DWORD style)
{
    auto* e = new QPlainTextEdit(m_window);
    Adopt(e, id, WC_EDIT, style);
    e->setReadOnly(style & ES_READONLY);
    // Otherwise Tab would insert a tab character and the keyboard could not leave the control that
    // way.
    e->setTabChangesFocus(true);
    if (!(style & WS_BORDER))
        e->setFrameShape(QFrame::NoFrame);
    QObject::connect(e, &QPlainTextEdit::textChanged, e, [e] { WndProps::NotifyParent(e, EN_CHANGE); });
    e->installEventFilter(NotifierOf(m_window));
    return e;
}

QLabel* CDialogTemplate::Static(int id, LPCTSTR text, DWORD style)
{
    auto* l = new QLabel(TemplateText(text), m_window);
    Adopt(l, id, WC_STATIC, style);
    // By default QLabel guesses the format, and a text that looks like markup would be rendered as
    // rich text.
    l->setTextFormat(Qt::PlainText);
    const DWORD type = style & SS_TYPEMASK;
    if (type == SS_CENTER)
        l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    else if (type == SS_RIGHT)
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    else if (type == SS_ETCHEDHORZ)
        l->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    else if (type == SS_ETCHEDFRAME)
        l->setFrameStyle(QFrame::Box | QFrame::Sunken);
    else if (type == SS_BLACKFRAME)
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
    // SS_SUNKEN is a flag beside the type, and setFrameStyle replaces the whole style, so this
    // frame wins over one chosen above.
    if (style & SS_SUNKEN)
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (style & SS_NOTIFY)
        l->installEventFilter(NotifierOf(m_window));
    return l;
}

QComboBox* CDialogTemplate::ComboBox(int id, DWORD style)
{
    auto* c = new CComboBoxWidget(m_window);
    Adopt(c, id, WC_COMBOBOX, style);
    // The type is a value, not flags: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and CBS_DROPDOWNLIST 3.
    // Testing single bits would make a drop-down list, which has both set, editable.
    const DWORD type = style & 0x3;
    if (type == CBS_DROPDOWN || type == CBS_SIMPLE) {
        // This has to come first: it creates the line edit that the connection below uses, and the
        // completer that is then removed so typed text is not completed. NoInsert keeps Enter from
        // adding the text to the list.
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
        QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c,
                         [c] { WndProps::NotifyParent(c, CBN_EDITCHANGE); });
    }
    // activated reports a choice by the user, even of the item already current, and stays silent
    // when the program sets the index.
    QObject::connect(c, &QComboBox::activated, c, [c] { WndProps::NotifyParent(c, CBN_SELCHANGE); });
    c->installEventFilter(NotifierOf(m_window));
    return c;
}

QSlider* CDialogTemplate::Slider(int id, DWORD style)
{
    auto* s = new QSlider(Qt::Horizontal, m_window);
    Adopt(s, id, WC_TRACKBAR, style);
    ConnectSliderNotifications(s);
    return s;
}

QListWidget* CDialogTemplate::ListBox(int id, DWORD style)
{
    auto* l = new QListWidget(m_window);
    Adopt(l, id, WC_LISTBOX, style);
    if (style & LBS_MULTIPLESEL)
        l->setSelectionMode(QAbstractItemView::MultiSelection);
    // Tested last, so extended selection wins when both flags are given; with neither, Qt's single
    // selection stays.
    if (style & LBS_EXTENDEDSEL)
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (style & LBS_NOTIFY) {
        QObject::connect(l, &QListWidget::itemSelectionChanged, l,
                         [l] { WndProps::NotifyParent(l, LBN_SELCHANGE); });
        QObject::connect(l, &QListWidget::itemDoubleClicked, l,
                         [l] { WndProps::NotifyParent(l, LBN_DBLCLK); });
    }
    l->installEventFilter(NotifierOf(m_window));
    return l;
}

CUpDownWidget* CDialogTemplate::UpDown(int id, DWORD style)
{
    auto* u = new CUpDownWidget(m_window);
    Adopt(u, id, WC_UPDOWN, style);
    return u;
}

CWndWidget* CDialogTemplate::Custom(int id, LPCTSTR className, LPCTSTR text, DWORD style)
{
    auto* w = new CWndWidget(m_window);
    Adopt(w, id, className, style);
    w->setWindowTitle(TemplateText(text));
    // NoFocus also takes the control out of the tab chain and the accelerator search in Finish.
    w->setFocusPolicy(style & WS_TABSTOP ? Qt::TabFocus : Qt::NoFocus);
    return w;
}

QWidget* CDialogTemplate::TabControl(int id, DWORD style)
{
    // Captures nothing and is copied into the connections, so it stays valid after this method
    // returns. SendMessage runs the handler before nm goes out of scope; a handler must not keep
    // the pointer.
    const auto notify = [](QWidget* tabs) {
        CWnd* wnd = CWnd::FromHandle(tabs);
        CWnd* parent = wnd ? wnd->GetParent() : nullptr;
        if (!parent || parent->m_nNotifyLockout > 0)
            return;
        NMHDR nm;
        nm.hwndFrom = tabs;
        nm.idFrom = UINT_PTR(WndProps::Id(tabs));
        nm.code = TCN_SELCHANGE;
        parent->SendMessage(WM_NOTIFY, nm.idFrom, LPARAM(&nm));
    };
    // QTabBar has a single row, so the multi-line style gets another widget class. Callers receive
    // a plain QWidget and must allow for both.
    if (style & TCS_MULTILINE) {
        auto* rows = new CTabRowsWidget(m_window);
        Adopt(rows, id, WC_TABCONTROL, style);
        rows->setFocusPolicy(style & WS_TABSTOP ? Qt::TabFocus : Qt::NoFocus);
        QObject::connect(rows, &CTabRowsWidget::currentChanged, rows, [rows, notify] { notify(rows); });
        return rows;
    }
    auto* bar = new QTabBar(m_window);
    Adopt(bar, id, WC_TABCONTROL, style);
    bar->setExpanding(false);
    bar->setDrawBase(true);
    bar->setFocusPolicy(style & WS_TABSTOP ? Qt::TabFocus : Qt::NoFocus);
    // currentChanged also fires for changes by the program, including the first tab added to an
    // empty bar. TCN_SELCHANGE can thus arrive while the dialog is still filling its tabs, unless
    // the lockout is raised.
    QObject::connect(bar, &QTabBar::currentChanged, bar, [bar, notify] { notify(bar); });
    return bar;
}

namespace {

// A list's notification to its dialog, unless the dialog holds them back.
template <class Notice>
void NotifyListParent(QTreeWidget* tree, Notice& nm)
{
    // The caller fills in the code and the item fields, and the sender is added here. Notice must
    // start with its NMHDR, called hdr, because a receiver first reads the LPARAM as a pointer to
    // NMHDR.
    CWnd* wnd = CWnd::FromHandle(tree);
    CWnd* parent = wnd ? wnd->GetParent() : nullptr;
    if (!parent || parent->m_nNotifyLockout > 0)
        return;
    nm.hdr.hwndFrom = tree;
    nm.hdr.idFrom = UINT_PTR(WndProps::Id(tree));
    parent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, LPARAM(&nm));
}

void NotifyListClick(QTreeWidget* tree, QTreeWidgetItem* item, int column, UINT code)
{
    NMITEMACTIVATE nm;
    nm.hdr.code = code;
    nm.iItem = tree->indexOfTopLevelItem(item);
    nm.iSubItem = column;
    // Qt's item signals carry no position, so the cursor is read now. The point is relative to the
    // whole tree widget, header included, not to its viewport.
    const QPoint at = tree->mapFromGlobal(QCursor::pos());
    nm.ptAction = POINT{at.x(), at.y()};
    NotifyListParent(tree, nm);
}

} // namespace

QWidget* CDialogTemplate::ListControl(int id, DWORD style)
{
    auto* tree = new QTreeWidget(m_window);
    Adopt(tree, id, WC_LISTVIEW, style);
    // One blank label gives the list a single untitled column; Qt would otherwise show "1" as its
    // heading.
    tree->setHeaderLabels({QString()});
    tree->setRootIsDecorated(false);
    // Lets the view skip measuring each row, on condition that all rows have the same height.
    tree->setUniformRowHeights(true);
    tree->setItemsExpandable(false);
    tree->setAllColumnsShowFocus(true);
    tree->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                   : QAbstractItemView::ExtendedSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->header()->setSectionsClickable(true);
    tree->header()->setSortIndicatorShown(false);
    tree->header()->setStretchLastSection(true);
    tree->setFocusPolicy(style & WS_TABSTOP ? Qt::StrongFocus : Qt::NoFocus);
    // The selection model is used because its signal says which rows changed; the widget's
    // itemSelectionChanged carries no such detail.
    QObject::connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, tree,
                     [tree](const QItemSelection& selected, const QItemSelection& deselected) {
                         const auto tell = [tree](const QItemSelection& rows, UINT state) {
                             for (const QModelIndex& index : rows.indexes()) {
                                 // A selected row yields one index per column; keeping column 0
                                 // gives one notice per row. Moving from row 2 to row 5 in a
                                 // three-column list sends two notices, not six.
                                 if (index.column() != 0)
                                     continue;
                                 NMLISTVIEW nm;
                                 nm.hdr.code = LVN_ITEMCHANGED;
                                 nm.iItem = index.row();
                                 nm.uNewState = state;
                                 nm.uOldState = state ? 0 : LVIS_SELECTED;
                                 nm.uChanged = 0x8; // LVIF_STATE
                                 NotifyListParent(tree, nm);
                             }
                         };
                         // Deselections go first, so in that move the handler hears of row 2
                         // losing LVIS_SELECTED, then of row 5 gaining it, and ends on the new
                         // selection.
                         tell(deselected, 0);
                         tell(selected, LVIS_SELECTED | LVIS_FOCUSED);
                     });
    QObject::connect(tree, &QTreeWidget::itemClicked, tree,
                     [tree](QTreeWidgetItem* item, int column) { NotifyListClick(tree, item, column, NM_CLICK); });
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, tree,
                     [tree](QTreeWidgetItem* item, int column) { NotifyListClick(tree, item, column, NM_DBLCLK); });
    QObject::connect(tree->header(), &QHeaderView::sectionClicked, tree, [tree](int column) {
        NMLISTVIEW nm;
        nm.hdr.code = LVN_COLUMNCLICK;
        nm.iSubItem = column;
        NotifyListParent(tree, nm);
    });
    return tree;
}

QSize CDialogTemplate::DialogUnits(int cx, int cy) const
{
    const QFontMetrics fm(m_window->font());
    // The average letter width, rounded: an alphabet pair 364 pixels wide gives 364 / 26 = 14,
    // then (14 + 1) / 2 = 7.
    const int baseX = (fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    const int baseY = fm.height();
    // A dialog unit is a quarter of baseX across and an eighth of baseY down; adding half the
    // divisor rounds to the nearest pixel. With bases 7 and 16, 50 x 14 units become 352 / 4 = 88
    // by 228 / 8 = 28 pixels.
    return QSize((cx * baseX + 2) / 4, (cy * baseY + 4) / 8);
}

void CDialogTemplate::SetSizeDU(QWidget* control, int cx, int cy) const
{
    // The size is fixed in pixels from the window's font at this moment: layouts cannot stretch
    // the control, and a later font change does not rescale it.
    control->setFixedSize(DialogUnits(cx, cy));
}

void CDialogTemplate::Finish()
{
    std::vector<QWidget*> controls;
    // The search goes down all levels, so controls moved into a group box count too, while the
    // inner widgets Qt creates for itself have no class property and are passed over.
    for (QWidget* w : m_window->findChildren<QWidget*>())
        if (!w->property("pavo.class").isNull())
            controls.push_back(w);
    std::sort(controls.begin(), controls.end(),
              [](QWidget* a, QWidget* b) { return WndProps::Order(a) < WndProps::Order(b); });
    // The tab order is the template's order, whatever the layouts did.
    QWidget* previous = nullptr;
    for (QWidget* w : controls) {
        if (w->focusPolicy() == Qt::NoFocus)
            continue;
        // Neighbours are linked in pairs: A to B, then B to C. Controls without focus are skipped
        // before this, so they leave no gap in the chain.
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
    // A static's accelerator focuses the next control that takes the focus.
    for (size_t i = 0; i < controls.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(controls[i]);
        if (!label || !label->text().contains('&'))
            continue;
        // The search starts just after the label: "&Name:" followed by an edit makes Alt+N focus
        // that edit. If no later control takes the focus, the label gets no buddy and Qt shows the
        // ampersand as it stands.
        for (size_t j = i + 1; j < controls.size(); ++j) {
            if (controls[j]->focusPolicy() != Qt::NoFocus && !qobject_cast<QLabel*>(controls[j])) {
                label->setBuddy(controls[j]);
                break;
            }
        }
    }
}
