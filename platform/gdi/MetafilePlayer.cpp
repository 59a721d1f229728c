/*
 * Carries out the drawing side of metafile playback: coordinates arrive in logical units, Xf()
 * takes them through the world, page and fit transforms, and the context is given device pixels.
 * MapWindow or MapFrame sets the target first; later changes to the mapping drop the cached
 * transform. Selections just change m_state, and Realize() turns them into a real pen, brush and
 * font before something is drawn. While a path is open, figures collect in m_path, already in
 * device units, until they are drawn, taken or made into a clip. SaveDC and RestoreDC move m_state
 * and the context's own saved states together, so their levels must stay in step.
 */
#include "platform/gdi/MetafilePlayer.h"

#include "platform/afx/CodePage.h"
#include "platform/imaging/LeadDib.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Device coordinates stay well inside 32 bits whatever the file says.
constexpr double kMaxDevice = double(1 << 26);
// Pens and fonts beyond this many pixels are clip art gone wrong: drawing
// them would only cost time.
constexpr double kMaxPenPixels = 4096;
constexpr double kMaxFontPixels = 2048;
// Saved states kept at most; deeper saves are counted, not stored.
constexpr size_t kMaxSavedStates = 256;

// The values are GDI's own mapping mode numbers, 1 to 8, as records carry them. Their order
// counts: SetMapMode checks the range from first to last, and Xf() takes kLoMetric to kTwips as
// the metric modes.
enum MapModes { kText = 1, kLoMetric, kHiMetric, kLoEnglish, kHiEnglish, kTwips, kIsotropic, kAnisotropic };

// One infinite or undefined coefficient would spread to the points mapped with it, so such a
// transform is refused or replaced as a whole.
bool Finite(const QTransform& t)
{
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) &&
           std::isfinite(t.m22()) && std::isfinite(t.dx()) && std::isfinite(t.dy());
}

// Stands for "no clip" when a region has to be combined with one: a square of 2^27 pixels around
// the origin, matching the range device points are clamped to.
QRect AllDevice() { return QRect(-(1 << 26), -(1 << 26), 1 << 27, 1 << 27); }

} // namespace

// Without a usable context m_dc stays null: nothing is drawn, but mapping, selections, position
// and paths are still followed, which an enumeration without a context relies on.
MetafilePlayer::MetafilePlayer(CDC* dc, size_t objects) : m_dc(dc && dc->GetSafeHdc() ? dc : nullptr)
{
    // The count comes from the file, so it is capped at 65535. The slots start out empty.
    m_objects.resize(std::min<size_t>(objects, 0xFFFF));
    if (m_dc) {
        // The clip the context arrives with is kept apart, so that ApplyClip can hold the
        // metafile's own clip inside it.
        m_baseClip = m_dc->GetClipRegion();
        RECT box{};
        m_dc->GetClipBox(&box);
        m_limit = QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom)).adjusted(-2, -2, 2, 2);
        // The level is kept for two uses: the destructor returns to it in one step, whatever saves
        // the records left open, and RestoreDC counts the player's own saves from it.
        m_dcLevel = m_dc->SaveDC();
    }
}

MetafilePlayer::~MetafilePlayer()
{
    // This runs before the members are destroyed, so the context goes back to its earlier pen,
    // brush and font while the player's own still exist.
    if (m_dc)
        m_dc->RestoreDC(m_dcLevel);
}

// Sets the page so that the window fills the rectangle. A 1000 x 1000 window on a rectangle 200
// wide and 100 high scales by 0.2 and 0.1; a reversed rectangle gives negative extents and
// mirrors.
void MetafilePlayer::MapWindow(const RECT& rect, SIZE window)
{
    m_state.mapMode = kAnisotropic;
    m_state.vpOrg = QPointF(rect.left, rect.top);
    m_state.vpExt = QSizeF(double(rect.right) - rect.left, double(rect.bottom) - rect.top);
    // A window with a zero side takes the viewport's extents, which makes both scales 1.
    m_state.winExt = window.cx && window.cy ? QSizeF(window.cx, window.cy) : m_state.vpExt;
    // A rectangle without width or height can still leave a zero here, and Xf() divides by these
    // extents.
    if (m_state.winExt.width() == 0 || m_state.winExt.height() == 0)
        m_state.winExt = QSizeF(1, 1);
    Invalidate();
}

// Finds the frame in pixels of the recording device, then the transform that lays it on the
// rectangle. With 1920 pixels on 480 mm there are 4 pixels per millimetre, so a frame 5000 units
// wide is 200 pixels, and a rectangle 100 wide gives a scale of 0.5.
void MetafilePlayer::MapFrame(const ENHMETAHEADER& h, const RECT& rect)
{
    // Pixels of the recording device per millimetre; 96 dpi when unstated.
    const double pxX = h.szlMillimeters.cx > 0 && h.szlDevice.cx > 0
                           ? double(h.szlDevice.cx) / h.szlMillimeters.cx
                           : 96 / 25.4;
    const double pxY = h.szlMillimeters.cy > 0 && h.szlDevice.cy > 0
                           ? double(h.szlDevice.cy) / h.szlMillimeters.cy
                           : 96 / 25.4;
    // The metric mapping modes use this one ratio on both axes.
    m_refPxPerMm = pxY;
    QRectF frame(QPointF(h.rclFrame.left * pxX / 100, h.rclFrame.top * pxY / 100),
                 QPointF(h.rclFrame.right * pxX / 100, h.rclFrame.bottom * pxY / 100));
    // An empty frame gives way to the bounds. These include their last pixel, hence the 1 added at
    // the right and bottom.
    if (frame.width() <= 0 || frame.height() <= 0)
        frame = QRectF(QPointF(h.rclBounds.left, h.rclBounds.top),
                       QPointF(double(h.rclBounds.right) + 1, double(h.rclBounds.bottom) + 1));
    m_fit = QTransform();
    if (frame.width() > 0 && frame.height() > 0) {
        const double sx = (double(rect.right) - rect.left) / frame.width();
        const double sy = (double(rect.bottom) - rect.top) / frame.height();
        m_fit = QTransform(sx, 0, 0, sy, rect.left - frame.left() * sx, rect.top - frame.top() * sy);
    } else {
        // With neither frame nor bounds to measure, the picture is moved to the rectangle's corner
        // unscaled.
        m_fit = QTransform::fromTranslate(rect.left, rect.top);
    }
    // The page starts at one unit per pixel of the recording device. The fit is kept outside the
    // page, so records that change the window or viewport do not undo it.
    m_state.mapMode = kText;
    Invalidate();
}

