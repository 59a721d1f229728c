// The clip-art objects: their size from the file, geometry that only moves
// and scales, their records, copies, initial proportions and menus.
#include "pictures/CTvxEmf.h"
#include "pictures/CTvxWmf.h"

#include "drawing/CComplexDraw.h"
#include "drawing/CTransformator.h"
#include "platform/gdi/CMetaFileDC.h"
#include "platform/win/ZqMenu.h"
#include "resources/CommandIds.h"
#include "tests/common/QuietUserServices.h"
#include "tests/common/TestUtil.h"
#include "tests/document/DocumentFiles.h"
#include "tests/platform/gdi/MetafileTestUtil.h"
#include "tests/undo/LifecycleFixture.h"
#include "undo/CTransformObjectTask.h"

#include "tests/drawing/MenuSummary.h"

#include <gtest/gtest.h>

#include <sstream>

using pavo_test::Bytes;
using pavo_test::Rec;

namespace {

// Builds an enhanced metafile that makes a solid red brush, selects it and draws a 100 x 100
// rectangle. Handle 0 of such a file stands for the file itself, so the brush takes index 1 and
// the table needs 2 handles. The four arguments are the frame in hundredths of a millimetre: 0, 0,
// 10000, 5000 is 100 x 50 mm.
std::vector<unsigned char> EmfBytes(int left, int top, int right, int bottom)
{
    metafile_test::Emf e;
    e.handles = 2;
    e.Rec(39, {1, 0, 0xFF, 0}).Rec(37, {1}).Rec(43, {0, 0, 100, 100});
    return e.Bytes(left, top, right, bottom);
}

// The Windows counterpart of EmfBytes: red brush, select, rectangle. Objects count from 0 here, so
// one object is enough and the select record names 0. The rectangle's parameters are stored in
// reverse, bottom and right before top and left. The caller chooses between Bytes and Placeable,
// that is, whether the size travels with the file.
metafile_test::Wmf Square()
{
    metafile_test::Wmf w;
    w.objects = 1;
    w.Rec(0x02FC, {0, 0x00FF, 0, 0}).Rec(0x012D, {0}).Rec(0x041B, {100, 100, 0, 0});
    return w;
}

// Counts by walking the list, since GetNextTransform moves the position on until it is null. An
// object without transformations gives 0.
int RecordCount(CDraw& p)
{
    int n = 0;
    POSITION pos = nullptr;
    p.GetFirstTransformPosition(pos);
    for (; pos; ++n)
        p.GetNextTransform(pos);
    return n;
}

// Writing through a CObject pointer puts the class in front of the object's data, which is what
// lets LoadClipart create the object without being told its class.
Bytes StoreClipart(CObject* pObject)
{
    return pavo_test::Store([&](CArchive& ar) { ar << pObject; });
}

// Reads one object back and hands its ownership to the caller. The result is null when the stream
// held another class than T, so callers assert it before use. The count of unread bytes goes to
// left; callers start it at 1, so that a 0 can only come from here.
template <class T> std::unique_ptr<T> LoadClipart(const Bytes& bytes, size_t* left = nullptr)
{
    CObject* p = nullptr;
    const size_t unread = pavo_test::Load(bytes, [&](CArchive& ar) {
        ar >> p;
        EXPECT_EQ(ar.GetObjectSchema(), UINT(-1)); // no schema left behind by the outline
    });
    if (left)
        *left = unread;
    return std::unique_ptr<T>(dynamic_cast<T*>(p));
}

} // namespace

// Messages shown, and the object-menu items asked for.
class ClipartUserServices : public QuietUserServices {
public:
    // Records the message and answers OK at once, so a failing load runs to its end without a
    // dialog.
    int ShowMessage(UINT id, UINT) override
    {
        messages.push_back(id);
        return IDOK;
    }
    // Flattens the call into one line, such as "show 2 -1 32829 -1 32792", so that a test can
    // compare the whole sequence of calls.
    void UpdateObjectMenu(BOOL bShow, int nMenu, std::initializer_list<int> items) override
    {
        std::ostringstream out;
        out << (bShow ? "show" : "hide") << " " << nMenu;
        for (int i : items)
            out << " " << i;
        menus.push_back(out.str());
    }
    std::vector<UINT> messages;
    std::vector<std::string> menus;
};

