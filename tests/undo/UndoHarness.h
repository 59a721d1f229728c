#pragma once
// The shared fixture of the task tests: an application, a document of three
// pages shown by a view that logs what tasks ask of it, and snapshots of
// everything a page-bound task may change. A task test builds its objects
// and selection, makes its task, and hands it to ExpectRoundTrip, which
// checks that undo gives back the state before the task and redo the state
// after it, twice over.
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"
#include "graphictext/CTTField.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CWindowOverlay.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/undo/RecordingTask.h"
#include "undo/CTask.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "view/CTavixView.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace undo_test {

// A view that logs the services tasks call ("end text", "context bars",
// "view refresh") and each page change it is told of ("show page 3 in
// mode 2"). Given an overlay, its client DC draws the XOR feedback there.
class CHarnessView : public CTavixView {
public:
    explicit CHarnessView(Log& log) : m_log(log) {}
    void OnUpdate(CView*, LPARAM, CObject*) override
    {
        auto* pDoc = static_cast<CTavixDoc*>(GetDocument());
        const CTavixApp* pApp = GetTavixApp();
        m_log.push_back("show page " + std::to_string(pDoc->GetPageNumber(pDoc->m_pCurrentPage)) +
                        " in mode " + std::to_string(ToInt(pApp ? pApp->m_mode : EditMode::Selection)));
    }
    void EndTextEditing() override { m_log.push_back("end text"); }
    void UpdateContextBars() override { m_log.push_back("context bars"); }
    void StartCaretTimer() override { m_log.push_back("caret timer"); }
    void OnViewRefresh(int) override { m_log.push_back("view refresh"); }
    void RefreshPageTabs() override { m_log.push_back("page tabs"); }
    void ZoomFullPage() override { m_log.push_back("zoom full page"); }
    std::unique_ptr<CDC> CreateClientDC() override
    {
        if (!m_pOverlay)
            return nullptr;
        auto dc = std::make_unique<CDC>();
        dc->AttachOverlay(m_pOverlay, false);
        return dc;
    }

    CWindowOverlay* m_pOverlay = nullptr;
    // Each area asked to be repainted, in window pixels.
    std::vector<CRect> m_invalidated;

protected:
    void InvalidateDeviceRect(const CRect& rc, BOOL bUpdateNow) override
    {
        m_invalidated.push_back(rc);
        CTavixView::InvalidateDeviceRect(rc, bUpdateNow);
    }

private:
    Log& m_log;
};

// A selected object: its place as child indices from the page down, and
// its offset in the selection group.
struct SelectedMember {
    std::vector<int> path;
    CPoint offset;
    bool operator==(const SelectedMember&) const = default;
};

// What a page-bound task may change, and must give back.
struct Snapshot {
    std::vector<pavo_test::Bytes> pages; // each page's archive record
    int currentPage = 0;                 // 1-based; the view's must agree
    std::vector<SelectedMember> selection;
    CPoint selectionOrigin, previousOrigin;
    EditMode mode = EditMode::Selection;
    int mouseState = -1; // -1: the view's stack is empty
    std::string stories; // each page's text frames: characters, caret, selection, typing attributes
    bool operator==(const Snapshot&) const = default;
};

inline std::vector<int> PathFromPage(CDraw* pObject)
{
    std::vector<int> path;
    for (CDraw* p = pObject; p && !p->IsPage();) {
        CDraw* pParent = p->CDraw::GetParent();
        CComplexDraw* pHost = CComplexDraw::AsComplex(pParent);
        if (!pHost)
            return {-1}; // not in any page
        int index = 0;
        for (POSITION pos = pHost->GetFirstChildPosition(nullptr); pos; ++index)
            if (pHost->GetNextChild(&pos) == p)
                break;
        path.insert(path.begin(), index);
        p = pParent;
    }
    return path;
}

