// Graphic-text cells: one line without control characters, handles that
// follow the diagram, storage, and the context menus of cells and of
// picture-filled text.
#include "document/CTavixDoc.h"
#include "document/DocumentFormat.h"
#include "drawing/CComplexDraw.h"
#include "graphictext/CTTBmp.h"
#include "graphictext/CTTCell.h"
#include "graphictext/TypingFont.h"
#include "platform/win/ZqMenu.h"
#include "tests/common/QuietUserServices.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/text/TestAppState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace pavo_test;

namespace ttcell_test {

// Lays the text out before returning it, so a test can place the caret or draw at once.
std::unique_ptr<CTTCell> Cell(const char* text)
{
    LOGFONT lf{};
    std::strncpy(lf.lfFaceName, "Liberation Sans", LF_FACESIZE - 1);
    lf.lfWeight = 700;
    lf.lfHeight = 13;
    CSettings s;
    s.m_fillColor = s.m_lineColor = RGB(0, 0, 0);
    s.m_dashStyle = 5;
    auto cell = std::make_unique<CTTCell>();
    cell->BuildFromString(text, &lf, 1.0, s, 1);
    cell->RecalcLayout(0);
    return cell;
}

CString TextOfCell(CTTBlock& b)
{
    CString s;
    b.GetText(s, 1);
    return s;
}

// Opens the object's context menu without showing it: the hook receives the menu in place of the
// user, copies its items and answers 0, so no command is chosen.
std::vector<ZqMenu::Item> ContextItems(CDraw& object)
{
    std::vector<ZqMenu::Item> items;
    ZqMenu::SetTrackHook([&](const ZqMenu& menu, CPoint) {
        items = menu.Items();
        return UINT(0);
    });
    object.OnContextMenu(nullptr, CPoint(5, 5));
    // The hook refers to the local list, so it has to be removed before this function returns.
    ZqMenu::SetTrackHook({});
    return items;
}

// Entries with id 0 are left out. The cell's menu has 10 texts but 8 ids, so two of its entries
// carry no command.
std::vector<UINT> Ids(const std::vector<ZqMenu::Item>& items)
{
    std::vector<UINT> ids;
    for (const ZqMenu::Item& item : items)
        if (item.nID)
            ids.push_back(item.nID);
    return ids;
}

} // namespace ttcell_test

using namespace ttcell_test;

TEST(TTCell, ControlCharactersChangeNothing)
{
    auto cell = Cell("Dossier");
    cell->SetEditState(1);
    cell->PlaceCaretAtPoint(0, 0);
    const CString before = TextOfCell(*cell);
    // The child count is compared as well as the text, so a character that added a child without
    // changing the text would still be noticed.
    const int children = cell->GetChildCount();
    // Each code goes in by both routes, as typed input and as a direct insertion, and neither may
    // have an effect.
    for (BYTE code : {BYTE(13), BYTE(10), BYTE(9), BYTE(1), BYTE(31)}) {
        cell->TypeCharacter(code, 1);
        cell->InsertControlChar(code);
        EXPECT_EQ(TextOfCell(*cell), before) << int(code);
        EXPECT_EQ(cell->GetChildCount(), children) << int(code);
    }
    cell->TypeCharacter('x', 1);
    EXPECT_EQ(cell->GetChildCount(), children + 1) << "other characters are typed";
    // Code 8 is also below 32, yet it must still act: it removes the x typed just before.
    cell->TypeCharacter(8, 1);
    EXPECT_EQ(TextOfCell(*cell), before) << "Backspace deletes";

    // The tab and the carriage return are dropped, while the doubled backslash is an ordinary
    // backslash followed by the letter n, and both stay.
    cell->SetText("a\tb\rc\\nd");
    EXPECT_EQ(TextOfCell(*cell), CString("abc\\nd"));
    // Line numbers start at 0, so this says that the cell still has a single line.
    EXPECT_EQ(cell->m_nLastLine, 0);
}

