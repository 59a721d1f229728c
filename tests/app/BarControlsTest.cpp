// The controls of the main frame's bars: the zoom combo, the record box,
// the style bars' font and size combos and their font list, the drawing
// bar's boxes, the swatches, the icon list box and the font combo's
// type-ahead.
#include "view/dialogs/color/CColorsBar.h"
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "widgets/BarControls.h"
#include "widgets/CComboFont.h"
#include "data/CMergeDataSource.h"
#include "document/CPage.h"
#include "text/CTextDraw.h"
#include "document/CTavixDoc.h"
#include "document/CUserServices.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/WinInput.h"
#include "platform/gdi/ScreenMetrics.h"
#include "tests/common/TestUtil.h"
#include "view/CTavixView.h"
#include "view/input/MouseStates.h"
#include "view/tools/DrawTools.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRegularExpression>
#include <QFocusEvent>
#include <QTest>
#include "tests/app/FrameFixture.h"
#include "view/commands/CPropertyCommands.h"

#include <QLocale>
#include <functional>
#include <QTimer>
#include <QMessageBox>
#include <QDialog>
#include <QMdiArea>
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace {

class FocusCountingView : public CTavixView {
public:
    void TakeFocus() override { ++focused; }
    int focused = 0;
};

class BarFrame : public CMainFrame {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_FOCUSVIEW)
            ++focusRequests;
        return CMainFrame::WindowProc(message, wParam, lParam);
    }
    int focusRequests = 0;
};

class BarControls : public ::testing::Test {
protected:
    BarControls()
    {
        m_app.SetRegistryKey("Tavix");
        m_app.AddDocumentTemplate();
        POSITION pos = m_app.GetFirstDocTemplatePosition();
        m_template = m_app.GetNextDocTemplate(pos);
        m_template->SetViewFactory([] { return new FocusCountingView; });
        m_frame = new BarFrame;
        app_test::InstallMainFrame(m_app, m_frame, QSize(1100, 700));
    }
    ~BarControls() override
    {
        app_test::RemoveMainFrame(m_app, m_frame);
    }
    CTavixDoc* NewDocument()
    {
        auto* doc = static_cast<CTavixDoc*>(m_template->OpenDocumentFile(nullptr));
        QApplication::processEvents();
        return doc;
    }
    FocusCountingView* View() { return static_cast<FocusCountingView*>(m_frame->GetActiveTavixView()); }
    // A text object on the current page, selected.
    void SelectNewText()
    {
        CPage* page = View()->GetCurrentPage();
        auto* text = new CTextDraw;
        const POINT at{1000000, 1000000};
        page->AddOffsetsHead(&at);
        page->AddChildHead(at.x, at.y, text);
        text->SetParent(page);
        page->SelectObject(text, FALSE);
    }
    static QString Text(CWnd& w)
    {
        CString text;
        w.GetWindowText(text);
        return text.ToQString();
    }
    static QStringList Items(CComboBox& combo)
    {
        QStringList items;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString text;
            combo.GetLBText(i, text);
            items << text.ToQString();
        }
        return items;
    }
    // The control lies over its bar's place for it, which is a separator.
    static void ExpectOnPlace(CToolBar& bar, CWnd& control, int index, bool separator = true)
    {
        CRect place;
        bar.GetItemRect(index, &place);
        if (separator) {
            EXPECT_EQ(bar.GetItemID(index), UINT(ID_SEPARATOR));
        }
        EXPECT_EQ(control.m_hWnd->parentWidget(), bar.m_hWnd);
        const QRect rc = control.m_hWnd->geometry();
        EXPECT_EQ(rc.left(), place.left) << control.GetDlgCtrlID();
        EXPECT_EQ(rc.width(), place.Width()) << control.GetDlgCtrlID();
    }

    CTavixApp m_app;
    CDocTemplate* m_template = nullptr;
    BarFrame* m_frame = nullptr;
};

// --- The zoom combo ---------------------------------------------------------------

