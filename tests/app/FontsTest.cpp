// The font list, the substitution of missing fonts and the font files, over
// the private fontconfig set every test sees (tests/data/fonts.conf).
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "app/CTavixAppServices.h"
#include "document/CUserServices.h"
#include "platform/win/AfxMessageBox.h"
#include "app/CDlgFontSubstitution.h"
#include "app/CDlgFontUsed.h"
#include "drawing/CListUsedFonts.h"
#include "drawing/KeyboardCharset.h"
#include "platform/win/KeyboardLayout.h"
#include "platform/win/WinInput.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/app/AppFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QDir>
#include <QListWidget>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Counts the substitution dialogs; each is the real dialog.
class AskingApp : public CTavixApp {
public:
    // Counts before calling the base class, so a dialog closed with Escape counts too, and
    // m_lastMissing holds the face as it was passed in, whatever replaces it afterwards.
    CString AskFontSubstitute(const CString& missingFace) override
    {
        ++m_nAsked;
        m_lastMissing = missingFace;
        return CTavixApp::AskFontSubstitute(missingFace);
    }
    int m_nAsked = 0;
    CString m_lastMissing;
};

// Copies at most LF_FACESIZE - 1 characters, so the last byte of lfFaceName is not written here.
// The negative height asks for a 16-unit character height rather than a cell height, as Windows
// defines LOGFONT.
LOGFONT FontNamed(const char* face, BYTE charSet = 0)
{
    LOGFONT lf;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    lf.lfCharSet = charSet;
    lf.lfHeight = -16;
    return lf;
}

// Picks a face in the dialog's list (or none) and closes it with "OK" or,
// given IDCANCEL, with Escape: the dialog, titled "Police non installée",
// has no other button.
void AnswerSubstitution(const char* face, int button)
{
    // Must be set up before the call that opens the dialog, since that call does not return until
    // the dialog closes. The lambda keeps its own CString of the face because it runs later.
    pavo_test::WhenModal([face = CString(face), button] {
        QWidget* dialog = QApplication::activeModalWidget();
        EXPECT_TRUE(dialog && dialog->windowTitle() == QString::fromUtf8("Police non installée"));
        EXPECT_EQ(pavo_test::ModalControl(IDCANCEL), nullptr);
        // A name that is not in the list gives findText's -1, and setCurrentIndex(-1) clears the
        // selection: that is how "" stands for nothing chosen.
        if (auto* combo = qobject_cast<QComboBox*>(pavo_test::ModalControl(CDlgFontSubstitution::IDC_FACES)))
            combo->setCurrentIndex(combo->findText(face.ToQString()));
        if (button == IDCANCEL && dialog)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            pavo_test::ClickModal(button);
    });
}

// Each test gets a new AskingApp, so the counters start at zero and a substitution chosen in one
// test is not kept in the application object of the next.
class Fonts : public ::testing::Test {
protected:
    // Without the variable fontconfig would read the machine's own fonts, and the faces expected
    // by name below would depend on what is installed there.
    static void SetUpTestSuite()
    {
        ASSERT_NE(std::getenv("FONTCONFIG_FILE"), nullptr) << "run through ctest: the tests use a private font set";
    }
    void SetUp() override { m_app.EnumerateFonts(); }
    AskingApp m_app;
};

