#pragma once
// Pictures shared by the benchmarks; a smoke run, which only checks that
// each benchmark runs, takes them a hundredth of their size.
#include "bench/BenchBudget.h"
#include "platform/imaging/LeadFile.h"

#include <QByteArray>
#include <QImage>
#include <cmath>

inline QSize photoSize() { return bench::Smoke() ? QSize(400, 300) : QSize(4000, 3000); }

// A 12-megapixel picture with ramps and a fine pattern, for effect timings.
inline const QImage& gradientPhoto()
{
    static const QImage image = [] {
        QImage made(photoSize(), QImage::Format_RGB32);
        for (int y = 0; y < made.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(made.scanLine(y));
            for (int x = 0; x < made.width(); ++x)
                row[x] = qRgb(x * 255 / made.width(), y * 255 / made.height(), (x * y) & 255);
        }
        return made;
    }();
    return image;
}

// A camera-sized picture with smooth shading and fine detail, as JPEG.
inline const QByteArray& photoJpeg()
{
    static const QByteArray bytes = [] {
        QImage image(photoSize(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb(x * 255 / image.width(), y * 255 / image.height(),
                               int(127 + 120 * std::sin(x * 0.05) * std::cos(y * 0.07)));
        }
        struct_LEAD_Bitmap b;
        L_BitmapFromImage(&b, image);
        QByteArray out;
        L_SaveBitmapMemory(&out, &b, FILE_JPEG, 0, 30);
        return out;
    }();
    return bytes;
}
