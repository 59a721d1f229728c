/*
 * Builds tool bars from registered resource tables and moves them between the frame's sides and a
 * floating window. CreateEx makes a strip widget, inside a QToolBar or as a popup, and LoadToolBar
 * then fills it with buttons and separators. The strip computes all positions itself in Relayout,
 * so changes to wrapping, margins or button size show only after that runs. A click travels from
 * the button through OnButtonClicked to the frame as WM_COMMAND, while UpdateButtons brings
 * enabled and checked states back from the frame's handlers. Where a bar floats is read from the
 * QToolBar's parent, not from a flag.
 */
#include "platform/win/CToolBar.h"

#include "platform/win/WinInput.h"

#include "platform/afx/StringTable.h"
#include "platform/gdi/CDC.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CFrameWnd.h"

#include <QIcon>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

IMPLEMENT_DYNAMIC(CToolBar, CWnd)

namespace {

// Built on first use, so a table can be registered during static initialisation of another source
// file, whatever the order of the files.
std::map<UINT, TOOLBARDEF>& Resources()
{
    static std::map<UINT, TOOLBARDEF> resources;
    return resources;
}

// Empty until SetIconSource is called. Test it before calling it, since calling an empty
// std::function throws.
std::function<QIcon(UINT, UINT)>& IconSource()
{
    static std::function<QIcon(UINT, UINT)> source;
    return source;
}

constexpr int kSeparatorWidth = 8;

// The bar window: buttons and separators laid out in a row, a column, or
// rows ended by wrapped buttons while the bar floats.
class ToolBarStrip : public QWidget {
public:
    enum Mode { Horizontal, Vertical, Floating };
    // The widget is a QToolButton for a command and a bare QWidget for a separator; the bar's
    // methods tell them apart by qobject_cast. The strip is the parent of both.
    struct Item {
        UINT id;
        QWidget* widget;
        bool wrapped;
        int width = kSeparatorWidth; // of a separator: the place of a control
    };

    using QWidget::QWidget;

    // Like SetMargins this only stores the value; Relayout must follow. SetMode does its own.
    void SetButtonSize(QSize size) { m_button = size; }
    void SetMargins(QMargins margins) { m_margins = margins; }
    void SetMode(Mode mode)
    {
        m_mode = mode;
        Relayout();
    }
    Mode GetMode() const { return m_mode; }

    // Walks the items with a running position, advancing down in a column and right otherwise.
    // With no margins, a 23 x 22 button, a separator and another button start at x = 0, 23 and 31,
    // and the strip becomes 54 x 22. Wrapping counts only while floating, so a docked bar keeps
    // its wrap marks without using them.
    void Relayout()
    {
        int x = m_margins.left(), y = m_margins.top(), right = x, rowHeight = m_button.height();
        for (Item& item : items) {
            const bool line = item.id == ID_SEPARATOR;
            QRect rc;
            if (m_mode == Vertical) {
                rc = line ? QRect(x, y, m_button.width(), kSeparatorWidth) : QRect(QPoint(x, y), m_button);
                y += rc.height();
            } else {
                rc = line ? QRect(x, y, item.width, m_button.height()) : QRect(QPoint(x, y), m_button);
                x += rc.width();
            }
            item.widget->setGeometry(rc);
            // QRect's right edge is the last pixel inside, hence the + 1. The maximum is kept
            // because the widest row need not be the last one.
            right = std::max(right, rc.right() + 1);
            if (m_mode == Floating && item.wrapped) {
                x = m_margins.left();
                y += rowHeight;
            }
        }
        // y is the top of the current row, so that row's height is still to be added, unless the
        // last item was wrapped and y has already moved past it. Two 22-pixel rows end at 44
        // either way.
        const int bottom = m_mode == Vertical ? y : (items.empty() || (m_mode == Floating && items.back().wrapped)
                                                          ? y
                                                          : y + rowHeight);
        m_size = QSize(right + m_margins.right(), bottom + m_margins.bottom());
        // The strip's size is fixed to its contents, so neither the QToolBar nor the floating
        // frame's layout can stretch it.
        setFixedSize(m_size);
        updateGeometry();
        update();
    }
    QSize sizeHint() const override { return m_size; }

