#pragma once
// Picture files' bytes for the view's tests to offer and serve.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace view_test {

// A w x h PNG of one colour.
inline QByteArray Png(int w, int h, Qt::GlobalColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace view_test
