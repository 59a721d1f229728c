#pragma once
// The tab control's multi-row form (TCS_MULTILINE): tabs wrap into as many
// rows as the width needs, each row stretched to the full width, and the
// row of the selected tab comes last, next to the pages, the others in turn
// above it.
#include <QStringList>
#include <QWidget>
#include <vector>

constexpr unsigned long TCS_MULTILINE = 0x0200;

class CTabRowsWidget : public QWidget {
    Q_OBJECT
public:
    explicit CTabRowsWidget(QWidget* parent = nullptr);

    int insertTab(int index, const QString& text);
    void clear();
    int count() const { return int(m_tabs.size()); }
    QString tabText(int index) const;
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    // Where a tab is shown (widget coordinates); empty for none.
    QRect tabRect(int index) const;
    int rowCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The tabs' rows for a width, in display order, and their rectangles.
    std::vector<std::vector<int>> Rows(int width) const;
    void Layout();
    int TabWidth(int index) const;
    int RowHeight() const;

    QStringList m_tabs;
    int m_current = -1;
    std::vector<QRect> m_rects;
};