TEST_F(BarControls, ZoomComboTakesATypedPercentageAndRefusesTheRest)
{
    NewDocument();
    CZoomComboBox& zoom = m_frame->m_wndZoomCombo;
    auto* combo = qobject_cast<QComboBox*>(zoom.m_hWnd);
    ASSERT_TRUE(combo && combo->lineEdit());
    ExpectOnPlace(m_frame->m_wndToolBar, zoom, 16);
    EXPECT_EQ(Items(zoom), (QStringList{"50 %", "75 %", "100 %", "200 %", "400 %", "Page", "Largeur de page"}));
    EXPECT_EQ(zoom.GetCurSel(), 5);
    QLineEdit* edit = combo->lineEdit();

    // 250 and Enter: two and a half times the actual size.
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, "250");
    const int focusBefore = m_frame->focusRequests;
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_NEAR(View()->GetZoom() / ScreenPixelsPerHundredthMm(), 2.5, 1e-9);
    EXPECT_EQ(Text(zoom), "250 %");
    EXPECT_GT(m_frame->focusRequests, focusBefore);

    // Tenths as the box shows them, with the user's comma or a full stop.
    for (const auto& [typed, factor, shown] : {std::tuple{"56,5", 0.565, "56,5 %"}, {"80.5", 0.805, "80,5 %"},
                                                {"56,5 %", 0.565, "56,5 %"}}) {
        edit->clear();
        QTest::keyClicks(edit, QString::fromUtf8(typed));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_NEAR(View()->GetZoom() / ScreenPixelsPerHundredthMm(), factor, 1e-9) << typed;
        EXPECT_EQ(Text(zoom), shown) << typed;
    }
    edit->clear();
    QTest::keyClicks(edit, "250");
    QTest::keyClick(edit, Qt::Key_Return);

    // 3 % is below what the view accepts: a beep, the text stays, the list closes.
    edit->clear();
    QTest::keyClicks(edit, "3");
    zoom.ShowDropDown(TRUE);
    int beeps = MessageBeepCount();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
    EXPECT_EQ(Text(zoom), "3");
    EXPECT_FALSE(zoom.GetDroppedState());
    EXPECT_NEAR(View()->GetZoom() / ScreenPixelsPerHundredthMm(), 2.5, 1e-9);
    // An overflowing number is out of range too.
    edit->setText("99999999999");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(MessageBeepCount(), beeps + 2);

    // A letter beeps and is not typed; Delete deletes.
    edit->setText("75");
    edit->setCursorPosition(0);
    beeps = MessageBeepCount();
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
    EXPECT_EQ(edit->text(), "75");
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), "5");

    // Enter on the selected entry's text: the view takes the entry and the focus.
    zoom.SetCurSel(2);
    const int viewFocus = View()->focused;
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_NEAR(View()->GetZoom() / ScreenPixelsPerHundredthMm(), 1.0, 1e-9);
    EXPECT_GT(View()->focused, viewFocus);

    // 3.78 pixels a millimetre: a factor of 0.0378 is the actual size.
    zoom.ShowZoom(0.0378, 0.0378);
    EXPECT_EQ(Text(zoom), "100,0 %"); // the user's notation (the tests run with French numbers)
}

TEST_F(BarControls, LeadingNumberStopsAtTheIntRange)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {{"250 %", 250}, {"  -3", -3}, {"abc", 0}, {"", 0}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(LeadingNumber(c.text), c.value) << c.text;
}

// --- The mail-merge bar --------------------------------------------------------------

TEST_F(BarControls, RecordBoxTakesDigitsAndEnterMovesTheSource)
{
    CTavixDoc* doc = NewDocument();
    auto* source = new CMergeDataSource;
    source->m_nRecords = 40;
    source->m_nDisplayMode = 2; // values: in marker mode the box is empty and disabled
    doc->m_pMergeSource = source;
    CMyEdit& box = m_frame->RecordBox();
    ExpectOnPlace(m_frame->m_wndMergeBar, box, 6);
    ExpectOnPlace(m_frame->m_wndMergeBar, m_frame->RecordCount(), 7);
    auto* edit = qobject_cast<QLineEdit*>(box.m_hWnd);
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->alignment() & Qt::AlignRight);
    edit->setFocus();
    QTest::keyClicks(edit, "12");
    EXPECT_EQ(edit->text(), "12");
    int beeps = MessageBeepCount();
    QTest::keyClick(edit, Qt::Key_B);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(MessageBeepCount(), beeps + 2);
    EXPECT_EQ(edit->text(), "12");
    edit->setCursorPosition(0);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), "2");
    edit->end(false);
    QTest::keyClicks(edit, "5");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(source->m_nCurrent, 25);
    EXPECT_EQ(Text(box), "25");
    EXPECT_EQ(Text(m_frame->RecordCount()), "/40");
    // Beyond the last record: the last one.
    edit->setText("99999999999");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(source->m_nCurrent, 40);

    // Without a merge link the record update empties the box.
    CCmdUI update(32879);
    update.DoUpdate(m_frame, FALSE);
    EXPECT_EQ(Text(box), "");
}