// --- Mapping -----------------------------------------------------------------

const QTransform& MetafilePlayer::Xf()
{
    // The transform is kept until Invalidate() is called, so code that changes a mapping field
    // must call it or drawing goes on with the old one.
    if (m_xfValid)
        return m_xf;
    const State& s = m_state;
    double sx = 1, sy = 1;
    // For the metric modes sx is first the length of a unit in millimetres: 0.01 inch is 0.254,
    // and a twip, 1/1440 inch, is 25.4 / 1440.
    switch (s.mapMode) {
    case kLoMetric: sx = 0.1; break;
    case kHiMetric: sx = 0.01; break;
    case kLoEnglish: sx = 0.254; break;
    case kHiEnglish: sx = 0.0254; break;
    case kTwips: sx = 25.4 / 1440; break;
    case kIsotropic:
    case kAnisotropic:
        sx = s.vpExt.width() / s.winExt.width();
        sy = s.vpExt.height() / s.winExt.height();
        // The smaller scale serves both axes so that the picture stays inside the viewport, while
        // each axis keeps its direction: 0.5 and -0.2 become 0.2 and -0.2.
        if (s.mapMode == kIsotropic) {
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    default: break;
    }
    if (s.mapMode >= kLoMetric && s.mapMode <= kTwips) {
        // Metric modes: y grows upwards.
        sx *= m_refPxPerMm;
        sy = -sx;
    }
    // This is (x - window origin) * scale + viewport origin, multiplied out. With window origin
    // 100, viewport origin 10 and scale 0.5 the offset is -40, and x = 100 lands on 10.
    const QTransform page(sx, 0, 0, sy, s.vpOrg.x() - s.winOrg.x() * sx, s.vpOrg.y() - s.winOrg.y() * sy);
    // Qt applies the left factor first: world, then page, then the fit onto the target. Another
    // order would give another picture.
    m_xf = s.world * page * m_fit;
    // An overflow in the product sends points to the origin instead of passing on values that
    // cannot be rounded.
    if (!Finite(m_xf))
        m_xf = QTransform(0, 0, 0, 0, 0, 0);
    m_xfValid = true;
    return m_xf;
}

// The device length of one logical unit along x. Taking both coefficients keeps it right under
// rotation, and it is not negative even when the mapping mirrors.
double MetafilePlayer::ScaleX()
{
    const QTransform& t = Xf();
    return std::hypot(t.m11(), t.m12());
}

double MetafilePlayer::ScaleY()
{
    const QTransform& t = Xf();
    return std::hypot(t.m21(), t.m22());
}

// Maps a path and then pulls stray points back into the device range one by one; undefined
// coordinates become 0. The curves and figures keep their structure, so callers can still walk the
// elements.
QPainterPath MetafilePlayer::ToDevice(const QPainterPath& logical)
{
    QPainterPath device = Xf().map(logical);
    const auto one = [](double v) { return std::isfinite(v) ? std::clamp(v, -kMaxDevice, kMaxDevice) : 0.0; };
    for (int i = 0; i < device.elementCount(); ++i) {
        const QPainterPath::Element& e = device.elementAt(i);
        if (std::abs(e.x) > kMaxDevice || std::abs(e.y) > kMaxDevice || !std::isfinite(e.x) || !std::isfinite(e.y))
            device.setElementPositionAt(i, one(e.x), one(e.y));
    }
    return device;
}

// Clamps and rounds but does not map: points must already be in device units. The clamp comes
// before the rounding so that the result fits a LONG.
POINT MetafilePlayer::Dev(QPointF p)
{
    const auto one = [](double v) {
        if (!std::isfinite(v))
            return LONG(0);
        return LONG(std::lround(std::clamp(v, -kMaxDevice, kMaxDevice)));
    };
    return POINT{one(p.x()), one(p.y())};
}

void MetafilePlayer::SetMapMode(int mode)
{
    if (mode >= kText && mode <= kAnisotropic) {
        m_state.mapMode = mode;
        Invalidate();
    }
}

void MetafilePlayer::SetWindowOrg(double x, double y)
{
    m_state.winOrg = QPointF(x, y);
    Invalidate();
}

void MetafilePlayer::SetWindowExt(double cx, double cy)
{
    // Xf() divides by the window extents, so a zero leaves the old pair in place. Negative extents
    // are allowed and turn the axis round.
    if (cx == 0 || cy == 0)
        return;
    m_state.winExt = QSizeF(cx, cy);
    Invalidate();
}

void MetafilePlayer::OffsetWindowOrg(double dx, double dy)
{
    m_state.winOrg += QPointF(dx, dy);
    Invalidate();
}

void MetafilePlayer::ScaleWindowExt(double xNum, double xDenom, double yNum, double yDenom)
{
    // Halving a window of 1000 to 500 doubles the drawing's size. A numerator of zero gives a zero
    // extent, which SetWindowExt then ignores.
    if (xDenom != 0 && yDenom != 0)
        SetWindowExt(m_state.winExt.width() * xNum / xDenom, m_state.winExt.height() * yNum / yDenom);
}

void MetafilePlayer::SetViewportOrg(double x, double y)
{
    m_state.vpOrg = QPointF(x, y);
    Invalidate();
}

void MetafilePlayer::SetViewportExt(double cx, double cy)
{
    if (cx == 0 || cy == 0)
        return;
    m_state.vpExt = QSizeF(cx, cy);
    Invalidate();
}

void MetafilePlayer::ScaleViewportExt(double xNum, double xDenom, double yNum, double yDenom)
{
    if (xDenom != 0 && yDenom != 0)
        SetViewportExt(m_state.vpExt.width() * xNum / xDenom, m_state.vpExt.height() * yNum / yDenom);
}

void MetafilePlayer::SetWorldTransform(const QTransform& xf)
{
    // A transform that is not finite is ignored and the one in force stays.
    if (!Finite(xf))
        return;
    m_state.world = xf;
    Invalidate();
}

void MetafilePlayer::ModifyWorldTransform(const QTransform& xf, int mode)
{
    // The left factor is applied first, so mode 2 puts the new transform before the present one
    // and mode 3 puts it after.
    switch (mode) {
    case 1: SetWorldTransform(QTransform()); break;              // identity
    case 2: SetWorldTransform(xf * m_state.world); break;        // left multiply
    case 3: SetWorldTransform(m_state.world * xf); break;        // right multiply
    case 4: SetWorldTransform(xf); break;                        // set
    default: break;
    }
}

// --- Objects -------------------------------------------------------------------

void MetafilePlayer::AddObject(ObjectPtr object)
{
    // Windows-metafile records that create an object name no slot: it goes into the lowest free
    // one, and later records count on that index. If slot 1 of 0 to 2 was deleted, the next object
    // becomes 1. A full table grows up to 65535 slots, after which the object is dropped.
    const auto free = std::find(m_objects.begin(), m_objects.end(), nullptr);
    if (free != m_objects.end())
        *free = std::move(object);
    else if (m_objects.size() < 0xFFFF)
        m_objects.push_back(std::move(object));
}

// For records that name their slot. The table does not grow here, so an index past the end is
// ignored.
void MetafilePlayer::SetObject(size_t index, ObjectPtr object)
{
    if (index < m_objects.size())
        m_objects[index] = std::move(object);
}

void MetafilePlayer::SelectObject(size_t index)
{
    // An index past the end or an empty slot leaves the present selection as it was.
    if (index >= m_objects.size() || !m_objects[index])
        return;
    const ObjectPtr& o = m_objects[index];
    switch (o->kind) {
    case Object::Pen: m_state.pen = o; break;
    case Object::Brush: m_state.brush = o; break;
    case Object::Font: m_state.font = o; break;
    default: break;
    }
}

void MetafilePlayer::SelectStockObject(int stock)
{
    // A fresh object is made per call, because Realize() compares pointers to find out whether a
    // selection has changed.
    auto o = std::make_shared<Object>();
    switch (stock) {
    case WHITE_BRUSH:
    case 1: // light grey
    case 2: // grey
    case 3: // dark grey
    case 4: { // black
        // The stock numbers 0 to 4 index this table directly, from white to black, so its order
        // must stay.
        static const COLORREF greys[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                         RGB(64, 64, 64), RGB(0, 0, 0)};
        o->kind = Object::Brush;
        o->style = BS_SOLID;
        o->color = greys[stock];
        m_state.brush = o;
        break;
    }
    case NULL_BRUSH:
        o->kind = Object::Brush;
        o->style = BS_NULL;
        m_state.brush = o;
        break;
    case 6: // white pen
    case BLACK_PEN:
    case 8: // null pen
        o->kind = Object::Pen;
        o->style = stock == 8 ? PS_NULL : PS_SOLID;
        o->color = stock == 6 ? RGB(255, 255, 255) : RGB(0, 0, 0);
        m_state.pen = o;
        break;
    default:
        // The stock fonts all come out as Arial, 12 logical units high; Realize() scales that like
        // any other font.
        if (stock >= 10 && stock <= 17) {
            o->kind = Object::Font;
            std::strcpy(o->font.lfFaceName, "Arial");
            o->font.lfHeight = -12;
            m_state.font = o;
        }
        break;
    }
}

void MetafilePlayer::DeleteObject(size_t index)
{
    // The selected object stays usable: the state holds its own reference.
    if (index < m_objects.size())
        m_objects[index].reset();
}

// Brings the context's pen, brush and font into line with m_state, making anew just those whose
// object or scale has changed. Drawing methods must call it before they use the context, since
// selecting an object does not touch the context.
void MetafilePlayer::Realize()
{
    if (!m_dc)
        return;
    const double sx = ScaleX(), sy = ScaleY();
    // A pen has one width but the axes may scale differently, so the geometric mean is used:
    // scales of 4 and 1 widen it by 2.
    const double penScale = std::sqrt(sx * sy);
    // The last test covers the first use and the time after RestoreDC, when no pen exists yet
    // although the state's null pointer may equal the remembered one.
    if (m_state.pen != m_penFor || (m_state.pen && penScale != m_penScale) || !m_pen) {
        auto pen = std::make_unique<CPen>();
        if (const Object* o = m_state.pen.get()) {
            const int dash = o->style & PS_STYLE_MASK;
            int width = 0;
            // Width 0 is one pixel at any scale; other widths are logical units.
            if (o->width >= 1 || (o->style & PS_TYPE_MASK) == PS_GEOMETRIC)
                width = int(std::lround(std::clamp(o->width * penScale, 1.0, kMaxPenPixels)));
            if ((o->style & PS_TYPE_MASK) == PS_GEOMETRIC) {
                LOGBRUSH lb{BS_SOLID, o->color, 0};
                pen->CreatePen(o->style & (PS_TYPE_MASK | PS_ENDCAP_MASK | PS_JOIN_MASK | PS_STYLE_MASK),
                               width, &lb);
            } else {
                // Dash styles past PS_INSIDEFRAME are drawn solid in a cosmetic pen.
                pen->CreatePen(dash <= PS_INSIDEFRAME ? dash : PS_SOLID, width, o->color);
            }
        } else {
            pen->CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
        }
        // The new pen is selected before the assignment below destroys the old one, so the context
        // is not left holding a deleted object. Brush and font follow the same order.
        m_dc->SelectObject(pen.get());
        m_pen = std::move(pen);
        m_penFor = m_state.pen;
        m_penScale = penScale;
    }
    if (m_state.brush != m_brushFor || !m_brush) {
        auto brush = std::make_unique<CBrush>();
        // No selection means a white brush, GDI's default. A pattern whose picture is missing
        // paints nothing rather than a colour.
        const Object* o = m_state.brush.get();
        if (!o)
            brush->CreateSolidBrush(RGB(255, 255, 255));
        else if (o->style == BS_NULL || (o->style == BS_PATTERN && o->pattern.isNull()))
            brush->CreateStockObject(NULL_BRUSH);
        else if (o->style == BS_HATCHED)
            brush->CreateHatchBrush(o->hatch, o->color);
        else if (o->style == BS_PATTERN) {
            CBitmap bitmap;
            bitmap.CreateFromImage(o->pattern);
            brush->CreatePatternBrush(&bitmap);
        } else
            brush->CreateSolidBrush(o->color);
        m_dc->SelectObject(brush.get());
        m_brush = std::move(brush);
        m_brushFor = m_state.brush;
    }
    if (m_state.font != m_fontFor || (m_state.font && sy != m_fontScale) || !m_font) {
        auto font = std::make_unique<CFont>();
        LOGFONT lf;
        if (const Object* o = m_state.font.get())
            lf = o->font;
        else
            std::strcpy(lf.lfFaceName, "Arial");
        const auto scaled = [](LONG v, double s) {
            return LONG(std::lround(std::clamp(v * s, -kMaxFontPixels, kMaxFontPixels)));
        };
        // A height of 0 asks for the default, taken as 12 logical units and at least one pixel.
        // The negative sign makes it a character height, not a cell height.
        lf.lfHeight = lf.lfHeight ? scaled(lf.lfHeight, sy) : -LONG(std::lround(std::clamp(12 * sy, 1.0, kMaxFontPixels)));
        // A small font may round to 0, which would ask for the default size and come out far too
        // large.
        if (lf.lfHeight == 0)
            lf.lfHeight = -1;
        lf.lfWidth = scaled(lf.lfWidth, sx);
        font->CreateFontIndirect(&lf);
        m_dc->SelectObject(font.get());
        m_font = std::move(font);
        m_fontFor = m_state.font;
        m_fontScale = sy;
    }
}

// --- States --------------------------------------------------------------------

void MetafilePlayer::SaveDC()
{
    if (m_saved.size() >= kMaxSavedStates) {
        ++m_ignoredSaves;
        return;
    }
    // State and context are saved as a pair, so m_saved[k] belongs to the context's level
    // m_dcLevel + 1 + k. RestoreDC depends on that.
    m_saved.push_back(m_state);
    if (m_dc)
        m_dc->SaveDC();
}

void MetafilePlayer::RestoreDC(int which)
{
    // which < 0: that many states back; > 0: the state of that save. The
    // uncounted saves past the cap are the deepest ones.
    const int depth = int(m_saved.size()) + m_ignoredSaves;
    // After three saves, -1 gives 2, the latest, and 1 gives 0, the first. A target outside the
    // saves made so far is ignored.
    const int target = which < 0 ? depth + which : which - 1;
    if (target < 0 || target >= depth)
        return;
    // Such a save was counted but not stored, so the count alone goes back: with 256 stored and 3
    // counted, -1 leaves 2 counted and the drawing state as it is.
    if (target >= int(m_saved.size())) {
        m_ignoredSaves = target - int(m_saved.size());
        return;
    }
    m_ignoredSaves = 0;
    const size_t keep = size_t(target);
    m_state = m_saved[keep];
    // The state gone back to is used up together with the deeper ones.
    m_saved.resize(keep);
    if (m_dc)
        m_dc->RestoreDC(m_dcLevel + int(keep) + 1);
    // The context went back to older objects: make them again.
    m_penFor = m_brushFor = m_fontFor = nullptr;
    m_pen.reset();
    m_brush.reset();
    m_font.reset();
    Invalidate();
    ApplyClip();
}

void MetafilePlayer::SetTextAlign(UINT align)
{
    m_state.textAlign = align;
    // The update flag stays in m_state alone, because the current position lives there too and
    // Text() reads it from there; the context's own position has no part in it.
    if (m_dc)
        m_dc->SetTextAlign(align & ~TA_UPDATECP);
}

// --- Figures -------------------------------------------------------------------

void MetafilePlayer::AddToPath(const QPainterPath& device, bool continues)
{
    // Joining needs a figure in progress. When m_pathMove is set, the last figure is finished and
    // the new one must bring its own start point, even if the caller asked to continue.
    if (continues && !m_pathMove && m_path.elementCount() > 0) {
        // Joins the figure in progress: drop the new figure's start point.
        for (int i = 1; i < device.elementCount(); ++i) {
            const QPainterPath::Element& e = device.elementAt(i);
            if (e.type == QPainterPath::CurveToElement && i + 2 < device.elementCount()) {
                m_path.cubicTo(e, device.elementAt(i + 1), device.elementAt(i + 2));
                i += 2;
            } else if (e.type == QPainterPath::MoveToElement) {
                m_path.moveTo(e);
            } else {
                m_path.lineTo(e);
            }
        }
    } else {
        m_path.addPath(device);
    }
    m_pathMove = false;
}

void MetafilePlayer::Figure(const QPainterPath& logical, bool fill, bool stroke)
{
    // In an open path fill and stroke are left aside, as the record that ends the path decides
    // them. The flag set afterwards makes a following line start a figure of its own.
    if (m_pathOpen) {
        AddToPath(ToDevice(logical), false);
        m_pathMove = true;
        return;
    }
    if (!m_dc)
        return;
    DrawDevicePath(ToDevice(logical), fill, stroke);
}

// Replays the path on the context as a path of whole pixels, then fills it, strokes it or both.
// The points must be in device units already; Realize() comes first so that the right pen and
// brush are in place.
void MetafilePlayer::DrawDevicePath(const QPainterPath& device, bool fill, bool stroke)
{
    if (!m_dc || device.isEmpty())
        return;
    Realize();
    m_dc->BeginPath();
    const int n = device.elementCount();
    QPointF start;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element& e = device.elementAt(i);
        if (e.type == QPainterPath::MoveToElement) {
            // When filling, each figure is closed before the next begins, and the last one after
            // the loop. A path that is just stroked keeps its open ends.
            if (i > 0 && fill)
                m_dc->CloseFigure();
            m_dc->MoveTo(Dev(e));
            start = e;
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < n) {
            const POINT pts[3] = {Dev(e), Dev(device.elementAt(i + 1)), Dev(device.elementAt(i + 2))};
            m_dc->PolyBezierTo(pts, 3);
            i += 2;
        } else {
            m_dc->LineTo(Dev(e));
        }
    }
    if (fill)
        m_dc->CloseFigure();
    m_dc->EndPath();
    if (fill && stroke)
        m_dc->StrokeAndFillPath();
    else if (fill)
        m_dc->FillPath();
    else
        m_dc->StrokePath();
}

