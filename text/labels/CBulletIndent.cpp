/*
 * Implements the bullet label of a paragraph, a single glyph drawn in the label's own font, along
 * with the default filling and text drawing that both label kinds share. Measure must run when the
 * text's font is known: it fixes the label font's height, which drawing then scales by the zoom.
 * An accepted edit becomes the application's bullet defaults, and SetDefaults starts a label from
 * those.
 */
#include "text/labels/CBulletIndent.h"

#include "document/CAppState.h"
#include "document/CUserServices.h"
#include "drawing/DocUnits.h"
#include "platform/afx/CArchive.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "text/layout/MeasureContext.h"

#include <cstring>

namespace {

// The label fonts' fixed LOGFONT values.
void SetLabelFont(LOGFONT& lf, const BulletDefaults& d, int height)
{
    lf = LOGFONT();
    lf.lfHeight = height;
    lf.lfWeight = 400;
    lf.lfCharSet = BYTE(d.charSet);
    lf.lfOutPrecision = 4;
    lf.lfClipPrecision = 0x30;
    lf.lfQuality = 2;
    // The last byte is still zero from the reset above, so a face name cut at 31 characters stays
    // terminated.
    std::strncpy(lf.lfFaceName, d.face, LF_FACESIZE - 1);
}

BulletDefaults CurrentBulletDefaults()
{
    return AppState().GetSettings().value_or(ModelSettings{}).bullets;
}

} // namespace

// Shared by both label kinds (unity builds see one definition).
void FillLabelDefaults(CIndent& label, int fontHeight)
{
    const BulletDefaults d = CurrentBulletDefaults();
    label.m_labelIndent = d.indent;
    // Replaces the attributes as a whole, so it has to come before the colour and font are set.
    label.m_charAttr = CCharAttr();
    label.m_charAttr.m_color = d.color;
    SetLabelFont(label.m_charAttr.m_logFont, d, fontHeight);
}

// Writes text in the label's font at the label's place (both kinds).
void DrawLabelText(const CIndent& label, const char* text, int count, int offset, int x0, int y0, CDC* pDC,
                   double zoom, int originX, int originY, int baseline, int firstCellX, BOOL ownColour)
{
    if (!pDC)
        return;
    if (ownColour)
        pDC->SetTextColor(label.GetColor());
    LOGFONT lf = label.m_charAttr.m_logFont;
    // Amounts to -height / 0.028 * zoom: height 12 at zoom 0.1 gives -42.86, cut to -42. A
    // negative lfHeight asks GDI for the character height rather than the cell height.
    lf.lfHeight = LONG(lf.lfHeight * 1000.0 / 0.028 / -1000.0 * zoom);
    CFont font;
    if (!font.CreateFontIndirect(&lf))
        return;
    CFont* pOld = pDC->SelectObject(&font);
    pDC->TextOut(DocToDevice(offset + x0 - originX + firstCellX, zoom), DocToDevice(y0 - originY + baseline, zoom),
                 text, count);
    // The local font must leave the context before its destructor runs, as GDI does not delete a
    // selected font; the stock font steps in when there is no earlier one to restore.
    if (pOld)
        pDC->SelectObject(pOld);
    else
        pDC->SelectStockObject(SYSTEM_FONT);
}

CBulletIndent::CBulletIndent(const CCharAttr& charAttr, const CCharNewText& glyph, int labelIndent, int size)
    : m_size(size), m_glyph(glyph)
{
    m_charAttr = charAttr;
    m_labelIndent = labelIndent;
}

int CBulletIndent::Edit()
{
    const int result = UserServices().EditParagraphLabel(*this);
    // Only a result of 1 changes the defaults; the caller gets the result either way.
    if (result == 1)
        StoreAsDefaults();
    return result;
}

std::unique_ptr<CIndent> CBulletIndent::Clone() const
{
    return std::make_unique<CBulletIndent>(m_charAttr, m_glyph, m_labelIndent, m_size);
}

void CBulletIndent::Load(CArchive& ar, int schema)
{
    // The fields are read in the order Store writes them; the LONG locals keep the archived width
    // apart from that of the members.
    m_charAttr.Load(ar, schema);
    m_glyph.Load(ar);
    LONG indent = 0, size = 0;
    ar >> indent >> size;
    m_labelIndent = indent;
    m_size = size;
}

void CBulletIndent::Store(CArchive& ar) const
{
    m_charAttr.Store(ar);
    m_glyph.Store(ar);
    ar << LONG(m_labelIndent) << LONG(m_size);
}

void CBulletIndent::Draw(int x0, int y0, CDC* pDC, double zoom, int originX, int originY, int baseline,
                         int firstCellX, BOOL ownColour) const
{
    const char ch = char(m_glyph.m_ch);
    DrawLabelText(*this, &ch, 1, m_glyph.m_x, x0, y0, pDC, zoom, originX, originY, baseline, firstCellX,
                  ownColour);
}

void CBulletIndent::Measure(const LOGFONT& textFont)
{
    // A size of 0 means that the label follows the height of the text.
    const int target = m_size != 0 ? m_size : int(textFont.lfHeight);
    LOGFONT& own = m_charAttr.m_logFont;
    // The font's own height doubles as a record of the last measurement, so an unchanged target
    // costs nothing.
    if (own.lfHeight == target)
        return;
    LOGFONT lf = own;
    // Measured at ten times the size for finer rounding: a target of 12 asks for -120.
    lf.lfHeight = -10 * target;
    CMeasureContext& context = MeasureContext();
    TEXTMETRIC tm{};
    int advance = 0;
    // Both queries must succeed before either dimension is replaced.
    if (context.Metrics(lf, tm) && context.CharWidth(lf, m_glyph.m_ch, advance)) {
        m_glyph.m_width = MeasureUnits(advance);
        m_glyph.m_height = MeasureUnits(tm.tmHeight + tm.tmExternalLeading);
    }
    own.lfHeight = target;
}

void CBulletIndent::StoreAsDefaults()
{
    // Starts from the current defaults, so that settings not assigned below keep their values.
    BulletDefaults d = CurrentBulletDefaults();
    d.indent = m_labelIndent;
    // Kept as a signed value: code 0xB7 becomes -73, and the mask in SetDefaults turns it back
    // into 0xB7.
    d.character = int(static_cast<signed char>(m_glyph.m_ch));
    d.charSet = m_charAttr.m_logFont.lfCharSet;
    d.face = m_charAttr.m_logFont.lfFaceName;
    d.color = m_charAttr.m_color;
    AppState().SetBulletDefaults(d);
}

void CBulletIndent::SetDefaults()
{
    FillLabelDefaults(*this, -1); // -1 forces the first Measure
    m_glyph = CCharNewText();
    m_glyph.m_ch = BYTE(CurrentBulletDefaults().character & 0xFF);
    m_size = 0;
}