// Puts the recording services in place for the length of one test. The previous ones are read in
// the initializer list, before the body replaces them, and the destructor restores them while the
// services member still exists and before the base fixture is torn down.
class MetafileObjects : public lifecycle_test::LifecycleFixture {
public:
    MetafileObjects() : m_previous(&UserServices()) { SetUserServices(&services); }
    ~MetafileObjects() override { SetUserServices(m_previous); }

    QString Write(const char* name, const std::vector<unsigned char>& bytes)
    {
        const QString path = scratch.file(QString::fromLatin1(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return path;
    }
    // Writes the bytes to the scratch directory and loads them through LoadFile. The parent is set
    // before loading. A size of 0 x 0 leaves the size to the file. Two loads of the same type
    // write the same name, the second over the first, so an object must not need its file after
    // loading. Putting it at 0, 0 keeps the file's own offset, which the first case of the size
    // test expects.
    template <class T> T* Loaded(const std::vector<unsigned char>& bytes, int cx = 0, int cy = 0)
    {
        auto* p = new T;
        p->SetParent(page);
        EXPECT_TRUE(p->LoadFile(CString::FromQString(Write(std::is_same_v<T, CTvxEmf> ? "a.emf" : "a.wmf", bytes)),
                                cx, cy));
        Put(p, 0, 0);
        return p;
    }
    // Scales about the object's own centre, so the change spreads to both sides: a width from 0 to
    // 5000000 scaled by 2 runs from -2500000 to 7500000.
    void Scale(CDraw* p, double fx, double fy)
    {
        const CPoint c = p->Rect().CenterPoint();
        p->Transform(COperation(kTransformScale, fx, c.x, c.y, fy), TRUE, TRUE, FALSE);
    }

    ClipartUserServices services;
    pavo_test::ScratchDir scratch;

private:
    CUserServices* m_previous;
};

TEST_F(MetafileObjects, SizeComesFromTheFrameOrTheExtent)
{
    // In the framed cases one frame unit becomes 500 object units, so left 1000 gives 500000 and
    // right 11000 gives 5500000. The placeable file is 2 x 1 inches but is not shown at that size:
    // its longer side becomes 5000000 and the other follows the 2000 to 1000 ratio. The loads are
    // functions, so each object is made when the loop reaches its case.
    const struct {
        const char* what;
        std::function<CDraw*()> load;
        CRect want;
    } cases[] = {
        {"frame 100 x 50 mm away from the origin",
         [&] { return Loaded<CTvxEmf>(EmfBytes(1000, 2000, 11000, 7000)); },
         CRect(500000, 1000000, 5500000, 3500000)},
        {"frame 100 x 50 mm", [&] { return Loaded<CTvxEmf>(EmfBytes(0, 0, 10000, 5000)); },
         CRect(0, 0, 5000000, 2500000)},
        {"frame of no size", [&] { return Loaded<CTvxEmf>(EmfBytes(0, 0, 0, 0)); }, CRect(0, 0, 5000000, 5000000)},
        {"placeable 2000 x 1000 at 1000 an inch",
         [&] { return Loaded<CTvxWmf>(Square().Placeable(0, 0, 2000, 1000, 1000)); }, CRect(0, 0, 5000000, 2500000)},
        {"plain: 1000 x 1000 at 1000 an inch", [&] { return Loaded<CTvxWmf>(Square().Bytes()); },
         CRect(0, 0, 5000000, 5000000)},
        {"size given", [&] { return Loaded<CTvxWmf>(Square().Bytes(), 300000, 200000); }, CRect(0, 0, 300000, 200000)},
    };
    for (const auto& c : cases) {
        auto* p = static_cast<CMetafileObject*>(c.load());
        EXPECT_EQ(p->Rect(), c.want) << c.what;
        EXPECT_EQ(p->BaseRect(), c.want) << c.what;
        EXPECT_NE(p->GetOutline(), nullptr) << c.what;
        EXPECT_EQ(p->GetHandleMask(), 1) << c.what;
    }
    // Ten bytes of 1 are no metafile. The load must report it once and leave neither metafile nor
    // outline behind. As the list has to hold exactly this message, it also shows that the loads
    // above raised none.
    CTvxWmf bad;
    EXPECT_FALSE(bad.LoadFile(CString::FromQString(Write("bad.wmf", std::vector<unsigned char>(10, 1))), 0, 0));
    EXPECT_EQ(services.messages, std::vector<UINT>{51431});
    EXPECT_EQ(bad.GetMetafile(), nullptr);
    EXPECT_EQ(bad.GetOutline(), nullptr);
    // A sound Windows metafile under an .emf name is still refused: the content decides, not the
    // suffix.
    CTvxEmf notEmf;
    EXPECT_FALSE(notEmf.LoadFile(CString::FromQString(Write("bad.emf", Square().Bytes())), 0, 0));
}

TEST_F(MetafileObjects, OnlyMovesAndScalesAndReplaysWithoutDrift)
{
    auto* p = Loaded<CTvxEmf>(EmfBytes(0, 0, 10000, 5000));
    const CRect start = p->Rect();
    const CPoint c = start.CenterPoint();
    // These kinds must leave no trace at all, neither in the rectangle nor as a record that a
    // later replay would apply.
    for (int kind : {kTransformRotate, kTransformSlantX, kTransformSlantY, kTransformReflect})
        p->Transform(COperation(kind, 0.5, c.x, c.y), TRUE, TRUE, FALSE);
    EXPECT_EQ(p->Rect(), start);
    EXPECT_EQ(RecordCount(*p), 0);

    // The task is given the document and the request but no object, so the object has to be
    // selected first.
    Select({p});
    TransformRequest r;
    r.kind = kTransformScale;
    r.value1 = 1.3;
    r.value2 = 0.7;
    r.centreX = c.x;
    r.centreY = c.y;
    for (int i = 0; i < 3; ++i)
        r.firstColor[i] = r.lastColor[i] = 0x02000000;
    m_stack.AddTask(new CTransformObjectTask(&doc, r));
    const CRect once = p->Rect();
    EXPECT_NEAR(once.Width(), start.Width() * 1.3, 2);
    // The same request again multiplies the factors: 5000000 becomes 6500000, then 8450000, which
    // is 1.69 times the start. The tolerance doubles because two roundings may add up.
    m_stack.AddTask(new CTransformObjectTask(&doc, r));
    EXPECT_NEAR(p->Rect().Width(), start.Width() * 1.69, 4);
    EXPECT_EQ(RecordCount(*p), 2);
    // Undo must give back the earlier rectangle exactly, with no tolerance. Dividing the rounded
    // 8450000 by 1.3 could miss it by a unit, whereas dropping the record and replaying the rest
    // cannot.
    m_stack.Undo();
    EXPECT_EQ(p->Rect(), once);
    m_stack.Undo();
    EXPECT_EQ(p->Rect(), start);
    EXPECT_EQ(RecordCount(*p), 0);

    // The outline follows the transformations and their removal.
    Scale(p, 2, 1);
    EXPECT_EQ(RecordCount(*p->GetOutline()), 1);
    p->RemoveAllTransforms();
    EXPECT_EQ(RecordCount(*p->GetOutline()), 0);
}

TEST_F(MetafileObjects, RecordsWithAndWithoutOutline)
{
    auto* emf = Loaded<CTvxEmf>(EmfBytes(0, 0, 10000, 5000));
    Scale(emf, 2, 1);
    // The loaded object has an outline and its clone has none, so one loop covers both forms of
    // the record.
    for (CMetafileObject* p : {static_cast<CMetafileObject*>(emf), static_cast<CMetafileObject*>(emf->Clone())}) {
        const bool outline = p->GetOutline() != nullptr;
        const Bytes bytes = StoreClipart(p);
        // The base rectangle, then the metafile's bytes after their count.
        const Bytes stored = Rec().l(0).l(0).l(5000000).l(2500000).dw(DWORD(emf->GetMetafile()->bytes.size())).bytes;
        // The stored base rectangle is still 5000000 wide although the object was scaled to
        // 10000000. The scaling travels as a transformation, and the comparison of Rect below
        // shows that it is applied again after loading.
        EXPECT_NE(std::search(bytes.begin(), bytes.end(), stored.begin(), stored.end()), bytes.end());
        size_t left = 1;
        auto back = LoadClipart<CTvxEmf>(bytes, &left);
        ASSERT_TRUE(back);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(back->GetMetafile()->bytes, emf->GetMetafile()->bytes);
        EXPECT_EQ(back->BaseRect(), emf->BaseRect());
        EXPECT_EQ(back->Rect(), emf->Rect());
        EXPECT_EQ(back->GetOutline() != nullptr, outline);
        if (back->GetOutline()) {
            EXPECT_EQ(back->GetOutline()->GetFormatVersion(), 10);
        }
        // The clone belongs to the test. The original must outlive the loop, as it is stored again
        // for the truncated record at the end.
        if (p != emf)
            delete p;
    }

    // A Windows metafile of 70000 bytes, stored whole whatever pieces carry it.
    metafile_test::Wmf big;
    // One escape record fills the file up to size: 18 bytes of header, 6 for the record's own head
    // and 6 for the closing record leave 69970 bytes of text. The total lies above 65535, so a
    // 16-bit count could not hold it.
    big.Rec(0x0626, {}, std::string(70000 - 18 - 6 - 6, 'x'));
    auto* wmf = Loaded<CTvxWmf>(big.Placeable(0, 0, 2000, 1000, 1000));
    // The file on disk is longer by its placeable header, which is not kept in the metafile's
    // bytes. Its extent and units are therefore stored separately, and are checked after reading
    // back.
    ASSERT_EQ(wmf->GetMetafile()->bytes.size(), 70000u);
    const Bytes bytes = StoreClipart(wmf);
    const std::vector<unsigned char>& bits = wmf->GetMetafile()->bytes;
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), bits.begin(), bits.end()), bytes.end());
    auto back = LoadClipart<CTvxWmf>(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetMetafile()->bytes, bits);
    EXPECT_EQ(back->GetExtent(), CSize(2000, 1000));
    EXPECT_EQ(back->GetUnitsPerInch(), 1000);
    EXPECT_NE(back->GetOutline(), nullptr);

    // Versions 5 and 6, written by hand: only 6 has the outline flag.
    const std::vector<unsigned char> small = Square().Bytes();
    // The fields have no names in the stream, so their order and widths are the format. One field
    // too many or too few shifts what follows and shows up in the unread count or in the
    // metafile's bytes.
    for (WORD version : {WORD(5), WORD(6)}) {
        Rec r = Rec().newClass("CTvxWmf", version).l(0).l(0).l(5000000).l(5000000);
        if (version < 6)
            r.dw(0).dw(0).dw(0).dw(0); // the old style values
        r.dw(1).dw(0).dw(0).b(0);       // handles, clones, transformed, name
        if (version >= 6) {
            r.dw(0).dw(0).dw(0).b(0); // wrap, lock
            for (int i = 0; i < 13; ++i)
                r.dw(0);
            r.dw(0).dw(0).l(0).l(0);
        }
        r.w(0).w(0); // no transformations, no clones
        // In the Windows record five more values stand between the base rectangle and the byte
        // count; the enhanced record checked above goes straight from one to the other.
        r.l(0).l(0).l(5000000).l(5000000).l(1000).l(1000).l(1000).l(0).l(0);
        r.dw(DWORD(small.size())).append(Bytes(small.begin(), small.end()));
        // The flag is the last field and says that no outline follows. A version 5 record ends
        // with the metafile's bytes, so reading a flag there would run past the end.
        if (version >= 6)
            r.dw(0);
        size_t left = 1;
        auto old = LoadClipart<CTvxWmf>(r.bytes, &left);
        ASSERT_TRUE(old) << version;
        EXPECT_EQ(left, 0u) << version;
        EXPECT_EQ(old->GetMetafile()->bytes, small) << version;
        EXPECT_EQ(old->GetOutline(), nullptr) << version;
    }

    // A count past the end of the stream is refused as a damaged record.
    Bytes cut = StoreClipart(emf);
    cut.resize(cut.size() - 40);
    EXPECT_THROW(LoadClipart<CTvxEmf>(cut), CArchiveException);
}

