#include "platform/win/DeferredIconStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>

namespace {

// Stands for a standard icon until something asks for its pixels or sizes.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(QPointer<QStyle> base, QStyle::StandardPixmap which) : m_base(std::move(base)), m_which(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("DeferredStandardIcon"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }
    // Not read to answer: a standard icon is taken as present, as the
    // styles give one for each.
    bool isNull() override { return m_made && m_icon.isNull(); }

private:
    const QIcon& Icon()
    {
        if (!m_made) {
            m_made = true;
            if (m_base)
                m_icon = m_base->standardIcon(m_which);
        }
        return m_icon;
    }

    QPointer<QStyle> m_base;
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
    bool m_made = false;
};

} // namespace

DeferredIconStyle::DeferredIconStyle() = default;

QIcon DeferredIconStyle::standardIcon(StandardPixmap which, const QStyleOption*, const QWidget*) const
{
    return QIcon(new DeferredIconEngine(QPointer<QStyle>(baseStyle()), which));
}

void InstallDeferredIconStyle()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) &&
        !dynamic_cast<DeferredIconStyle*>(QApplication::style()))
        QApplication::setStyle(new DeferredIconStyle);
}
