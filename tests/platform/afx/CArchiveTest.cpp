/*
 * Checks CArchive against byte streams written out by hand: numbers, strings, object and class
 * tags, schemas and the exceptions raised by damaged input. Store runs a writer over a memory file
 * and returns the bytes, Load runs a reader over given bytes, and LoadCause turns an archive
 * exception into its cause code. Most tests compare stored bytes with a literal, then load them
 * again and look at the objects. The last tests use a larger sample archive, compared with a
 * golden file, sent through a disk file and cut at each length.
 */
#include "platform/afx/CArchive.h"

#include "platform/afx/CArray.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CMemFile.h"
#include "tests/common/TestUtil.h"
#include "tests/common/ArchiveSample.h"

#include <QFile>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using Bytes = std::vector<BYTE>;

// Three tiny classes whose records are easy to write out by hand.
class CTinyA : public CObject {
    DECLARE_SERIAL(CTinyA)
public:
    // A CTinyA adds one byte after its tag, so in the streams below 0x01 0x80 0x33 is a whole
    // object: class tag, then m_b.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_b;
        else
            ar >> m_b;
    }
    BYTE m_b = 0;
};

class CTinyB : public CObject {
    DECLARE_SERIAL(CTinyB)
public:
    // The payload is two bytes, low byte first, so 0x2222 is stored as 0x22 0x22.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_w;
        else
            ar >> m_w;
    }
    WORD m_w = 0;
};

// Versionable: asks for the stored schema twice while reading.
class CTinyV : public CObject {
    DECLARE_SERIAL(CTinyV)
public:
    // Nothing is written when storing, so a CTinyV after the first takes two bytes in the stream,
    // its class tag.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsLoading()) {
            // The first call hands over the stored schema and uses it up; the second then gets
            // UINT(-1). Both are kept so that a test can compare them.
            m_first = ar.GetObjectSchema();
            m_second = ar.GetObjectSchema();
        }
    }
    UINT m_first = 0;
    UINT m_second = 0;
};

// The schema is the word after the 0xFFFF new-class tag. VERSIONABLE_SCHEMA is a flag that does
// not reach the stream: CTinyV is stored with 0x05 0x00. Without that flag a differing number is
// refused, as the "another schema" case shows for CTinyA. All three names have six letters, hence
// the 0x06 0x00 in their class records.
IMPLEMENT_SERIAL(CTinyA, CObject, 1)
IMPLEMENT_SERIAL(CTinyB, CObject, 2)
IMPLEMENT_SERIAL(CTinyV, CObject, VERSIONABLE_SCHEMA | 5)

namespace {

Bytes Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        // The archive lives in an inner scope so that it is gone before the file's buffer is taken
        // away.
        CArchive ar(&file, CArchive::store);
        write(ar);
        // The archive buffers its output; closing it moves the remaining bytes into the file, and
        // the length read below depends on that.
        ar.Close();
    }
    // The length has to be read before Detach, which takes the buffer from the file. From then on
    // the buffer belongs to this function, which copies it and frees it.
    const auto n = size_t(file.GetLength());
    BYTE* data = file.Detach();
    Bytes bytes(data, data + n);
    std::free(data);
    return bytes;
}