TEST_F(Fonts, ListIsSortedWithoutCaseAndCoversTheCharacterSets)
{
    const FontList& list = m_app.m_fontList;
    ASSERT_GT(list.GetSize(), 10);
    // Equal neighbours are allowed: a face has one entry for each character set it covers, so its
    // name may come several times in a row.
    for (int i = 1; i < list.GetSize(); ++i)
        EXPECT_LE(list.GetAt(i - 1).face.CompareNoCase(list.GetAt(i).face), 0) << i;
    // The sets are Windows character set values: 0 ANSI, 2 symbol, 161 Greek, 204 Russian, 238
    // East European. A face may be listed under one and absent under another, as "Standard Symbols
    // PS" is under 2 but not under 0.
    struct Case {
        const char* face;
        int charSet;
        bool listed;
    };
    const Case cases[] = {
        {"Liberation Sans", 0, true},   {"Liberation Sans", 204, true}, {"Liberation Sans", 238, true},
        {"DejaVu Sans", 161, true},     {"Arial", 0, true},             {"Arial", 204, true},
        {"Times New Roman", 0, true},   {"Courier New", 238, true},     {"Symbol", 2, true},
        {"Standard Symbols PS", 2, true}, {"Standard Symbols PS", 0, false},
        {"Nimbus Sans", 0, true},       // an OpenType (CFF) face counts
        {"Liberation Sans", 2, false},  // FindFont is per set
        {"liberation sans", 0, false},  // and case counts
    };
    // FindFont answers an index into the list, where 0 is a valid hit, or -1 for no entry; hence
    // the comparison with >= 0.
    for (const Case& c : cases)
        EXPECT_EQ(m_app.FindFont(c.face, c.charSet) >= 0, c.listed) << c.face << ' ' << c.charSet;
    // The Windows names stand for installed faces: nothing to substitute.
    for (const char* face : {"Arial", "Times New Roman", "Courier New", "Symbol"}) {
        LOGFONT lf = FontNamed(face);
        // A result of 1 means the font was kept as it was, 0 that the LOGFONT was rewritten with
        // another face.
        EXPECT_EQ(m_app.SubstituteMissingFont(lf), 1) << face;
        EXPECT_STREQ(lf.lfFaceName, face);
    }
    EXPECT_EQ(m_app.m_nAsked, 0);
    EXPECT_EQ(m_app.m_nFontSubstituted, 0);
}

TEST_F(Fonts, TheModelAsksThroughTheUserServices)
{
    // The application's services, which it installs for its life.
    CUserServices* installed = &UserServices();
    // The built-in set: nothing asked, the font kept.
    SetUserServices(nullptr);
    LOGFONT kept = FontNamed("Frutiger Imaginaire", 0);
    EXPECT_EQ(UserServices().SubstituteMissingFont(kept), 1);
    EXPECT_STREQ(kept.lfFaceName, "Frutiger Imaginaire");
    // The application's: its dialog.
    SetUserServices(installed);
    // The application's services are put back before this fatal check, and the checks made under
    // the built-in set are not fatal, so a failure cannot leave the built-in set installed for
    // later tests.
    ASSERT_NE(dynamic_cast<CTavixUserServices*>(installed), nullptr);
    LOGFONT replaced = FontNamed("Frutiger Imaginaire", 0);
    AnswerSubstitution("DejaVu Serif", IDOK);
    EXPECT_EQ(UserServices().SubstituteMissingFont(replaced), 0);
    // The count rises on m_app itself, which shows that the services reach the running application
    // and its overridden AskFontSubstitute.
    EXPECT_EQ(m_app.m_nAsked, 1);
    EXPECT_STREQ(replaced.lfFaceName, "DejaVu Serif");
}

// Each insertion goes before the names equal to it without case: "BETA" 204 lands before "Beta" 0,
// then "Beta" 238 before "BETA" 204. The sets of these three therefore read 238, 204, 0, the
// reverse of their insertion.
TEST(FontListOrder, NewRecordGoesBeforeEqualNamesAndNamesAreCut)
{
    FontList list;
    list.Insert("Beta", 0);
    list.Insert("alpha", 0);
    list.Insert("BETA", 204);
    list.Insert("gamma", 0);
    list.Insert("Beta", 238);
    const char* faces[] = {"alpha", "Beta", "BETA", "Beta", "gamma"};
    const int sets[] = {0, 238, 204, 0, 0};
    ASSERT_EQ(list.GetSize(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.GetAt(i).face, CString(faces[i])) << i;
        EXPECT_EQ(list.GetAt(i).charSet, sets[i]) << i;
    }
    // The search compares case and set: index 1 is "Beta" with set 238 and index 2 is "BETA", so
    // the match for set 0 is index 3.
    EXPECT_EQ(list.FindFont("Beta", 0), 3);
    EXPECT_EQ(list.FindFont("beta", 0), -1);
    // The long name sorts first because the space after its "A" comes before the "l" of "alpha".
    // It is cut to 31 characters, what lfFaceName holds beside its terminator.
    list.Insert("A face name that is longer than thirty-one characters", 0);
    EXPECT_EQ(list.GetAt(0).face.GetLength(), 31);
}

