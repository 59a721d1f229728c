/*
 * Tests what drawing objects do with their names: searching and replacing in them, the merge
 * references they yield, and the picture fields that a data record fills. Objects are built by
 * hand, and calls on a group are checked for their effect on its children too. For picture fields,
 * FieldScene links a page, a recording document and a data source. ApplyMergeRecord on the field's
 * group then reaches the document's CreatePictureObject, which notes the path and frame and builds
 * nothing. The tests compare those notes with the children left in the group.
 */
#include "data/CMergeDataSource.h"
#include "drawing/CNameRef.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/common/TestUtil.h"
#include "tests/drawing/DrawFixtures.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>
#include <vector>

using namespace drawing_test;

namespace {

// Merge fields copy their frame.
class CopyableShape : public Shape {
public:
    using Shape::Shape;
    CDraw* Clone() override
    {
        // The new shape starts with just the rectangle; further state comes through CopyTo. The
        // caller owns the result.
        auto* pCopy = new CopyableShape(m_rect);
        CopyTo(pCopy);
        return pCopy;
    }
};

Shape* Named(CComplexDraw* pParent, const char* name, BOOL bPicture = FALSE)
{
    // The cast relies on AddTail returning the very object it was given.
    auto* pShape = static_cast<Shape*>(AddTail(pParent, new CopyableShape(CRect(0, 0, 10, 10))));
    pShape->SetInternalName(name);
    pShape->m_bPicture = bPicture;
    return pShape;
}

// Value copy of a CNameRef, so that expected lists can be written as braces and compared whole,
// order included.
struct Ref {
    int kind;
    CString name, field;
    int value;
    bool operator==(const Ref& o) const
    {
        return kind == o.kind && name == o.name && field == o.field && value == o.value;
    }
};

// Drains the references of an object into values. The list holds heap objects that belong to the
// caller, so each is deleted once its fields are copied.
std::vector<Ref> Collect(CDraw& object)
{
    CObList list;
    object.CollectNameRefs(&list);
    std::vector<Ref> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the object is deleted, so the walk never depends on a freed
        // entry. The cast is unchecked: the list must hold nothing but CNameRef objects.
        auto* p = static_cast<CNameRef*>(list.GetNext(pos));
        out.push_back({p->m_nKind, p->m_strName, p->m_strField, p->m_nValue});
        delete p;
    }
    return out;
}

class NamedFrame : public CTextRect {
public:
    NamedFrame(const char* name, const char* text)
    {
        SetInternalName(name);
        SetText(text);
    }
};

// Stands in for the document during a merge: a request for a picture is noted, not carried out.
// The frame pointers are borrowed from the page and are valid only while its children live.
class RecordingDoc : public CTavixDoc {
public:
    void CreatePictureObject(const CString& path, CDraw* pFrame) override
    {
        m_built.push_back(path);
        m_frames.push_back(pFrame);
    }
    std::vector<CString> m_built;
    std::vector<CDraw*> m_frames;
};

// A picture merge field on a page of a recording document.
struct FieldScene {
    explicit FieldScene(const char* name)
    {
        page.m_pDocument = &doc;
        pField = new Group;
        pField->SetComplexType(kComplexPictureField);
        pField->SetInternalName(name);
        // The frame comes first and the old picture second. A merge leaves two children again, so
        // the tests tell the outcomes apart by the name at the head, not by the count.
        Named(pField, "Cadre photo");
        Named(pField, "Ancienne photo", TRUE);
        AddTail(&page, pField);
        // The display array begins with reserved entries, so the first AddValue lands at index
        // kReservedValues and becomes field 0.
        source.m_arrDisplay.SetSize(CMergeDataSource::kReservedValues);
    }
    ~FieldScene() { page.DeleteAllChildren(); }
    void AddValue(const CString& value)
    {
        source.m_arrDisplay.Add(value);
        // The field count has to grow with the array, because a field number is valid only below
        // it: with two values, numbers 0 and 1.
        ++source.m_nFields;
    }