    std::vector<Item> items;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        if (isWindow()) {
            // A palette draws its own edge: it has no window frame.
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        QStyleOption option;
        option.initFrom(this);
        for (const Item& item : items) {
            // A line is drawn just for separators of the standard width; another width marks the
            // place of a control.
            if (item.id != ID_SEPARATOR || item.width != kSeparatorWidth)
                continue;
            option.rect = item.widget->geometry();
            // The style draws the line across the flag's direction.
            option.state.setFlag(QStyle::State_Horizontal, m_mode != Vertical);
            style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, this);
        }
        // A widget takes one active painter at a time, so this one must end before another is
        // opened on the strip below.
        painter.end();
        auto* bar = dynamic_cast<CToolBar*>(CWnd::FromHandlePermanent(this));
        if (!bar || bar->GetControlRects().empty())
            return;
        // Controls placed over separators: the bar may paint behind them.
        QImage over(size(), QImage::Format_ARGB32_Premultiplied);
        over.fill(Qt::transparent);
        CDC dc;
        // OnPaintBar draws into a transparent image, which is then laid over the strip: what it
        // leaves untouched keeps the separators and background already painted.
        dc.AttachImage(&over);
        const QRect clip = event->rect();
        dc.IntersectClipRect(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1);
        bar->OnPaintBar(&dc);
        dc.DeleteDC();
        QPainter(this).drawImage(0, 0, over);
    }

private:
    QSize m_button{23, 22};
    QMargins m_margins;
    QSize m_size{0, 0};
    Mode m_mode = Horizontal;
};

// An unchecked cast: it holds because CreateEx attaches nothing but a ToolBarStrip. A null handle
// stays null, and callers test for that.
ToolBarStrip* StripOf(HWND hWnd) { return static_cast<ToolBarStrip*>(hWnd); }

Qt::ToolBarAreas AreasOf(DWORD sides)
{
    Qt::ToolBarAreas areas;
    if (sides & CBRS_ALIGN_TOP)
        areas |= Qt::TopToolBarArea;
    if (sides & CBRS_ALIGN_BOTTOM)
        areas |= Qt::BottomToolBarArea;
    if (sides & CBRS_ALIGN_LEFT)
        areas |= Qt::LeftToolBarArea;
    if (sides & CBRS_ALIGN_RIGHT)
        areas |= Qt::RightToolBarArea;
    return areas;
}

} // namespace

CToolBar::CToolBar() = default;

CToolBar::~CToolBar()
{
    // The strip lives in the dock container, which the frame's window owns;
    // a floating frame is ours.
    if (m_pFrame && m_pFrame->m_hWnd)
        m_pFrame->RemoveControlBar(this);
    // The pointers are copied before Detach, and as QPointers they turn null if their widget dies
    // on the way. Deleting the dock container takes the strip with it; for a popup bar the
    // floating pointer is the strip itself.
    QPointer<QWidget> dock = m_pDock.data();
    QPointer<QWidget> floating = m_pFloatFrame;
    Detach();
    if (!m_bPopup)
        delete dock.data();
    delete floating.data();
}

// A second table with the same id replaces the first. Bars already loaded keep their buttons.
void CToolBar::RegisterResource(const TOOLBARDEF& def) { Resources()[def.nID] = def; }

const TOOLBARDEF* CToolBar::FindResource(UINT nIDResource)
{
    const auto it = Resources().find(nIDResource);
    return it == Resources().end() ? nullptr : &it->second;
}

void CToolBar::SetIconSource(std::function<QIcon(UINT, UINT)> source) { IconSource() = std::move(source); }

QIcon CToolBar::ButtonIcon(UINT nIDResource, UINT nCommand)
{
    return IconSource() ? IconSource()(nIDResource, nCommand) : QIcon();
}

