// The application clipboard: the formats a copy announces and renders only
// when asked, the private format's bytes, text line ends both ways, the
// ownership test, the page's paste of our objects, of private data, of text
// and of comma-separated values, and the question when the program ends.
#include "app/CMainFrame.h"
#include "document/CAppClipboard.h"
#include "drawing/CRectangle.h"
#include "drawing/CTmpGroup.h"
#include "graphictext/CTTBlock.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/Clipboard.h"
#include "resources/CommandIds.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "tests/view/ViewCommands.h"
#include "tests/view/ViewFixture.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "undo/CTaskStack.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <gtest/gtest.h>

using view_test::AddRect;
using view_test::Command;
using view_test::ViewScene;

namespace {

// Asks the clipboard afresh at each call, since a later copy replaces what it holds. The order of
// the list matters to the first test.
QStringList Offered() { return QGuiApplication::clipboard()->mimeData()->formats(); }

// Positions count 100,000 units to a millimetre, so the frame stands 30 mm from the page's left
// and top.
CTextRect* AddTextFrame(ViewScene& s, const char* text)
{
    auto* frame = view_test::Put(s, new CTextRect, 3000000, 3000000);
    frame->SetText(text);
    return frame;
}

// GetRect leaves out where the page has put the object. Adding the child offset gives canvas
// coordinates, which can be compared with CanvasPoint.
CRect CanvasRect(ViewScene& s, CDraw* object)
{
    POINT offset{};
    s.Page()->GetChildOffset(&offset, object);
    CRect rc;
    object->GetRect(&rc);
    rc.OffsetRect(offset.x, offset.y);
    return rc;
}

} // namespace

TEST(AppClipboard, ACopyAnnouncesItsFormatsAndRendersOnlyWhatIsAsked)
{
    ViewScene s;
    CTextRect* frame = AddTextFrame(s, "Bonjour");
    s.Page()->SelectObject(frame, FALSE);
    // Taken before the copy, so that the checks below measure a difference and do not depend on
    // what was rendered earlier.
    const int rendered = ClipboardRenderCount();
    Command(s, ID_EDIT_COPY);
    const QString ours = ClipboardMime(CAppClipboard::PrivateFormat());
    // Compares the first five formats and their order; formats after them would not fail the test.
    EXPECT_EQ(Offered().mid(0, 5), (QStringList{"image/x-wmf", "image/png", "image/bmp", ours, "text/plain"}));
    EXPECT_EQ(ClipboardRenderCount(), rendered); // announced, nothing built yet
    // The text itself is dropped: asking for it is what makes the clipboard render.
    QGuiApplication::clipboard()->text();
    EXPECT_EQ(ClipboardRenderCount(), rendered + 1); // the text only, no picture

    // A rectangle has no text to offer.
    s.Page()->SelectObject(AddRect(s, 1000000, 1000000), FALSE);
    // This copy replaces the frame's, so a text format left over from the first one would show
    // here.
    Command(s, ID_EDIT_COPY);
    EXPECT_FALSE(Offered().contains("text/plain"));
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasText());
}