    // Declared before the page, so the document is destroyed after the page that points to it.
    RecordingDoc doc;
    CPage page;
    Group* pField = nullptr;
    CMergeDataSource source;
};

} // namespace

TEST(Names, FindByNameModes)
{
    // Mode 0 wants the whole name, but a tail that starts at byte 0xAB does not count. Mode 1
    // looks behind the '@' and accepts a part of the text there; mode 2 accepts "No" in "Nom",
    // with or without an '@' after it. The literal "Logo\xAB" "2" is split because \xAB2 would be
    // read as a single hex escape.
    struct Case {
        const char* name;
        const char* text;
        int mode;
        bool found;
    } cases[] = {
        {"Logo", "Logo", 0, true},
        {"Logo\xAB" "2", "Logo", 0, true},
        {"Logo2", "Logo", 0, false},
        {"x@Nom", "No", 1, true},
        {"Nom@x", "No", 1, false},
        {"Nom@x", "No", 2, true},
        {"Nom", "No", 2, true},
    };
    for (const Case& c : cases) {
        Shape shape;
        shape.SetInternalName(c.name);
        EXPECT_EQ(shape.FindByName(c.text, c.mode) == &shape, c.found) << c.name << " " << c.mode;
    }
    Group group;
    group.SetInternalName("Logo");
    Named(&group, "Logo");
    EXPECT_EQ(group.FindByName("Logo", 0), &group); // its own name first
    // The group's own name does not match here, so the search has to go on into the children.
    Shape* pSecond = Named(&group, "Titre");
    EXPECT_EQ(group.FindByName("Titre", 0), pSecond);
    EXPECT_EQ(group.FindByName("Absent", 2), nullptr);
}

TEST(Names, RemoveReplaceAndCountFields)
{
    Group group;
    group.SetInternalName("Nom@x");
    Shape* a = Named(&group, "Nom@Ville");
    Named(&group, "\xB5@<<1>>", TRUE);
    Named(&group, "\xB5@<<2>>", TRUE);
    // Counts the two children named with a numbered field; neither the group's "Nom@x" nor the
    // child's "Nom@Ville" adds to it.
    EXPECT_EQ(group.HasFields(), 2);
    // Removal reaches the child but leaves the group's own name as it was, unlike ReplaceInName
    // below, which changes both.
    group.RemoveFromName("Nom");
    EXPECT_EQ(group.GetInternalName(), CString("Nom@x"));
    EXPECT_EQ(a->GetInternalName(), CString("@Ville"));

    RecordingDoc doc;
    CPage page;
    // The replacement count is kept in the document, so the group must hang on a page that knows
    // one.
    page.m_pDocument = &doc;
    auto* pGroup = static_cast<Group*>(AddTail(&page, new Group));
    pGroup->SetInternalName("Ville@Ville");
    Shape* b = Named(pGroup, "Ville");
    EXPECT_FALSE(b->ReplaceInName("Absent", "x", 0));
    EXPECT_EQ(doc.m_nNameReplacements, 0);
    EXPECT_TRUE(pGroup->ReplaceInName("Ville", "Lieu", 0));
    EXPECT_EQ(pGroup->GetInternalName(), CString("Lieu@Lieu"));
    EXPECT_EQ(b->GetInternalName(), CString("Lieu"));
    // Counted per object, not per occurrence: "Ville" is replaced three times, twice in the
    // group's name and once in the child's, yet the count is 2.
    EXPECT_EQ(doc.m_nNameReplacements, 2);
    page.DeleteAllChildren();
}