// Call SetPopup first, since the kind of window is settled here. Fails when the bar already has a
// window or the frame has none. The frame learns of the bar only at the end, once the window is
// attached, so a failure leaves it nothing to remove.
BOOL CToolBar::CreateEx(CFrameWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, const CRect& rcBorders, UINT nID)
{
    QMainWindow* window = pParentWnd ? pParentWnd->MainWindow() : nullptr;
    if (m_hWnd || !window)
        return FALSE;
    m_pFrame = pParentWnd;
    m_nBarID = nID;
    // Visibility is left out of the stored style because the widgets hold it; IsBarVisible asks
    // them.
    m_dwBarStyle = dwStyle & ~WS_VISIBLE;
    (void)dwCtrlStyle; // buttons are always flat; wrapping follows TBBS_WRAPPED
    ToolBarStrip* strip;
    if (m_bPopup) {
        // A palette: a window of its own, which holds the mouse while shown.
        strip = new ToolBarStrip(window, Qt::Popup);
        strip->setAutoFillBackground(true);
        strip->SetMode(ToolBarStrip::Floating);
        strip->hide();
    } else {
        m_pDock = new QToolBar(window);
        m_pDock->setObjectName(QStringLiteral("Bar%1").arg(nID));
        m_pDock->setFloatable(false);
        m_pDock->setContextMenuPolicy(Qt::PreventContextMenu);
        strip = new ToolBarStrip;
        m_pDock->addWidget(strip);
        // Dragging the bar to another side turns the QToolBar, and the strip follows. While
        // floating the signal is ignored, or it would undo the wrapped rows. The strip is the
        // connection's context, so the connection ends with it.
        QObject::connect(m_pDock, &QToolBar::orientationChanged, strip, [this, strip](Qt::Orientation o) {
            if (!IsFloating())
                strip->SetMode(o == Qt::Vertical ? ToolBarStrip::Vertical : ToolBarStrip::Horizontal);
        });
        m_pDock->setVisible(dwStyle & WS_VISIBLE);
    }
    strip->setMouseTracking(true);
    strip->SetMargins(QMargins(rcBorders.left, rcBorders.top, rcBorders.right, rcBorders.bottom));
    WndProps::SetControl(strip, int(nID), "ToolbarWindow32", dwStyle | WS_VISIBLE);
    WndProps::MarkWindow(strip);
    if (!Attach(strip)) {
        // Deleting the container also deletes the strip inside it; a popup strip has no container
        // and is deleted directly.
        delete (m_bPopup ? static_cast<QWidget*>(strip) : m_pDock.data());
        m_pDock = nullptr;
        return FALSE;
    }
    // A popup strip is its own floating frame, so FloatAt and RecalcButtons can move and resize it
    // like any other.
    if (m_bPopup)
        m_pFloatFrame = strip;
    pParentWnd->AddControlBar(this);
    return TRUE;
}

// May be called again to change the resource: the old item widgets are deleted first, while
// controls placed on the bar are not items and stay. An unknown resource or a missing window
// leaves the bar as it was.
BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    const TOOLBARDEF* def = FindResource(nIDResource);
    ToolBarStrip* strip = StripOf(m_hWnd);
    if (!def || !strip)
        return FALSE;
    m_nIDResource = nIDResource;
    for (ToolBarStrip::Item& item : strip->items)
        delete item.widget;
    strip->items.clear();
    const QSize image(def->cx, def->cy);
    // Seven pixels around the image in each direction: 16 x 15 images give buttons of 23 x 22.
    strip->SetButtonSize(image + QSize(7, 7));
    for (const UINT id : def->buttons) {
        if (id == ID_SEPARATOR) {
            // The strip draws the line: controls may cover part of it.
            auto* place = new QWidget(strip);
            place->setAttribute(Qt::WA_TransparentForMouseEvents);
            strip->items.push_back({ID_SEPARATOR, place, false});
            continue;
        }
        auto* button = new QToolButton(strip);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(image);
        button->setObjectName(QStringLiteral("cmd%1").arg(id));
        if (IconSource())
            button->setIcon(IconSource()(nIDResource, id));
        CString text;
        if (text.LoadString(id)) {
            // The command's string holds the status text, a line feed and the tool tip. For "Open
            // a file\nOpen" the line feed is at 11, giving the status tip "Open a file" and the
            // tool tip "Open". Without a line feed the whole string is the status tip.
            const int lineEnd = text.Find('\n');
            button->setStatusTip((lineEnd >= 0 ? text.Left(lineEnd) : text).ToQString());
            if (lineEnd >= 0)
                button->setToolTip(text.Mid(lineEnd + 1).ToQString());
        }
        // A palette's buttons leave the mouse to the palette, which decides.
        button->setAttribute(Qt::WA_TransparentForMouseEvents, m_bPopup != FALSE);
        QObject::connect(button, &QToolButton::clicked, strip, [this, id] {
            // GetKeyState is negative while a key is down. The flags are stored before the command
            // goes out, so its handler can already read them with GetLastKeyFlags.
            m_nLastKeyFlags = (GetKeyState(int(VK_CONTROL)) < 0 ? MK_CONTROL : 0u) |
                              (GetKeyState(int(VK_SHIFT)) < 0 ? MK_SHIFT : 0u);
            OnButtonClicked(id);
        });
        strip->items.push_back({id, button, false});
    }
    strip->Relayout();
    return TRUE;
}