// Whatever modal window closes (a dialog, a message box), the view takes the
// keyboard back once no modal window is left, so its keys work at once.
TEST_F(BarControls, TheViewTakesTheKeyboardBackWhenAModalWindowCloses)
{
    NewDocument();
    const auto focusAfter = [&](const std::function<void()>& runModal) {
        const int before = View()->focused;
        runModal();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return View()->focused > before;
    };
    EXPECT_TRUE(focusAfter([] {
        QDialog dialog;
        QTimer::singleShot(50, &dialog, &QDialog::accept);
        dialog.exec();
    })) << "a dialog";
    EXPECT_TRUE(focusAfter([] {
        QMessageBox box(QMessageBox::Information, "Pavonel", "Message");
        QTimer::singleShot(50, &box, &QMessageBox::accept);
        box.exec();
    })) << "a message box";
    // A dialog opened from a dialog: only when the last one closes.
    int duringOuter = -1;
    EXPECT_TRUE(focusAfter([&] {
        QDialog outer;
        QTimer::singleShot(50, &outer, [&] {
            QDialog inner(&outer);
            QTimer::singleShot(50, &inner, &QDialog::accept);
            inner.exec();
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            duringOuter = View()->focused;
            outer.accept();
        });
        outer.exec();
    }));
    EXPECT_LT(duringOuter, View()->focused) << "not while the outer dialog is open";
}