// The bytes are taken by value because CMemFile wants a writable buffer and works directly on it.
// The copy outlives both the file and the archive, which is destroyed first as the last one
// declared.
void Load(Bytes bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// The archive exception's cause when reading bytes, or -1 when none came.
int LoadCause(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    // Exceptions of other types pass through and fail the test, so they cannot be mistaken for a
    // cause.
    try {
        Load(bytes, read);
    } catch (CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The terminating zero is left out, since class names and strings in the stream carry a length
// instead.
Bytes Text(const char* s)
{
    return Bytes(s, s + std::strlen(s));
}

} // namespace

TEST(CArchive, NumbersAreLittleEndian)
{
    const Bytes bytes = Store([](CArchive& ar) {
        ar << BYTE(0x12) << WORD(0x3456) << LONG(-2) << DWORD(0x89ABCDEF) << 1.5f << -2.0;
    });
    // The signed -2 becomes FE FF FF FF. 1.5f is 0x3FC00000 and gives 00 00 C0 3F; -2.0 is
    // 0xC000000000000000 and gives seven zeros and C0. With 1 + 2 + 4 + 4 + 4 + 8 bytes the total
    // is 23, so no padding is written.
    const Bytes expected = {0x12, 0x56, 0x34, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD, 0xAB, 0x89,
                            0x00, 0x00, 0xC0, 0x3F, 0, 0, 0, 0, 0, 0, 0x00, 0xC0};
    EXPECT_EQ(bytes, expected);
    Load(bytes, [](CArchive& ar) {
        BYTE b;
        WORD w;
        LONG l;
        DWORD dw;
        float f;
        double d;
        ar >> b >> w >> l >> dw >> f >> d;
        EXPECT_EQ(b, 0x12);
        EXPECT_EQ(w, 0x3456);
        EXPECT_EQ(l, -2);
        EXPECT_EQ(dw, 0x89ABCDEFu);
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(d, -2.0);
    });
}

TEST(CArchive, StringLengthForms)
{
    struct Case {
        int length;
        Bytes prefix;
    };
    // Lengths up to 254 take one byte. Then 0xFF announces a word, and 0xFF 0xFFFF a double word.
    // 65534 must already use the double word, because the word 0xFFFE marks a wide string. 70000
    // is 0x00011170, stored as 70 11 01 00.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const CString text('q', c.length);
        const Bytes bytes = Store([&](CArchive& ar) { ar << text; });
        ASSERT_EQ(bytes.size(), c.prefix.size() + size_t(c.length));
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + ptrdiff_t(c.prefix.size())), c.prefix);
        // For the empty string the last byte is the length itself, 0x00, so it must not be 'q'.
        EXPECT_EQ(bytes.back() == 'q', c.length > 0);
        Load(bytes, [&](CArchive& ar) {
            CString back;
            ar >> back;
            EXPECT_TRUE(back == text);
        });
    }
}

TEST(CArchive, WideStringIsReadIntoTheCodePage)
{
    // 0xFF 0xFFFE: UTF-16 follows, length 3: "Aé€" -> 41 E9 80 in code page 1252.
    const Bytes wide = {0xFF, 0xFE, 0xFF, 0x03, 'A', 0, 0xE9, 0, 0xAC, 0x20};
    Load(wide, [](CArchive& ar) {
        CString s;
        ar >> s;
        EXPECT_EQ(s.str(), "A\xE9\x80");
    });
    // A wide string with the long length form: 0xFF 0xFFFE 0xFF 0x0100.
    Bytes longWide = {0xFF, 0xFE, 0xFF, 0xFF, 0x00, 0x01};
    // The length counts UTF-16 units, not bytes: 256 units are 512 bytes here and become 256
    // characters.
    for (int i = 0; i < 256; ++i)
        longWide.insert(longWide.end(), {'z', 0});
    Load(longWide, [](CArchive& ar) {
        CString s;
        ar >> s;
        EXPECT_EQ(s.GetLength(), 256);
    });
}

