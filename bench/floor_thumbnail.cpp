// The thumbnailer's floor: a bare Qt program that reads a PNG at a known
// place in a gzip stream (no format to walk), scales it and writes a PNG.
// Usage: floor_thumbnail OFFSET LENGTH SIZE INPUT OUTPUT
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <cstdlib>
#include <zlib.h>

int main(int argc, char** argv)
{
    if (argc != 6)
        return 2;
    const long offset = std::atol(argv[1]);
    const int length = std::atoi(argv[2]), size = std::atoi(argv[3]);
    // As the thumbnailer: no image plug-in looked for.
    QCoreApplication::setLibraryPaths({});
    gzFile in = gzopen(argv[4], "rb");
    if (!in || gzseek(in, offset, SEEK_SET) != offset)
        return 1;
    QByteArray bytes(length, Qt::Uninitialized);
    const bool read = gzread(in, bytes.data(), unsigned(length)) == length;
    gzclose_r(in);
    const QImage preview = read ? QImage::fromData(bytes, "PNG") : QImage();
    if (preview.isNull())
        return 1;
    const QImage thumbnail = preview.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return thumbnail.save(QString::fromLocal8Bit(argv[5]), "PNG") ? 0 : 1;
}