// Three maximized documents: closing the active one leaves the next one
// maximized, not a small window in the corner.
TEST_F(BarControls, ClosingAMaximizedDocumentLeavesTheNextMaximized)
{
    for (int i = 0; i < 3; ++i)
        NewDocument();
    m_frame->MDIGetActive()->MDIMaximize();
    QApplication::processEvents();
    for (int left = 2; left >= 1; --left) {
        m_frame->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
        QApplication::processEvents();
        ASSERT_EQ(m_frame->MdiArea()->subWindowList().size(), left);
        CMDIChildWnd* active = m_frame->MDIGetActive();
        ASSERT_TRUE(active);
        EXPECT_TRUE(active->IsMaximized()) << left << " left";
    }
    // The last one closed, the status bar keeps no position of a page.
    m_frame->StatusBar().SetPaneText(1, "(8.94 cm, 13.38 cm)");
    m_frame->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    QApplication::processEvents();
    ASSERT_TRUE(m_frame->MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(m_frame->StatusBar().GetPaneText(1), CString(""));
}

// Each document's bar shows its own source: a new document or one without a
// link shows no count, and the linked one's comes back when it is active again.
TEST_F(BarControls, RecordCountFollowsTheActiveDocument)
{
    CTavixDoc* linked = NewDocument();
    CMDIChildWnd* linkedFrame = m_frame->MDIGetActive();
    auto* source = new CMergeDataSource;
    source->m_nRecords = 30;
    source->m_nDisplayMode = 2;
    source->m_nCurrent = 4;
    linked->m_pMergeSource = source;
    linked->m_strMergePath = "/tmp/clients.csv";
    linked->ShowRecordPosition();
    EXPECT_EQ(Text(m_frame->RecordCount()), "/30");

    NewDocument();
    CMDIChildWnd* plainFrame = m_frame->MDIGetActive();
    ASSERT_NE(plainFrame, linkedFrame);
    CCmdUI update(32879); // the record count's update
    update.DoUpdate(m_frame, FALSE);
    EXPECT_EQ(Text(m_frame->RecordCount()), "");
    EXPECT_EQ(Text(m_frame->RecordBox()), "");

    m_frame->MDIActivate(linkedFrame);
    QApplication::processEvents();
    update.DoUpdate(m_frame, FALSE);
    EXPECT_EQ(Text(m_frame->RecordCount()), "/30");
    EXPECT_EQ(Text(m_frame->RecordBox()), "4");

    m_frame->MDIActivate(plainFrame);
    QApplication::processEvents();
    update.DoUpdate(m_frame, FALSE);
    EXPECT_EQ(Text(m_frame->RecordCount()), "");
    linked->m_strMergePath.Empty();
}

// --- The style bars ---------------------------------------------------------------------

TEST_F(BarControls, StyleBarsHoldTheFontListAndTheSizes)
{
    NewDocument();
    const FontList& fonts = m_frame->GetStyleBarFonts();
    ASSERT_GT(fonts.GetSize(), 3);
    // The new view shows the default face in every bar.
    const int defaultFont = View()->m_curTextAttrs.defaultFont;
    int shown = 0;
    for (int i = 0; m_app.m_fontList.IsValidIndex(defaultFont) && i < fonts.GetSize() && shown == 0; ++i)
        if (fonts.GetAt(i).face == m_app.m_fontList.GetAt(defaultFont).face &&
            fonts.GetAt(i).charSet == m_app.m_fontList.GetAt(defaultFont).charSet)
            shown = i;
    for (int bar = 0; bar < 4; ++bar) {
        CNouvelleBar& styleBar = *m_frame->TextStyleBars()[size_t(bar)];
        CComboFont& font = m_frame->StyleBarFontCombo(bar);
        CNumComboBox& size = m_frame->StyleBarSizeCombo(bar);
        ExpectOnPlace(styleBar, font, 1);
        ExpectOnPlace(styleBar, size, 2);
        ASSERT_EQ(font.GetCount(), fonts.GetSize());
        EXPECT_EQ(font.GetCurSel(), shown);
        EXPECT_EQ(font.GetFont(0), &fonts.GetAt(0));
        EXPECT_EQ(Items(size), (QStringList{"6", "7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24",
                                            "26", "28", "36", "48", "72"}));
        // The default size in every bar, so that a bar shown later agrees with new text.
        EXPECT_EQ(size.GetCurSel(), int(Items(size).indexOf(QString::number(View()->m_curTextAttrs.defaultSize))));
    }
    for (int i = 1; i < fonts.GetSize(); ++i)
        EXPECT_LE(fonts.GetAt(i - 1).face.CompareNoCase(fonts.GetAt(i).face), 0);

    // Sizes read from the active style bar.
    EXPECT_EQ(m_frame->GetStyleBarFontSize(FALSE), 10); // no active style bar
    m_frame->ShowContextBar(&m_frame->m_wndTextBar);
    CNumComboBox& size = m_frame->StyleBarSizeCombo(1);
    const struct {
        const char* text;
        int size;
    } cases[] = {{"0", 10}, {"-3", 10}, {"12000", 9999}, {"99999999999", 9999}, {"13", 13}};
    for (const auto& c : cases) {
        size.SetWindowText(c.text);
        EXPECT_EQ(m_frame->GetStyleBarFontSize(FALSE), c.size) << c.text;
    }
    size.SetCurSel(3);
    EXPECT_EQ(m_frame->GetStyleBarFontSize(TRUE), 9);
    m_frame->SetStyleBarFontSize(13);
    EXPECT_EQ(Text(size), "13");
    m_frame->SetStyleBarFontSize(24);
    EXPECT_EQ(size.GetCurSel(), 12);
    EXPECT_EQ(m_frame->StyleBarSizeCombo(3).GetCurSel(), 12) << "a hidden bar too";
    // A size the document shows (graphic text scaled) reaches the bars.
    UserServices().ShowFontSize(37);
    EXPECT_EQ(m_frame->GetStyleBarFontSize(FALSE), 37);
    EXPECT_EQ(Text(m_frame->StyleBarSizeCombo(3)), "37");

    // A face of another character set than the listed one selects nothing.
    const FontList::Entry& second = fonts.GetAt(1);
    m_frame->SelectFontInStyleBars(second.face, BYTE(77)); // listed under no such set
    EXPECT_EQ(m_frame->StyleBarFontCombo(3).GetCurSel(), 0);
    m_frame->SelectFontInStyleBars(second.face, second.charSet);
    for (int bar = 0; bar < 4; ++bar)
        EXPECT_EQ(m_frame->StyleBarFontCombo(bar).GetCurSel(), 1);
    EXPECT_EQ(m_frame->GetStyleBarFontName(), &fonts.GetAt(1));
    EXPECT_EQ(m_frame->FindStyleBarFont(second.face), 1);
    EXPECT_EQ(m_frame->FindStyleBarFont("Pas une police"), CB_ERR);
}

TEST_F(BarControls, ARussianKeyboardListsCyrillicAndSymbolFacesAndKeepsTheTreeBarsFace)
{
    ASSERT_NE(std::getenv("FONTCONFIG_FILE"), nullptr) << "run through ctest: the tests use a private font set";
    m_frame->RebuildFontList(ANSI_CHARSET);
    const FontList& fonts = m_frame->GetStyleBarFonts();
    const int dejaVu = m_frame->GetStyleBarFonts().FindFont("DejaVu Sans", ANSI_CHARSET);
    ASSERT_GE(dejaVu, 0);
    m_frame->StyleBarFontCombo(3).SetCurSel(dejaVu); // the tree bar
    m_frame->RebuildFontList(RUSSIAN_CHARSET);
    ASSERT_GT(fonts.GetSize(), 0);
    bool symbol = false;
    for (int i = 0; i < fonts.GetSize(); ++i) {
        EXPECT_TRUE(fonts.GetAt(i).charSet == RUSSIAN_CHARSET || fonts.GetAt(i).charSet == SYMBOL_CHARSET)
            << fonts.GetAt(i).face.GetString();
        symbol = symbol || fonts.GetAt(i).charSet == SYMBOL_CHARSET;
    }
    EXPECT_TRUE(symbol);
    for (int bar = 0; bar < 4; ++bar) {
        const FontList::Entry* kept = m_frame->StyleBarFontCombo(bar).GetFont(m_frame->StyleBarFontCombo(bar).GetCurSel());
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->face, CString("DejaVu Sans"));
    }
}

