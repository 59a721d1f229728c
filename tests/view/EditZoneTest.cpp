// Editable text zones of the master page: the text shown follows the current
// page and is built only when it changes, the texts follow their pages,
// survive the archive, and "Éditer le texte" changes the current page's text
// alone in one undoable step.
#include "platform/afx/Utf8Text.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/DocUnits.h"
#include "graphictext/CTTZone.h"
#include "resources/CommandIds.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/view/ViewCommands.h"
#include "undo/CPageListTasks.h"
#include "undo/CTaskStack.h"
#include "view/dialogs/CDlgEditTag.h"

#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace pavo_test;
using view_test::Command;
using view_test::Update;
using view_test::ViewScene;

namespace {

// Builds a zone with the placeholder text, puts it on the scene and makes page 0 the master page.
// The document keeps only a plain pointer to that page, and each test clears m_pMasterPage as its
// last step.
CTTZone* ZoneOnMaster(ViewScene& s)
{
    LOGFONT lf{};
    // The structure starts zeroed and the copy stops one short of the array, so the face name
    // stays terminated.
    std::strncpy(lf.lfFaceName, "Liberation Sans", LF_FACESIZE - 1);
    lf.lfWeight = 400;
    lf.lfHeight = 36;
    CSettings style;
    style.m_fillColor = style.m_lineColor = RGB(0, 0, 0);
    style.m_fillKind = kFillSolid;
    auto* zone = new CTTZone;
    zone->BuildFromString(Utf8("Zone éditable"), &lf, 1.0, style, 1);
    zone->SetEditState(0);
    zone->RecalcLayout(0);
    view_test::Put(s, zone, 2000000, 3000000);
    s.doc.m_pMasterPage = s.doc.GetPage(0);
    return zone;
}

// The qualified call skips CTTZone's own GetText, which answers from the list for the current
// page. This reads the text last built into the block, so a test repaints before it checks a page
// change here.
std::string Shown(CTTZone* zone)
{
    CString text;
    zone->CTTBlock::GetText(text, 1);
    return text.GetString();
}

// Entries are indexed by page from zero, so entry 0 belongs to the master page in these tests.
std::vector<std::string> Texts(const CTTZone* zone)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < zone->m_aPageTexts.GetSize(); ++i)
        out.push_back(zone->m_aPageTexts[i].GetString());
    return out;
}

} // namespace

TEST(EditZone, ShowsTheCurrentPagesTextAndBuildsItOnlyWhenItChanges)
{
    ViewScene s(2);
    CTTZone* zone = ZoneOnMaster(s);
    // Drawn under a page beyond its list: the list grows, the placeholder shows.
    s.doc.GoToPage(1);
    // m_nCurrentPage counts from one while the list counts from zero: page 5 reads entry 4, so
    // painting has to grow the list to five entries.
    s.doc.m_nCurrentPage = 5;
    s.view.Invalidate();
    s.Repainted();
    EXPECT_EQ(zone->m_aPageTexts.GetSize(), 5);
    EXPECT_EQ(Shown(zone), Utf8("Zone éditable").GetString());
    s.doc.m_nCurrentPage = 2;
    s.Repainted();
    // The baseline is taken after page 2 has been painted once, so the change of page itself is
    // not counted.
    const int builds = zone->m_nTextBuilds;
    s.Repainted();
    s.Repainted();
    EXPECT_EQ(zone->m_nTextBuilds, builds) << "a paint with nothing changed rebuilds the text";
    // Entry 1 is the text of page 2, the current one, so the next paint must rebuild exactly once.
    zone->SetPageText(1, "Bonjour");
    s.Repainted();
    EXPECT_EQ(Shown(zone), "Bonjour");
    EXPECT_EQ(zone->m_nTextBuilds, builds + 1);
    CString got;
    zone->GetText(got, 1);
    EXPECT_EQ(got, "Bonjour");
    // Beyond the list the getter answers the empty string.
    s.doc.m_nCurrentPage = 40;
    // No repaint comes between the page change and this call: the getter follows the current page
    // at once, and entry 39 lies past the five that exist.
    zone->GetText(got, 1);
    EXPECT_TRUE(got.IsEmpty());
    s.doc.m_pMasterPage = nullptr;
}

