// fxsheet PHOTO OUT.png: every effect kind at its effect page's first
// values, applied to the picture (scaled to 200 pixels wide) through the
// effect engine, on one sheet of captioned thumbnails after the picture as
// it is. Transparent parts show on grey.
#include "pictures/CDIB.h"
#include "pictures/SEffet.h"
#include "platform/imaging/LeadFile.h"
#include "tests/pictures/EffectDefaults.h"

#include <QApplication>
#include <QPainter>
#include <cstdio>

namespace {

constexpr int kThumbWidth = 200;
constexpr int kColumns = 6;
constexpr int kCaption = 18;

// The effect result as it shows: alpha and colour key over grey.
QImage Shown(const CDIB& dib)
{
    QImage image = L_BitmapToImage(&dib.m_bmpResult);
    if (dib.m_nTransparency == CDIB::kColorKey) {
        const QRgb key = qRgb(GetRValue(dib.m_bmpResult.Transparency), GetGValue(dib.m_bmpResult.Transparency),
                              GetBValue(dib.m_bmpResult.Transparency));
        // Only the low 24 bits are compared, so a pixel matches the key on its colour alone,
        // whatever its alpha byte holds.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFFu) == (key & 0xFFFFFFu))
                    image.setPixel(x, y, 0);
    }
    // RGB32 keeps no alpha, so the grey must be laid down before the picture is blended over it.
    // The temporary painter ends with its statement, before the image is returned.
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(qRgb(160, 160, 160));
    QPainter(&out).drawImage(0, 0, image);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fxsheet PHOTO OUT.png\n");
        return 2;
    }
    // Set before QApplication is built, since that is when Qt picks its platform; a value already
    // in the environment wins.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    struct_LEAD_Bitmap photo;
    FILEINFO info;
    if (L_LoadBitmap(QString::fromUtf8(argv[1]), &photo, 0, ORDER_BGR, &info) != SUCCESS) {
        std::fprintf(stderr, "%s cannot be read\n", argv[1]);
        return 1;
    }
    // Keeps the proportions: 800 x 600 gives 600 * 200 / 800 = 150. The inner max avoids dividing
    // by zero, the outer one keeps a very wide picture at least one pixel high.
    const int height = std::max(1, photo.Height * kThumbWidth / std::max(photo.Width, 1));
    L_SizeBitmap(&photo, kThumbWidth, height, SIZE_RESAMPLE);
    struct_LEAD_Bitmap partner;
    L_CopyBitmap(&partner, &photo);
    L_ReverseBitmap(&partner);

    constexpr int kKinds = 43;
    // Rounds up, counting the original as one more cell: (43 + 1 + 5) / 6 = 8 rows, the last
    // holding two cells.
    const int rows = (kKinds + 1 + kColumns - 1) / kColumns;
    QImage sheet(kColumns * kThumbWidth, rows * (height + kCaption), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int kind = 0; kind <= kKinds; ++kind) {
        CDIB dib;
        L_CopyBitmap(&dib.m_bmpOriginal, &photo);
        // Shown reads m_bmpResult, and kind 0 adds no effect, so this call is what prepares its
        // result.
        dib.ApplyEffects();
        SEffet e = effect_test::DefaultEffect(kind);
        CString name = "original";
        if (kind > 0) {
            // This kind works with a second picture, here a reversed copy of the photo, attached
            // before AddEffect runs.
            if (kind == SEffet::kCombine) {
                e.m_pBitmap = new struct_LEAD_Bitmap;
                L_CopyBitmap(e.m_pBitmap, &partner);
            }
            e.GetName(name);
            dib.AddEffect(e, TRUE);
        }
        // Kind 8, for example, lands in column 2 of row 1: x = 400, y = height + 18.
        const int x = (kind % kColumns) * kThumbWidth, y = (kind / kColumns) * (height + kCaption);
        painter.drawImage(x, y, Shown(dib));
        painter.drawText(QRect(x, y + height, kThumbWidth, kCaption), Qt::AlignCenter,
                         QString::number(kind) + " " + name.ToQString());
    }
    painter.end();
    L_FreeBitmap(&photo);
    L_FreeBitmap(&partner);
    if (!sheet.save(QString::fromUtf8(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s cannot be written\n", argv[2]);
        return 3;
    }
    std::printf("%s: %d effects, %d x %d pixels\n", argv[2], kKinds, sheet.width(), sheet.height());
    return 0;
}