int CToolBar::GetCount() const { return m_hWnd ? int(StripOf(m_hWnd)->items.size()) : 0; }

// An index out of range answers the same value as a separator; compare with GetCount to tell them
// apart.
UINT CToolBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? StripOf(m_hWnd)->items[size_t(nIndex)].id : UINT(ID_SEPARATOR);
}

// Separators share one id and are never found. A button turned into a place by SetButtonInfo also
// loses its command id and is no longer found.
int CToolBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetItemID(i) == nIDFind && nIDFind != ID_SEPARATOR)
            return i;
    return -1;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    *lpRect = RECT{0, 0, 0, 0};
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    // QRect's last pixels become RECT's exclusive edges: a 23 x 22 button at the origin answers
    // right = 23 and bottom = 22.
    const QRect rc = StripOf(m_hWnd)->items[size_t(nIndex)].widget->geometry();
    *lpRect = RECT{rc.left(), rc.top(), rc.right() + 1, rc.bottom() + 1};
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return 0;
    const ToolBarStrip::Item& item = StripOf(m_hWnd)->items[size_t(nIndex)];
    UINT style = item.id == ID_SEPARATOR ? TBBS_SEPARATOR : TBBS_BUTTON;
    if (item.wrapped)
        style |= TBBS_WRAPPED;
    if (auto* button = qobject_cast<QToolButton*>(item.widget)) {
        if (button->isChecked())
            style |= TBBS_CHECKED;
        if (!button->isEnabled())
            style |= TBBS_DISABLED;
    }
    return style;
}

// A changed wrap mark moves nothing until RecalcButtons is called. For a separator the wrap mark
// is the one style taken.
void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    ToolBarStrip::Item& item = StripOf(m_hWnd)->items[size_t(nIndex)];
    item.wrapped = (nStyle & TBBS_WRAPPED) != 0;
    if (auto* button = qobject_cast<QToolButton*>(item.widget)) {
        // This must precede setChecked, which a button that is not checkable ignores. A button
        // once checkable stays so here even when its check is removed.
        button->setCheckable((nStyle & TBBS_CHECKED) || button->isCheckable());
        button->setChecked(nStyle & TBBS_CHECKED);
        button->setEnabled(!(nStyle & TBBS_DISABLED));
    }
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    ToolBarStrip* strip = StripOf(m_hWnd);
    ToolBarStrip::Item& item = strip->items[size_t(nIndex)];
    if (!(nStyle & TBBS_SEPARATOR))
        return; // the bars only turn buttons into places for controls
    if (item.id != ID_SEPARATOR) {
        auto* place = new QWidget(strip);
        place->setAttribute(Qt::WA_TransparentForMouseEvents);
        place->setObjectName(QStringLiteral("place%1").arg(nID));
        // A child added to a parent that is already on screen stays hidden until it is shown.
        place->show();
        delete item.widget;
        item.widget = place;
    }
    // The command id survives just in the placeholder's object name. An item that was a separator
    // before keeps its widget and changes only its width.
    item.id = ID_SEPARATOR;
    item.width = iImage > 0 ? iImage : kSeparatorWidth;
    strip->Relayout();
}

