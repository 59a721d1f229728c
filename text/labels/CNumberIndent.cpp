/*
 * Formats, measures, archives and draws numbered paragraph labels. Text and width act as a cache:
 * Measure rebuilds both while the width is 0, and Draw uses the text as it stands. Code that
 * changes the number, style, prefix, suffix or font therefore has to zero the width and let
 * Measure run before the label is drawn. The archive holds only the inputs and the offset, so Load
 * measures again.
 */
#include "text/labels/CNumberIndent.h"

#include "document/CAppState.h"
#include "document/CUserServices.h"
#include "platform/afx/CArchive.h"
#include "text/layout/MeasureContext.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

void FillLabelDefaults(CIndent& label, int fontHeight);
void DrawLabelText(const CIndent& label, const char* text, int count, int offset, int x0, int y0, CDC* pDC,
                   double zoom, int originX, int originY, int baseline, int firstCellX, BOOL ownColour);

namespace {

// The archive stores indexes into these two tables, so reordering the entries would change the
// labels of stored documents.
const char* const kNumberPrefixes[] = {"", ".", "(", "[", ":", "-"};
const char* const kNumberSuffixes[] = {"", ".", ")", "]", ":", "-"};

const char* AffixText(const char* const (&table)[6], int index)
{
    // An index outside the table, which an archive can hold, gives no affix.
    return index >= 0 && index < 6 ? table[index] : "";
}

std::string Letters(int number)
{
    if (number < 1) // the letters start at 1; below, the label shows no number
        return {};
    // Past 26 the letter is repeated: 28 gives n = 27, so two copies of 'b', "bb". The cap of 17
    // letters leaves room in the 20-byte m_text for a one-character prefix, a suffix and the
    // terminator.
    const int n = number - 1;
    const int count = std::min(n / 26 + 1, CNumberIndent::kMaxLetters);
    return std::string(size_t(count), char('a' + n % 26));
}

std::string Roman(int number)
{
    // Each decimal place reads four letters from its base, for the units i, v, i, x. The thousands
    // have only m, so the cap at 3999 keeps a digit of 4 from stepping past the table.
    static const char kLetters[] = "ivixlxcdcm";
    static const int kBase[] = {0, 3, 6, 9};
    int rest = std::min(number, CNumberIndent::kMaxRoman);
    std::string out;
    if (rest < 1)
        return out;
    int power = 1000;
    for (int k = 3; k >= 0; --k, power /= 10) {
        int d = rest / power;
        rest %= power;
        // Each pass writes a symbol and leaves the digit still to be written: 4 writes i and
        // becomes 5, which writes v; 8 writes v and leaves 3; 9 writes i and x at once.
        while (d != 0) {
            const int e = d - 1;
            const int g = e / 4;
            out += kLetters[kBase[k] + g];
            if (g == 2)
                out += kLetters[kBase[k] + g + 1];
            d = e - 4 * g + (e == 3 ? 2 : 0);
        }
    }
    return out;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

CNumberIndent::CNumberIndent(const CCharAttr& charAttr, int labelIndent, int number, int style, int followTextFont,
                             int prefix, int suffix, const char* text, int labelWidth, int labelOffset)
    : m_number(number), m_style(style), m_followTextFont(followTextFont), m_prefix(prefix), m_suffix(suffix),
      m_labelWidth(labelWidth), m_labelOffset(labelOffset)
{
    m_charAttr = charAttr;
    m_labelIndent = labelIndent;
    // m_text starts zeroed, so copying at most 19 characters keeps it terminated.
    if (text)
        std::strncpy(m_text, text, kTextSize - 1);
}

int CNumberIndent::Edit()
{
    const int result = UserServices().EditParagraphLabel(*this);
    if (result == 1)
        StoreAsDefaults();
    return result;
}

std::unique_ptr<CIndent> CNumberIndent::Clone() const
{
    // Handing over the text and width spares the copy a new measurement.
    return std::make_unique<CNumberIndent>(m_charAttr, m_labelIndent, m_number, m_style, m_followTextFont, m_prefix,
                                           m_suffix, m_text, m_labelWidth, m_labelOffset);
}

void CNumberIndent::Load(CArchive& ar, int schema)
{
    m_charAttr.Load(ar, schema);
    LONG v[7];
    for (LONG& x : v)
        ar >> x;
    m_labelIndent = v[0];
    m_number = v[1];
    m_style = v[2];
    m_followTextFont = v[3];
    m_prefix = v[4];
    m_suffix = v[5];
    m_labelOffset = v[6];
    m_labelWidth = 0;
    // With the label's own font passed in, the font comparison in Measure finds no difference; the
    // zeroed width is what forces the rebuild.
    Measure(m_charAttr.m_logFont);
}

void CNumberIndent::Store(CArchive& ar) const
{
    m_charAttr.Store(ar);
    ar << LONG(m_labelIndent) << LONG(m_number) << LONG(m_style) << LONG(m_followTextFont) << LONG(m_prefix)
       << LONG(m_suffix) << LONG(m_labelOffset);
}

void CNumberIndent::Draw(int x0, int y0, CDC* pDC, double zoom, int originX, int originY, int baseline,
                         int firstCellX, BOOL ownColour) const
{
    DrawLabelText(*this, m_text, int(strnlen(m_text, kTextSize)), m_labelOffset, x0, y0, pDC, zoom, originX,
                  originY, baseline, firstCellX, ownColour);
}

void CNumberIndent::Measure(const LOGFONT& textFont)
{
    // A label that follows the text takes over the text's font, which makes its old width invalid.
    if (m_followTextFont == 1 && std::memcmp(&textFont, &m_charAttr.m_logFont, sizeof(LOGFONT)) != 0) {
        m_charAttr.m_logFont = textFont;
        m_labelWidth = 0;
    }
    if (m_labelWidth != 0)
        return;
    FormatLabel();
    LOGFONT lf = m_charAttr.m_logFont;
    // Scaled on a copy, so the label's own font keeps its size: 12 becomes -120 here.
    lf.lfHeight *= -10;
    CMeasureContext& context = MeasureContext();
    int width = 0;
    for (const char* p = m_text; *p; ++p) {
        int advance = 0;
        if (!context.CharWidth(lf, BYTE(*p), advance)) {
            // A failed lookup leaves the width 0, so the next Measure tries again instead of
            // keeping a partial sum.
            width = 0;
            break;
        }
        width += MeasureUnits(advance);
    }
    m_labelWidth = width;
}

void CNumberIndent::SetDefaults()
{
    FillLabelDefaults(*this, 12);
    m_number = 1;
    m_style = AppState().GetSettings().value_or(ModelSettings{}).bullets.numberStyle;
    m_followTextFont = 1;
    m_prefix = 0;
    m_suffix = 1;
    m_labelWidth = 0;
}

BOOL CNumberIndent::IsSameList(const CNumberIndent& o) const
{
    return m_suffix == o.m_suffix && m_charAttr == o.m_charAttr && m_followTextFont == o.m_followTextFont &&
           m_prefix == o.m_prefix && m_labelIndent == o.m_labelIndent && m_style == o.m_style;
}

void CNumberIndent::FormatLabel()
{
    std::string text = AffixText(kNumberPrefixes, m_prefix);
    switch (m_style) {
    case kArabic:
        text += std::to_string(m_number);
        break;
    case kCapitalLetters:
        text += Upper(Letters(m_number));
        break;
    case kSmallLetters:
        text += Letters(m_number);
        break;
    case kCapitalRoman:
        text += Upper(Roman(m_number));
        break;
    case kSmallRoman:
        text += Roman(m_number);
        break;
    default:
        break;
    }
    text += AffixText(kNumberSuffixes, m_suffix);
    // Clearing the whole buffer first terminates the text and removes the tail of a longer old
    // label.
    std::memset(m_text, 0, kTextSize);
    std::memcpy(m_text, text.data(), std::min(text.size(), size_t(kTextSize - 1)));
}
