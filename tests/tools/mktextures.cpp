// Draws the seven texture pictures the texture word-art styles show through
// their letters, 01.JPG to 07.JPG, into a folder (resources/ILLUS/TAGS/ when
// they change):
//   mktextures FOLDER
// wood, marble, stone, metal, parchment, canvas, gold; each 256 x 256,
// made from a fixed seed so the same files come out every time.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int kSide = 256;

// Smooth value noise over a grid of cells, 0 to 1.
class TexNoise {
public:
    explicit TexNoise(quint32 seed)
    {
        QRandomGenerator g(seed);
        for (double& v : m_grid)
            v = g.generateDouble();
    }
    double At(double x, double y) const
    {
        const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        const double fx = Smooth(x - x0), fy = Smooth(y - y0);
        auto g = [&](int i, int j) { return m_grid[((j & 63) * 64) + (i & 63)]; };
        const double a = g(x0, y0) + (g(x0 + 1, y0) - g(x0, y0)) * fx;
        const double b = g(x0, y0 + 1) + (g(x0 + 1, y0 + 1) - g(x0, y0 + 1)) * fx;
        return a + (b - a) * fy;
    }
    double Fractal(double x, double y, int octaves) const
    {
        double sum = 0, amp = 0.5, freq = 1;
        for (int k = 0; k < octaves; ++k, amp /= 2, freq *= 2)
            sum += amp * At(x * freq, y * freq);
        return sum;
    }

private:
    static double Smooth(double t) { return t * t * (3 - 2 * t); }
    double m_grid[64 * 64];
};

QColor Mix(QColor a, QColor b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor(int(a.red() + (b.red() - a.red()) * t), int(a.green() + (b.green() - a.green()) * t),
                  int(a.blue() + (b.blue() - a.blue()) * t));
}

QImage Paint(const std::function<QColor(int, int)>& colour)
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            image.setPixelColor(x, y, colour(x, y));
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mktextures FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const TexNoise n(20261216);
    const QImage textures[7] = {
        Paint([&](int x, int y) { // wood: rings bent by noise
            const double d = std::hypot(x - 40.0, (y - 300.0) * 0.35) / 9 + 4 * n.Fractal(x / 40.0, y / 40.0, 3);
            return Mix(QColor(120, 72, 34), QColor(196, 140, 82), 0.5 + 0.5 * std::sin(d));
        }),
        Paint([&](int x, int y) { // marble: dark veins
            const double v = std::abs(std::sin((x + y) / 24.0 + 6 * n.Fractal(x / 50.0, y / 50.0, 5)));
            return Mix(QColor(90, 90, 100), QColor(238, 236, 232), std::pow(v, 0.35));
        }),
        Paint([&](int x, int y) { // stone: grey blotches
            return Mix(QColor(92, 88, 80), QColor(180, 174, 162), n.Fractal(x / 18.0, y / 18.0, 5));
        }),
        Paint([&](int x, int y) { // metal: brushed streaks
            const double v = 0.55 + 0.35 * n.At(x / 90.0, y * 1.7) + 0.1 * std::sin(x / 40.0);
            return Mix(QColor(70, 76, 84), QColor(220, 226, 232), v);
        }),
        Paint([&](int x, int y) { // parchment: warm, uneven
            const double edge = std::min({x, y, kSide - 1 - x, kSide - 1 - y}) / 40.0;
            return Mix(QColor(170, 130, 70), QColor(244, 228, 188),
                       std::min(1.0, 0.4 + edge) * (0.75 + 0.25 * n.Fractal(x / 30.0, y / 30.0, 4)));
        }),
        Paint([&](int x, int y) { // canvas: a weave
            const double weave = 0.5 + 0.25 * std::sin(x * 1.3) * std::sin(y * 1.3) + 0.15 * n.At(x / 6.0, y / 6.0);
            return Mix(QColor(150, 138, 112), QColor(226, 214, 186), weave);
        }),
        Paint([&](int x, int y) { // gold: diagonal sheen
            const double t = 0.5 + 0.45 * std::sin((x - y) / 30.0) + 0.1 * n.Fractal(x / 25.0, y / 25.0, 3);
            return Mix(QColor(140, 96, 20), QColor(255, 220, 110), t);
        }),
    };
    for (int i = 0; i < 7; ++i) {
        const QString path = folder.filePath(QString::asprintf("%02d.JPG", i + 1));
        if (!textures[i].save(path, "JPG", 85)) {
            std::fprintf(stderr, "mktextures: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