TEST_F(MetafileObjects, ClonesOwnTheirMetafileAndOnlyWindowsOnesAnOutline)
{
    auto* emf = Loaded<CTvxEmf>(EmfBytes(0, 0, 10000, 5000));
    auto* wmf = Loaded<CTvxWmf>(Square().Bytes());
    // Gives both outlines the same small child, 100000 wide, at 2000000, 1000000. The position
    // goes to the offsets and to the child alike, and the bounds are recalculated once the child
    // is in. Without a child, the outline's wrap shape could not be told from the lack of an
    // outline.
    for (CMetafileObject* p : {static_cast<CMetafileObject*>(emf), static_cast<CMetafileObject*>(wmf)}) {
        auto* dot = new CRectangle;
        BuildRectangleObject(dot, 0, 0, 100000, 100000, 1.0, CSettings(), FALSE);
        const POINT at{2000000, 1000000};
        p->GetOutline()->AddOffsetsTail(&at);
        p->GetOutline()->AddChildTail(at.x, at.y, dot);
        dot->SetParent(p->GetOutline());
        p->GetOutline()->RecalcBounds(0, 0, 1);
        TextWrap old;
        p->ExchangeTextWrap(&old, TextWrap{3, 0, 0});
    }
    std::unique_ptr<CTvxEmf> emfCopy(static_cast<CTvxEmf*>(emf->Clone()));
    std::unique_ptr<CTvxWmf> wmfCopy(static_cast<CTvxWmf*>(wmf->Clone()));
    ASSERT_TRUE(emfCopy && wmfCopy);
    // Different pointers with equal bytes: the copy can be destroyed while the original goes on
    // using its own metafile.
    EXPECT_NE(emfCopy->GetMetafile(), emf->GetMetafile());
    EXPECT_EQ(emfCopy->GetMetafile()->bytes, emf->GetMetafile()->bytes);
    EXPECT_EQ(emfCopy->GetOutline(), nullptr);
    ASSERT_NE(wmfCopy->GetOutline(), nullptr);
    EXPECT_NE(wmfCopy->GetOutline(), wmf->GetOutline());
    EXPECT_EQ(wmfCopy->GetOutline()->GetChildCount(), 1);
    EXPECT_EQ(wmfCopy->GetExtent(), wmf->GetExtent());

    // Text wraps around the copy without an outline as around its rectangle,
    // and around the small shape of the outline otherwise.
    const CRect band(-1000000, 1000000, 9000000, 1050000);
    document_test::Shape plain(emf->Rect());
    TextWrap old;
    plain.ExchangeTextWrap(&old, TextWrap{3, 0, 0});
    CArray<CRect, CRect&> want, got, outlined;
    plain.GetWrapSpan(band, &want);
    emfCopy->GetWrapSpan(band, &got);
    ASSERT_EQ(got.GetSize(), want.GetSize());
    for (INT_PTR i = 0; i < got.GetSize(); ++i)
        EXPECT_EQ(got[i], want[i]);
    wmfCopy->GetWrapSpan(band, &outlined);
    ASSERT_GE(outlined.GetSize(), 1);
    // The full rectangle would block 5000000. The child is only 100000 wide, so half the
    // rectangle's width separates the two cases clearly while leaving room for a margin around the
    // shape.
    EXPECT_LT(outlined[0].Width(), emf->Rect().Width() / 2);
}

