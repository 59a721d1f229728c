#include "platform/win/KeyboardLayout.h"

#include <QLocale>

#include <gtest/gtest.h>

// The identifiers that choose a character set (Cyrillic, Central European,
// Greek, Turkish, Baltic) and the Western ones the program meets most.
TEST(KeyboardLayout, LanguageIdentifierOfALocale)
{
    const struct {
        const char* locale;
        WORD id;
    } cases[] = {{"ru_RU", 1049}, {"bg_BG", 1026},    {"uk_UA", 1058}, {"sr_RS", 3098}, {"sr_Latn_RS", 2074},
                 {"cs_CZ", 1029}, {"pl_PL", 1045},    {"el_GR", 1032}, {"tr_TR", 1055}, {"lt_LT", 1063},
                 {"fr_FR", 1036}, {"fr_BE", 2060},    {"en_US", 1033}, {"en_GB", 2057}, {"de_DE", 1031},
                 {"ja_JP", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(LanguageIdOfLocale(QLocale(QString::fromLatin1(c.locale))), c.id) << c.locale;
}
