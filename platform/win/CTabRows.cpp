/*
 * Wraps a list of tab titles into rows and draws them with the style's own tab look. Every change
 * of titles, selection or width goes through Layout, which asks Rows for the wrapping and stores
 * one rectangle per tab; painting and mouse hits then read only those rectangles. They are indexed
 * by tab, not by place on screen, and must stay as many as the titles. Mouse, arrow keys and
 * shortcuts all select through setCurrentIndex, which signals real changes only.
 */
#include "platform/win/CTabRows.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <algorithm>
#include <utility>

CTabRowsWidget::CTabRowsWidget(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Ctrl+Tab and Ctrl+Page Down (with Shift, Page Up: back) turn the tabs
    // from wherever the keyboard is in the page they head, last to first.
    if (parent) {
        // Adding count() keeps the sum from going negative: with 4 tabs, going back from tab 0
        // gives (0 - 1 + 4) % 4 = 3. With fewer than two tabs there is nothing to turn to.
        const auto turn = [this](int step) {
            if (count() > 1)
                setCurrentIndex((m_current + step + count()) % count());
        };
        const std::pair<QKeySequence, int> keys[] = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                                     {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                                     {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                                                     {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}};
        for (const std::pair<QKeySequence, int>& key : keys) {
            // The shortcut belongs to the parent so that it works from any child of the page; the
            // connection's context is this widget, so it ends when the tabs are destroyed first.
            auto* shortcut = new QShortcut(key.first, parent);
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            const int step = key.second;
            connect(shortcut, &QShortcut::activated, this, [turn, step] { turn(step); });
        }
    }
}

// Keeps the same tab selected: with tab 1 current, an insertion at 0 makes it 2. The first tab
// inserted becomes current, so the current index is -1 just while there are no tabs. No
// currentChanged is emitted here.
int CTabRowsWidget::insertTab(int index, const QString& text)
{
    const int at = std::clamp(index, 0, count());
    m_tabs.insert(at, text);
    if (m_current >= at)
        ++m_current;
    if (m_current < 0)
        m_current = 0;
    updateGeometry();
    Layout();
    return at;
}

void CTabRowsWidget::clear()
{
    m_tabs.clear();
    m_current = -1;
    updateGeometry();
    Layout();
}

QString CTabRowsWidget::tabText(int index) const
{
    return index >= 0 && index < count() ? m_tabs[index] : QString();
}

void CTabRowsWidget::setCurrentIndex(int index)
{
    if (index < 0 || index >= count() || index == m_current)
        return;
    // The layout comes before the signal because a new selection may reorder the rows; a receiver
    // asking tabRect then gets the new places.
    m_current = index;
    Layout();
    emit currentChanged(index);
}

QRect CTabRowsWidget::tabRect(int index) const
{
    return index >= 0 && index < int(m_rects.size()) ? m_rects[size_t(index)] : QRect();
}

int CTabRowsWidget::TabWidth(int index) const
{
    // As the style pads a tab's title when it draws it: narrower, the title
    // runs over the tab's edges and is cut there.
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.text = m_tabs[index];
    const QSize title(fontMetrics().size(Qt::TextShowMnemonic, m_tabs[index]).width() +
                          style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this),
                      RowHeight());
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, title, this).width();
}

int CTabRowsWidget::RowHeight() const { return fontMetrics().height() + 10; }

// Fills rows greedily: tabs of 40, 40, 40 and 40 pixels in a width of 100 give {0, 1} and {2, 3}.
// A tab wider than the whole width still gets a row of its own.
std::vector<std::vector<int>> CTabRowsWidget::Rows(int width) const
{
    std::vector<std::vector<int>> rows;
    int used = 0;
    for (int i = 0; i < count(); ++i) {
        const int w = TabWidth(i);
        if (rows.empty() || (used + w > width && !rows.back().empty())) {
            rows.emplace_back();
            used = 0;
        }
        rows.back().push_back(i);
        used += w;
    }
    // The selected tab's row last, the rows after it first.
    for (size_t r = 0; r < rows.size(); ++r)
        if (std::find(rows[r].begin(), rows[r].end(), m_current) != rows[r].end()) {
            // The rotation keeps the rows' cyclic order: with the selected tab in the first of
            // rows 0, 1, 2 the result is 1, 2, 0.
            std::rotate(rows.begin(), rows.begin() + std::ptrdiff_t(r + 1), rows.end());
            break;
        }
    return rows;
}