TEST(AppClipboard, PicturesAndPrivateBytesOfARectangle)
{
    ViewScene s;
    CDraw* box = AddRect(s, 1000000, 1000000, 2540000, 1270000); // 1 x 0.5 inch
    s.Page()->SelectObject(box, FALSE);
    Command(s, ID_EDIT_COPY);

    // Pictures come out at 100 pixels an inch: 2540000 units are one inch, hence 100 pixels, and
    // 1270000 give 50.
    const QImage png = QImage::fromData(QGuiApplication::clipboard()->mimeData()->data("image/png"), "PNG");
    EXPECT_EQ(png.size(), QSize(100, 50));
    const QImage bmp = QImage::fromData(QGuiApplication::clipboard()->mimeData()->data("image/bmp"), "BMP");
    EXPECT_EQ(bmp.size(), QSize(100, 50));
    const QByteArray wmf = QGuiApplication::clipboard()->mimeData()->data("image/x-wmf");
    // A placeable metafile starts with a 22-byte header. Stopping here also keeps word() from
    // reading past the end of a short or empty array.
    ASSERT_GT(wmf.size(), 22);
    // Metafile words are little-endian: bytes E8 03 read as 0x03E8, which is 1000. The uchar casts
    // keep bytes above 0x7F from turning negative.
    auto word = [&](int at) { return int(uchar(wmf[at])) | int(uchar(wmf[at + 1])) << 8; };
    EXPECT_EQ(word(0), 0xCDD7); // placeable key
    EXPECT_EQ(word(10), 1000);  // right edge: the x extent at 1000 units an inch
    // The units per inch stand at byte 14; with the right edge also at 1000, the picture is one
    // inch wide.
    EXPECT_EQ(word(14), 1000);

    // The private bytes: product name, version, group flag, then the object.
    QByteArray bytes = GetClipboardBytes(CAppClipboard::PrivateFormat());
    // The file reads from the array's own buffer, so bytes must stay alive and unchanged while the
    // archive is in use.
    CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CString name, version;
    // Starts at a value that is not expected, so a flag that was never read cannot pass for 0.
    DWORD kind = 7;
    ar >> name >> version >> kind;
    EXPECT_EQ(name, CString("Pavonel Brisko Direvizare"));
    EXPECT_EQ(version, CString("Version 5.11"));
    EXPECT_EQ(kind, 0u);
    // ReadObject makes a new object that belongs to the caller, hence the unique_ptr.
    std::unique_ptr<CObject> back(ar.ReadObject(RUNTIME_CLASS(CDraw)));
    auto* line = dynamic_cast<CLine*>(back.get());
    ASSERT_NE(line, nullptr);
    CRect a, b;
    line->GetRect(&a);
    box->GetRect(&b);
    EXPECT_EQ(a, b);
}

