// Painting of a text frame: border surfaces or the outline or the editing
// decorations, the background, then the frame's lines of the story.
#include "text/CTextRect.h"

#include "document/CAppState.h"
#include "drawing/CSurface.h"
#include "drawing/DocUnits.h"
#include "drawing/FillStyledArea.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/SysColors.h"

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// Pass values of the flags argument.
constexpr UINT kPassBitmap = 0x20;
// In this pass Draw only sets the clip region and returns, so no border, background or text is
// painted.
constexpr UINT kPassClipPath = 8;
// In this pass the background is drawn even when the fill kind is 0, which otherwise means no
// fill.
constexpr UINT kPassBackground = 2;
constexpr int kShadowExtrusion = 5;

// The keyed print's image: 64 MB of ARGB at most; a larger frame prints
// its text directly.
constexpr qint64 kMaxKeyedPixels = 16 * 1024 * 1024;

// A context counts as a printer when it is marked as printing, or when it is neither a raster
// device nor a window. DrawKeyedText marks its image context as printing, so that one counts too.
BOOL IsPrinterContext(CDC* pDC) { return pDC->IsPrinting() || (!pDC->IsRasterDevice() && !pDC->IsWindowDC()); }

BOOL ShowsFrameBounds() { return AppState().GetSettings().value_or(ModelSettings{}).displayBB != 0; }

void Outline(CDC* pDC, int l, int t, int r, int b)
{
    // Polyline does not close a figure, so the first corner is repeated as the fifth point. Unlike
    // Rectangle it leaves the interior unfilled, which keeps what lies inside the frame.
    const POINT pts[5] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    pDC->Polyline(pts, 5);
}

} // namespace

// Rectangle fills with the brush selected at the time, so the caller must have the face brush
// selected. The light pen stays selected on return, which is why callers select black again before
// drawing a symbol on the button.
void CTextRect::DrawLinkButton(int x, int y, CPen* pBlack, CPen* pLight, CPen* pShadow, CDC* pDC)
{
    pDC->SelectObject(pBlack);
    pDC->Rectangle(x, y, x + 25, y + 15);
    pDC->SelectObject(pShadow);
    pDC->MoveTo(x + 23, y + 1);
    pDC->LineTo(x + 23, y + 13);
    pDC->LineTo(x + 1, y + 13);
    pDC->SelectObject(pLight);
    pDC->LineTo(x + 1, y + 1);
    pDC->LineTo(x + 23, y + 1);
}

