// Calendar tags of graphic text: the year, month, week label, day number and
// day-name templates a block's name asks for.
#include "graphictext/CTTBlock.h"
#include "tests/graphictext/BlockFixture.h"

#include <gtest/gtest.h>

namespace {

std::string CalendarText(const char* name, int year, int value)
{
    auto block = graphictext_test::MakeBlock("x", 1, 12.0);
    block->SetInternalName(name);
    block->FillCalendarTags(0, year, value);
    CString text;
    block->GetText(text, 1);
    return text.GetString();
}

TEST(TTBlockCalendar, TagsGiveTheirCalendarTexts)
{
    struct Row {
        const char* name;
        int year, value;
        const char* text;
    };
    const Row rows[] = {
        {"TTY", 2024, 3, "2024"},
        {"TTM", 2024, 3, "Avril"},
        {"TTMY", 2024, 1, "F\xE9vrier 2024"},
        {"TTM_SP1", 2024, 9, "<10>"},
        {"TTM_SP1", 2024, 0, "<01>"},
        {"TTS", 2024, 60, "Semaine du 29 F\xE9vrier 2024"},
        {"TTS", 2023, 60, "Semaine du 1 Mars 2023"},
        {"TTD", 1900, 60, "1"},  // not a leap year
        {"TTD", 2000, 60, "29"}, // a leap year
        {"TTD", 2023, 400, "66"}, // past the year: December keeps the rest
        {"TTJ2@ <JO>+\".\"+", 2024, 0, "LU."},
        {"TTJ1@ <jour>+<Jo>+\"\\x033\"+#+", 2024, 0, "dimanchedi!0"},
        {"TTJ3@ \"a\"+<J>+", 2024, 0, "\"a\"M"}, // a leading quoted token stays as it is
        {"TTJ9@ <Jour>+", 2024, 0, "x"}, // outside 1-7: nothing set
        {"autre", 2024, 0, "x"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CalendarText(row.name, row.year, row.value), row.text) << row.name << " " << row.value;
}

} // namespace
