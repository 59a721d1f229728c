#include "platform/win/DeferredIconStyle.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QIconEngine>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>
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

// A value's bytes in hex, low nibble first, as Qt writes them in its keys.
QString HexBytes(quint64 value, int bytes)
{
    static const char digits[] = "0123456789abcdef";
    QString out;
    for (int i = 0; i < bytes; ++i, value >>= 8) {
        out += QLatin1Char(digits[value & 0xf]);
        out += QLatin1Char(digits[(value >> 4) & 0xf]);
    }
    return out;
}

// Puts a PNG file in Qt's pixmap cache under the key QPixmap::load looks
// it up by (its path, time and size, and the pixel type). Read by the
// built-in reader alone: QPixmap::load, even told the format, first asks
// every image plug-in in reach whether it reads it, loading each.
void CachePng(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return;
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull())
        return;
    const QString key = QLatin1String("qt_pixmap") + info.absoluteFilePath() +
                        HexBytes(uint(info.lastModified().toSecsSinceEpoch()), 4) +
                        HexBytes(quint64(info.size()), 8) + HexBytes(0, 4); // the pixmap type
    QPixmapCache::insert(key, QPixmap::fromImage(image));
}

} // namespace

DeferredIconStyle::DeferredIconStyle() = default;

QIcon DeferredIconStyle::standardIcon(StandardPixmap which, const QStyleOption*, const QWidget*) const
{
    return QIcon(new DeferredIconEngine(QPointer<QStyle>(baseStyle()), which));
}

void InstallDeferredIconStyle()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) &&
        !dynamic_cast<DeferredIconStyle*>(QApplication::style())) {
        QApplication::setStyle(new DeferredIconStyle);
        // Fusion draws a group box's frame (the start-up wizard has one) from
        // a picture it reads through QPixmap::load: every image plug-in would
        // be loaded at that first paint. Qt's pixmap cache answers it instead.
        CachePng(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"));
    }
}