TEST(Names, CollectedReferences)
{
    // The fields of a frame's text: one that ends its line, one that goes on.
    NamedFrame frame("Adresse", "<Nom>  \r<Ville> et la suite");
    // The last number tells whether text follows the field on its line: 1 for <Nom>, where just
    // blanks come before the line end, and 3 for <Ville>.
    EXPECT_EQ(Collect(frame), (std::vector<Ref>{{1, "Adresse", "Nom", 1}, {1, "Adresse", "Ville", 3}}));

    // With these names the frame's text gives no reference, not even when the name is empty.
    // "K7ab@<Nom>" yields two references, one for the part "7ab@" after the K and one for the
    // field. In the "Carte" case byte 0xFE opens a field name just as '<' does.
    struct Case {
        const char* name;
        std::vector<Ref> refs;
    } frames[] = {
        {"\xB5@<<3>>", {{1, "\xB5@<<3>>", "", 0}}},
        {"Y12@a", {{1, "Y12@a", "", 4}}},
        {"K7ab@<Nom>", {{1, "K7ab@<Nom>", "7ab@", 5}, {1, "K7ab@<Nom>", "Nom", 0}}},
        {"Carte@\xFEPrenom>", {{1, "Carte@\xFEPrenom>", "Prenom", 0}}},
        {"", {}},
    };
    for (const Case& c : frames) {
        NamedFrame f(c.name, "<Ignored>");
        EXPECT_EQ(Collect(f), c.refs) << c.name;
    }

    Group group;
    group.SetInternalName("Groupe@1");
    Named(&group, "\xA3", TRUE);
    Named(&group, "Maximum", TRUE);
    Named(&group, "MaxMask", TRUE);
    Named(&group, "Forme");
    Named(&group, "");
    // Children are reported before the group itself, pictures as kind 2 and other objects as kind
    // 4. The picture named "\xA3" and the shape without a name yield nothing.
    EXPECT_EQ(Collect(group), (std::vector<Ref>{{2, "Maximum", "", 1},
                                                {2, "MaxMask", "", 0},
                                                {4, "Forme", "", 0},
                                                {4, "Groupe@1", "", 0}}));
}

TEST(Names, MergeTextAndHooks)
{
    Group group;
    Named(&group, "a");
    AddTail(&group, new NamedFrame("b", "Texte"));
    // Starts with other text to show that the call overwrites its argument.
    CString text("avant");
    group.GetMergeText(text);
    EXPECT_EQ(text, CString("Texte")); // the last child's answer
    EXPECT_FALSE(group.MergeHook("a", "b", 0));
}

// The field number is read from digits only, for a field the source has.
TEST(Names, PictureFieldNumbersOutsideTheSourceGiveNoValue)
{
    pavo_test::ScratchDir dir;
    const QString picture = dir.file("photo.png");
    // An empty file is enough, as the recording document never opens it.
    QFile(picture).open(QIODevice::WriteOnly);
    // A null path stands for the real picture file, while "" means that a picture is requested
    // with an empty path.
    struct Case {
        const char* name;
        int keepMissing;
        int built; // CreatePictureObject calls
        const char* path;
    } cases[] = {
        {"P@<<1>>", 0, 1, nullptr},
        {"P@<<2>>", 0, 0, ""},  // beyond the source's two fields
        {"P@<<-1>>", 0, 0, ""}, // not a number of digits
        {"P@<<1x>>", 0, 0, ""},
        {"P@<<99999999999>>", 0, 0, ""},
        {"P@<<7>>", 1, 1, ""},  // missing pictures kept: built empty
        {"P@<<0>>", 0, 0, ""},  // the value is a folder
    };
    for (const Case& c : cases) {
        // A merge changes the group's children, so each case gets a scene of its own.
        FieldScene scene(c.name);
        // Field 0 is a folder and field 1 the picture file, so "P@<<1>>" is the number that leads
        // to a file.
        scene.AddValue(CString::FromQString(dir.path()));
        scene.AddValue(CString::FromQString(picture));
        scene.source.m_nKeepMissingPictures = c.keepMissing;
        scene.pField->ApplyMergeRecord(&scene.source, nullptr);
        // Must be an ASSERT, since m_built[0] is read next.
        ASSERT_EQ(int(scene.doc.m_built.size()), c.built) << c.name;
        if (c.built) {
            EXPECT_EQ(scene.doc.m_built[0],
                      c.path ? CString(c.path) : CString::FromQString(picture)) << c.name;
        }
        // The old picture went; a copy of the frame, named as the picture was, is at the head.
        EXPECT_EQ(scene.pField->GetChildCount(), 2) << c.name;
        POSITION pos = scene.pField->GetFirstChildPosition(nullptr);
        CDraw* pHead = scene.pField->GetNextChild(&pos);
        EXPECT_EQ(pHead->GetInternalName(), CString("Ancienne photo")) << c.name;
        if (c.built) {
            // The frame handed to the document is the new copy at the head, not the original
            // "Cadre photo".
            EXPECT_EQ(scene.doc.m_frames[0], pHead) << c.name;
        }
    }
}