TEST_F(BarControls, DrawingBoxesGiveTheToolsTheirIndexes)
{
    NewDocument();
    CNouvelleBar& bar = m_frame->m_wndDrawingBar;
    const QStringList labels = {"Côtés:", "r/R:", "Coin:"};
    const int labelPlaces[] = {14, 18, 21}, boxPlaces[] = {16, 19, 22}, firsts[] = {2, 0, 5};
    int i = 0;
    for (QLabel* label : bar.m_hWnd->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (labels.contains(label->text()))
            ++i;
    EXPECT_EQ(i, 3);
    for (int b = 0; b < 3; ++b) {
        CMyComboBox& box = m_frame->DrawingBox(b);
        ExpectOnPlace(bar, box, boxPlaces[b]);
        CRect place;
        bar.GetItemRect(labelPlaces[b], &place);
        EXPECT_EQ(bar.GetItemID(labelPlaces[b]), UINT(ID_SEPARATOR));
        EXPECT_EQ(box.GetCurSel(), firsts[b]);
    }
    CString text;
    m_frame->DrawingBox(0).GetLBText(2, text);
    EXPECT_EQ(text.Trim(), CString("5"));
    EXPECT_EQ(m_frame->DrawingBox(0).GetCount(), 97);
    m_frame->DrawingBox(1).GetLBText(0, text);
    EXPECT_EQ(text.ToQString(), QString::fromUtf8("Régulier"));
    m_frame->DrawingBox(1).GetLBText(3, text);
    EXPECT_EQ(text, CString("30 %"));
    m_frame->DrawingBox(2).GetLBText(5, text);
    EXPECT_EQ(text.Trim(), CString("8"));
    EXPECT_EQ(m_frame->DrawingBox(2).GetCount(), 96);

    // A choice in the list reaches the tools.
    const DrawToolOptions saved = CurrentDrawToolOptions();
    for (int b = 0; b < 3; ++b) {
        auto* combo = qobject_cast<QComboBox*>(m_frame->DrawingBox(b).m_hWnd);
        combo->setCurrentIndex(7);
        emit combo->activated(7);
    }
    EXPECT_EQ(CurrentDrawToolOptions().sidesIndex, 7);
    EXPECT_EQ(CurrentDrawToolOptions().ratioIndex, 7);
    EXPECT_EQ(CurrentDrawToolOptions().cornerIndex, 7);
    CurrentDrawToolOptions() = saved;
}

TEST_F(BarControls, SwatchesTakeTheStyleRecordsColours)
{
    CSettings style;
    style.m_lineColor = RGB(255, 0, 0);
    style.m_fillColor = RGB(0, 255, 0);
    style.m_secondColor = RGB(0, 0, 255);
    style.m_shadowColor = RGB(10, 20, 30);
    GetColorsBar().SetColors(style, RGB(1, 2, 3), RGB(200, 100, 0));
    const COLORREF expected[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(10, 20, 30), RGB(1, 2, 3),
                                 RGB(200, 100, 0)};
    for (int i = 0; i < 6; ++i) {
        CButtonBk& swatch = m_frame->Swatch(i);
        EXPECT_EQ(swatch.GetColor(), expected[i]) << i;
        ExpectOnPlace(m_frame->m_wndSelectionBar, swatch, 4 + i, false); // over its button
        // The colour bar at the foot of the swatch's picture.
        auto* label = qobject_cast<QLabel*>(swatch.m_hWnd);
        ASSERT_TRUE(label);
        const QImage image = label->pixmap().toImage();
        EXPECT_EQ(QColor(image.pixel(10, 19)), QColor(GetRValue(expected[i]), GetGValue(expected[i]),
                                                       GetBValue(expected[i])))
            << i;
    }
}

// --- The icon list box ------------------------------------------------------------------

TEST_F(BarControls, IconListRowsAreSixteenPixelsWithIconsAtTheLeft)
{
    QWidget host;
    host.resize(200, 120);
    CWnd parent;
    ASSERT_TRUE(parent.Attach(&host));
    QPixmap red(16, 16);
    red.fill(Qt::red);
    const QIcon icon(red);
    CIconListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | WS_BORDER, CRect(0, 0, 120, 100), &parent, 1, WS_EX_RIGHT));
    list.m_bIcons = TRUE;
    EXPECT_EQ(list.AddItem("Rouge", &icon), 0);
    EXPECT_EQ(list.AddItem("Sans icône", nullptr), 1);
    EXPECT_EQ(list.AddItem("/un/très/long/chemin/vers/une/image.png", nullptr), 2);
    EXPECT_EQ(list.GetItemIcon(0), &icon);
    host.show();
    QApplication::processEvents();
    auto* widget = qobject_cast<QListWidget*>(list.m_hWnd);
    const QRect row0 = widget->visualItemRect(widget->item(0));
    const QRect row1 = widget->visualItemRect(widget->item(1));
    EXPECT_EQ(row0.height(), 16);
    EXPECT_EQ(row1.top(), row0.bottom() + 1);
    const QImage image = widget->viewport()->grab().toImage();
    // The icon at the top-left corner of its row; none on the second row,
    // whose text still begins after the icon's place.
    EXPECT_EQ(QColor(image.pixel(row0.left() + 8, row0.top() + 8)), QColor(Qt::red));
    auto darkIn = [&](QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(image.pixel(x, y)) < 128;
        return n;
    };
    EXPECT_EQ(darkIn(QRect(row1.left(), row1.top(), CIconListBox::kIconIndent, 16)), 0);
    EXPECT_GT(darkIn(QRect(row1.left() + CIconListBox::kIconIndent, row1.top(), 60, 16)), 0);
    // The long path is shortened in its middle to fit, its end kept.
    const QRect row2 = widget->visualItemRect(widget->item(2));
    EXPECT_GT(darkIn(QRect(row2.right() - 30, row2.top(), 28, 16)), 0);
    list.DestroyWindow();
    parent.Detach();
}