TEST(AppClipboard, TextLineEndsAndOwnership)
{
    // The program's text has CR LF ends; the desktop's "\n".
    EXPECT_EQ(CAppClipboard::ConvertLineEnds("x\ry"), QByteArray("x\r\ny"));
    EXPECT_EQ(CAppClipboard::ConvertLineEnds("A\nB"), QByteArray("A\r\nB"));
    CAppClipboard clipboard;
    clipboard.ClaimText("A\rB");
    // CF_TEXT ends with a zero byte. The explicit length of 5 counts it: A, CR, LF, B and the
    // zero; without it the expected array would stop at 4.
    EXPECT_EQ(clipboard.RenderFormat(CF_TEXT), QByteArray("A\r\nB\0", 5));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("A\nB"));
    CString text;
    ASSERT_TRUE(clipboard.GetClipboardText(&text));
    // The same text has three forms: CR in the program, CR LF in CF_TEXT and LF on the desktop.
    // Reading it back must return to the first.
    EXPECT_EQ(text, CString("A\rB"));

    auto* box = new CRectangle;
    BuildRectangleObject(box, 0, 0, 1000000, 1000000, 1.0, CSettings(), FALSE);
    // The clipboard keeps this very object, as the pointer comparison below shows, so the test
    // does not delete it. 5 and 6 come back as the origin.
    clipboard.ClaimObject(box, 5, 6, 0);
    CDraw* copied = nullptr;
    CPoint origin;
    clipboard.GetCopiedObject(&copied, &origin);
    EXPECT_EQ(copied, box);
    EXPECT_EQ(origin, CPoint(5, 6));
    EXPECT_FALSE(CAppClipboard::IsPasteUnavailable());

    // Another program's text: ours answers as empty, its line ends become CR.
    QGuiApplication::clipboard()->setText("un\r\ndeux\ntrois\rquatre");
    CDraw* none = nullptr;
    // Null and (1, 2) are markers: once the clipboard belongs to another program, GetCopiedObject
    // must leave both arguments as they were.
    CPoint kept(1, 2);
    clipboard.GetCopiedObject(&none, &kept);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(kept, CPoint(1, 2));
    EXPECT_EQ(clipboard.GetCopiedObjectRect(nullptr), 0);
    ASSERT_TRUE(clipboard.GetClipboardText(&text));
    // CR LF counts as one break, so three different line ends give three CRs and no empty line.
    EXPECT_EQ(text, CString("un\rdeux\rtrois\rquatre"));
    EXPECT_FALSE(CAppClipboard::IsPasteUnavailable());
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(CAppClipboard::IsPasteUnavailable());

    // A clipboard object that goes away leaves formats nothing renders.
    {
        CAppClipboard gone;
        gone.ClaimText("x");
    }
    // Read only after the inner scope has closed: the text was announced but never asked for while
    // its clipboard object lived.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST(AppClipboard, CopiedCharactersKeepTheirLooksAndFieldsAndLeaveAsPlainText)
{
    ViewScene s;
    CTextRect* source = AddTextFrame(s, "");
    CNewBlock& story = *source->GetBlock();
    CCharAttr bold = story.m_typingCharAttr;
    bold.m_logFont.lfWeight = 700;
    // Pending attributes apply to the next character typed, so this must come before the insertion
    // of the a.
    story.SetPendingCharAttr(bold);
    story.InsertChar('a', TRUE);
    story.InsertField(24, 15, TRUE); // a merge field
    // Returns to the looks of the a, so that the b does not depend on what the field left pending.
    story.SetPendingCharAttr(story.GetCharAttrAt(story.MakeTextPos(0)));
    story.InsertChar('b', TRUE);
    // The field is character 15 in the text, and its reference, 24, travels in m_extra. The
    // literal is in two pieces because \x0Fb would be read as one longer hex escape.
    ASSERT_EQ(story.GetText(), CString("a\x0F" "b\r"));
    // Positions 0 to 3 take in the a, the field and the b, but not the story's closing CR.
    story.SetSelection(story.MakeTextPos(0), story.MakeTextPos(3));
    s.Page()->SelectObject(source, FALSE);
    s.app.m_mode = EditMode::TextBlock;
    // Together with the mode, this makes the copy command take the selected characters and not the
    // frame.
    s.view.SetMouseState(CTavixView::kMouseEditingText);
    Command(s, ID_EDIT_COPY);
    EXPECT_TRUE(AppClipboard().HasCopiedTextObjects());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ab")) << "no field code leaves the program";

    // Pasted into another edited frame: bold, the field and its reference.
    auto* target = view_test::Put(s, new CTextRect, 9000000, 9000000);
    target->SetText("");
    s.Page()->SelectObject(target, FALSE);
    s.view.SetMouseState(CTavixView::kMouseEditingText);
    Command(s, ID_EDIT_PASTE);
    CNewBlock& pasted = *target->GetBlock();
    // The three pasted characters go in before the CR the empty target already had, so there is
    // still only one.
    EXPECT_EQ(pasted.GetText(), CString("a\x0F" "b\r"));
    EXPECT_EQ(pasted.GetCharAttrAt(pasted.MakeTextPos(0)).m_logFont.lfWeight, 700);
    EXPECT_EQ(pasted.GetCharAttrAt(pasted.MakeTextPos(1)).m_extra, 24);
    // The paste is one step to undo; the copy and the direct edits of the source have recorded
    // none.
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);

    // Cut puts the same copy there.
    pasted.SetSelection(pasted.MakeTextPos(0), pasted.MakeTextPos(1));
    Command(s, ID_EDIT_CUT);
    EXPECT_EQ(pasted.GetText(), CString("\x0F" "b\r"));
    EXPECT_TRUE(AppClipboard().HasCopiedTextObjects());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a"));
    s.app.m_mode = EditMode::Selection;
}