BOOL CToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A control on the bar speaks to the frame, as the buttons do.
    if (lParam != 0 && m_pFrame && m_pFrame->m_hWnd) {
        // A nonzero lParam means that a control sent the message. It counts as handled whatever
        // the frame answers, so the base class does not see it as well.
        m_pFrame->SendMessage(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

// Points in the margins or on a control's own extra space match no item. A separator at index 2
// answers -3, so a result of 0 or more is always a button.
int CToolBar::HitTest(CPoint point) const
{
    for (int i = 0; i < GetCount(); ++i) {
        CRect rc;
        GetItemRect(i, &rc);
        if (rc.PtInRect(point))
            return GetItemID(i) == ID_SEPARATOR ? -1 - i : i;
    }
    return -1;
}

QIcon CToolBar::GetButtonIcon(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return {};
    auto* button = qobject_cast<QToolButton*>(StripOf(m_hWnd)->items[size_t(nIndex)].widget);
    return button ? button->icon() : QIcon();
}

CString CToolBar::GetButtonToolTip(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return {};
    auto* button = qobject_cast<QToolButton*>(StripOf(m_hWnd)->items[size_t(nIndex)].widget);
    return button ? CString::FromQString(button->toolTip()) : CString();
}

void CToolBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom)
{
    if (!m_hWnd)
        return;
    StripOf(m_hWnd)->SetMargins(QMargins(cxLeft, cyTop, cxRight, cyBottom));
    StripOf(m_hWnd)->Relayout();
}

// Takes the strip's direct children and leaves out those that are items, so a control needs no
// registration: being a child of the bar window is enough.
std::vector<CRect> CToolBar::GetControlRects() const
{
    std::vector<CRect> rects;
    if (!m_hWnd)
        return rects;
    const auto& items = StripOf(m_hWnd)->items;
    for (const QWidget* child : m_hWnd->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool isItem = std::any_of(items.begin(), items.end(),
                                        [child](const ToolBarStrip::Item& item) { return item.widget == child; });
        // isHidden tells whether the control itself was hidden, so controls still count while the
        // bar or the frame is not on screen. Child windows such as popups are left out.
        if (isItem || child->isHidden() || child->isWindow())
            continue;
        const QRect rc = child->geometry();
        rects.emplace_back(rc.left(), rc.top(), rc.right() + 1, rc.bottom() + 1);
    }
    return rects;
}

void CToolBar::SetBarStyle(DWORD dwStyle) { m_dwBarStyle = dwStyle; }

void CToolBar::EnableDocking(DWORD dwDockStyle)
{
    // Only the four side bits count: CBRS_TOP is 0x2800 and leaves 0x2000, the top side alone. A
    // popup bar has no container to restrict.
    m_dwDockSides = dwDockStyle & CBRS_ALIGN_ANY;
    if (m_pDock)
        m_pDock->setAllowedAreas(AreasOf(m_dwDockSides));
}

BOOL CToolBar::IsFloating() const
{
    if (m_bPopup)
        return TRUE;
    // The floating frame is kept for reuse after docking, so its existence proves nothing; the
    // container's parent decides.
    return m_pFloatFrame && m_pDock && m_pDock->parentWidget() == m_pFloatFrame;
}

BOOL CToolBar::IsBarVisible() const
{
    if (!m_hWnd)
        return FALSE;
    if (m_bPopup)
        return !m_hWnd->isHidden();
    // Both must be shown while floating, since the frame and the container inside it can be hidden
    // separately.
    if (IsFloating())
        return !m_pFloatFrame->isHidden() && !m_pDock->isHidden();
    return !m_pDock->isHidden();
}

QWidget* CToolBar::GetFloatingFrame() const { return IsFloating() ? m_pFloatFrame : nullptr; }

// Asks the frame about each button through a CCmdUI carrying the command id, then copies the
// answer to the button. Separators have no button and are passed over.
void CToolBar::UpdateButtons()
{
    if (!m_hWnd || !m_pFrame)
        return;
    for (ToolBarStrip::Item& item : StripOf(m_hWnd)->items) {
        auto* button = qobject_cast<QToolButton*>(item.widget);
        if (!button)
            continue;
        CCmdUI state(item.id);
        state.m_pOther = this;
        state.DoUpdate(m_pFrame);
        button->setEnabled(state.m_bEnabled);
        // Plain buttons that were never checked are left alone. A checkable one goes through even
        // with no check, so that its old check is cleared.
        if (state.m_nCheck || button->isCheckable()) {
            const bool wasChecked = button->isChecked();
            button->setCheckable(state.m_nCheck != 0);
            button->setChecked(state.m_nCheck != 0);
            // Taking the checkable flag away clears the check without repainting the button.
            if (wasChecked != button->isChecked())
                button->update();
        }
    }
    // The controls laid over the bar follow their update handlers, when
    // they have one.
    const auto& items = StripOf(m_hWnd)->items;
    for (QWidget* child : m_hWnd->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const int id = WndProps::Id(child);
        // The buttons were dealt with above, and a child without a positive id has no command to
        // ask about.
        if (id <= 0 || std::any_of(items.begin(), items.end(), [child](const auto& i) { return i.widget == child; }))
            continue;
        CCmdUI state{UINT(id)};
        state.DoUpdate(m_pFrame, FALSE);
        // A control is touched only when a handler spoke about enabling; otherwise it keeps the
        // state its owner gave it.
        if (state.m_bEnableChanged)
            child->setEnabled(state.m_bEnabled);
    }
}

void CToolBar::RecalcButtons()
{
    if (!m_hWnd)
        return;
    StripOf(m_hWnd)->Relayout();
    // The frame around a floating bar must be fitted to the strip's new size; a docked bar's
    // layout hears of it through updateGeometry.
    if (m_pFloatFrame && IsFloating())
        m_pFloatFrame->adjustSize();
}

// The zero lParam marks the command as coming from no control. Overrides can handle a click
// without the frame.
void CToolBar::OnButtonClicked(UINT nID)
{
    if (m_pFrame)
        m_pFrame->SendMessage(WM_COMMAND, nID, 0);
}

// Moves a docked bar into its floating frame, or just repositions one already floating; a popup
// bar skips the move since it is its own frame. The frame is placed and sized here but not shown.
void CToolBar::FloatAt(CPoint ptScreen)
{
    if (!m_hWnd)
        return;
    ToolBarStrip* strip = StripOf(m_hWnd);
    if (!m_bPopup && !IsFloating()) {
        if (QMainWindow* window = m_pFrame->MainWindow())
            window->removeToolBar(m_pDock);
        if (!m_pFloatFrame) {
            // The floating frame: a small tool window above the frame.
            m_pFloatFrame = new QWidget(m_pFrame->MainWindow(), Qt::Tool);
            m_pFloatFrame->setObjectName(QStringLiteral("Float%1").arg(m_nBarID));
            auto* layout = new QVBoxLayout(m_pFloatFrame);
            layout->setContentsMargins(0, 0, 0, 0);
            // The frame takes exactly its contents' size and follows when wrapping changes the
            // strip.
            layout->setSizeConstraint(QLayout::SetFixedSize);
        }
        m_pFloatFrame->setWindowTitle(m_hWnd->windowTitle());
        m_pFloatFrame->setWindowFlag(Qt::FramelessWindowHint, !m_bFloatingCaption);
        // This makes the frame the container's parent, so from here on IsFloating is true and the
        // orientation change below leaves the strip's mode alone.
        m_pFloatFrame->layout()->addWidget(m_pDock);
        m_pDock->setMovable(false);
        m_pDock->setOrientation(Qt::Horizontal);
        m_pDock->show();
    }
    // Set directly, as the container's orientation cannot express wrapped rows.
    strip->SetMode(ToolBarStrip::Floating);
    m_pFloatFrame->adjustSize();
    m_pFloatFrame->move(ptScreen.x, ptScreen.y);
}

// The area is a Qt::ToolBarArea value passed as an int. Popup bars have no container and are left
// as they are.
void CToolBar::DockIn(int area)
{
    QMainWindow* window = m_pFrame ? m_pFrame->MainWindow() : nullptr;
    if (!window || !m_pDock)
        return;
    const bool wasFloating = IsFloating();
    // Read before the move, because changing its parent hides a widget; the state is put back at
    // the end.
    const bool visible = wasFloating ? IsBarVisible() : !m_pDock->isHidden();
    const auto where = Qt::ToolBarArea(area);
    // The break comes first so that the bar starts a new line on that side instead of joining the
    // last one.
    window->addToolBarBreak(where);
    window->addToolBar(where, m_pDock);
    m_pDock->setMovable(true);
    if (m_pFloatFrame)
        m_pFloatFrame->hide();
    // Set here as well as by the orientation signal: a bar going from floating to the top stays
    // horizontal, sends no signal, and would otherwise keep its floating rows.
    StripOf(m_hWnd)->SetMode(where == Qt::LeftToolBarArea || where == Qt::RightToolBarArea
                                 ? ToolBarStrip::Vertical
                                 : ToolBarStrip::Horizontal);
    m_pDock->setVisible(visible);
}
