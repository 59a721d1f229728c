/*
 * Defines the program's toolbars as rows of command ids and supplies the icons for them.
 * RegisterToolBarResources hands the rows to CToolBar and installs ToolBarIcon as the source of
 * its pictures. ToolBarIcon turns a command id into the path of an SVG resource and wraps it in an
 * icon whose engine reads the file only when something is painted. Each engine keeps its rendered
 * pixmaps, so asking again for the same size and mode costs a lookup.
 */
#include "app/ToolBarResources.h"

#include <QFile>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace {

constexpr UINT S = ID_SEPARATOR;

// Both ends are included: Range(51244, 51249) gives six ids. A first id above the last gives an
// empty list.
std::vector<UINT> Range(UINT first, UINT last)
{
    std::vector<UINT> ids;
    for (UINT id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

std::vector<UINT> Concat(std::vector<UINT> a, const std::vector<UINT>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The opening buttons shared by toolbars 555 and 743; a change here alters both.
const std::vector<UINT> kSelectionStart = {158, 157, 160, S, 33220, 33221, 33222, 33223, 33224, 33225, S,
                                           33314, 33313, 33324, S, 51292, 51293, 51294, S, 51420, 51419};

// The first number of a row is the toolbar's resource id, the next two are the image size, and the
// list holds the commands in button order, with S between groups. A command may stand in several
// toolbars, or twice in one. The table is built anew on each call, so callers receive their own
// copy.
std::vector<TOOLBARDEF> Table()
{
    return {
        {100, 16, 15, {57600, 57601, 57603, S, 57608, 57609, S, 57635, 57634, 57637, 32913, S, 57643, 57644, S,
                       32806, 123, S, 108, 32790, 32789, S, 32798, 33012, 32773, 57669, S, 124, 125, 126, 132, 33003}},
        {107, 16, 15, {51212, 51213, 51214, 51211, 109, 106}},
        {142, 16, 15, {32917, S, 2327, 33101, S, 33010, 33284, 33114, 32793, 32911}},
        {143, 16, 15, {183, 51196, S, 32768, 33013, 51193, 32804, 32884, 32919, 33203, 33204, 33205, 33286, 33287, S, 32944, 32945, 32956}},
        {144, 16, 15, {51423, 51425, 51424, 51421, 51426, 51422}},
        {145, 16, 15, {51286, 51287, 51288, 32925, 51289, 51291, 51290, 32926}},
        {166, 25, 15, Range(51244, 51249)},
        {167, 25, 15, Range(51251, 51256)},
        {242, 50, 15, {51321, 51322, 51323}},
        {245, 50, 15, {51325, 51326, 51327}},
        {252, 16, 15, {51197, 51198, 51200, 51201, 51199, S, 51207, 51277, 51278, 51208, 51209, 51210, 51279, S,
                       51343, S, 51342, S, 51344, 51345, S, 51346, 51347}},
        {445, 16, 15, {33114, 33115}},
        {446, 16, 15, {33288, 112, 114, S, 51231, 51232, 51233, S, 33370}},
        {555, 16, 15, Concat(kSelectionStart, {S, 33326, S, 33325, S, 51296})},
        {743, 16, 15, Concat(kSelectionStart, {S, 51286, 51287, 51288, 32925, 51289, 51291, 51290, 32926, S,
                                               51423, 51425, 51424, 51421, 51426, 51422, S, 51296})},
        {556, 16, 15, {33329, 112, 114, S, 51231, 51232, 51233, S, 51216, 51219, 51217, 51218, S, 121, S, 122}},
        {557, 16, 15, {33007, 33008, S, 51411, 51412, S, 51415, 51416, S, 51417, 51418, S, 51413, 51414, S,
                       33355, 33356, S, 33364, 33365}},
        {558, 40, 40, {51191, 32828, 51192, 51194}},
        {564, 16, 15, {51224, 51222, 51228, 51223, 113}},
        {580, 16, 15, {32866, 32877, 32867, S, 32868, 32869, 32870, 32879, S, 32871, 32872, S, 32873, 32874,
                       32875, 32876}},
        {590, 90, 15, {32846, 32845}},
        {593, 16, 15, {33216, 33217, 33242, 33291, 33293, 33219, S, 33113, S, 51216, 51219, 51217, 51218, S,
                       33256, 33257, 33258, 33259}},
        {600, 16, 15, Range(32886, 32905)},
        {690, 16, 15, {51320, 51324, 51242, 51243, S, 51319}},
        {691, 16, 15, {32916, 32785, S, 51284, 32802, 32802, 32803, S, 51301, 51302}},
        {719, 16, 15, {33313, 32916, S, 139, S, 51284, 32802, 32802, 32803}},
        {735, 16, 15, {33329, 112, 114, S, 51231, 51232, 51233, 33210, S, 51216, 51219, 51217, 51218, S, 121, 122,
                       S, 51440, 51441, S, 33331, 33332, S, 33020}},
        {742, 16, 15, {33329, 112, 114, S, 51231, 51232, 51233, S, 51216, 51219, 51217, 51218, S, 33256, 33257,
                       33258, 33259, S, 33216, 33389, 33217, 33390, S, 33237, 33238, 33245, 33246, 33291, 33293,
                       33232, S, 33113}},
        {620, 16, 15, {51191, 32828, 51192, 51194, 51319, 32775, 32916, 32996, 33011, 32997, 33095, 57666, 51296,
                       32777, 32778, 32780, 32906, 32907, 57650, 57651, 32920, 57607, 51193, 32919, 32981, 57664,
                       160, 33329, 33395, 33358}},
        {635, 16, 15, {32998, 51284, 51299, 33012, 32802, 32803}},
        {637, 16, 15, {59392, 32812, 32772, 33200, 32771, 33201, 33202, 32783}},
        {762, 16, 15, {33397, 33395, 33386, 33393, 33394}},
    };
}

// Renders an SVG of the program's resources at the size asked for, when the
// icon is first painted at that size.
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(QString path) : m_path(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // Reading the SVG waits until the first paint, so registering or copying an icon does not
        // parse it. A clone made after that shares the renderer; one made earlier creates its own.
        if (!m_renderer)
            m_renderer = std::make_shared<QSvgRenderer>(m_path);
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.35);
        m_renderer->render(painter, QRectF(rect));
        // Opacity goes back to full, not to what the painter had before, so a caller that paints
        // with its own opacity must set it again.
        painter->setOpacity(1.0);
    }
    // Kept by size and mode: a window's icon is asked at four sizes for each
    // window, the same each time.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // The state is left out of the key because paint ignores it: on and off look the same. A
        // 16 by 16 icon therefore has separate entries for normal and disabled, but one for both
        // states.
        const auto key = std::make_tuple(size.width(), size.height(), int(mode));
        if (const auto it = m_pixmaps.find(key); it != m_pixmaps.end())
            return it->second;
        QPixmap image(size);
        // A new pixmap has undefined contents, and the SVG need not cover all of it.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        // Painting has to end before the pixmap is copied into the map and returned.
        painter.end();
        m_pixmaps.emplace(key, image);
        return image;
    }
    QIconEngine* clone() const override { return new SvgIconEngine(*this); }
    QString key() const override { return QStringLiteral("pavo-svg"); }

private:
    QString m_path;
    std::shared_ptr<QSvgRenderer> m_renderer;
    std::map<std::tuple<int, int, int>, QPixmap> m_pixmaps;
};