TEST_F(Fonts, MissingFaceAsksOnceAndLaterDocumentsGetTheSameChoice)
{
    LOGFONT first = FontNamed("Frutiger Imaginaire", 0);
    AnswerSubstitution("DejaVu Serif", IDOK);
    EXPECT_EQ(m_app.SubstituteMissingFont(first), 0);
    EXPECT_EQ(m_app.m_nAsked, 1);
    EXPECT_EQ(m_app.m_lastMissing, CString("Frutiger Imaginaire"));
    EXPECT_STREQ(first.lfFaceName, "DejaVu Serif");
    // The substitution writes the set as well as the face, and the pair must be an entry of the
    // list.
    const int index = m_app.FindFont("DejaVu Serif", first.lfCharSet);
    EXPECT_GE(index, 0);
    EXPECT_EQ(m_app.m_nLoadCompatibility, 1);
    EXPECT_EQ(m_app.m_nFontSubstituted, 1);

    // A second document naming the same face: the same choice, silently.
    LOGFONT second = FontNamed("Frutiger Imaginaire", 204);
    EXPECT_EQ(m_app.SubstituteMissingFont(second), 0);
    EXPECT_EQ(m_app.m_nAsked, 1);
    EXPECT_STREQ(second.lfFaceName, first.lfFaceName);
    EXPECT_EQ(second.lfCharSet, first.lfCharSet);

    // Cancelled with nothing chosen: the first face of the sorted list. A
    // name that differs only by case is missing too.
    LOGFONT third = FontNamed("liberation sans", 0);
    AnswerSubstitution("", IDCANCEL);
    EXPECT_EQ(m_app.SubstituteMissingFont(third), 0);
    EXPECT_EQ(m_app.m_nAsked, 2);
    const CString firstFace = m_app.m_fontList.GetAt(0).face;
    EXPECT_EQ(CString(third.lfFaceName), firstFace);
    // Its set: that of the face's last entry (the list is searched upward).
    int last = 0;
    while (last + 1 < m_app.m_fontList.GetSize() && m_app.m_fontList.GetAt(last + 1).face == firstFace)
        ++last;
    EXPECT_EQ(third.lfCharSet, m_app.m_fontList.GetAt(last).charSet);
}

TEST_F(Fonts, AtStartUpTheSubstitutionOffersTheKeyboardsSetSortedWithTheFirstSelected)
{
    // The start-up case is the one without a main frame; the character set offered then comes from
    // the keyboard's language, not from a document.
    ASSERT_EQ(m_app.m_pMainFrame, nullptr);
    const BYTE charSet = CharsetFromLangId(GetKeyboardLanguageId());
    QStringList offered;
    int selected = -1;
    // The list is read before OK is clicked, while the dialog still exists. If the combo box is
    // not found, offered stays empty and selected stays -1, so the checks below fail.
    pavo_test::WhenModal([&] {
        if (auto* combo = qobject_cast<QComboBox*>(pavo_test::ModalControl(CDlgFontSubstitution::IDC_FACES))) {
            for (int i = 0; i < combo->count(); ++i)
                offered << combo->itemText(i);
            selected = combo->currentIndex();
        }
        pavo_test::ClickModal(IDOK);
    });
    LOGFONT lf = FontNamed("Frutiger Imaginaire", 0);
    m_app.SubstituteMissingFont(lf);
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(selected, 0);
    for (int i = 1; i < offered.size(); ++i)
        EXPECT_LE(offered[i - 1].compare(offered[i], Qt::CaseInsensitive), 0) << i;
    // Rebuilds the offer from the font list: the faces of the keyboard's set, each name once. The
    // sizes are compared; the order is checked separately above.
    QStringList expected;
    for (int i = 0; i < m_app.m_fontList.GetSize(); ++i)
        if (m_app.m_fontList.GetAt(i).charSet == charSet && !expected.contains(m_app.m_fontList.GetAt(i).face.ToQString()))
            expected << m_app.m_fontList.GetAt(i).face.ToQString();
    EXPECT_EQ(offered.size(), expected.size());
    // With a symbol keyboard set the face would rightly be offered, so the check applies to the
    // other sets.
    if (charSet != 2) {
        EXPECT_FALSE(offered.contains("Standard Symbols PS")) << "a face of another set only";
    }
}