TEST(Names, PictureFieldNamesWithoutNumberChangeNothing)
{
    FieldScene scene("P@Nom");
    scene.pField->ApplyMergeRecord(&scene.source, nullptr);
    EXPECT_EQ(scene.pField->GetChildCount(), 2);
    EXPECT_TRUE(scene.doc.m_built.empty());
    // The count alone would also be 2 after a merge; "Cadre photo" still at the head proves that
    // nothing was exchanged.
    POSITION pos = scene.pField->GetFirstChildPosition(nullptr);
    EXPECT_EQ(scene.pField->GetNextChild(&pos)->GetInternalName(), CString("Cadre photo"));
}

TEST(Names, ResourcePictureValuesStayInsideTheResources)
{
    pavo_test::ScratchDir dir;
    QDir().mkpath(dir.file("res/ILLUS/ANIMAUX"));
    // The value below spells the name "chat.png", so the lookup must find it regardless of case.
    QFile(dir.file("res/ILLUS/ANIMAUX/CHAT.PNG")).open(QIODevice::WriteOnly);
    // This file really exists where the climbing paths lead: from res/ILLUS two steps up, or from
    // res/ILLUS/ANIMAUX three steps up. Their refusal therefore does not come from an absent file.
    QFile(dir.file("secret.png")).open(QIODevice::WriteOnly);
    QFile::link(dir.file("secret.png"), dir.file("res/ILLUS/ANIMAUX/LIEN.PNG"));
    CTavixApp app;
    app.m_content.m_installFolder = CString::FromQString(dir.file("res/"));
    // A resource not found asks for the content volume: declined.
    CMessageBoxScript boxes({IDCANCEL, IDCANCEL, IDCANCEL, IDCANCEL, IDCANCEL, IDCANCEL});
    struct Case {
        const char* value;
        bool built;
    } cases[] = {
        {"\xA3\\ANIMAUX\\chat.png", true},
        {"\xA3\\ANIMAUX\\LIEN.PNG", false},   // a link that leads outside
        {"\xA3\\..\\..\\secret.png", false},  // climbing out
        {"\xA3\\ANIMAUX\\..\\..\\..\\secret.png", false},
    };
    for (const Case& c : cases) {
        FieldScene scene("P@<<0>>");
        scene.AddValue(CString(c.value));
        scene.pField->ApplyMergeRecord(&scene.source, nullptr);
        EXPECT_EQ(scene.doc.m_built.size(), c.built ? 1u : 0u) << c.value;
        // EXPECT_EQ does not stop the test, so the size is checked again before the first element
        // is read.
        if (c.built && !scene.doc.m_built.empty()) {
            EXPECT_TRUE(scene.doc.m_built[0].ToQString().startsWith(dir.file("res/"))) << c.value;
        }
    }
}

TEST(Names, UpdateFieldsAppliesTheDocumentsSource)
{
    FieldScene scene("\xB5@<<0>>");
    scene.AddValue(CString("absent.png"));
    // "absent.png" does not exist; keeping such pictures is what lets the second update make a
    // request.
    scene.source.m_nKeepMissingPictures = 1;
    EXPECT_TRUE(scene.pField->UpdateFields()); // a field, even without a data source
    EXPECT_TRUE(scene.doc.m_built.empty());
    scene.doc.m_pMergeSource = &scene.source;
    EXPECT_TRUE(scene.pField->UpdateFields());
    EXPECT_EQ(scene.doc.m_built.size(), 1u);
    // The source is destroyed before the document, being declared after it, so the document must
    // not keep the pointer.
    scene.doc.m_pMergeSource = nullptr;
}