// A missing file gives a null icon, which ToolBarIcon relies on to try its second path.
QIcon SvgIcon(const QString& path) { return QFile::exists(path) ? QIcon(new SvgIconEngine(path)) : QIcon(); }

} // namespace

void RegisterToolBarResources()
{
    // The static's initialiser runs once, so later calls register nothing again.
    static const bool done = [] {
        for (const TOOLBARDEF& def : Table())
            CToolBar::RegisterResource(def);
        CToolBar::SetIconSource(&ToolBarIcon);
        return true;
    }();
    (void)done;
}

std::vector<UINT> ToolBarResourceIds()
{
    std::vector<UINT> ids;
    for (const TOOLBARDEF& def : Table())
        ids.push_back(def.nID);
    // The table is not in id order (743 stands before 556), so the ids are sorted for the caller.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// For toolbar 558 and command 32828 the mode bar's 32828.svg is tried first, then the file of that
// name in the toolbar folder. Other toolbars go straight to the second, so a command looks the
// same in each of them. The result is a null icon when no file exists.
QIcon ToolBarIcon(UINT nIDResource, UINT nCommand)
{
    if (nIDResource == 558) // bitmap 723: the mode bar's 40 by 40 images
        if (QIcon icon = SvgIcon(QStringLiteral(":/pavonel/modebar/%1.svg").arg(nCommand)); !icon.isNull())
            return icon;
    return SvgIcon(QStringLiteral(":/pavonel/toolbar/%1.svg").arg(nCommand));
}

// One icon for every window: its picture is read and drawn once a size.
// Never destroyed: its pixmaps may outlive the application object.
QIcon ProgramIcon()
{
    static const QIcon* icon = new QIcon(SvgIcon(QStringLiteral(":/pavonel/toolbar/program.svg")));
    return *icon;
}