// --- The font combo ---------------------------------------------------------------------

class FontComboTest : public ::testing::Test {
protected:
    FontComboTest()
    {
        m_host.resize(300, 60);
        EXPECT_TRUE(m_parent.Attach(&m_host));
        EXPECT_TRUE(m_combo.Create(WS_VISIBLE, CRect(0, 0, 220, 24), &m_parent, 112));
        for (const auto& [face, charSet] : std::vector<std::pair<const char*, BYTE>>{
                 {"Arial", 0}, {"Arial Black", 0}, {"Courier New", 0}, {"DejaVu Sans", 0}, {"Symbol", 2}})
            m_fonts.Add(face, charSet);
        for (int i = 0; i < m_fonts.GetSize(); ++i)
            m_combo.AddFont(&m_fonts.GetAt(i));
        m_combo.SetCurSel(3);
        m_host.show();
        QApplication::processEvents();
    }
    ~FontComboTest() override
    {
        m_combo.DestroyWindow();
        m_parent.Detach();
    }
    CString Selected() { return m_combo.GetFont(m_combo.GetCurSel())->face; }

    QWidget m_host;
    CWnd m_parent;
    FontList m_fonts;
    CComboFont m_combo;
};

TEST_F(FontComboTest, TypingFindsTheFirstNameNotBelowTheText)
{
    QTest::keyClicks(m_combo.m_hWnd, "ar");
    EXPECT_EQ(Selected(), CString("Arial"));
    m_combo.OnTypeAheadTimer();
    // A whole name finds that name, not the longer one after it.
    m_combo.SetCurSel(3);
    QTest::keyClicks(m_combo.m_hWnd, "arial");
    EXPECT_EQ(Selected(), CString("Arial"));
    QTest::keyClicks(m_combo.m_hWnd, " b");
    EXPECT_EQ(Selected(), CString("Arial Black"));
    // A pause of more than a second starts the text again.
    QTest::qWait(CComboFont::kTypeAheadMs + 200);
    EXPECT_EQ(m_combo.GetTypedText(), CString());
    QTest::keyClicks(m_combo.m_hWnd, "c");
    EXPECT_EQ(Selected(), CString("Courier New"));
    m_combo.OnTypeAheadTimer();
    // Text after every name changes nothing.
    QTest::keyClicks(m_combo.m_hWnd, "zz");
    EXPECT_EQ(Selected(), CString("Courier New"));
    m_combo.OnTypeAheadTimer();
    // Characters past the 63rd are not kept.
    for (int i = 0; i < 70; ++i)
        m_combo.OnCharToItem('a');
    EXPECT_EQ(m_combo.GetTypedText().GetLength(), CComboFont::kMaxTyped);
}