TEST(CArchive, ObjectTagsClassRecordsAndBackReferences)
{
    // Back-references go by address, so adding a1 to the list twice must store its contents once.
    CTinyA a1, a2;
    CTinyB b;
    a1.m_b = 0x11;
    b.m_w = 0x2222;
    a2.m_b = 0x33;
    CObList list;
    for (CObject* p : {static_cast<CObject*>(&a1), static_cast<CObject*>(&b),
                       static_cast<CObject*>(&a2), static_cast<CObject*>(&a1)})
        list.AddTail(p);

    const Bytes bytes = Store([&](CArchive& ar) {
        list.Serialize(ar);
        ar << static_cast<CObject*>(nullptr);
    });
    // Classes and objects share one counter: CTinyA 1, a1 2, CTinyB 3, b 4, a2 5.
    const Bytes expected = Concat({
        {0x04, 0x00},                                             // count
        {0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, Text("CTinyA"), {0x11}, // new class, a1
        {0xFF, 0xFF, 0x02, 0x00, 0x06, 0x00}, Text("CTinyB"), {0x22, 0x22},
        {0x01, 0x80, 0x33},                                       // class 1 again, a2
        {0x02, 0x00},                                             // a1 seen before
        {0x00, 0x00},                                             // null object
    });
    EXPECT_EQ(bytes, expected);

    Load(bytes, [](CArchive& ar) {
        CObList back;
        back.Serialize(ar);
        // Starts as a non-null value so the check proves that reading a null tag overwrites the
        // pointer.
        CObject* null = reinterpret_cast<CObject*>(1);
        ar >> null;
        EXPECT_EQ(null, nullptr);
        ASSERT_EQ(back.GetCount(), 4);
        POSITION pos = back.GetHeadPosition();
        auto* r1 = static_cast<CTinyA*>(back.GetNext(pos));
        auto* rb = static_cast<CTinyB*>(back.GetNext(pos));
        auto* r2 = static_cast<CTinyA*>(back.GetNext(pos));
        EXPECT_EQ(back.GetNext(pos), r1); // the same object, not a copy
        EXPECT_TRUE(r1->IsKindOf(RUNTIME_CLASS(CTinyA)) && rb->IsKindOf(RUNTIME_CLASS(CTinyB)));
        EXPECT_EQ(r1->m_b, 0x11);
        EXPECT_EQ(rb->m_w, 0x2222);
        EXPECT_EQ(r2->m_b, 0x33);
        // The list does not delete its elements. The fourth entry is r1 again, so three deletes
        // free everything.
        delete r1;
        delete rb;
        delete r2;
    });
}

TEST(CArchive, IndicesFrom0x7FFFUseTheLongTag)
{
    // Sized once and never grown, so each object keeps its own address, which is its identity for
    // the archive. Object i gets index i + 2.
    std::vector<CTinyA> objects(0x8000);
    CTinyB b;
    const Bytes bytes = Store([&](CArchive& ar) {
        for (CTinyA& a : objects)
            ar << &a;           // CTinyA is 1, the objects 2 .. 0x8001
        ar << &objects[0x7FFC]; // 0x7FFE, the last short tag
        ar << &objects[0x7FFD]; // 0x7FFF, the first long one
        ar << &b;               // new class 0x8002, b 0x8003
        ar << &b;
        ar << &objects.front(); // 2
    });
    // These are the bytes written after the loop. The long form is the word 0x7FFF followed by the
    // index as a double word, so 0x8003 becomes FF 7F 03 80 00 00. A new class still starts with
    // 0xFFFF, however high the counter is.
    const Bytes tail = Concat({
        {0xFE, 0x7F},
        {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00},
        {0xFF, 0xFF, 0x02, 0x00, 0x06, 0x00}, Text("CTinyB"), {0x00, 0x00},
        {0xFF, 0x7F, 0x03, 0x80, 0x00, 0x00},
        {0x02, 0x00},
    });
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(Bytes(bytes.end() - ptrdiff_t(tail.size()), bytes.end()), tail);

    // A class seen before, past 0x7FFF: 0x7FFF and 0x80000000 | index.
    Bytes withBigClassTag = bytes;
    // The double word is 0x80008002: the top bit says class, the rest is index 0x8002, CTinyB. The
    // two 0x44 bytes are the payload of a new object.
    withBigClassTag.insert(withBigClassTag.end(), {0xFF, 0x7F, 0x02, 0x80, 0x00, 0x80, 0x44, 0x44});
    Load(withBigClassTag, [&](CArchive& ar) {
        std::vector<CObject*> read;
        // Six reads follow the first 0x8000: two CTinyA back-references, b, b again, the first
        // object, and the CTinyB appended above.
        for (size_t i = 0; i < objects.size() + 6; ++i) {
            CObject* p = nullptr;
            ar >> p;
            read.push_back(p);
        }
        EXPECT_EQ(read[0x7FFC], read[0x8000]);
        EXPECT_EQ(read[0x7FFD], read[0x8001]);
        EXPECT_EQ(read[0x8002], read[0x8003]);
        EXPECT_EQ(read[0], read[0x8004]);
        EXPECT_EQ(static_cast<CTinyB*>(read[0x8005])->m_w, 0x4444);
        // Back-references put the same pointer in the vector more than once; the set makes sure
        // each object is deleted once.
        std::set<CObject*> distinct(read.begin(), read.end());
        for (CObject* p : distinct)
            delete p;
    });
}

TEST(CArchive, VersionableSchemaIsGivenOnceAndOverridesApplyPerSave)
{
    CTinyV v;
    const Bytes current = Store([&](CArchive& ar) { ar << &v; });
    EXPECT_EQ(Bytes(current.begin(), current.begin() + 4), (Bytes{0xFF, 0xFF, 0x05, 0x00}));

    CTinyV v2;
    const Bytes older = Store([&](CArchive& ar) {
        // The schema is stored in the class record, which goes out with the first object, so the
        // override has to be set before that.
        ar.SetStoreSchema(RUNTIME_CLASS(CTinyV), 3);
        ar << &v << &v2;
    });
    EXPECT_EQ(older, Concat({{0xFF, 0xFF, 0x03, 0x00, 0x06, 0x00}, Text("CTinyV"), {0x01, 0x80}}));
    Load(older, [](CArchive& ar) {
        CObject *p1, *p2;
        ar >> p1 >> p2;
        auto* r1 = static_cast<CTinyV*>(p1);
        auto* r2 = static_cast<CTinyV*>(p2);
        EXPECT_EQ(r1->m_first, 3u);
        EXPECT_EQ(r1->m_second, UINT(-1));
        EXPECT_EQ(r2->m_first, 3u); // each object gets the class's stored schema
        // Outside an object's Serialize there is no schema to hand out.
        EXPECT_EQ(ar.GetObjectSchema(), UINT(-1));
        delete r1;
        delete r2;
    });
}

TEST(CArchive, ListCountOf70000)
{
    CObList list;
    for (int i = 0; i < 70000; ++i)
        list.AddTail(static_cast<CObject*>(nullptr));
    const Bytes bytes = Store([&](CArchive& ar) { list.Serialize(ar); });
    // Counts from 0xFFFF up are stored as the word 0xFFFF and a double word, 6 bytes in all. Each
    // null element adds a two-byte zero tag.
    ASSERT_EQ(bytes.size(), 6u + 2 * 70000);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 6), (Bytes{0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}));
    Load(bytes, [](CArchive& ar) {
        CObList back;
        back.Serialize(ar);
        EXPECT_EQ(back.GetCount(), 70000);
    });

    CStringArray strings;
    strings.Add("un");
    strings.Add("");
    // A string array stores a count word and then each string with its own length, so the empty
    // string is a single 0x00.
    const Bytes sb = Store([&](CArchive& ar) { strings.Serialize(ar); });
    EXPECT_EQ(sb, (Bytes{0x02, 0x00, 0x02, 'u', 'n', 0x00}));
}