int CTabRowsWidget::rowCount() const { return int(Rows(width()).size()); }

void CTabRowsWidget::Layout()
{
    m_rects.assign(size_t(count()), QRect());
    const std::vector<std::vector<int>> rows = Rows(width());
    const int h = RowHeight();
    for (size_t r = 0; r < rows.size(); ++r) {
        int natural = 0;
        for (int i : rows[r])
            natural += TabWidth(i);
        // Rows share the width when there are several.
        const int extra = rows.size() > 1 ? std::max(0, width() - natural) : 0;
        int x = 0;
        for (size_t k = 0; k < rows[r].size(); ++k) {
            const int i = rows[r][k];
            // The spare width is split evenly and its remainder goes one pixel each to the first
            // tabs: 5 spare pixels over 2 tabs add 3 and 2, so the row ends exactly at the edge.
            const int w = TabWidth(i) + extra / int(rows[r].size()) + (int(k) < extra % int(rows[r].size()) ? 1 : 0);
            m_rects[size_t(i)] = QRect(x, int(r) * h, w, h);
            x += w;
        }
    }
    // Layouts of fixed-size dialogs do not ask the height for the width.
    const int height = std::max<int>(1, int(rows.size())) * h;
    // Setting the height can bring a resize event, which calls Layout again; the comparison with
    // the height already set ends that recursion. Before the widget has a width, the wrapping says
    // nothing about the height.
    if (width() > 0 && maximumHeight() != height)
        setFixedHeight(height);
    update();
}

// The preferred size is all tabs in one row; heightForWidth answers for narrower widths.
QSize CTabRowsWidget::sizeHint() const
{
    int w = 0;
    for (int i = 0; i < count(); ++i)
        w += TabWidth(i);
    return QSize(w, RowHeight());
}

// A minimum width of 0 lets a layout squeeze the tabs until they wrap.
QSize CTabRowsWidget::minimumSizeHint() const { return QSize(0, RowHeight()); }

int CTabRowsWidget::heightForWidth(int width) const
{
    return std::max<int>(1, int(Rows(width).size())) * RowHeight();
}

void CTabRowsWidget::resizeEvent(QResizeEvent*) { Layout(); }

void CTabRowsWidget::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab option;
        option.initFrom(this);
        option.rect = m_rects[size_t(i)];
        option.text = m_tabs[i];
        option.shape = QTabBar::RoundedNorth;
        option.position = QStyleOptionTab::Middle;
        if (i == m_current)
            option.state |= QStyle::State_Selected;
        else
            option.state &= ~QStyle::State_Selected;
        // The widget's focus marks its current tab only.
        if (i != m_current)
            option.state &= ~QStyle::State_HasFocus;
        painter.drawControl(QStyle::CE_TabBarTab, option);
    }
}

void CTabRowsWidget::mousePressEvent(QMouseEvent* event)
{
    for (int i = 0; i < count(); ++i)
        if (m_rects[size_t(i)].contains(event->position().toPoint())) {
            setCurrentIndex(i);
            return;
        }
    QWidget::mousePressEvent(event);
}

void CTabRowsWidget::keyPressEvent(QKeyEvent* event)
{
    // The arrows stop at the first and last tab, unlike the shortcuts, and leave the key to the
    // base class there.
    if (event->key() == Qt::Key_Left && m_current > 0)
        setCurrentIndex(m_current - 1);
    else if (event->key() == Qt::Key_Right && m_current + 1 < count())
        setCurrentIndex(m_current + 1);
    else
        QWidget::keyPressEvent(event);
}