// What the page record leaves out of a story: its caret, its selection and
// the attributes of the character typed next.
inline std::string StoryState(CNewBlock& story)
{
    std::string s(story.GetText().GetString());
    auto place = [](const CTextPos& p) { return std::to_string(p.m_paragraph) + "," + std::to_string(p.m_offset); };
    s += " | caret " + place(story.m_caret);
    if (story.IsSelectionActive())
        s += " | selection " + place(story.m_selectionAnchor) + "-" + place(story.m_selectionEnd);
    const pavo_test::Bytes typing = pavo_test::Store([&](CArchive& ar) { story.m_typingCharAttr.Store(ar); });
    s += " | typing ";
    for (unsigned char b : typing)
        s += "0123456789abcdef"[b >> 4], s += "0123456789abcdef"[b & 15];
    return s + "\n";
}

// What the page record leaves out of graphic text, and what it writes in
// a form that hides a fault: each child's code, format, style values and
// field, the selection, the insertion point and the typing format.
inline std::string GraphicTextState(CTTBlock& block)
{
    std::string s = "graphic text:";
    for (POSITION pos = block.FirstTextPos(); pos; block.NextTextPos(pos)) {
        CDraw* child = block.GetChildAtPos(pos);
        s += " [" + std::to_string(block.GetCodeAt(pos));
        if (CTTChar* c = CTTChar::AsTTChar(child)) {
            const char* face = nullptr;
            double size = 0;
            BOOL b = 0, i = 0, u = 0;
            BYTE cs = 0;
            c->GetCharFormat(&face, &size, &b, &i, &u, &cs);
            s += std::string(" ") + (face ? face : "") + "/" + std::to_string(size) + "/" + std::to_string(b) +
                 std::to_string(i) + std::to_string(u) + "/" + std::to_string(cs);
        }
        if (auto* field = dynamic_cast<CTTField*>(child))
            s += " field " + std::to_string(field->m_nFieldIndex);
        CSettings st;
        child->GetSettings(&st);
        s += " style " + std::to_string(st.m_fillColor) + "," + std::to_string(st.m_lineColor) + "," +
             std::to_string(st.m_dashStyle) + "," + std::to_string(st.m_fillKind) + "]";
    }
    int sel[2] = {0, 0};
    block.GetSelectedChars(sel, nullptr);
    const LOGFONT& lf = block.m_lfTyping;
    s += " | selected " + std::to_string(sel[0]) + "@" + std::to_string(sel[1]) + " | caret " +
         std::to_string(block.GetIndexOf(block.m_posCaret)) + " | typing " + lf.lfFaceName + "/" +
         std::to_string(block.m_dTypingSize) + "/" + std::to_string(lf.lfWeight) + std::to_string(lf.lfItalic) +
         std::to_string(lf.lfUnderline) + "/" + std::to_string(lf.lfCharSet) + " | alignment " +
         std::to_string(block.m_nAlignment) + "\n";
    return s;
}

inline std::string PageStories(CPage& page)
{
    std::string s;
    for (POSITION pos = page.GetFirstChildPosition(nullptr); pos;) {
        CDraw* child = page.GetNextChild(&pos);
        if (CTextRect* frame = AsTextFrame(child); frame && frame->GetBlock())
            s += StoryState(*frame->GetBlock());
        else if (auto* block = dynamic_cast<CTTBlock*>(child))
            s += GraphicTextState(*block);
    }
    return s;
}

inline Snapshot TakeSnapshot(CTavixDoc& doc, CTavixView& view)
{
    Snapshot s;
    for (int i = 0; i < doc.GetPageCount(); ++i)
        s.pages.push_back(pavo_test::Store([&](CArchive& ar) {
            ar.m_pDocument = &doc;
            doc.GetPage(i)->Serialize(ar);
        }));
    for (int i = 0; i < doc.GetPageCount(); ++i)
        s.stories += PageStories(*doc.GetPage(i));
    s.currentPage = doc.GetPageNumber(doc.m_pCurrentPage);
    if (view.GetCurrentPage() != doc.m_pCurrentPage)
        s.currentPage = -100; // the view shows another page than the document's
    if (CPage* pPage = doc.m_pCurrentPage) {
        CTmpGroup* pGroup = pPage->GetSelectionGroup();
        POSITION posOffset;
        pGroup->GetFirstOffsetPosition(&posOffset);
        for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;) {
            SelectedMember m{PathFromPage(pGroup->GetNextChild(&pos)), CPoint()};
            if (posOffset)
                m.offset = *pGroup->GetNextOffsetPtr(&posOffset);
            s.selection.push_back(m);
        }
        s.selectionOrigin = pPage->m_ptSelectionOffset;
        s.previousOrigin = pPage->m_ptLastMember;
    }
    if (const CTavixApp* pApp = GetTavixApp())
        s.mode = pApp->m_mode;
    s.mouseState = view.HasMouseState() ? view.GetMouseState() : -1;
    return s;
}