TEST_F(Fonts, FontFileOfAFace)
{
    char name[64], file[260];
    ASSERT_EQ(FindFontFile("Liberation Sans", name, sizeof name, file, sizeof file), 1);
    EXPECT_EQ(CString(name), CString("Liberation Sans"));
    EXPECT_TRUE(QFileInfo(QString::fromUtf8(file)).isFile()) << file;
    // The Windows name answers its metric-compatible file.
    ASSERT_EQ(FindFontFile("arial", name, sizeof name, file, sizeof file), 1);
    // Compares the 15 characters of "Liberation Sans", so a longer name that begins with it passes
    // too.
    EXPECT_EQ(std::strncmp(name, "Liberation Sans", 15), 0) << name;
    // Cut to the buffers, always terminated.
    char small[8];
    ASSERT_EQ(FindFontFile("Liberation Sans", small, sizeof small, file, sizeof file), 1);
    EXPECT_STREQ(small, "Liberat");
    // Each of these answers 0. For an unknown face this matters because fontconfig's own matching
    // gives its nearest font for any name, which would pass for a file of the missing face.
    EXPECT_EQ(FindFontFile("", name, sizeof name, file, sizeof file), 0);
    EXPECT_EQ(FindFontFile(nullptr, name, sizeof name, file, sizeof file), 0);
    EXPECT_EQ(FindFontFile("Police Inconnue", name, sizeof name, file, sizeof file), 0);
    EXPECT_EQ(FindFontFile("Liberation Sans", nullptr, 0, file, sizeof file), 0);
}

TEST_F(Fonts, InDesignerModeAFontsUsedLineTellsItsUsesAndChecks)
{
    CListUsedFonts fonts;
    AddUsedFont(fonts, "Arial", 1);
    AddUsedFont(fonts, "Arial", 2); // a frame and graphic text: one line
    // Sets all six low bits, so the line carries every use letter, "SDPNYDs"; the two Arial calls
    // add up to 1 | 2 and give "SD".
    AddUsedFont(fonts, "Police Inconnue", 0x3F);
    ASSERT_EQ(fonts.GetCount(), 2);
    FontList offered;
    offered.Insert("Arial", 0);
    // The counter is not reset, so the test counts from its present value. Over the five cases the
    // expected total grows by 0, 0, 0, 1 and 1.
    const int beeps = MessageBeepCount();
    const struct {
        int index;
        BOOL designer;
        // A null list leaves out the "NOT FOUND" check but not "NOT GOOD". Outside designer mode
        // the line is the bare name and a missing font does not beep.
        const FontList* offered;
        const char* line;
        int beeps;
    } cases[] = {{0, FALSE, &offered, "Arial", 0},
                 {0, TRUE, &offered, "Arial * SD", 0},
                 {1, FALSE, &offered, "Police Inconnue", 0},
                 {1, TRUE, nullptr, "Police Inconnue * SDPNYDs * NOT GOOD", 1},
                 {1, TRUE, &offered, "Police Inconnue * SDPNYDs * NOT GOOD * NOT FOUND", 1}};
    int expectedBeeps = beeps;
    for (const auto& c : cases) {
        EXPECT_STREQ(CDlgFontUsed::ListLine(fonts.GetAt(c.index), c.designer, c.offered).GetString(), c.line);
        expectedBeeps += c.beeps;
        EXPECT_EQ(MessageBeepCount(), expectedBeeps) << c.line;
    }
}

