/*
 * Drives the preferences sheet through its real controls and checks what OK or Cancel leaves in
 * the application's defaults. A test sets up the defaults it needs and hands Run a lambda, which
 * works the pages while the modal sheet is up and has to end by closing it, because DoModal
 * returns only then. Expectations inside the lambda look at what the widgets show; those after Run
 * look at what was stored. Lengths are typed with a decimal comma and stored in document units,
 * 1,000,000 to the centimetre. The last test leaves the sheet aside and checks the message boxes
 * shown for spelling engine codes.
 */
#include "app/CDlgPreferences.h"
#include "view/dialogs/spelling/SpellEngineError.h"
#include "platform/gdi/DefaultPrinter.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CButton.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/app/AppFixture.h"
#include "tests/app/controls/ControlTestUtil.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

class Preferences : public AppFixture {
protected:
    // Page indexes as SetActivePage takes them, so the order here has to follow the order of the
    // sheet's pages.
    enum Tab { kGeneral, kPage, kText, kAlignment, kUnits, kColors, kFolders };

    Preferences()
    {
        m_app->m_defaults.Load();
        // The current unit is held twice, in the defaults and in the unit table. They must start
        // out equal, or the pages could show lengths in another unit than the default one.
        m_app->m_unitTable.m_nCurrentUnit = m_app->m_defaults.m_unit;
    }
    // Goes through m_app on each call, so after NewApp() it reaches whatever m_app points to then.
    AppDefaults& D() { return m_app->m_defaults; }

    // Runs the sheet; the steps act on it while it is up.
    int Run(const std::function<void(CDlgPreferences&)>& steps)
    {
        CDlgPreferences sheet;
        // A zero timer fires only once an event loop runs, so the steps start inside DoModal, with
        // the sheet already up. Capturing by reference holds because Run stays in DoModal until
        // the sheet closes.
        QTimer::singleShot(0, [&] { steps(sheet); });
        return int(sheet.DoModal());
    }
    // The control is dereferenced unchecked, so the page's window must already exist. The tests
    // therefore call SetActivePage before touching a page other than the general one, which is up
    // from the start.
    static QWidget* Item(CWnd& page, int id) { return page.GetDlgItem(id)->m_hWnd; }
    // Read as a Qt property so that one helper serves edits and labels alike; a widget without a
    // "text" property gives an empty string.
    static QString Text(CWnd& page, int id) { return Item(page, id)->property("text").toString(); }
    static void Type(CWnd& page, int id, const char* text)
    {
        // Replaces the whole text and emits textChanged, but not textEdited, which Qt keeps for
        // real typing.
        static_cast<QLineEdit*>(Item(page, id))->setText(QString::fromUtf8(text));
    }
    // click() toggles a check box and does nothing on a disabled button.
    static void Click(CWnd& page, int id) { static_cast<QAbstractButton*>(Item(page, id))->click(); }
    static void Choose(CWnd& page, int id, int index)
    {
        auto* combo = static_cast<QComboBox*>(Item(page, id));
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so it is emitted by hand for handlers that listen to it.
        combo->activated(index);
    }
    // Presses the sheet's own button, so a page can still refuse its input and leave the sheet
    // open.
    static void Ok(CDlgPreferences& sheet) { static_cast<QPushButton*>(sheet.GetDlgItem(IDOK)->m_hWnd)->click(); }
    static void Cancel(CDlgPreferences& sheet)
    {
        static_cast<QPushButton*>(sheet.GetDlgItem(IDCANCEL)->m_hWnd)->click();
    }

    // Gives the decimal comma the tests type and expect, as in "0,1" or "29,70". As a member it is
    // set before the constructor's body loads the defaults.
    pavo_test::ScopedLocale m_french{QLocale::French};
};