inline std::ostream& operator<<(std::ostream& os, const Snapshot& s)
{
    os << "page " << s.currentPage << ", mode " << ToInt(s.mode) << ", mouse " << s.mouseState
       << ", origin (" << s.selectionOrigin.x << "," << s.selectionOrigin.y << ") previous ("
       << s.previousOrigin.x << "," << s.previousOrigin.y << "), selection [";
    for (const SelectedMember& m : s.selection) {
        os << " /";
        for (int i : m.path)
            os << i << "/";
        os << "@" << m.offset.x << "," << m.offset.y;
    }
    os << " ], stories\n" << s.stories << "page records";
    for (const pavo_test::Bytes& b : s.pages)
        os << " " << b.size() << "B";
    return os;
}

class UndoHarness : public ::testing::Test {
public:
    static constexpr int kPages = 3;

    UndoHarness()
    {
        m_app.app.m_mode = EditMode::Selection;
        for (int i = 0; i < kPages; ++i)
            m_doc.InsertPage(-2, nullptr);
        m_doc.AddView(&m_view);
        Show(1);
    }

    CPage* Page(int number) { return m_doc.GetPage(number - 1); }
    // Makes page `number` current in the document and the view.
    void Show(int number)
    {
        m_doc.GoToPage(number - 1);
        m_view.m_pCurrentPage = m_doc.m_pCurrentPage;
    }
    // A plain 1 cm square at (x, y) at the front of page `number`.
    CDraw* AddBox(int number, int x, int y, int size = 1000)
    {
        auto* p = new CDraw;
        p->SetRect(CRect(0, 0, size, size));
        return document_test::Place(*Page(number), p, x, y);
    }
    // Makes the objects, in order, the current page's selection.
    void Select(std::initializer_list<CDraw*> objects)
    {
        int mode = 0;
        for (CDraw* p : objects) {
            m_doc.m_pCurrentPage->AddToSelection(p, mode);
            mode = 1;
        }
    }
    void SetMode(EditMode mode) { m_app.app.m_mode = mode; }
    Snapshot Snap() { return TakeSnapshot(m_doc, m_view); }
    // The log since the last call.
    Log Take() { return std::exchange(m_log, {}); }

    // Takes the state, makes the task (make() returns it: constructors may
    // change the selection, as commands' tasks do), hands it to the stack,
    // then undoes and redoes it twice, expecting the states before and
    // after. Returns the state after the task.
    template <class Make>
    Snapshot ExpectRoundTrip(Make make)
    {
        const Snapshot before = Snap();
        m_stack.AddTask(make());
        const Snapshot after = Snap();
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            m_stack.Undo();
            EXPECT_EQ(Snap(), before) << "after Undo";
            m_stack.Redo();
            EXPECT_EQ(Snap(), after) << "after Redo";
        }
        return after;
    }

    document_test::NoPrinterApp m_app;
    Log m_log;
    CTavixDoc m_doc;
    CHarnessView m_view{m_log};
    CTaskStack& m_stack = m_doc.m_taskStack;
};

// One row of the round-trip table: sets up objects, page, mode and
// selection on a fresh harness, then makes the task. Task families add
// their rows with
//   INSTANTIATE_TEST_SUITE_P(Family, TaskRoundTrip, ::testing::ValuesIn(kRows), RowName);
// and each row gets ExpectRoundTrip.
struct RoundTripRow {
    const char* name; // letters, digits and underscores
    std::function<void(UndoHarness&)> setUp;
    std::function<CTask*(UndoHarness&)> make;
};

inline std::string RowName(const ::testing::TestParamInfo<RoundTripRow>& info)
{
    return info.param.name;
}

class TaskRoundTrip : public UndoHarness, public ::testing::WithParamInterface<RoundTripRow> {};

} // namespace undo_test