void MetafilePlayer::LineTo(QPointF p)
{
    const QPointF from = m_state.pos;
    // The position moves before the early returns, so it stays right inside a path and without a
    // context.
    m_state.pos = p;
    if (m_pathOpen) {
        QPainterPath line(from);
        line.lineTo(p);
        AddToPath(ToDevice(line), true);
        return;
    }
    if (!m_dc)
        return;
    Realize();
    const POINT pts[2] = {Dev(Map(from)), Dev(Map(p))};
    m_dc->Polyline(pts, 2);
}

// With fromCurrent the current position goes in front of the points, and the last point becomes
// the new position: from (0,0), the points (10,0) and (10,10) make a line of three points ending
// at (10,10). Otherwise the position is neither used nor changed.
void MetafilePlayer::Poly(const std::vector<QPointF>& points, bool closed, bool fromCurrent)
{
    if (points.empty())
        return;
    if (m_pathOpen) {
        QPolygonF poly;
        poly.reserve(qsizetype(points.size()) + 1);
        if (fromCurrent)
            poly << m_state.pos;
        for (QPointF p : points)
            poly << p;
        QPainterPath path;
        path.addPolygon(poly);
        if (closed)
            path.closeSubpath();
        AddToPath(ToDevice(path), fromCurrent);
        if (closed)
            m_pathMove = true;
    } else if (m_dc) {
        Realize();
        std::vector<POINT> dev;
        dev.reserve(points.size() + 1);
        if (fromCurrent)
            dev.push_back(Dev(Map(m_state.pos)));
        const QTransform& t = Xf();
        for (QPointF p : points)
            dev.push_back(Dev(t.map(p)));
        if (closed)
            m_dc->Polygon(dev.data(), int(dev.size()));
        else
            m_dc->Polyline(dev.data(), int(dev.size()));
    }
    if (fromCurrent)
        m_state.pos = points.back();
}