TEST_F(Preferences, OkOnGeneralStoresOnlyThatPage)
{
    // A copy, not a reference: it has to keep the old values while OK changes the live ones.
    const AppDefaults before = D();
    ASSERT_EQ(D().m_linkPictures, 0);
    EXPECT_EQ(Run([](CDlgPreferences& sheet) {
                  CDlgGeneral& g = sheet.m_general;
                  // The box is the inverse of the stored flag: m_linkPictures 0 shows it checked,
                  // and the single click below unchecks it and stores 1.
                  EXPECT_TRUE(static_cast<QCheckBox*>(Item(g, CDlgGeneral::IDC_EMBED_PICTURES))->isChecked());
                  EXPECT_EQ(Text(g, CDlgGeneral::IDC_PAGES), "8");
                  EXPECT_TRUE(static_cast<QAbstractButton*>(Item(g, CDlgGeneral::IDC_HIGH_QUALITY))->isChecked());
                  Click(g, CDlgGeneral::IDC_MEDIUM_QUALITY);
                  Click(g, CDlgGeneral::IDC_EMBED_PICTURES);
                  // The arrows stop at 60; a typed 61 goes through.
                  Type(g, CDlgGeneral::IDC_DELAY, "59");
                  auto* arrows = static_cast<CUpDownWidget*>(Item(g, CDlgGeneral::IDC_DELAY_SPIN));
                  arrows->Step(+1);
                  arrows->Step(+1);
                  EXPECT_EQ(Text(g, CDlgGeneral::IDC_DELAY), "60");
                  Type(g, CDlgGeneral::IDC_DELAY, "61");
                  // Zero does not make OK refuse the page; both this field and the next are raised
                  // to 1 when stored.
                  Type(g, CDlgGeneral::IDC_PAGES, "0");
                  Type(g, CDlgGeneral::IDC_RES_MAX, "0");
                  // The auto-save box drives the minutes' arrows only.
                  Click(g, CDlgGeneral::IDC_AUTO_SAVE);
                  EXPECT_FALSE(arrows->isEnabled());
                  EXPECT_TRUE(Item(g, CDlgGeneral::IDC_DELAY)->isEnabled());
                  Click(g, CDlgGeneral::IDC_AUTO_SAVE);
                  Ok(sheet);
              }),
              IDOK);
    EXPECT_EQ(D().m_linkPictures, 1);
    EXPECT_EQ(D().m_delay, 61);
    EXPECT_EQ(D().m_nbPages, 1); // a new document needs a page
    EXPECT_EQ(D().m_resMax, 1);
    EXPECT_EQ(D().m_displayQuality, 1);
    // The pages never shown stored nothing.
    EXPECT_EQ(D().m_unit, before.m_unit);
    EXPECT_EQ(D().m_tabSize, before.m_tabSize);
    EXPECT_EQ(D().m_color, before.m_color);
    EXPECT_EQ(D().m_qvsPath, before.m_qvsPath);
    EXPECT_EQ(D().m_pageWidth, before.m_pageWidth);
    EXPECT_EQ(D().m_oneClicBloc, before.m_oneClicBloc);
    EXPECT_EQ(D().m_smallNudge, before.m_smallNudge);

    // The profile written at the end of the program gives them back.
    D().Save();
    // Save has to come first, since D() follows m_app. What is checked below then comes from Load,
    // not from the sheet's run.
    NewApp();
    D().Load();
    EXPECT_EQ(D().m_linkPictures, 1);
    EXPECT_EQ(D().m_delay, 61);
    EXPECT_EQ(D().m_nbPages, 1);
}

TEST_F(Preferences, ARefusedPageThenCancelStoresNothing)
{
    const int tab = D().m_tabSize, link = D().m_linkPictures;
    // Records the message boxes, so the refusal can be counted without anyone having to answer it.
    CMessageBoxScript boxes;
    EXPECT_EQ(Run([&](CDlgPreferences& sheet) {
                  // A valid change on another page than the refused one, to show that it is not
                  // stored on its own either.
                  Click(sheet.m_general, CDlgGeneral::IDC_EMBED_PICTURES);
                  ASSERT_TRUE(sheet.SetActivePage(kText));
                  // A lone decimal comma is no number, so OK reports it in one box and the sheet
                  // stays open.
                  Type(sheet.m_text, CDlgDefText::IDC_TAB, ",");
                  Ok(sheet);
                  EXPECT_EQ(boxes.Count(), 1);
                  EXPECT_NE(sheet.m_hWnd, nullptr);
                  Cancel(sheet);
              }),
              IDCANCEL);
    EXPECT_EQ(D().m_tabSize, tab);
    EXPECT_EQ(D().m_linkPictures, link);
}

