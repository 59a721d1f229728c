// pavoqv-thumbnailer -s SIZE INPUT OUTPUT: the desktop's thumbnailer for the
// program's documents, templates and saved objects. Writes OUTPUT as PNG and
// exits 0, or writes nothing, says why on the error output and exits 1.
#include "thumbnail/CPavoqvTHExtractor.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <cstdio>
#include <cstring>

namespace {

int Usage()
{
    std::fputs("usage: pavoqv-thumbnailer -s SIZE INPUT OUTPUT\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 || std::strcmp(argv[1], "-s") != 0)
        return Usage();
    bool ok = false;
    const int size = QString::fromLocal8Bit(argv[2]).toInt(&ok);
    if (!ok || size <= 0 || size > 4096)
        return Usage();

    // Previews are PNG, read and written by Qt itself. An image writer
    // still loads every image plug-in in reach (and their libraries) to let
    // one take the format over: the thumbnailer looks for none.
    QCoreApplication::setLibraryPaths({});

    CPavoqvTHExtractor extractor;
    extractor.Load(QFile::decodeName(argv[3]));
    extractor.GetLocation(size, size);
    const QImage thumbnail = extractor.Extract();
    if (thumbnail.isNull()) {
        std::fprintf(stderr, "pavoqv-thumbnailer: %s holds no preview that can be read\n", argv[3]);
        return 1;
    }

    // Written whole or not at all: a failure leaves no partial PNG.
    QSaveFile out(QFile::decodeName(argv[4]));
    if (!out.open(QIODevice::WriteOnly) || !thumbnail.save(&out, "PNG") || !out.commit()) {
        std::fprintf(stderr, "pavoqv-thumbnailer: %s cannot be written\n", argv[4]);
        return 1;
    }
    return 0;
}