TEST(CArchive, DamagedStreamsRaiseTheirCause)
{
    const Bytes classA = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, Text("CTinyA")});
    auto readObject = [](CArchive& ar) {
        CObject* p = nullptr;
        ar >> p;
        delete p;
    };
    // The typed operator must compare the object's class with CTinyB, both for a new object and
    // for a back-reference.
    auto readTypedB = [](CArchive& ar) {
        CTinyB* p = nullptr;
        ar >> p;
        delete p;
    };
    // The first object is intact and belongs to the caller, so it has to be freed even when the
    // second read throws.
    auto readTwo = [](CArchive& ar) {
        CObject *p1 = nullptr, *p2 = nullptr;
        ar >> p1;
        try {
            ar >> p2;
        } catch (...) {
            delete p1;
            throw;
        }
        delete p1;
        delete p2;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        std::function<void(CArchive&)> read;
        int cause;
    };
    // In streams starting with classA the class is index 1 and its object index 2. So tag 0x8002
    // asks for a class and finds an object, while tag 0x0001 asks for an object and finds a class.
    // The too-long name has length 0x1000 with no name bytes after it; badClass instead of
    // endOfFile shows that the length is checked before the name is read.
    const Case cases[] = {
        {"unknown class", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00}, Text("CNone")}), readObject,
         CArchiveException::badClass},
        {"class name too long", {0xFF, 0xFF, 0x01, 0x00, 0x00, 0x10}, readObject,
         CArchiveException::badClass},
        {"not a serialisable class", Concat({{0xFF, 0xFF, 0xFF, 0xFF, 0x05, 0x00}, Text("CFile")}),
         readObject, CArchiveException::badClass},
        {"another schema", Concat({{0xFF, 0xFF, 0x02, 0x00, 0x06, 0x00}, Text("CTinyA"), {0}}),
         readObject, CArchiveException::badSchema},
        {"typed read of another class", Concat({classA, {0x11}}), readTypedB,
         CArchiveException::badClass},
        {"typed back-reference to another class", Concat({classA, {0x11, 0x02, 0x00}}),
         [](CArchive& ar) {
             // This read succeeds and makes the CTinyA at index 2. The typed read then meets a
             // reference to it and throws, and the object is still ours to delete.
             CObject* p = nullptr;
             ar >> p;
             CTinyB* b = nullptr;
             try {
                 ar >> b;
             } catch (...) {
                 delete p;
                 throw;
             }
         },
         CArchiveException::badClass},
        {"object not seen yet", {0x05, 0x00}, readObject, CArchiveException::badIndex},
        {"long object tag not seen", {0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00}, readObject,
         CArchiveException::badIndex},
        {"class not seen yet", {0x01, 0x80}, readObject, CArchiveException::badIndex},
        {"class index naming an object", Concat({classA, {0x11, 0x02, 0x80}}), readTwo,
         CArchiveException::badIndex},
        {"object index naming a class", Concat({classA, {0x11, 0x01, 0x00}}), readTwo,
         CArchiveException::badIndex},
        {"object cut short", classA, readObject, CArchiveException::endOfFile},
        {"string longer than the stream", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'},
         [](CArchive& ar) {
             CString s;
             ar >> s;
         },
         CArchiveException::endOfFile},
        {"list count larger than the stream", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00},
         [](CArchive& ar) {
             CObList list;
             list.Serialize(ar);
         },
         CArchiveException::endOfFile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadCause(c.bytes, c.read), c.cause) << c.what;
}