TEST_F(Preferences, LengthsConvertWithTheUnitTheyShowThenTheUnitChanges)
{
    ASSERT_EQ(D().m_unit, 1); // centimetres
    EXPECT_EQ(Run([](CDlgPreferences& sheet) {
                  ASSERT_TRUE(sheet.SetActivePage(kUnits));
                  auto* list = static_cast<QListWidget*>(Item(sheet.m_units, CDlgUserUnits::IDC_UNITS));
                  ASSERT_EQ(list->count(), 6);
                  EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("Millimètres (mm)"));
                  EXPECT_EQ(list->item(4)->text(), QString::fromUtf8("Pouces (po)"));
                  // The row is the unit's code: 1 for centimetres, 0 for millimetres.
                  EXPECT_EQ(list->currentRow(), 1);
                  list->setCurrentRow(0);
                  ASSERT_TRUE(sheet.SetActivePage(kAlignment));
                  // Row 0 is already selected, yet the label still says "cm": the new unit counts
                  // only from OK on.
                  EXPECT_EQ(Text(sheet.m_alignment, CDlgAlignment::IDC_SMALL_UNIT), "cm");
                  Type(sheet.m_alignment, CDlgAlignment::IDC_SMALL_NUDGE, "0,1");
                  Type(sheet.m_alignment, CDlgAlignment::IDC_BIG_NUDGE, "2");
                  ASSERT_TRUE(sheet.SetActivePage(kText));
                  Type(sheet.m_text, CDlgDefText::IDC_TAB, "1,25");
                  Ok(sheet);
              }),
              IDOK);
    // 0,1 cm x 1,000,000 = 100,000. Had the unit changed before the lengths were converted, 0,1
    // would have been read as millimetres and given 10,000.
    EXPECT_EQ(D().m_smallNudge, 100000);
    EXPECT_EQ(D().m_bigNudge, 2000000);
    EXPECT_EQ(D().m_tabSize, 1250000);
    EXPECT_EQ(D().m_unit, 0);
    // Both copies of the unit have to move together.
    EXPECT_EQ(m_app->m_unitTable.m_nCurrentUnit, 0);
}

TEST_F(Preferences, DefaultPageShowsThePaperAsItLies)
{
    // A printer of A4 paper lying landscape, then one standing upright.
    PrinterCaps caps;
    auto printer = std::make_unique<CFakePrinter>(PrinterSettings{9, DMORIENT_LANDSCAPE}, caps);
    // Has to follow the creation of the fake printer, and is repeated when the printer is
    // replaced, so that the paper table takes up the new orientation.
    m_app->m_paperSizes.ReadPrinterDefault();
    D().m_pageSize = 1; // A4
    // 0 is landscape, so the 21 x 29,7 cm sheet shows with its sides exchanged, 29,70 wide.
    D().m_portrait = 0;
    EXPECT_EQ(Run([](CDlgPreferences& sheet) {
                  ASSERT_TRUE(sheet.SetActivePage(kPage));
                  CDlgDefPage& p = sheet.m_page;
                  EXPECT_EQ(Text(p, CDlgDefPage::IDC_WIDTH), "29,70");
                  EXPECT_EQ(Text(p, CDlgDefPage::IDC_HEIGHT), "21,00");
                  // A listed paper fixes its own size; only the custom entry, the last of the
                  // table, opens the edits.
                  EXPECT_FALSE(Item(p, CDlgDefPage::IDC_WIDTH)->isEnabled());
                  Click(p, CDlgDefPage::IDC_PORTRAIT);
                  EXPECT_EQ(Text(p, CDlgDefPage::IDC_WIDTH), "21,00");
                  EXPECT_EQ(Text(p, CDlgDefPage::IDC_HEIGHT), "29,70");
                  // The printer's paper takes the printer's orientation.
                  Choose(p, CDlgDefPage::IDC_PAPER, CPaperSizeTable::kCount - 2);
                  // Portrait was clicked just before, so landscape can only come from the
                  // printer's paper, which also locks both orientation buttons.
                  EXPECT_TRUE(static_cast<QAbstractButton*>(Item(p, CDlgDefPage::IDC_LANDSCAPE))->isChecked());
                  EXPECT_EQ(Text(p, CDlgDefPage::IDC_WIDTH), "29,70");
                  EXPECT_FALSE(Item(p, CDlgDefPage::IDC_PORTRAIT)->isEnabled());
                  EXPECT_FALSE(Item(p, CDlgDefPage::IDC_LANDSCAPE)->isEnabled());
                  Cancel(sheet);
              }),
              IDCANCEL);
    printer.reset(); // fake printers stack: the first one goes before the next
    printer = std::make_unique<CFakePrinter>(PrinterSettings{9, DMORIENT_PORTRAIT}, caps);
    m_app->m_paperSizes.ReadPrinterDefault();
    EXPECT_EQ(Run([](CDlgPreferences& sheet) {
                  ASSERT_TRUE(sheet.SetActivePage(kPage));
                  Choose(sheet.m_page, CDlgDefPage::IDC_PAPER, CPaperSizeTable::kCount - 2);
                  // The stored page is still landscape, as the first run was cancelled, so
                  // portrait here comes from the second printer.
                  EXPECT_TRUE(static_cast<QAbstractButton*>(Item(sheet.m_page, CDlgDefPage::IDC_PORTRAIT))->isChecked());
                  Cancel(sheet);
              }),
              IDCANCEL);
    EXPECT_EQ(D().m_portrait, 0); // cancelled
    // A custom 30 x 20 cm landscape page comes back unchanged.
    D().m_pageSize = CPaperSizeTable::kCount - 1;
    D().m_pageWidth = 30000000;
    D().m_pageHeight = 20000000;
    EXPECT_EQ(Run([](CDlgPreferences& sheet) {
                  ASSERT_TRUE(sheet.SetActivePage(kPage));
                  EXPECT_EQ(Text(sheet.m_page, CDlgDefPage::IDC_WIDTH), "30,00");
                  EXPECT_TRUE(Item(sheet.m_page, CDlgDefPage::IDC_WIDTH)->isEnabled());
                  EXPECT_FALSE(Item(sheet.m_page, CDlgDefPage::IDC_LANDSCAPE)->isEnabled());
                  Ok(sheet);
              }),
              IDOK);
    // The page was shown, so OK did store it: 30,00 cm is read back as exactly 30,000,000.
    EXPECT_EQ(D().m_pageWidth, 30000000);
    EXPECT_EQ(D().m_pageHeight, 20000000);
    EXPECT_EQ(D().m_portrait, 0);
    EXPECT_EQ(D().m_pageSize, CPaperSizeTable::kCount - 1);
}