TEST_F(MetafileObjects, InitialProportionsAgainstTheBaseOrTheExtent)
{
    auto* stretched = Loaded<CTvxEmf>(EmfBytes(0, 0, 10000, 5000));
    Scale(stretched, 2, 1);
    ASSERT_EQ(stretched->Rect().Width(), 10000000);
    // The object is now 10000000 x 2500000 but its base is 2 to 1, so the width is halved and the
    // height stays.
    m_stack.AddTask(stretched->MakeInitialProportionTask());
    EXPECT_NEAR(stretched->Rect().Width(), 5000000, 2);
    EXPECT_EQ(stretched->Rect().Height(), 2500000);

    auto* same = Loaded<CTvxEmf>(EmfBytes(0, 0, 10000, 5000));
    // Equal factors keep the ratio at 2 to 1, so there is nothing to correct. The object must keep
    // its scaled size and not fall back to the base size.
    Scale(same, 1.5, 1.5);
    const CRect before = same->Rect();
    m_stack.AddTask(same->MakeInitialProportionTask());
    EXPECT_EQ(same->Rect(), before);

    // Extent 2000 x 1000 shown in a square: half as high.
    auto* wmf = Loaded<CTvxWmf>(Square().Placeable(0, 0, 2000, 1000, 1000), 5000000, 5000000);
    m_stack.AddTask(wmf->MakeInitialProportionTask());
    EXPECT_EQ(wmf->Rect().Width(), 5000000);
    EXPECT_NEAR(wmf->Rect().Height(), 2500000, 2);
}