TEST_F(FontComboTest, ASymbolFaceIsDrawnInTheCombosOwnFace)
{
    auto* combo = qobject_cast<QComboBox*>(m_combo.m_hWnd);
    QAbstractItemDelegate* delegate = combo->itemDelegate();
    auto render = [&](int row) {
        QImage image(220, CComboFont::kItemHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(combo->view());
        option.rect = image.rect();
        option.state &= ~QStyle::State_Selected;
        delegate->paint(&painter, option, combo->model()->index(row, 0));
        return image;
    };
    EXPECT_EQ(delegate->sizeHint(QStyleOptionViewItem(), combo->model()->index(0, 0)).height(),
              CComboFont::kItemHeight);
    // The symbol entry's name, drawn as a Western face named "Symbol"
    // would be drawn in the combo's face: the same pixels.
    FontList plain;
    plain.Add("Symbol", 1); // another character set: the combo's face
    m_combo.AddFont(&plain.GetAt(0));
    EXPECT_EQ(render(4), render(5));
    // A Western face is drawn in itself.
    EXPECT_NE(render(0), render(2));
}

} // namespace

namespace {

TEST_F(BarControls, PointerPositionReadsTheUsersDecimalSeparator)
{
    NewDocument();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    m_app.m_unitTable.m_nCurrentUnit = 1; // cm
    View()->ShowCursorPosition(380, 470);
    const CString text = m_frame->StatusBar().GetPaneText(1);
    QLocale::setDefault(QLocale::system());
    EXPECT_TRUE(QRegularExpression(R"(^\(-?\d+,\d\d cm, -?\d+,\d\d cm\)$)").match(text.ToQString()).hasMatch())
        << text.GetString();
}

} // namespace

namespace {

TEST_F(BarControls, TheMainBarKeepsTheKeysOfItsLastRelease)
{
    NewDocument();
    SelectNewText(); // copy format needs a selected object to be enabled
    m_frame->UpdateControlBars();
    CNouvelleBar& bar = m_frame->m_wndToolBar;
    auto press = [&](UINT id, Qt::KeyboardModifiers keys) {
        CRect rc;
        bar.GetItemRect(bar.CommandToIndex(id), &rc);
        QWidget* button = bar.m_hWnd->childAt(rc.CenterPoint().x, rc.CenterPoint().y);
        ASSERT_TRUE(button && button->isEnabled()) << id;
        QTest::mouseClick(button, Qt::LeftButton, keys);
        QApplication::processEvents();
    };
    press(32913, Qt::NoModifier); // copy format, once
    EXPECT_EQ(bar.GetLastKeyFlags(), 0u);
    press(32913, Qt::ControlModifier); // with Ctrl it repeats
    EXPECT_EQ(bar.GetLastKeyFlags(), UINT(MK_CONTROL));
    EXPECT_EQ(View()->GetMouseState(), MS_COPY_FORMAT_REPEAT);
}

} // namespace

