// The desktop's settings as a settings daemon publishes them: integers found
// in either byte order among strings and colours; absent, wrongly typed and
// cut-short data give nothing.
#include "platform/win/DesktopSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A property as a daemon writes it, in the given byte order.
class PropertyWriter {
public:
    // Writes the 12-byte head: the byte-order letter, three filler bytes, the serial and a count
    // of zero. The count sits at offset 8, and the first setting starts at offset 12.
    explicit PropertyWriter(bool bigEndian) : m_big(bigEndian)
    {
        m_data.append(bigEndian ? 'B' : 'l');
        m_data.append(3, '\0');
        Number(4, 7); // serial
        m_countAt = m_data.size();
        Number(4, 0);
    }
    PropertyWriter& Integer(const char* name, qint32 value)
    {
        Header(0, name);
        Number(4, quint32(value));
        return Count();
    }
    PropertyWriter& String(const char* name, const char* value)
    {
        Header(1, name);
        const std::string v(value);
        // The length is that of the text alone, without the filler after it: "Adwaita" is written
        // as 7, followed by 7 bytes and one zero.
        Number(4, quint32(v.size()));
        m_data.append(v.data(), qsizetype(v.size()));
        Pad();
        return Count();
    }
    PropertyWriter& Colour(const char* name)
    {
        Header(2, name);
        // Eight equal bytes, so the value reads the same in either byte order.
        m_data.append(8, '\x7f');
        return Count();
    }
    QByteArray Bytes() const { return m_data; }

private:
    void Number(int bytes, quint32 v)
    {
        for (int i = 0; i < bytes; ++i) {
            // Picks which byte goes out next. For 1200 (0x04B0) in four bytes, little-endian gives
            // B0 04 00 00 and big-endian 00 00 04 B0.
            const int shift = 8 * (m_big ? bytes - 1 - i : i);
            m_data.append(char((v >> shift) & 0xFF));
        }
    }
    void Pad()
    {
        // Aligns on the length of the whole property, not of the last item; this works because
        // every part before it also ends on a multiple of four.
        while (m_data.size() % 4)
            m_data.append('\0');
    }
    // Writes what every kind of setting starts with: the kind, a filler byte, a two-byte name
    // length, the padded name and a four-byte serial. The caller must append the value straight
    // after it.
    void Header(int type, const char* name)
    {
        m_data.append(char(type));
        m_data.append('\0');
        const std::string n(name);
        Number(2, quint32(n.size()));
        m_data.append(n.data(), qsizetype(n.size()));
        Pad();
        Number(4, 0); // last change
    }
    PropertyWriter& Count()
    {
        // Rewrites the count in place after each setting, so Bytes() gives a complete property at
        // any point in the chain.
        ++m_count;
        QByteArray count;
        for (int i = 0; i < 4; ++i)
            count.append(char((m_count >> (8 * (m_big ? 3 - i : i))) & 0xFF));
        m_data.replace(m_countAt, 4, count);
        return *this;
    }
    QByteArray m_data;
    bool m_big;
    qsizetype m_countAt = 0;
    quint32 m_count = 0;
};

TEST(DesktopSettings, IntegersAreFoundInEitherByteOrderPastOtherKinds)
{
    for (bool big : {false, true}) {
        PropertyWriter w(big);
        // The string and the colour come first, so the reader must step over values of other sizes
        // to reach the integers. Zero and -5 show that a found zero differs from "absent" and that
        // the sign is kept.
        w.String("Net/ThemeName", "Adwaita").Colour("Gtk/Colour").Integer("Net/CursorBlink", 0)
            .Integer("Net/CursorBlinkTime", 1200).Integer("Net/DoubleClickTime", -5);
        const QByteArray p = w.Bytes();
        EXPECT_EQ(XSettingsInteger(p, "Net/CursorBlink"), 0) << big;
        EXPECT_EQ(XSettingsInteger(p, "Net/CursorBlinkTime"), 1200) << big;
        EXPECT_EQ(XSettingsInteger(p, "Net/DoubleClickTime"), -5) << big;
        EXPECT_EQ(XSettingsInteger(p, "Net/ThemeName"), std::nullopt) << "a string is no integer";
        EXPECT_EQ(XSettingsInteger(p, "Net/Cursor"), std::nullopt) << "a name's prefix is not the name";
        EXPECT_EQ(XSettingsInteger(p, "Net/Absent"), std::nullopt);
    }
}

TEST(DesktopSettings, DataCutShortOrOfAnUnknownKindGivesNothing)
{
    PropertyWriter w(false);
    w.String("Net/ThemeName", "Adwaita").Integer("Net/CursorBlinkTime", 1200);
    const QByteArray whole = w.Bytes();
    ASSERT_EQ(XSettingsInteger(whole, "Net/CursorBlinkTime"), 1200);
    // The wanted value fills the last four bytes, so every shorter length, even by one byte, must
    // give nothing rather than a partial number.
    for (qsizetype cut = 0; cut < whole.size(); ++cut)
        EXPECT_EQ(XSettingsInteger(whole.left(cut), "Net/CursorBlinkTime"), std::nullopt) << cut;
    QByteArray unknown = whole;
    // The size of an unknown kind can't be known, so the reader has no way to step over it to the
    // valid integer behind it.
    unknown[12] = 9; // the first setting's kind
    EXPECT_EQ(XSettingsInteger(unknown, "Net/CursorBlinkTime"), std::nullopt);
    // A count far beyond the data stops at its end.
    QByteArray huge = whole;
    // Asking for an absent name makes the reader go past both real settings, where only the end of
    // the data can stop it.
    huge[8] = huge[9] = huge[10] = huge[11] = '\xff';
    EXPECT_EQ(XSettingsInteger(huge, "Net/Absent"), std::nullopt);
}

} // namespace