TEST_F(Preferences, TextPageKeepsTheIndeterminateBoxAndMapsTheAlignment)
{
    m_app->m_fontList.Add("Arial", 0);
    m_app->m_fontList.Add("Times New Roman", 0);
    // An index into the font list filled above: 0 is Arial, 1 Times New Roman.
    D().m_font = 1;
    // The third state is stored as 2, while Qt::PartiallyChecked is 1, so the page has to
    // translate both ways to give 2 back.
    D().m_oneClicBloc = 2;
    auto* noFont = new CTextStyle;
    noFont->m_strName = "Sans police";
    noFont->m_nSize = 24;
    auto* times = new CTextStyle;
    times->m_strName = "Titre";
    times->m_font.m_strFace = "Arial";
    // The style combo follows this order: index 0 is the style without a font, index 1 the Arial
    // one.
    m_app->m_textStyles[1] = {noFont, times};
    // Alignment codes: 0 right, 1 left, 2 justified, 3 centre.
    const int justOfRadio[4] = {1, 3, 0, 2};
    // Checks that the two mappings are inverses. The radios run left, centre, right, justified, so
    // radio 3 gives code 2 and code 2 gives radio 3.
    for (int radio = 0; radio < 4; ++radio) {
        EXPECT_EQ(CDlgDefText::JustOfRadio(radio), justOfRadio[radio]);
        EXPECT_EQ(CDlgDefText::RadioOfJust(justOfRadio[radio]), radio);
    }
    D().m_just = 2;
    EXPECT_EQ(Run([](CDlgPreferences& sheet) {
                  ASSERT_TRUE(sheet.SetActivePage(kText));
                  CDlgDefText& t = sheet.m_text;
                  auto* box = static_cast<QCheckBox*>(Item(t, CDlgDefText::IDC_ONE_CLICK));
                  EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
                  EXPECT_TRUE(static_cast<QAbstractButton*>(Item(t, CDlgDefText::IDC_JUSTIFIED))->isChecked());
                  auto* fonts = static_cast<QComboBox*>(Item(t, CDlgDefText::IDC_FONT));
                  EXPECT_EQ(fonts->currentText(), "Times New Roman");
                  // A style without a font keeps the font and takes its size.
                  Choose(t, CDlgDefText::IDC_STYLE, 0);
                  EXPECT_EQ(fonts->currentText(), "Times New Roman");
                  // The entry's text ends in two spaces, and the comparison is exact.
                  EXPECT_EQ(static_cast<QComboBox*>(Item(t, CDlgDefText::IDC_SIZE))->currentText(), "24  ");
                  Choose(t, CDlgDefText::IDC_STYLE, 1);
                  EXPECT_EQ(fonts->currentText(), "Arial");
                  Click(t, CDlgDefText::IDC_CENTRE);
                  Ok(sheet);
              }),
              IDOK);
    EXPECT_EQ(D().m_oneClicBloc, 2);
    EXPECT_EQ(D().m_font, 0);
    EXPECT_EQ(D().m_textSize, 24);
    EXPECT_EQ(D().m_just, 3);
}

