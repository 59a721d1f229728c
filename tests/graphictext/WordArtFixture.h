#pragma once
// The steps the word-art style tests share: the English keyboard the styles'
// text is typed on, a style's object over a block in Liberation Sans, its
// pieces and their styles.
#include "graphictext/wordart/CTag.h"
#include "platform/win/KeyboardLayout.h"
#include "tests/graphictext/BlockFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace wordart_test {

// The keyboard and the styles' random seed come back after each test.
class WordArtTest : public ::testing::Test {
protected:
    WordArtTest() { SetKeyboardLanguageIdForTest(1033); }
    ~WordArtTest() override
    {
        SetKeyboardLanguageIdForTest(0);
        tagrandom::FixSeedForTest(0);
    }
};

// Style `style` over `text` at `size` points; edit changes the style's
// defaults first.
inline std::unique_ptr<CTag> MakeStyle(int style, const char* text, double size,
                                       const std::function<void(STagStyle&)>& edit)
{
    std::unique_ptr<CTag> tag(CTag::CreateFromStyle(style));
    STagStyle r;
    CTag::GetStyleDefaults(style, r);
    std::strcpy(r.faceName, "Liberation Sans");
    if (edit)
        edit(r);
    auto block = graphictext_test::MakeBlock(text, 1, size);
    tag->SetParams(block.get(), r);
    return tag;
}

// Front (head) to back.
inline std::vector<CDraw*> Pieces(CTag& tag)
{
    std::vector<CDraw*> out;
    POSITION pos = nullptr;
    tag.GetFirstChildPosition(&pos);
    while (pos)
        out.push_back(tag.GetNextChild(&pos));
    return out;
}

inline CSettings StyleOf(CDraw* p)
{
    CSettings s;
    p->GetSettings(&s);
    return s;
}

} // namespace wordart_test