TEST(AppClipboard, PasteOfOurObjectsLandsOnThePointAsIndependentCopies)
{
    ViewScene s;
    CDraw* a = AddRect(s, 1000000, 1000000);
    CDraw* b = AddRect(s, 5000000, 3000000);
    s.Page()->SelectObject(a, FALSE);
    Command(s, ID_EDIT_COPY);

    // Without a point, at (150, 150) of the window.
    ASSERT_TRUE(s.Page()->Paste(6, FALSE, 0, 0));
    CDraw* first = s.view.GetSingleSelection();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CanvasRect(s, first).TopLeft(), s.view.CanvasPoint(CPoint(150, 150)));
    ASSERT_TRUE(s.Page()->Paste(6, TRUE, 40, 60));
    CDraw* second = s.view.GetSingleSelection();
    EXPECT_NE(first, second);
    EXPECT_EQ(CanvasRect(s, second).TopLeft(), s.view.CanvasPoint(CPoint(40, 60)));
    // Two originals and two pastes: the second paste built another object and did not move the
    // first.
    EXPECT_EQ(s.Page()->GetChildCount(), 4);

    // Two objects travel as a group and come back apart, in one step.
    s.Page()->SelectObject(a, FALSE);
    s.Page()->SelectObject(b, TRUE);
    Command(s, ID_EDIT_COPY);
    // Kind 1 marks a group made for the journey; a single object is stored with 0.
    EXPECT_EQ(AppClipboard().GetKind(), 1);
    const int done = s.Tasks().GetDoneCount();
    ASSERT_TRUE(s.Page()->Paste(6, TRUE, 100, 100));
    EXPECT_EQ(s.Tasks().GetDoneCount(), done + 1);
    // Four and two make six. Had the group stayed whole, the page would count five.
    EXPECT_EQ(s.Page()->GetChildCount(), 6);
    Command(s, ID_EDIT_UNDO);
    EXPECT_EQ(s.Page()->GetChildCount(), 4);
}

TEST(AppClipboard, DamagedOrForeignPrivateDataPastesNothing)
{
    ViewScene s;
    auto* box = new CRectangle;
    BuildRectangleObject(box, 0, 0, 1000000, 1000000, 1.0, CSettings(), FALSE);
    const QByteArray good = CAppClipboard::StorePrivate(box, 0);
    delete box;
    QByteArray older = good;
    // Both version strings are 12 characters long, so the rest of the data keeps its layout and
    // only the version check can refuse it.
    older.replace("Version 5.11", "Version 9.99");
    const QString mime = ClipboardMime(CAppClipboard::PrivateFormat());
    for (const QByteArray& bytes : {good.left(good.size() / 2), older, QByteArray("\x05garbage")}) {
        auto* data = new QMimeData;
        data->setData(mime, bytes);
        // The Qt clipboard takes ownership of the data object, so each round needs a new one and
        // none is deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        // Refusal may come as FALSE or as an exception. The child count is checked after the
        // catch, so it holds for both.
        try {
            EXPECT_FALSE(s.Page()->Paste(6, TRUE, 10, 10));
        } catch (const CException&) {
            // The archive's own message reaches the user through the command.
        }
        EXPECT_EQ(s.Page()->GetChildCount(), 0);
    }
    // Another process's good copy pastes.
    auto* data = new QMimeData;
    data->setData(mime, good);
    QGuiApplication::clipboard()->setMimeData(data);
    // The same bytes undamaged are accepted, which shows that the refusals above come from the
    // data and not from this way of offering it.
    EXPECT_TRUE(s.Page()->Paste(6, TRUE, 10, 10));
    EXPECT_EQ(s.Page()->GetChildCount(), 1);
}

TEST(AppClipboard, PastedTextTypesItsBreaks)
{
    // Laid out as glyphs: characters, a tab, a paragraph break for CR, a
    // line break for LF and vertical tab.
    std::unique_ptr<CTTBlock> block(CPage::BuildTextBlock("a\tb\r\nc"));
    CString text;
    block->GetText(text, 1);
    // CR and LF each come back as their own character, so the pair must not be merged into one
    // break.
    EXPECT_EQ(text, CString("a\tb\r\nc"));
    EXPECT_GT(block->GetChildCount(), 4);
    std::unique_ptr<CTTBlock> vertical(CPage::BuildTextBlock("a\vb"));
    vertical->GetText(text, 1);
    EXPECT_EQ(text, CString("a\nb"));
}