TEST(CArchive, ExceptionNamesTheFile)
{
    // The file is empty, so the first byte read already runs past its end.
    CMemFile file;
    file.SetFilePath("/tmp/doc.qvs");
    CArchive ar(&file, CArchive::load);
    try {
        BYTE b;
        ar >> b;
        FAIL() << "no exception";
    } catch (CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        EXPECT_EQ(e.m_strFileName.str(), "/tmp/doc.qvs");
    }
}

TEST(CArchive, DeepNestingIsRefusedAndFreed)
{
    // A node whose only child is a node whose only child is ... 5000 deep.
    const Bytes body = {0x01, 'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x00};
    Bytes bytes = Concat({{0xFF, 0xFF, 0x03, 0x00, 0x0B, 0x00}, Text("CSampleNode"), body});
    // The class is index 1, so each further node needs just the tag 0x8001 and its body. The
    // innermost node still announces a child that is not there: a reader without a depth limit
    // would end in endOfFile, so badIndex below shows that the depth was refused.
    for (int i = 0; i < 5000; ++i)
        bytes = Concat({bytes, {0x01, 0x80}, body});
    auto readObject = [](CArchive& ar) {
        CObject* p = nullptr;
        ar >> p;
    };
    EXPECT_EQ(LoadCause(bytes, readObject), CArchiveException::badIndex);
    EXPECT_TRUE(pavo_test::SamplePool().empty()); // every node made was deleted
}

namespace {

Bytes SampleBytes()
{
    return Store([](CArchive& ar) { pavo_test::WriteSampleArchive(ar); });
}

// The text is in code page 1252, where \xE9 is one byte, and is compared byte for byte.
std::string SampleDescription()
{
    return "Pavonel Brisko Direvizare|Version 5.11|2\n"
           "node Page 1 1 0.125\n"
           "  leaf 7 3.5 partag\xE9 12\n"
           "  leaf 300 150 " + std::string(300, 'x') + " 49\n"
           "  node Groupe -42 -5.25\n"
           "    leaf 9 4.5  14\n"
           "    null\n"
           "node Page 2 2 0.25 linked\n"
           "  leaf 7 3.5 partag\xE9 12\n";
}

} // namespace

TEST(CArchive, SampleMatchesItsGoldenFileAndReadsBack)
{
    QFile golden(pavo_test::DataFile("sample.arc"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray expected = golden.readAll();
    const Bytes bytes = SampleBytes();
    // Bytes are compared before the sample is read back, so a change in the written format shows
    // up separately from a reading fault.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), expected);

    std::string description;
    Load(bytes, [&](CArchive& ar) { description = pavo_test::ReadSampleArchive(ar); });
    EXPECT_EQ(description, SampleDescription());
}

TEST(CArchive, SampleRoundTripsThroughAPlainFile)
{
    pavo_test::ScratchDir dir;
    const CString path = CString::FromUtf8(dir.fileUtf8("sample.qvs"));
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        pavo_test::WriteSampleArchive(ar);
        // The archive has to be closed before the file, because closing writes its buffered bytes
        // into that file.
        ar.Close();
        file.Close();
    }
    // Read through QFile, so the check sees what is on disk and does not depend on CFile's own
    // reading.
    QFile written(dir.file("sample.qvs")), golden(pavo_test::DataFile("sample.arc"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly) && golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), golden.readAll());

    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    EXPECT_EQ(ar.GetFile(), &file);
    EXPECT_EQ(pavo_test::ReadSampleArchive(ar), SampleDescription());
}

TEST(CArchive, EveryTruncationEndsInEndOfFile)
{
    const Bytes bytes = SampleBytes();
    // Runs from the empty stream to one byte short of the whole; the full length is left out
    // because it reads without an exception.
    for (size_t n = 0; n < bytes.size(); ++n) {
        const Bytes cut(bytes.begin(), bytes.begin() + ptrdiff_t(n));
        EXPECT_EQ(LoadCause(cut, [](CArchive& ar) { pavo_test::ReadSampleArchive(ar); }),
                  CArchiveException::endOfFile) << "cut at " << n;
        // Checked after each cut, since an exception in the middle of an object must also free the
        // objects already made.
        EXPECT_TRUE(pavo_test::SamplePool().empty());
    }
}