TEST(EditZone, TextsFollowTheirPagesThroughRemovalInsertionAndMoves)
{
    ViewScene s(4);
    CTTZone* zone = ZoneOnMaster(s);
    for (int i = 1; i < 4; ++i)
        zone->SetPageText(i, CString("p") + CString(std::to_string(i).c_str()));
    EXPECT_EQ(Texts(zone), (std::vector<std::string>{"", "p1", "p2", "p3"}));
    // RemovePage hands the page back to the caller, who deletes it. Entry 2 leaves with it and
    // "p3" moves down from 3 to 2.
    delete s.doc.RemovePage(2);
    EXPECT_EQ(Texts(zone), (std::vector<std::string>{"", "p1", "p3"}));
    s.doc.InsertPage(0, nullptr); // a new page after the first
    EXPECT_EQ(Texts(zone), (std::vector<std::string>{"", "", "p1", "p3"}));
    // AddTask also runs the task. Page 3 goes after page 0, so "p3" lands at entry 1 and the two
    // entries between shift up by one.
    s.Tasks().AddTask(new CMovePageTask(&s.doc, nullptr, 3, 0));
    EXPECT_EQ(Texts(zone), (std::vector<std::string>{"", "p3", "", "p1"}));
    s.Tasks().Undo();
    EXPECT_EQ(Texts(zone), (std::vector<std::string>{"", "", "p1", "p3"}));
    EXPECT_TRUE(zone->m_strHeldText.IsEmpty());
    s.doc.m_pMasterPage = nullptr;
}

TEST(EditZone, ArchiveKeepsEveryPagesTextAndACopyKeepsThemToo)
{
    ViewScene s(1);
    s.app.m_fontSubstitutes.emplace(CString("Liberation Sans"), CString("Liberation Sans"));
    CTTZone* zone = ZoneOnMaster(s);
    zone->SetPageText(2, Utf8("Noël"));
    // Filled on purpose, so that finding it empty after loading or cloning proves it was left out.
    zone->m_strHeldText = "pris";
    const auto roundTrip = [&](CTTZone* source) {
        const Bytes bytes = Store([&](CArchive& ar) {
            ar.m_pDocument = &s.doc;
            ar << source;
        });
        // Cleared between storing and loading, so the load cannot lean on entries left by the
        // store.
        s.doc.m_versionCache.clear();
        CObject* p = nullptr;
        Load(bytes, [&](CArchive& ar) {
            ar.m_pDocument = &s.doc;
            ar >> p;
        });
        // The cast gives null when something other than a zone was read, which the callers assert
        // on.
        return std::make_pair(bytes, std::unique_ptr<CTTZone>(dynamic_cast<CTTZone*>(p)));
    };
    auto [bytes, back] = roundTrip(zone);
    ASSERT_TRUE(back);
    EXPECT_EQ(Texts(back.get()), (std::vector<std::string>{"", "", Utf8("Noël").GetString()}));
    EXPECT_TRUE(back->m_strHeldText.IsEmpty()) << "the held text is not stored";
    // The list's tail: a 16-bit count, then each string.
    const Bytes tail{3, 0, 0, 0, 4, 'N', 'o', 0xEB, 'l'};
    ASSERT_GE(bytes.size(), tail.size());
    // Three entries give the count 3, 0, then two zero lengths for the empty texts, then length 4
    // and "Noël" with one byte per character. Matching at the very end also shows that nothing is
    // stored after the list.
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - tail.size()));

    // 0xFFFF texts or more take the long count.
    std::unique_ptr<CTTZone> many(static_cast<CTTZone*>(zone->Clone()));
    EXPECT_EQ(Texts(many.get()), Texts(zone));
    EXPECT_TRUE(many->m_strHeldText.IsEmpty()) << "a copy leaves the held text behind";
    // 0x10000 is one more than 16 bits can hold.
    many->m_aPageTexts.SetSize(0x10000);
    auto [longBytes, longBack] = roundTrip(many.get());
    // The marker 0xFFFF comes first, then 0x00010000 as four bytes, lowest first.
    const Bytes longCount{0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00};
    // Searched for anywhere, since the 65,536 strings follow the count and push it away from the
    // end.
    EXPECT_NE(std::search(longBytes.begin(), longBytes.end(), longCount.begin(), longCount.end()), longBytes.end());
    ASSERT_TRUE(longBack);
    EXPECT_EQ(longBack->m_aPageTexts.GetSize(), 0x10000);
    s.doc.m_pMasterPage = nullptr;
}