TEST_F(MetafileObjects, ContextMenuAndObjectMenu)
{
    auto* p = Loaded<CTvxWmf>(Square().Bytes());
    std::vector<ZqMenu::Item> items;
    // The hook takes the menu's place on screen: it copies the items and returns 0, so no command
    // is chosen. It holds a reference to the local items and must be removed before the test ends.
    ZqMenu::SetTrackHook([&](const ZqMenu& menu, CPoint) {
        items = menu.Items();
        return UINT(0);
    });
    p->OnContextMenu(nullptr, CPoint(5, 5));
    const std::string menu = "57634 57635 32775 - 33313 33314 [51222 51223 51224 51228 - 113] "
                             "[51284 51299 32802 32803] 32916 - 32829 51319 - [32785 140 165] 51296 - 32792 - "
                             "32805 33251";
    EXPECT_EQ(pavo_test::MenuSummary(items), menu);
    // Setting this adds a separator and one more command at the end and leaves the rest of the
    // menu as it was.
    m_app.app.m_nHtmlMail = 1;
    p->OnContextMenu(nullptr, CPoint(5, 5));
    ZqMenu::SetTrackHook({});
    EXPECT_EQ(pavo_test::MenuSummary(items), menu + " - 33395");
    EXPECT_EQ(items.back().text, "Hyperlien");

    p->UpdateUI(TRUE);
    p->UpdateUI(FALSE);
    EXPECT_EQ(services.menus, (std::vector<std::string>{"show 2 -1 32829 -1 32792", "hide 2"}));
    for (const auto& [id, text] : {std::pair{ID_TEXT_WRAP, "Habillage"}, std::pair{ID_INITIAL_PROPORTION, "Proportions initiales"}}) {
        CString s;
        s.LoadString(id);
        // The text wanted follows the line break in the resource string. Without a break Find
        // gives -1, and the whole string is compared.
        EXPECT_EQ(s.Mid(s.Find('\n') + 1), text);
    }
}