// Only the frame's corners and the buttons' anchor points follow the zoom; buttons, dots and
// arrows have fixed device sizes, so they stay legible when the page is small.
void CTextRect::DrawEditDecorations(int x, int y, CDC* pDC, double zoom, int scrollX, int scrollY)
{
    const int width = m_rect.Width(), height = m_rect.Height();
    const int l = DocToDevice(x - scrollX, zoom), t = DocToDevice(y - scrollY, zoom);
    const int r = DocToDevice(x - scrollX + width, zoom), b = DocToDevice(y - scrollY + height, zoom);
    CPen black(PS_SOLID, 0, RGB(0, 0, 0));
    CPen face(PS_SOLID, 0, GetSysColor(COLOR_BTNFACE));
    CPen shadow(PS_SOLID, 0, GetSysColor(COLOR_BTNSHADOW));
    CPen light(PS_SOLID, 0, GetSysColor(COLOR_BTNHIGHLIGHT));
    CBrush faceBrush(GetSysColor(COLOR_BTNFACE));
    CBrush blackBrush(RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&face);
    CBrush* oldBrush = pDC->SelectObject(&faceBrush);

    // Three nested outlines: face colour on the frame's edge, shadow one pixel outside it, black
    // two pixels outside.
    Outline(pDC, l, t, r, b);
    pDC->SelectObject(&black);
    Outline(pDC, l - 2, t - 2, r + 2, b + 2);
    pDC->SelectObject(&shadow);
    Outline(pDC, l - 1, t - 1, r + 1, b + 1);

    // The anchor lies at 70 % of the width. The first button spans x0 - 26 to x0 - 1 and a second
    // one starts at x0 + 2, so the two never overlap.
    const int x0 = DocToDevice(0.7 * width + x - scrollX, zoom);
    const int bx = x0 - 26, by = b + 3;
    DrawLinkButton(bx, by, &black, &light, &shadow, pDC);
    // One dot, three while the text runs over.
    pDC->SelectObject(&black);
    pDC->SelectObject(&blackBrush);
    pDC->Ellipse(bx + 10, by + 5, bx + 15, by + 10);
    if (m_bOverflow) {
        pDC->Ellipse(bx + 4, by + 5, bx + 9, by + 10);
        pDC->Ellipse(bx + 16, by + 5, bx + 21, by + 10);
    }
    pDC->SelectObject(&faceBrush);
    const int frames = GetChainFrameCount();
    // The index counts from 0: in a chain of two, frame 0 gives 1 < 2 and gets the crossed dot and
    // the forward arrow, while frame 1 gives 2 < 2 and gets neither.
    if (m_nFrameIndex + 1 < frames) {
        pDC->MoveTo(bx + 3, by + 3);
        pDC->LineTo(bx + 22, by + 11);
        pDC->MoveTo(bx + 3, by + 11);
        pDC->LineTo(bx + 22, by + 3);
        const int nx = x0 + 2;
        DrawLinkButton(nx, by, &black, &light, &shadow, pDC);
        pDC->SelectObject(&black);
        pDC->MoveTo(nx + 4, by + 7);
        pDC->LineTo(nx + 20, by + 7);
        pDC->LineTo(nx + 10, by + 4);
        pDC->MoveTo(nx + 20, by + 7);
        pDC->LineTo(nx + 10, by + 10);
    }
    // Frames after the first get a backward arrow above the top edge, at 30 % of the width. At t -
    // 17 and 15 high, the button ends at t - 2, on the black outline.
    if (m_nFrameIndex > 0) {
        const int px = DocToDevice(0.3 * width + x - scrollX, zoom) - 26, py = t - 17;
        DrawLinkButton(px, py, &black, &light, &shadow, pDC);
        pDC->SelectObject(&black);
        pDC->MoveTo(px + 20, py + 7);
        pDC->LineTo(px + 4, py + 7);
        pDC->LineTo(px + 14, py + 4);
        pDC->MoveTo(px + 4, py + 7);
        pDC->LineTo(px + 14, py + 10);
    }
    if (frames >= 2) {
        // The frame's number in its chain.
        const int nx = x0 + 2, ny = t - 17;
        DrawLinkButton(nx, ny, &black, &light, &shadow, pDC);
        LOGFONT lf;
        lf.lfHeight = 12;
        lf.lfWeight = 400;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfOutPrecision = OUT_TT_PRECIS;
        lf.lfClipPrecision = CLIP_TT_ALWAYS;
        lf.lfQuality = PROOF_QUALITY;
        std::strcpy(lf.lfFaceName, "Arial");
        CFont font;
        font.CreateFontIndirect(&lf);
        const UINT oldAlign = pDC->SetTextAlign(TA_BASELINE);
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        const COLORREF oldColor = pDC->SetTextColor(RGB(0, 0, 0));
        CFont* oldFont = pDC->SelectObject(&font);
        char badge[24];
        // The number is shown from 1: index 0 of 3 frames gives "1/3". Two ten-digit numbers, the
        // slash and the end mark need 22 characters, so 24 are enough.
        std::snprintf(badge, sizeof badge, "%u/%u", unsigned(m_nFrameIndex + 1), unsigned(frames));
        pDC->TextOut(nx + 3, ny + 11, CString(badge));
        // The old font must be back in the context before the local font is destroyed at the end
        // of this block.
        pDC->SelectObject(oldFont);
        pDC->SetTextColor(oldColor);
        pDC->SetBkMode(oldMode);
        pDC->SetTextAlign(oldAlign);
    }
    // The pens and brushes are locals, so the context gets its former ones back before they are
    // destroyed.
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

void CTextRect::Draw(int x, int y, CDC* pDC, double zoom, int scrollX, int scrollY, RECT clip, UINT mode,
                     COLORREF extra, INT_PTR purpose)
{
    // Bit 0x100 is dropped because the passes are compared as whole values: 0x120 has to equal
    // kPassBitmap, 0x20.
    const UINT flags = mode & ~0x100u;
    // For purpose 2 the caller gives the frame's final position; otherwise x and y are an offset
    // to which the frame's own position is added.
    if (purpose != 2) {
        x += m_rect.left;
        y += m_rect.top;
    }
    const BOOL fullScreen = AppState().IsFullScreen();
    const BOOL printer = IsPrinterContext(pDC);
    const BOOL window = pDC->IsWindowDC();
    // This comes before the early returns below, so the caret's origin is kept up to date even
    // when the pass paints no text.
    NoteCaretOrigin(x, y, pDC, zoom, scrollX, scrollY, purpose);
    CRect device;
    DocToDeviceRect(device, x - scrollX, y - scrollY, x - scrollX + m_rect.Width(), y - scrollY + m_rect.Height(),
                    zoom);

    const int extrusionType = m_extrusion.type;
    if (flags == kPassBitmap && HasExtrusion() && extrusionType != kShadowExtrusion) {
        // The extrusion around the frame, not under it.
        if (CDraw* extrusion = GetExtrusionObject()) {
            // The saved state brings back the old clip region; without it the frame's area would
            // stay excluded for whatever is drawn next.
            const int saved = pDC->SaveDC();
            pDC->ExcludeClipRect(&device);
            extrusion->Draw(x - m_rect.left, y - m_rect.top, pDC, zoom, scrollX, scrollY, clip, kPassBitmap, 0, 0);
            pDC->RestoreDC(saved);
        }
        return;
    }
    const bool bordered = m_settings.m_lineWidth > 0;
    // The border's children are drawn from last to first, so the first ends up on top. While the
    // frame is edited with purpose 0 they are left out, and the editing decorations can take their
    // place.
    if (purpose != 2 && bordered && (m_nEditMode == 0 || purpose != 0) && flags != kPassClipPath) {
        for (POSITION pos = GetLastChildPosition(nullptr); pos;)
            if (CDraw* child = GetPrevChild(&pos))
                child->Draw(x, y, pDC, zoom, scrollX, scrollY, clip, flags, 0, 0);
    } else if (flags == kPassClipPath) {
        // The frame's rectangle replaces the clip region and is not undone here, so it stays in
        // force for the caller's next drawing.
        pDC->BeginPath();
        pDC->Rectangle(&device);
        pDC->EndPath();
        pDC->SelectClipPath(RGN_COPY);
        return;
    } else if (!printer && window && !fullScreen) {
        if (m_nEditMode != 0 && purpose == 0) {
            DrawEditDecorations(x, y, pDC, zoom, scrollX, scrollY);
        } else if (ShowsFrameBounds() &&
                   (purpose == 2 || (purpose == 0 && m_nEditMode == 0) || (m_nEditMode != 0 && purpose != 0))) {
            CPen pen(PS_SOLID, 1, IsSelected() ? RGB(0, 0, 0) : RGB(0xC4, 0xC4, 0xC4));
            CPen* old = pDC->SelectObject(&pen);
            Outline(pDC, device.left, device.top, device.right, device.bottom);
            pDC->SelectObject(old);
        }
    }

    // The caret is taken away before anything is painted under it and shown again after the text.
    // All early returns lie above, so no path leaves it hidden.
    const BOOL editing = GetEditState() != 0;
    if (editing)
        RemoveCaret();
    // With a shadow extrusion the background is drawn in the bitmap pass only; passes 4 and 0x10
    // never draw it.
    if (m_pBackground && (m_settings.m_fillKind != 0 || flags == kPassBackground) && flags != 4 && flags != 0x10 &&
        (extrusionType != kShadowExtrusion || flags == kPassBitmap)) {
        const int kind = m_settings.m_fillKind;
        // A solid fill goes to the background object only at opacity 255; at 254 it already takes
        // the styled path. FillStyledArea gets the position without the frame's own corner,
        // DrawWithStyle gets it with the corner.
        if (kind == kFillHatch || kind == kFillGradient || kind == kFillRays || kind == kFillTexture ||
            (kind == kFillSolid && m_settings.m_fillOpacity != 255))
            FillStyledArea(this, x - m_rect.left, y - m_rect.top, pDC, zoom, scrollX, scrollY, clip, &m_settings);
        else
            m_pBackground->DrawWithStyle(x, y, pDC, zoom, scrollX, scrollY, clip, flags, extra, 0, &m_settings, 1);
    }
    // The shift comes after the background, so it moves only the text. The cast cuts toward zero:
    // 2.9 becomes 2 and -2.9 becomes -2.
    if (flags == kPassBitmap) {
        // A shadow pass draws the text at the shadow's offset.
        x += int(m_extrusion.dx);
        y += int(m_extrusion.dy);
    }
    DrawStoryText(x, y, pDC, zoom, scrollX, scrollY, clip, flags, extra, purpose);
    if (editing)
        ShowCaret();
}

void CTextRect::NoteCaretOrigin(int x, int y, CDC* pDC, double zoom, int scrollX, int scrollY, INT_PTR purpose)
{
    // Only even purposes count, so 0 and 2 store the origin and 1 does not. Position, zoom and
    // scroll are stored together because the origin is in unscaled document units.
    if (!IsPrinterContext(pDC) && pDC->IsWindowDC() && !AppState().IsFullScreen() && purpose % 2 == 0) {
        m_caretOrigin = CPoint(x, y);
        m_zoom = zoom;
        m_scroll = CPoint(scrollX, scrollY);
    }
}

// Shared end of Draw and DrawShapedText; a frame without a story paints nothing here.
void CTextRect::DrawStoryText(int x, int y, CDC* pDC, double zoom, int scrollX, int scrollY, RECT clip, UINT flags,
                              COLORREF extra, INT_PTR purpose)
{
    if (!m_story)
        return;
    if (IsPrinterContext(pDC) && AppState().GetMirrorPrintMode() != 0)
        DrawKeyedText(x, y, pDC, zoom, scrollX, scrollY, flags, extra, purpose);
    else
        m_story->DrawFrame(unsigned(m_nFrameIndex), x, y, pDC, zoom, scrollX, scrollY, CRect(clip), int(flags),
                           int(extra), int(purpose));
}

// The caller must have checked m_story, which is used here without a test.
void CTextRect::DrawKeyedText(int x, int y, CDC* pDC, double zoom, int scrollX, int scrollY, UINT flags,
                              COLORREF extra, INT_PTR purpose)
{
    // Printers have no raster operations: the text goes into a transparent
    // image, then onto the page as a whole, so white text is kept too.
    CRect device;
    DocToDeviceRect(device, x - scrollX, y - scrollY, x - scrollX + m_rect.Width(), y - scrollY + m_rect.Height(),
                    zoom);
    device.NormalizeRect();
    // The product is taken in 64 bits, as a large frame at printer resolution could overflow an
    // int. 5000 by 3000 gives 15,000,000 and fits the limit of 16,777,216; 5000 by 4000 does not.
    const qint64 pixels = qint64(device.Width()) * device.Height();
    QImage image;
    if (pixels > 0 && pixels <= kMaxKeyedPixels)
        image = QImage(device.Width(), device.Height(), QImage::Format_ARGB32_Premultiplied);
    // The image is null when the frame is empty or too large, and also when its memory could not
    // be allocated; each case falls back to direct drawing.
    if (image.isNull()) {
        m_story->DrawFrame(unsigned(m_nFrameIndex), x, y, pDC, zoom, scrollX, scrollY,
                           CRect(-1000000000, -1000000000, 1000000000, 1000000000), int(flags), int(extra),
                           int(purpose));
        return;
    }
    // A new QImage has undefined content, so it must be cleared before the text is drawn into it.
    image.fill(Qt::transparent);
    {
        CDC dc;
        dc.AttachImage(&image, pDC->GetDeviceCaps(LOGPIXELSX));
        dc.m_bPrinting = TRUE;
        const CRect everywhere(-1000000000, -1000000000, 1000000000, 1000000000);
        // The image's corner stands for the frame's corner, so origin and scroll are 0 here; the
        // place on the page comes back through device in drawImage.
        m_story->DrawFrame(unsigned(m_nFrameIndex), 0, 0, &dc, zoom, 0, 0, everywhere, int(flags), int(extra),
                           int(purpose));
        dc.DeleteDC();
    }
    if (QPainter* painter = pDC->GetPainter()) {
        painter->drawImage(QRect(device.left, device.top, device.Width(), device.Height()), image);
        pDC->ReleasePainter();
    }
}

// The text origin comes in ready-made, so the frame's position is not added, and neither border
// nor background is drawn. The caret and the shadow offset are handled as in Draw.
void CTextRect::DrawShapedText(CPoint textOrigin, CDC* pDC, double zoom, int scrollX, int scrollY, RECT clip,
                               UINT flags, COLORREF extra, INT_PTR purpose)
{
    NoteCaretOrigin(textOrigin.x, textOrigin.y, pDC, zoom, scrollX, scrollY, purpose);
    const BOOL editing = GetEditState() != 0;
    if (editing)
        RemoveCaret();
    if (flags == kPassBitmap) {
        textOrigin.x += TruncLength(m_extrusion.dx);
        textOrigin.y += TruncLength(m_extrusion.dy);
    }
    DrawStoryText(textOrigin.x, textOrigin.y, pDC, zoom, scrollX, scrollY, clip, flags, extra, purpose);
    if (editing)
        ShowCaret();
}