void MetafilePlayer::PolyPoly(const std::vector<std::vector<QPointF>>& polys, bool closed)
{
    if (closed && !m_pathOpen && m_dc) {
        // One figure, so that the fill mode decides the holes.
        std::vector<POINT> dev;
        std::vector<int> counts;
        const QTransform& t = Xf();
        for (const auto& poly : polys) {
            // An empty polygon is left out of both lists, which keeps the counts in step with the
            // points.
            if (poly.empty())
                continue;
            for (QPointF p : poly)
                dev.push_back(Dev(t.map(p)));
            counts.push_back(int(poly.size()));
        }
        if (!counts.empty()) {
            Realize();
            m_dc->PolyPolygon(dev.data(), counts.data(), int(counts.size()));
        }
        return;
    }
    // Open lines have no inside, and in an open path the fill mode is applied later to the path as
    // a whole, so the parts can go one by one.
    for (const auto& poly : polys)
        Poly(poly, closed);
}

void MetafilePlayer::Bezier(const std::vector<QPointF>& points, bool fromCurrent)
{
    size_t i = 0;
    QPainterPath path;
    if (fromCurrent) {
        path.moveTo(m_state.pos);
    } else {
        if (points.empty())
            return;
        path.moveTo(points[0]);
        i = 1;
    }
    // Takes whole groups of three and leaves the rest: eight points without the current position
    // make a start and two curves, and the eighth is ignored.
    for (; i + 3 <= points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    if (path.elementCount() < 2)
        return;
    m_state.pos = path.currentPosition();
    if (m_pathOpen) {
        AddToPath(ToDevice(path), fromCurrent);
        return;
    }
    Figure(path, false, true);
}

void MetafilePlayer::Rectangle(QRectF box)
{
    // The context can draw just upright rectangles itself. Under a rotation or shear, or in an
    // open path, the shape goes through Figure as an outline. The ellipse and the rounded
    // rectangle choose in the same way.
    if (!m_pathOpen && m_dc && AxisAligned()) {
        const QRectF d = Xf().mapRect(box.normalized());
        const POINT a = Dev(d.topLeft()), b = Dev(d.bottomRight());
        Realize();
        m_dc->Rectangle(a.x, a.y, b.x, b.y);
        return;
    }
    QPainterPath path;
    path.addRect(box.normalized());
    Figure(path, true, true);
}

void MetafilePlayer::RoundRect(QRectF box, QSizeF corner)
{
    if (!m_pathOpen && m_dc && AxisAligned()) {
        const QRectF d = Xf().mapRect(box.normalized());
        const POINT a = Dev(d.topLeft()), b = Dev(d.bottomRight());
        // The corner is the full width and height of its ellipse, which the context's call takes;
        // the path version below needs radii and so halves them.
        const POINT c = Dev(QPointF(std::abs(corner.width() * ScaleX()), std::abs(corner.height() * ScaleY())));
        Realize();
        m_dc->RoundRect(a.x, a.y, b.x, b.y, c.x, c.y);
        return;
    }
    QPainterPath path;
    path.addRoundedRect(box.normalized(), corner.width() / 2, corner.height() / 2);
    Figure(path, true, true);
}

void MetafilePlayer::Ellipse(QRectF box)
{
    if (!m_pathOpen && m_dc && AxisAligned()) {
        const QRectF d = Xf().mapRect(box.normalized());
        const POINT a = Dev(d.topLeft()), b = Dev(d.bottomRight());
        Realize();
        m_dc->Ellipse(a.x, a.y, b.x, b.y);
        return;
    }
    QPainterPath path;
    path.addEllipse(box.normalized());
    Figure(path, true, true);
}

// Start and end need not lie on the ellipse: they set the directions from its centre at which the
// arc begins and stops. An ellipse without width or height gives an empty path, which also avoids
// dividing by a zero radius.
QPainterPath MetafilePlayer::ArcPath(ArcKind kind, QRectF box, QPointF start, QPointF end) const
{
    box = box.normalized();
    const QPointF c = box.center();
    const double rx = box.width() / 2, ry = box.height() / 2;
    QPainterPath path;
    if (rx <= 0 || ry <= 0)
        return path;
    // Angles of the radial lines, as parameters of the ellipse (y up).
    const auto angle = [&](QPointF p) { return qRadiansToDegrees(std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx)); };
    // In a box 200 x 100 at the origin, start (200,50) is 0 degrees and end (100,0) is 90.
    // Counter-clockwise the sweep is 90, clockwise it is 90 - 360 = -270.
    const double a0 = angle(start), a1 = angle(end);
    double sweep = a1 - a0;
    // Whole turns are added until the sweep has the sign of the direction. Equal angles therefore
    // give a full turn, not an empty arc.
    if (m_state.clockwise) {
        while (sweep >= 0)
            sweep -= 360;
    } else {
        while (sweep <= 0)
            sweep += 360;
    }
    if (kind == ArcKind::Pie) {
        // Starting at the centre makes arcTo add the first radius, and closing the path adds the
        // second.
        path.moveTo(c);
        path.arcTo(box, a0, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(box, a0);
        path.arcTo(box, a0, sweep);
        if (kind == ArcKind::Chord)
            path.closeSubpath();
    }
    return path;
}

void MetafilePlayer::Arc(ArcKind kind, QRectF box, QPointF start, QPointF end)
{
    QPainterPath path = ArcPath(kind, box, start, end);
    if (path.isEmpty())
        return;
    if (kind == ArcKind::ArcTo) {
        // A line leads from the current position to the arc's start, and the arc's end becomes the
        // new position. Here the context's pen is used without filling, as the figure is open.
        QPainterPath joined(m_state.pos);
        joined.lineTo(path.elementAt(0));
        joined.connectPath(path);
        m_state.pos = path.currentPosition();
        if (m_pathOpen) {
            AddToPath(ToDevice(joined), true);
            return;
        }
        Figure(joined, false, true);
        return;
    }
    // Pies and chords are closed and get filled; a plain arc is just stroked.
    Figure(path, kind != ArcKind::Arc, true);
}

void MetafilePlayer::AngleArc(QPointF centre, double radius, double start, double sweep)
{
    if (!std::isfinite(radius) || !std::isfinite(start) || !std::isfinite(sweep))
        return;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath arc;
    arc.arcMoveTo(box, start);
    // Angles are in degrees, counter-clockwise. More than one turn would draw over the same
    // circle, so the sweep stops at 360 either way.
    arc.arcTo(box, start, std::clamp(sweep, -360.0, 360.0));
    if (arc.isEmpty())
        return;
    QPainterPath joined(m_state.pos);
    joined.lineTo(arc.elementAt(0));
    joined.connectPath(arc);
    m_state.pos = arc.currentPosition();
    if (m_pathOpen) {
        AddToPath(ToDevice(joined), true);
        return;
    }
    Figure(joined, false, true);
}

// Fills with the selected brush and draws no outline. Blit uses it with the raster operation
// already set on the context.
void MetafilePlayer::PatternFill(QRectF box)
{
    if (!m_dc || m_pathOpen)
        return;
    QPainterPath path;
    path.addRect(box.normalized());
    DrawDevicePath(ToDevice(path), true, false);
}

namespace {

// The binary raster operation (R2_*) a ternary one comes to when it leaves
// the source out, or 0 when it uses the source. Bit P*4 + S*2 + D of the
// ternary code is its result for those inputs; bit P*2 + D of the binary
// one's table, which is its code less one.
int BinaryRop(DWORD rop)
{
    // PATCOPY has the code 0xF0: its bits agree with and without the source, the table comes to 12
    // and the answer is 13, R2_COPYPEN. SRCCOPY, 0xCC, differs at the first pair and gives 0. The
    // table plus one is at least 1, so 0 is free to mean "uses the source".
    const int code = int((rop >> 16) & 0xFF);
    int table = 0;
    for (int p = 0; p < 2; ++p)
        for (int d = 0; d < 2; ++d) {
            const int bit = (code >> (p * 4 + d)) & 1;
            if (bit != ((code >> (p * 4 + 2 + d)) & 1))
                return 0;
            table |= bit << (p * 2 + d);
        }
    return table + 1;
}

} // namespace

bool MetafilePlayer::IgnoresSource(DWORD rop) { return BinaryRop(rop) != 0; }

void MetafilePlayer::Blit(QRectF box, DWORD rop)
{
    const int rop2 = BinaryRop(rop);
    // A blit that needs a source it was not given draws nothing, as does
    // the one that keeps the destination.
    if (!m_dc || m_pathOpen || rop2 == 0 || rop2 == R2_NOP)
        return;
    // Operations of the destination alone must not depend on the brush
    // selected, which may be the null one.
    const bool usesBrush = ((rop2 - 1) & 0x3) != (((rop2 - 1) >> 2) & 0x3);
    const ObjectPtr brush = m_state.brush;
    // The two halves of the table hold the results without and with the pattern; when they are
    // equal the brush has no say. Inverting the destination has the table 0101, both halves 01. A
    // solid brush stands in, since a null one would fill nothing.
    if (!usesBrush) {
        auto solid = std::make_shared<Object>();
        solid->kind = Object::Brush;
        solid->style = BS_SOLID;
        m_state.brush = std::move(solid);
    }
    const int old = m_dc->SetROP2(rop2);
    PatternFill(box);
    m_dc->SetROP2(old);
    // The selected brush goes back into the state, and the next Realize() notices the other
    // pointer and puts it back on the context too.
    m_state.brush = brush;
}

void MetafilePlayer::SetPixel(QPointF p, COLORREF color)
{
    if (!m_dc || m_pathOpen)
        return;
    const POINT d = Dev(Map(p));
    m_dc->SetPixelV(d.x, d.y, color);
}

int MetafilePlayer::FontCharset() const
{
    return m_state.font ? m_state.font->font.lfCharSet : 0;
}

void MetafilePlayer::Text(QPointF at, const std::string& bytes, const std::vector<double>& dx, UINT options,
                          const QRectF* rect)
{
    if (!m_dc || m_pathOpen)
        return;
    Realize();
    // With the update flag the text starts at the current position, whatever point the record
    // gives.
    if (m_state.textAlign & TA_UPDATECP)
        at = m_state.pos;
    const POINT p = Dev(Map(at));
    RECT box{};
    if (rect) {
        const QRectF d = Xf().mapRect(rect->normalized());
        const POINT a = Dev(d.topLeft()), b = Dev(d.bottomRight());
        box = RECT{a.x, a.y, b.x, b.y};
    }
    std::vector<int> deviceDx;
    // There must be an advance for each byte; a shorter list is left out entirely and the font's
    // own widths apply.
    if (!dx.empty() && dx.size() >= bytes.size()) {
        const double s = ScaleX();
        deviceDx.reserve(bytes.size());
        for (size_t i = 0; i < bytes.size(); ++i) {
            const double v = dx[i] * s;
            deviceDx.push_back(std::isfinite(v) ? int(std::lround(std::clamp(v, -kMaxDevice, kMaxDevice))) : 0);
        }
    }
    // Options other than opaque and clipped are held back from the context, and the box goes along
    // just when the record had one.
    m_dc->ExtTextOut(p.x, p.y, options & (ETO_OPAQUE | ETO_CLIPPED), rect ? &box : nullptr, bytes.data(),
                     UINT(bytes.size()), deviceDx.empty() ? nullptr : deviceDx.data());
}

QImage MetafilePlayer::DecodeDib(const unsigned char* dib, size_t size)
{
    // The smallest DIB header takes 12 bytes, so less cannot be a picture. A null image tells the
    // caller that nothing could be read.
    if (!dib || size < 12)
        return {};
    struct_LEAD_Bitmap bitmap;
    if (L_ConvertFromDIB(&bitmap, dib, std::int64_t(size)) != SUCCESS)
        return {};
    QImage image = L_BitmapToImage(&bitmap);
    L_FreeBitmap(&bitmap);
    // Blits and pattern brushes take no alpha: a 32-bit DIB's fourth byte
    // is not coverage here, whatever it holds.
    if (image.hasAlphaChannel())
        image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

void MetafilePlayer::Dib(QRectF dst, const unsigned char* dib, size_t size, QRectF source, DWORD rop,
                         bool fromBottom)
{
    if (!m_dc || m_pathOpen)
        return;
    // This comes before the decoding: an operation that does not use the source draws even when
    // the picture is unreadable.
    if (IgnoresSource(rop)) {
        Blit(dst, rop);
        return;
    }
    QImage image = DecodeDib(dib, size);
    if (image.isNull())
        return;
    // The source was measured from the bottom row while the image counts from the top: in a
    // picture 100 high, top 10 and height 20 become top 70.
    if (fromBottom)
        source.moveTop(image.height() - source.top() - source.height());
    QRect src = source.normalized().toRect() & image.rect();
    if (src.isEmpty())
        return;
    // Mirrored destinations mirror the picture.
    const QPointF a = Map(dst.topLeft()), b = Map(dst.bottomRight());
    const bool flipX = (b.x() < a.x()) != (dst.width() < 0);
    const bool flipY = (b.y() < a.y()) != (dst.height() < 0);
    if (flipX || flipY) {
        // The part is cut out before it is mirrored, so src still names the right pixels;
        // afterwards it must cover the whole of the smaller image.
        image = image.copy(src).mirrored(flipX, flipY);
        src = image.rect();
    }
    const POINT p = Dev(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())));
    const POINT q = Dev(QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    // A destination that rounds to no pixels draws nothing.
    if (q.x <= p.x || q.y <= p.y)
        return;
    m_dc->DrawImage(p.x, p.y, q.x - p.x, q.y - p.y, image, src, rop);
}

// --- Paths and clipping --------------------------------------------------------

void MetafilePlayer::BeginPath()
{
    m_pathOpen = true;
    // The first figure has nothing to join, so it must bring its own start point. A path still
    // being built is thrown away.
    m_pathMove = true;
    m_path = QPainterPath();
}

void MetafilePlayer::AbortPath()
{
    m_pathOpen = false;
    m_path = QPainterPath();
}

void MetafilePlayer::CloseFigure()
{
    if (m_pathOpen) {
        // The next line begins a new figure instead of running on from the closed one.
        m_path.closeSubpath();
        m_pathMove = true;
    }
}

QPainterPath MetafilePlayer::TakePath(bool close)
{
    // Closing must come before the path is marked as ended, since CloseFigure does nothing without
    // an open path. The swap leaves m_path empty, so a second call returns an empty path.
    if (close)
        CloseFigure();
    m_pathOpen = false;
    QPainterPath path;
    std::swap(path, m_path);
    return path;
}

void MetafilePlayer::FillPath(bool fill, bool stroke)
{
    // The path ends here and is used up even without a context. Its points are device pixels
    // already, so they are not mapped again.
    m_pathOpen = false;
    QPainterPath path = m_path;
    m_path = QPainterPath();
    if (m_dc)
        path.setFillRule(m_dc->GetPolyFillMode() == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    DrawDevicePath(path, fill, stroke);
}

void MetafilePlayer::ApplyClip()
{
    if (!m_dc)
        return;
    CRgn rgn;
    // Without a clip of its own the metafile gets back the one the context came with, or none.
    // With both, the intersection is selected, so a record cannot widen the area the caller
    // allowed.
    if (!m_state.clip) {
        if (!m_baseClip) {
            m_dc->SelectClipRgn(nullptr);
            return;
        }
        rgn.SetRegion(*m_baseClip);
    } else {
        rgn.SetRegion(m_baseClip ? (*m_state.clip & *m_baseClip) : *m_state.clip);
    }
    m_dc->SelectClipRgn(&rgn);
}

void MetafilePlayer::CombineClip(const QRegion& region, int mode)
{
    if (!m_dc)
        return;
    // With no clip set, the whole device range stands in, so that excluding a region has something
    // to cut from. The context's first clip is not mixed in here; ApplyClip adds it, which keeps
    // m_state.clip as the records made it.
    const QRegion current = m_state.clip ? *m_state.clip : QRegion(AllDevice());
    switch (mode) {
    case RGN_AND: m_state.clip = current & region; break;
    case RGN_OR: m_state.clip = current | region; break;
    case RGN_XOR: m_state.clip = current ^ region; break;
    case RGN_DIFF: m_state.clip = current - region; break;
    case RGN_COPY: m_state.clip = region; break;
    default: return;
    }
    ApplyClip();
}

QRegion MetafilePlayer::RegionOf(QPainterPath device) const
{
    // Cutting the path down to the surroundings of the visible box keeps the region small even
    // when points lie millions of pixels away. The control points enclose the curves, so a path
    // whose points fit needs no cutting.
    if (!m_limit.contains(device.controlPointRect().toAlignedRect())) {
        QPainterPath limit;
        limit.addRect(QRectF(m_limit));
        device = device.intersected(limit);
    }
    return CRgn::RegionFromPath(device);
}

QRegion MetafilePlayer::DeviceRegion(const QPainterPath& logical)
{
    return RegionOf(ToDevice(logical));
}

void MetafilePlayer::CombineRect(QRectF box, int mode)
{
    if (!m_dc)
        return;
    if (AxisAligned()) {
        // A rectangle's pixels need no mask.
        const QRectF d = Xf().mapRect(box.normalized());
        const POINT a = Dev(d.topLeft()), b = Dev(d.bottomRight());
        // The right and bottom edges are outside the rectangle, but QRect's corners are inside it,
        // hence the 1 taken off: from 10 to 20 means the pixels 10 to 19.
        const QRect r = QRect(QPoint(a.x, a.y), QPoint(b.x - 1, b.y - 1)) & m_limit;
        CombineClip(QRegion(r), mode);
        return;
    }
    QPainterPath path;
    path.addRect(box.normalized());
    CombineClip(DeviceRegion(path), mode);
}

void MetafilePlayer::SelectClipPath(int mode)
{
    // The path is used up whether or not there is a context to clip. The context's polygon fill
    // mode decides whether overlapping figures leave holes in the clip.
    m_pathOpen = false;
    QPainterPath path = m_path;
    m_path = QPainterPath();
    if (!m_dc)
        return;
    path.setFillRule(m_dc->GetPolyFillMode() == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    CombineClip(RegionOf(path), mode);
}

void MetafilePlayer::IntersectClipRect(QRectF box) { CombineRect(box, RGN_AND); }

void MetafilePlayer::ExcludeClipRect(QRectF box) { CombineRect(box, RGN_DIFF); }

void MetafilePlayer::OffsetClip(double dx, double dy)
{
    if (!m_state.clip)
        return;
    const QTransform& t = Xf();
    // An offset is a direction, not a place, so the transform's translation is left out: at a
    // scale of 0.5, 100 units are 50 pixels wherever the origin lies.
    const POINT d = Dev(QPointF(t.m11() * dx + t.m21() * dy, t.m12() * dx + t.m22() * dy));
    // Offsets that would carry the clip out of the device's range are refused.
    const QRect box = m_state.clip->boundingRect();
    if (std::abs(double(box.left()) + d.x) > kMaxDevice || std::abs(double(box.right()) + d.x) > kMaxDevice ||
        std::abs(double(box.top()) + d.y) > kMaxDevice || std::abs(double(box.bottom()) + d.y) > kMaxDevice)
        return;
    m_state.clip->translate(d.x, d.y);
    ApplyClip();
}

void MetafilePlayer::SelectClipDeviceRects(const std::vector<QRectF>* rects, int mode)
{
    // No rectangles at all, as opposed to an empty list, removes the metafile's clip, and does so
    // just for RGN_COPY. An empty list makes an empty region, which with RGN_COPY clips everything
    // away.
    if (!rects) {
        if (mode == RGN_COPY) {
            m_state.clip.reset();
            ApplyClip();
        }
        return;
    }
    if (!m_dc)
        return;
    // Each union costs more as the region grows: past this many rectangles
    // the rest count by their bounding box.
    constexpr size_t kMaxRegionRects = 4096;
    QRegion region;
    QRect rest;
    for (size_t i = 0; i < rects->size(); ++i) {
        // These rectangles are in pixels of the recording device, so they pass through the fit
        // alone; the world and page transforms do not apply to them.
        const QRectF d = m_fit.mapRect((*rects)[i].normalized());
        const POINT a = Dev(d.topLeft()), b = Dev(d.bottomRight());
        const QRect r = QRect(QPoint(a.x, a.y), QPoint(b.x - 1, b.y - 1)) & m_limit;
        if (r.isEmpty())
            continue;
        if (i < kMaxRegionRects)
            region += r;
        else
            rest |= r;
    }
    // The bounding box may let through more than the recorded rectangles did, the price of a
    // bounded cost.
    CombineClip(region | rest, mode);
}