TEST(TTCell, HandlesFollowTheDiagramsSelection)
{
    auto cell = Cell("f.txt");
    EXPECT_EQ(cell->GetHandleMask(), 1) << "no parent";
    CComplexDraw diagram;
    // From here the cell's mask follows the parent's selection, although the cell's own selection
    // is never touched.
    cell->SetParent(&diagram);
    diagram.SetSelected(0);
    EXPECT_EQ(cell->GetHandleMask(), 0);
    diagram.SetSelected(1);
    EXPECT_EQ(cell->GetHandleMask(), 1);
    // The diagram was declared after the cell and is destroyed first, so the link is cut before it
    // could dangle.
    cell->SetParent(nullptr);
}

TEST(TTCell, SavesAndReloadsItsTextAndFormat)
{
    SetFormatGeneration(4);
    QuietUserServices services;
    CTavixDoc doc;
    auto cell = Cell("Photos 2024");
    // The clone has to be a cell again and not just one of its base types, which the cast checks.
    std::unique_ptr<CDraw> clone(cell->Clone());
    ASSERT_TRUE(dynamic_cast<CTTCell*>(clone.get()));
    const Bytes bytes = Store([&](CArchive& ar) {
        ar.m_pDocument = &doc;
        ar << cell.get();
    });
    // Cleared between store and load, so that the load depends on the bytes alone.
    doc.m_versionCache.clear();
    CObject* loaded = nullptr;
    Load(bytes, [&](CArchive& ar) {
        ar.m_pDocument = &doc;
        ar >> loaded;
    });
    std::unique_ptr<CTTCell> back(dynamic_cast<CTTCell*>(loaded));
    ASSERT_TRUE(back);
    EXPECT_EQ(TextOfCell(*back), CString("Photos 2024"));
    EXPECT_STREQ(back->m_lfTyping.lfFaceName, "Liberation Sans");
    EXPECT_EQ(back->m_lfTyping.lfWeight, 700);
    // Compared with the original, not with a constant, because the size is derived from the font
    // height when the text is built.
    EXPECT_DOUBLE_EQ(back->m_dTypingSize, cell->m_dTypingSize);
    EXPECT_EQ(back->GetRequiredFormatLevel(), 9);
}

TEST(TTCell, ContextMenusAsData)
{
    text_test::TestState state(AppState());
    // Declared after the state it is given, so it is destroyed while that state still exists.
    text_test::ScopedState installed(state);
    auto cell = Cell("f");
    const std::vector<ZqMenu::Item> items = ContextItems(*cell);
    // Vectors compare element by element, so the order of the commands is fixed here as well as
    // their presence.
    EXPECT_EQ(Ids(items), (std::vector<UINT>{33095, 32913, 33090, 33091, 33092, 33093, 33329, 33330}));
    std::vector<std::string> texts;
    for (const ZqMenu::Item& item : items)
        texts.push_back(item.text);
    // These texts include the entries without an id. The & marks the access key, so moving it
    // within a word fails the test too.
    EXPECT_EQ(texts, (std::vector<std::string>{"&Éditer le texte", "Copier le &format", "Modifier c&asse",
                                               "Toutes &capitales", "Mots en &majuscule",
                                               "&Premier mot en majuscule", "Toutes m&inuscules", "Styles",
                                               "&Appliquer un style", "&Sauver le style actuel"}));

    // Picture-filled text: its picture changed or taken away, not made again.
    CTTBmp picture;
    // The temporary cell lives only until the end of this statement, so the menu below is built
    // from what the picture text took over.
    picture.TakeOverBlock(Cell("Texte").get());
    const std::vector<UINT> ids = Ids(ContextItems(picture));
    // Looks for single ids, so unlike the cell's menu this one may gain or reorder entries without
    // failing.
    auto has = [&](UINT id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    EXPECT_TRUE(has(32793));
    EXPECT_TRUE(has(33094));
    EXPECT_FALSE(has(33100));
    EXPECT_FALSE(has(32844)) << "no deformation to modify";
}