namespace {

TEST_F(BarControls, AKeyboardOfAnotherCharacterSetMakesTheStyleBarsFaceTheTextFont)
{
    ASSERT_NE(std::getenv("FONTCONFIG_FILE"), nullptr) << "run through ctest: the tests use a private font set";
    NewDocument();
    m_app.EnumerateFonts();
    m_frame->RebuildFontList(ANSI_CHARSET);
    m_frame->ShowContextBar(&m_frame->m_wndTextBar);
    const int shown = m_frame->GetStyleBarFonts().FindFont("DejaVu Serif", ANSI_CHARSET);
    ASSERT_GE(shown, 0);
    m_frame->StyleBarFontCombo(1).SetCurSel(shown);
    CPropertyCommands& properties = View()->Commands<CPropertyCommands>();
    View()->m_curTextAttrs.font = -1;
    // A language written in the same set (or one the table does not know,
    // such as a right-to-left one) changes nothing.
    properties.OnInputLangChangeRequest(QLocale(QLocale::Arabic, QLocale::Egypt));
    properties.OnInputLangChange();
    EXPECT_EQ(View()->m_inputLangMode, 0);
    EXPECT_EQ(View()->m_curTextAttrs.font, -1);
    // Russian: the style bars' face becomes the text font.
    properties.OnInputLangChangeRequest(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(View()->m_inputLangMode, 1);
    properties.OnInputLangChange();
    EXPECT_EQ(View()->m_inputLangMode, 2);
    EXPECT_EQ(View()->m_curTextAttrs.font, m_app.FindFont("DejaVu Serif", ANSI_CHARSET));
    // Back to the Latin set: a change again.
    properties.OnInputLangChangeRequest(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(View()->m_inputLangMode, 1);
}

TEST_F(BarControls, SelectingATextShowsItsFaceAndSizeInTheStyleBars)
{
    ASSERT_NE(std::getenv("FONTCONFIG_FILE"), nullptr) << "run through ctest: the tests use a private font set";
    NewDocument();
    m_app.EnumerateFonts();
    m_frame->RebuildFontList(ANSI_CHARSET);
    const int face = m_app.FindFont("DejaVu Serif", ANSI_CHARSET);
    ASSERT_GE(face, 0);
    SelectNewText();
    // What the text's attributes give the view.
    View()->m_curTextAttrs.font = face;
    View()->m_curTextAttrs.size = 13;
    View()->UpdateContextBars();
    for (int bar = 0; bar < 4; ++bar) {
        const FontList::Entry* shown =
            m_frame->StyleBarFontCombo(bar).GetFont(m_frame->StyleBarFontCombo(bar).GetCurSel());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->face, CString("DejaVu Serif"));
    }
    EXPECT_EQ(Text(m_frame->StyleBarSizeCombo(0)), "13");
}

TEST_F(BarControls, WithNothingSelectedTheTextModesBarShowsTheViewsSize)
{
    CTavixDoc* doc = NewDocument();
    doc->OnModeTextBlock(0);
    View()->m_curTextAttrs.size = 15;
    View()->UpdateContextBars();
    EXPECT_EQ(Text(m_frame->StyleBarSizeCombo(1)), "15");
}

TEST_F(BarControls, TheSizeBoxHoldsTheMouseWhileFocusedAndATypedSizeReachesTheView)
{
    NewDocument();
    m_frame->ShowContextBar(&m_frame->m_wndTextBar);
    CNumComboBox& size = m_frame->StyleBarSizeCombo(1);
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(size.m_hWnd, &focusIn);
    EXPECT_EQ(View()->m_ignoreMouse, 1) << "the box's focus notification reaches the view";
    size.SetWindowText("18");
    QTest::keyClick(size.m_hWnd, Qt::Key_Return);
    EXPECT_EQ(View()->m_ignoreMouse, 0);
    EXPECT_EQ(View()->m_curTextAttrs.defaultSize, 18) << "nothing selected: the default size";
}

// A Windows drop-down reports no choice when a typed size merely loses the focus: the size waits for Enter or the
// view's release.
TEST_F(BarControls, ASizeTypedInTheBoxIsNoChoiceFromTheListWhenTheFocusLeaves)
{
    NewDocument();
    m_frame->ShowContextBar(&m_frame->m_wndTextBar);
    auto* combo = qobject_cast<QComboBox*>(m_frame->StyleBarSizeCombo(1).m_hWnd);
    ASSERT_TRUE(combo && combo->lineEdit());
    ASSERT_GE(combo->findText("24"), 0);
    const int before = View()->m_curTextAttrs.defaultSize;
    ASSERT_NE(before, 24);
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), "24");
    QFocusEvent focusOut(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(combo->lineEdit(), &focusOut);
    EXPECT_EQ(View()->m_curTextAttrs.defaultSize, before);
    EXPECT_EQ(combo->lineEdit()->text(), "24") << "the typed size stays for the view's release to take";
}

} // namespace