TEST(AppClipboard, CommaSeparatedValuesSplitIntoCells)
{
    // Rows are counted by CR LF. Quotes are removed only around a cell that holds the separator:
    // "x;y" loses them while "x" keeps them. Inside such a cell a doubled quote stands for one, so
    // "a""b;c" becomes a"b;c.
    const struct {
        const char* text;
        int rows;
        std::vector<const char*> cells;
    } cases[] = {
        {"a;b\r\nc;d\r\n", 2, {"a", "b", "c", "d"}},
        {"\"x;y\";z\r\n", 1, {"x;y", "z"}},
        {"\"x\";z\r\n", 1, {"\"x\"", "z"}},
        {"\"a\"\"b;c\";d\r\n", 1, {"a\"b;c", "d"}},
        {"a;b", 0, {"a"}},
        {"a;b\r", 0, {"a", "b\r"}},
    };
    for (const auto& c : cases) {
        int rows = -1;
        const std::vector<CString> cells = CPage::SplitCsv(c.text, ';', &rows);
        EXPECT_EQ(rows, c.rows) << c.text;
        // Must stop the test on a mismatch, because the loop below uses the same index in both
        // lists.
        ASSERT_EQ(cells.size(), c.cells.size()) << c.text;
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(cells[i], CString(c.cells[i])) << c.text;
    }

    ViewScene s;
    EXPECT_FALSE(s.Page()->PasteCsvAsTable("a;b", 10, 10)); // no row, no table
    s.view.m_curTextAttrs.size = 14;
    ASSERT_TRUE(s.Page()->PasteCsvAsTable("a;b\r\nc;d\r\n", 10, 10));
    auto* table = dynamic_cast<CTableau*>(s.view.GetSingleSelection());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetRowCount(), 2);
    // Four cells over two rows make two columns.
    EXPECT_EQ(table->GetColumnCount(), 2);
    // The cells write in the font of new text, in points.
    CNewBlock* cell = dynamic_cast<CTextRect*>(table->FindCell(1, 1))->GetBlock();
    // FindCell counts from 0, so (1, 1) is the second row's second cell. The CR is the story's own
    // end.
    EXPECT_EQ(cell->GetText(), CString("d\r"));
    EXPECT_EQ(cell->GetCharAttrAt(cell->MakeTextPos(0)).m_logFont.lfHeight, 14);
    // More rows than cells: one column, and no cell written outside it.
    ASSERT_TRUE(s.Page()->PasteCsvAsTable("a\r\n\r\n\r\n", 10, 10));
    // Pasting selects the new table, so the pointer has to be fetched again.
    table = dynamic_cast<CTableau*>(s.view.GetSingleSelection());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetColumnCount(), 1);
}

TEST(AppClipboard, AtTheEndOuiKeepsEveryFormatAndNonEmptiesTheClipboard)
{
    ViewScene s;
    CMainFrame frame;
    s.Page()->SelectObject(AddRect(s, 1000000, 1000000), FALSE);
    {
        Command(s, ID_EDIT_COPY);
        // The scripted answer must be in place before the call that opens the box, or the box
        // would wait for a user.
        CMessageBoxScript boxes({IDYES});
        frame.OnRenderAllFormats();
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Boxes()[0].text, CString::FromUtf8("Laisser les données dans le Presse-papiers ?"));
        // Empties the program's own clipboard first, so the data read below can only be what was
        // rendered in full, not something built on request.
        AppClipboard().Clear();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        for (const char* mime : {"image/x-wmf", "image/png", "image/bmp"})
            EXPECT_FALSE(data->data(mime).isEmpty()) << mime;
        EXPECT_FALSE(data->data(ClipboardMime(CAppClipboard::PrivateFormat())).isEmpty());
    }
    {
        // Copies again, so that the answer No has announced formats of its own to discard.
        Command(s, ID_EDIT_COPY);
        CMessageBoxScript boxes({IDNO});
        frame.OnRenderAllFormats();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // Qt may hand back no data object at all or one without formats; both count as an empty
        // clipboard.
        EXPECT_TRUE(!data || data->formats().isEmpty());
    }
}