TEST_F(Fonts, FontsUsedAreListedSortedAndTheirFilesCopiedWithoutOverwriting)
{
    CListUsedFonts fonts;
    AddUsedFont(fonts, "Liberation Serif", 1);
    AddUsedFont(fonts, "DejaVu Sans", 2);
    AddUsedFont(fonts, "Police Inconnue", 1);
    QStringList lines;
    // Starts as false, where the empty document's check below starts from true: either way, a
    // button that is not found fails the test.
    bool collectEnabled = false;
    pavo_test::WhenModal([&] {
        if (auto* list = qobject_cast<QListWidget*>(pavo_test::ModalControl(CDlgFontUsed::IDC_FONTS)))
            for (int i = 0; i < list->count(); ++i)
                lines << list->item(i)->text();
        if (QWidget* collect = pavo_test::ModalControl(CDlgFontUsed::IDC_COLLECT))
            collectEnabled = collect->isEnabled();
        pavo_test::ClickModal(IDOK);
    });
    CDlgFontUsed dialog;
    dialog.SetFontList(&fonts);
    dialog.DoModal();
    EXPECT_EQ(lines, QStringList({"DejaVu Sans", "Liberation Serif", "Police Inconnue"}));
    EXPECT_TRUE(collectEnabled);

    // A face without a file is skipped; a file already there stays as it is.
    pavo_test::ScratchDir dir;
    // The folder is passed with its closing slash.
    const CString folder = CString::FromQString(dir.path() + '/');
    EXPECT_EQ(CDlgFontUsed::CopyFontFiles(fonts, folder), 2);
    const QStringList copied = QDir(dir.path()).entryList(QDir::Files);
    ASSERT_EQ(copied.size(), 2) << copied.join(", ").toStdString();
    // Shortens one copied file to the four bytes of "mine". A second copy that overwrote it would
    // bring back the font's size, so 0 files copied and a size of 4 show it was left alone.
    QFile kept(dir.file(copied[0]));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly | QIODevice::Truncate));
    kept.write("mine");
    kept.close();
    EXPECT_EQ(CDlgFontUsed::CopyFontFiles(fonts, folder), 0);
    EXPECT_EQ(QFileInfo(dir.file(copied[0])).size(), 4);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary copy is left";

    // An empty document: nothing to collect.
    CListUsedFonts none;
    collectEnabled = true;
    pavo_test::WhenModal([&] {
        if (QWidget* collect = pavo_test::ModalControl(CDlgFontUsed::IDC_COLLECT))
            collectEnabled = collect->isEnabled();
        pavo_test::ClickModal(IDOK);
    });
    CDlgFontUsed empty;
    empty.SetFontList(&none);
    empty.DoModal();
    EXPECT_FALSE(collectEnabled);
}

TEST(FontsAtStartup, TheProfilesDefaultFontIsFound)
{
    ASSERT_NE(std::getenv("FONTCONFIG_FILE"), nullptr);
    pavo_test::ScratchDir dir;
    // Moves the user's folders into the scratch directory before an application exists, so the
    // profile written below stays out of the real user's settings.
    pavo_test::ScopedXdgHome xdg{dir.path(), dir.file("Documents"), dir.file("Images")};
    for (const char* face : {"Arial", "DejaVu Sans"}) {
        CTavixApp app;
        // The key comes before the profile writes, and these before InitInstance, which reads the
        // default font from them.
        app.SetRegistryKey("Tavix");
        app.WriteProfileString("Defaults", "Font", face);
        app.WriteProfileInt("Defaults", "CharSet", 204);
        app.m_lpCmdLine = "/N 1 1";
        CMessageBoxScript script;
        ASSERT_TRUE(app.InitInstance());
        // m_font is an index into the font list. The check is fatal so that GetFontEntry is not
        // called with a negative index.
        ASSERT_GE(app.m_defaults.m_font, 0) << face;
        CString found;
        BYTE charSet = 0;
        app.GetFontEntry(found, charSet, app.m_defaults.m_font);
        // "Arial" must come back under its own name, not under that of the installed face that
        // stands for it, and with the set 204 from the profile.
        EXPECT_EQ(found, CString(face));
        EXPECT_EQ(charSet, 204);
        app.CloseAllDocuments(TRUE);
        app.ExitInstance();
    }
}

} // namespace
