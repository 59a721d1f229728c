// Saved-object files (header, preview, one object) and the import of a
// document's pages as an undoable task.
#include "document/CTavixDoc.h"

#include "drawing/CSurface.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CMemFile.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/imaging/LeadFile.h"
#include "platform/win/AfxMessageBox.h"
#include "document/CUserServices.h"
#include "undo/CImportQVSFileTask.h"
#include "tests/common/TestUtil.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/document/RawFiles.h"
#include "tests/common/QuietUserServices.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using document_test::Name;

namespace {

using Bytes = std::vector<BYTE>;

// Stores the object alone through an archive in memory and returns the raw bytes. Two objects then
// count as equal when they would be stored identically, whatever their pointers.
Bytes ObjectBytes(CDraw* pObject)
{
    CMemFile file;
    {
        // The archive buffers its writes, so it is closed before the file's length is taken below;
        // earlier, the length could miss the last bytes.
        CArchive ar(&file, CArchive::store);
        ar << pObject;
        ar.Close();
    }
    Bytes out(size_t(file.GetLength()));
    // Storing left the file position at the end, so it goes back to the start before reading.
    file.Seek(0, CFile::begin);
    file.Read(out.data(), UINT(out.size()));
    return out;
}

// A surface twice as wide as high.
std::unique_ptr<CSurface> WideSurface()
{
    auto surface = std::make_unique<CSurface>();
    // The rectangle is 200000 by 100000 units. This 2:1 ratio is what the preview test relies on
    // for its 130 by 65 pixels.
    const std::vector<POINT> points = {{0, 0}, {200000, 0}, {200000, 100000}, {0, 100000}};
    const int counts[] = {4};
    surface->BuildPolygons(points.data(), counts, 1, nullptr, 1, -1);
    return surface;
}

// Members are destroyed in reverse order, so the document goes first, while the application and
// the scratch directory still exist.
struct SavedObject : ::testing::Test {
    document_test::NoPrinterApp app;
    pavo_test::ScratchDir dir;
    CTavixDoc doc;
};

TEST_F(SavedObject, WideObjectHasAWidePreviewAndComesBackEqual)
{
    // Both values of the compression setting must give the same header, preview and object. Each
    // pass has its own file name, so the second never reads what the first wrote.
    for (int compress : {0, 1}) {
        app.app.m_defaults.m_compressFile = compress;
        const QString path = dir.file(QStringLiteral("forme%1.qvx").arg(compress));
        auto surface = WideSurface();
        ASSERT_TRUE(doc.SaveObjectFile(Name(path), surface.get()));

        // Header, then the preview: a TIFF 130 pixels wide, half as high.
        CFile* pFile = doc.GetFile(Name(path), CFile::modeRead, nullptr);
        ASSERT_NE(pFile, nullptr);
        {
            // The inner scope ends the archive before its file is handed back to ReleaseFile.
            CArchive ar(pFile, CArchive::load);
            CString product, version;
            DWORD size = 0;
            // The reads follow the stored order: two strings, then the byte count of the TIFF that
            // comes right after.
            ar >> product >> version >> size;
            EXPECT_EQ(product, CString("Pavonel Brisko Direvizare"));
            EXPECT_EQ(version, CString("Version 5.11"));
            std::vector<char> tiff(size);
            ASSERT_EQ(ar.Read(tiff.data(), size), size);
            struct_LEAD_Bitmap preview;
            ASSERT_EQ(L_LoadBitmapMemory(tiff.data(), size, &preview), SUCCESS);
            EXPECT_EQ(preview.Width, 130);
            // 130 pixels for 200000 units of width leave 65 for the 100000 units of height.
            EXPECT_EQ(preview.Height, 65);
            L_FreeBitmap(&preview);
            ar.Close();
        }
        doc.ReleaseFile(pFile, TRUE);

        std::unique_ptr<CDraw> back(doc.LoadObjectFile(Name(path)));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(ObjectBytes(back.get()), ObjectBytes(surface.get()));
    }
}

TEST_F(SavedObject, OlderOrForeignFilesLoadNothingAndSaySo)
{
    // The first case differs in product and version, the second in the version alone, so a known
    // product name is not enough to be accepted.
    struct Case {
        const char* what;
        const char* product;
        const char* version;
    } cases[] = {
        {"version 3.1", "Pavonel Print Software 150", "Version 3.1"},
        {"unknown version", "Pavonel Brisko Direvizare", "Version 9.9"},
    };
    for (const Case& c : cases) {
        const QString path = dir.file("ancien.qvx");
        {
            // Both cases use the same path; modeCreate empties the file left by the previous case.
            CFile* pFile = doc.GetFile(Name(path), CFile::modeCreate | CFile::modeReadWrite, nullptr);
            ASSERT_NE(pFile, nullptr);
            CArchive ar(pFile, CArchive::store);
            auto surface = WideSurface();
            // A preview size of 0 means that the object follows the header directly. The object is
            // stored whole, so the file is not refused for being cut short.
            ar << CString(c.product) << CString(c.version) << DWORD(0);
            ar << static_cast<CDraw*>(surface.get());
            ar.Close();
            doc.ReleaseFile(pFile, FALSE);
        }
        // Made anew for each case, so the count of one covers only the load below.
        CMessageBoxScript boxes;
        EXPECT_EQ(doc.LoadObjectFile(Name(path)), nullptr) << c.what;
        EXPECT_EQ(boxes.Count(), 1) << c.what;
    }
}

TEST_F(SavedObject, WriteAndReadFailuresAreReported)
{
    auto surface = WideSurface();
    {
        CMessageBoxScript boxes;
        // The directory "absent" is never created, so the file cannot be opened for writing.
        EXPECT_FALSE(doc.SaveObjectFile(Name(dir.file("absent/forme.qvx")), surface.get()));
        EXPECT_EQ(boxes.Count(), 1);
    }
    QFile cut(dir.file("coupe.qvx"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Each string is preceded by its length: 0x19 is 25 and 0x0c is 12. With the two closing bytes
    // that makes 1 + 25 + 1 + 12 + 2 = 41, so the file ends halfway through the four-byte preview
    // size.
    cut.write("\x19Pavonel Brisko Direvizare\x0cVersion 5.11\xff\xff", 41);
    cut.close();
    // The first name fails on opening, the second while its header is being read. Each must give
    // null and exactly one message.
    for (const char* name : {"absent.qvx", "coupe.qvx"}) {
        CMessageBoxScript boxes;
        EXPECT_EQ(doc.LoadObjectFile(Name(dir.file(name))), nullptr) << name;
        EXPECT_EQ(boxes.Count(), 1) << name;
    }
}

// The frame's side: the questions asked (answered Yes).
class ImportFrame : public QuietUserServices {
public:
    // Registers itself for as long as it lives and clears the registration on destruction, so no
    // pointer to a dead frame stays behind after a test.
    ImportFrame() { SetUserServices(this); }
    ~ImportFrame() override { SetUserServices(nullptr); }
    // The comma expression counts the call first, then returns IDYES. Plain notices are counted as
    // well as real questions.
    int ShowMessage(UINT, UINT) override { return ++questions, IDYES; }
    int ShowMessage(const CString&, UINT) override { return ++questions, IDYES; }

    int questions = 0;
};

// The command asks whether the other file's merge link replaces this one's
// and passes the answer: the task asks nothing, on redo neither, and undo
// gives the former link back.
TEST_F(SavedObject, ImportedLinkReplacedAndGivenBack)
{
    // Set before OnNewDocument, which takes its page count from this default.
    app.app.m_defaults.m_nbPages = 2;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_strMergePath = "/data/adresses.csv";
    doc.m_nMergeFields = 2;
    auto* other = new CTavixDoc;
    ASSERT_TRUE(other->OnNewDocument());
    other->m_strMergePath = "/data/clients.csv";
    other->m_nMergeFields = 4;
    ImportFrame frame;
    // The other link's data file is missing: told each time, ours kept.
    doc.m_taskStack.AddTask(new CImportQVSFileTask(&doc, other, TRUE));
    EXPECT_EQ(doc.GetPageCount(), 4);
    EXPECT_EQ(doc.GetDataSourcePath(), CString("/data/adresses.csv"));
    // One message for the first run. The total is 2 after the redo, so undoing shows none.
    EXPECT_EQ(frame.questions, 1);
    ASSERT_TRUE(doc.m_taskStack.Undo());
    EXPECT_EQ(doc.GetPageCount(), 2);
    EXPECT_EQ(doc.GetDataSourcePath(), CString("/data/adresses.csv"));
    EXPECT_EQ(doc.m_nMergeFields, 2);
    ASSERT_TRUE(doc.m_taskStack.Redo());
    EXPECT_EQ(doc.GetPageCount(), 4);
    EXPECT_EQ(doc.GetDataSourcePath(), CString("/data/adresses.csv"));
    EXPECT_EQ(frame.questions, 2);
}


TEST_F(SavedObject, ImportedPagesFollowUndoAndRedo)
{
    app.app.m_defaults.m_nbPages = 2;
    ASSERT_TRUE(doc.OnNewDocument());
    auto* other = new CTavixDoc;
    // Changed only after doc has its two pages, so the other document gets three and the sum of 5
    // shows which pages came from where.
    app.app.m_defaults.m_nbPages = 3;
    ASSERT_TRUE(other->OnNewDocument());
    other->m_strMergePath = "/data/adresses.csv";
    ImportFrame frame;
    // Kept to show that pages are moved, not copied: the same object must turn up at index 2, just
    // after doc's own two pages, with its document pointer switched over.
    const CPage* imported = other->GetPage(0);

    doc.m_taskStack.AddTask(new CImportQVSFileTask(&doc, other, FALSE));
    EXPECT_EQ(doc.GetPageCount(), 5);
    EXPECT_EQ(doc.m_nPageCount, 5);
    EXPECT_EQ(doc.GetPage(2), imported);
    EXPECT_EQ(imported->m_pDocument, &doc);
    // Offered to this one, which had none, but its data file is missing.
    EXPECT_EQ(frame.questions, 1);
    EXPECT_FALSE(doc.HasMergeLink());
    ASSERT_TRUE(doc.m_taskStack.Undo());
    EXPECT_EQ(doc.GetPageCount(), 2);
    // Undo must also restore the page's document pointer; otherwise the page would sit in one
    // document and point to another.
    EXPECT_EQ(imported->m_pDocument, other);
    ASSERT_TRUE(doc.m_taskStack.Redo());
    EXPECT_EQ(doc.GetPageCount(), 5);
    // The stack deletes the task, and the document its pages, each once.
}

} // namespace