namespace {

// Clip art as the writer records it: thick black outlines around a red
// ellipse, a green triangle and a frame, 200 x 100 units.
std::vector<unsigned char> OutlinedClipArt()
{
    CMetaFileDC dc;
    dc.Create();
    // The mapping mode has to come first, because a window extent has no effect in the default
    // mode.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(200, 100);
    dc.SetWindowOrg(0, 0);
    CPen black(PS_SOLID, 4, RGB(0, 0, 0));
    CBrush red(RGB(220, 0, 0)), green(RGB(0, 160, 0));
    CBrush* oldBrush = dc.SelectObject(&red);
    CPen* oldPen = dc.SelectObject(&black);
    dc.Ellipse(10, 10, 90, 90);
    dc.SelectObject(&green);
    const POINT triangle[] = {{110, 90}, {190, 90}, {150, 10}};
    dc.Polygon(triangle, 3);
    // The frame is drawn last, so a filled brush would paint over the ellipse and the triangle.
    // Its pen is 4 wide around the edges 2 and 198, which makes it fill the extent from 0 to 200
    // exactly.
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(2, 2, 198, 98);
    // The original pen and brush go back in before the local ones are destroyed, so none is
    // deleted while selected.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    HMETAFILE hmf = dc.Close();
    // The bytes are copied out because the handle that holds them is deleted next.
    std::vector<unsigned char> bytes = hmf->bytes;
    DeleteMetaFile(hmf);
    return metafile_test::WithPlaceableHeader(bytes, 0, 0, 200, 100, 100);
}

} // namespace