TEST(EditZone, EditTextChangesTheCurrentPagesTextOnlyAndUndoTakesItBack)
{
    ViewScene s(3);
    CTTZone* zone = ZoneOnMaster(s);
    s.doc.GoToPage(2);
    s.view.m_pCurrentPage = s.doc.GetPage(2);
    zone->SetPageText(1, "autre");
    // The press that opened the page's menu was over the zone.
    POINT at{};
    s.doc.GetPage(0)->GetChildOffset(&at, zone);
    CRect box;
    zone->GetBoundRect(&box, FALSE);
    const CPoint canvas = CPoint(at) + box.CenterPoint();
    // The zone's offset on its page plus the centre of its box gives a document point. Taking off
    // the scroll origin and applying the zoom turns it into the device point the view keeps for
    // the last press.
    DocToDevicePoint(s.view.m_ptLastDown, canvas.x - s.view.m_scrollOrigin.x, canvas.y - s.view.m_scrollOrigin.y,
                     s.view.m_zoom);
    ASSERT_TRUE(Update(s, ID_EDIT_TEXT).m_bEnabled);
    // A value the dialog would not offer, so the empty string checked below proves that the
    // callback ran.
    std::string offered = "?";
    // Registered before the command, because the modal dialog holds up Command until it is closed.
    WhenModal([&] {
        auto* edit = qobject_cast<QPlainTextEdit*>(ModalControl(CDlgEditTag::IDC_VALUE));
        offered = edit->toPlainText().toStdString();
        edit->setPlainText("Page trois");
        ClickModal(IDOK);
    });
    Command(s, ID_EDIT_TEXT);
    EXPECT_EQ(offered, "");
    EXPECT_EQ(Texts(zone), (std::vector<std::string>{"", "autre", "Page trois"}));
    s.Repainted();
    EXPECT_EQ(Shown(zone), "Page trois");
    // Undo empties entry 2 but leaves the list at three entries, and an empty entry shows the
    // placeholder again.
    s.Tasks().Undo();
    EXPECT_EQ(Texts(zone), (std::vector<std::string>{"", "autre", ""}));
    s.Repainted();
    EXPECT_EQ(Shown(zone), Utf8("Zone éditable").GetString());
    // Away from the zone the command has nothing to edit.
    s.view.m_ptLastDown = CPoint(1, 1);
    EXPECT_FALSE(Update(s, ID_EDIT_TEXT).m_bEnabled);
    s.doc.m_pMasterPage = nullptr;
}

TEST(EditZone, InsertingAZoneOnTheMasterPagePlacesOneShowingThePlaceholder)
{
    ViewScene s(2);
    s.doc.m_pMasterPage = s.doc.GetPage(0);
    Command(s, ID_INSERT_MASTER_ZONE);
    // The command leaves the new zone with the view as the object being placed, so the test looks
    // for it there and not on the page.
    auto* zone = dynamic_cast<CTTZone*>(s.view.m_pPlacingObject);
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->GetTextKind(), 3);
    EXPECT_EQ(Shown(zone), Utf8("Zone éditable").GetString());
    EXPECT_EQ(Texts(zone), (std::vector<std::string>{""}));
    s.doc.m_pMasterPage = nullptr;
}