TEST_F(Preferences, PalettesAndFoldersStoreWhatTheyShow)
{
    D().m_color = 0x020000FF; // red, in the palette
    const CString pictures = D().m_imgPath;
    EXPECT_EQ(Run([&](CDlgPreferences& sheet) {
                  ASSERT_TRUE(sheet.SetActivePage(kColors));
                  CDlgDefColors& c = sheet.m_colors;
                  // Listed in the order of the palettes' numbers, so index 1 is the fill colour
                  // clicked below. The pointers read the live defaults, which stay unchanged until
                  // OK.
                  const COLORREF* defaults[] = {&D().m_borderColor, &D().m_color, &D().m_bkColor, &D().m_textColor,
                                                &D().m_shColor};
                  for (int i = 0; i < CDlgDefColors::kPalettes; ++i) {
                      ASSERT_NE(c.Palette(i).m_hWnd, nullptr);
                      EXPECT_EQ(c.Palette(i).GetDlgCtrlID(), CDlgDefColors::kPaletteIds[i]);
                      // Stops here on a negative index, which would mean that no cell matches the
                      // default, before it is used to ask for a cell's colour.
                      ASSERT_GE(c.Palette(i).GetSelectedIndex(), 0) << i;
                      EXPECT_EQ(c.Palette(i).GetCellColor(c.Palette(i).GetSelectedIndex()), *defaults[i]);
                  }
                  // The fill palette's first cell clicked.
                  RECT cell;
                  c.Palette(1).GetCellRect(0, &cell);
                  QTest::mouseClick(c.Palette(1).m_hWnd, Qt::LeftButton, {},
                                    QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
                  ASSERT_TRUE(sheet.SetActivePage(kFolders));
                  CDlgDefDir& f = sheet.m_folders;
                  EXPECT_EQ(Text(f, CDlgDefDir::kEditIds[1]), pictures.ToQString());
                  // A cancelled browser keeps the folder.
                  QTimer::singleShot(200, [] {
                      if (auto* browser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                          browser->reject();
                  });
                  // This click stays in the browser's modal loop until it closes, so the timer
                  // that rejects it has to be started beforehand.
                  Click(f, CDlgDefDir::kButtonIds[1]);
                  EXPECT_EQ(Text(f, CDlgDefDir::kEditIds[1]), pictures.ToQString());
                  Type(f, CDlgDefDir::kEditIds[0], "/tmp/tapé");
                  Ok(sheet);
              }),
              IDOK);
    // A COLORREF holds red in its lowest byte and blue in its third, so 0x020000FF was red and
    // this is blue; the top byte 2 is the PALETTERGB mark.
    EXPECT_EQ(D().m_color, COLORREF(0x02FF0000)); // the first cell, blue
    EXPECT_EQ(D().m_qvsPath, CString::FromUtf8("/tmp/tapé"));
    // The first folder is stored twice, in the defaults and in the application's current document
    // folder.
    EXPECT_EQ(m_app->m_strDocFolder, CString::FromUtf8("/tmp/tapé"));
    EXPECT_EQ(D().m_imgPath, pictures);
}

TEST(SpellEngineError, ShowsTheCodeAndTheEnginesText)
{
    CMessageBoxScript boxes;
    ShowSpellEngineError(-4);
    ShowSpellEngineError(-10);
    // Taken as a signed 16-bit code: 65535 - 65536 = -1, as the third box shows.
    ShowSpellEngineError(0xFFFF);
    ShowSpellEngineError(-26);
    ASSERT_EQ(boxes.Count(), 4);
    CString text;
    // Both ids loaded here equal 51546 minus the code: -4 gives 51550 and -1 gives 51547.
    text.LoadString(51550);
    EXPECT_EQ(boxes.Boxes()[0].text, "SSCE -4 : " + text);
    EXPECT_EQ(boxes.Boxes()[0].type, MB_OK);
    // A code without a text of its own still shows its number, followed by the general wording.
    EXPECT_EQ(boxes.Boxes()[1].text, CString::FromUtf8("SSCE -10 : Erreur inconnue."));
    text.LoadString(51547);
    EXPECT_EQ(boxes.Boxes()[2].text, "SSCE -1 : " + text);
    EXPECT_EQ(boxes.Boxes()[3].text, CString::FromUtf8("SSCE -26 : Le format du fichier dictionnaire ne peut être déterminé."));
}

} // namespace