// Both clip-art objects in a document: its file (a seed of the document fuzz
// target, and the document a new user opens in the GUI script) keeps its
// bytes and reads back.
TEST(MetafileDocument, DocumentWithClipArtKeepsItsBytes)
{
    document_test::NoPrinterApp app;
    app.app.m_defaults.m_saveThumbnail = 0;
    pavo_test::ScratchDir scratch;
    CTavixDoc doc;
    auto* pPage = new CPage;
    pPage->SetName("Page 1");
    doc.InsertPage(-2, pPage);
    const auto file = [&](const char* name, const std::vector<unsigned char>& bytes) {
        QFile f(scratch.file(name));
        f.open(QIODevice::WriteOnly);
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return CString::FromQString(f.fileName());
    };
    auto* wmf = new CTvxWmf;
    wmf->SetParent(pPage);
    ASSERT_TRUE(wmf->LoadFile(file("clipart.wmf", OutlinedClipArt()), 0, 0));
    const CPoint sheet = pPage->GetSheetOrigin();
    // Positions count from the sheet's origin, not the page's. This picture is 2500000 high and
    // ends at 6500000, well clear of the second one at 14000000.
    document_test::Place(*pPage, wmf, sheet.x + 3000000, sheet.y + 4000000);
    auto* emf = new CTvxEmf;
    emf->SetParent(pPage);
    ASSERT_TRUE(emf->LoadFile(file("clipart.emf", EmfBytes(0, 0, 10000, 5000)), 0, 0));
    document_test::Place(*pPage, emf, sheet.x + 3000000, sheet.y + 14000000);

    const Bytes bytes = document_test::StoreDoc(doc);
    // The comparison covers the whole document, so a change to the stored form of the page or of
    // either object shows up here, and the reference file has to change with it.
    EXPECT_EQ(document_test::ReadDataFile("../fuzz/document/clipart.qvs"), bytes);
    CTavixDoc loaded;
    EXPECT_EQ(document_test::LoadDoc(loaded, bytes), 0u);
    ASSERT_EQ(loaded.GetPageCount(), 1);
    std::vector<CString> kinds;
    CPage* pLoaded = loaded.GetPage(0);
    for (POSITION pos = pLoaded->GetFirstChildPosition(nullptr); pos;) {
        CString name;
        pLoaded->GetNextChild(&pos)->GetTypeName(name);
        kinds.push_back(name);
    }
    // Both classes give the same type name, so this checks the number and kind of children but not
    // which class is which.
    EXPECT_EQ(kinds, (std::vector<CString>{"Clipart", "Clipart"}));
}
