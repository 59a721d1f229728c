// Every French text the program shows, walked for texts garbled between
// UTF-8 and the code page ("Ã©" for "é", "Å“" for "œ"): the string tables
// against their UTF-8 files, every dialog template as its window shows it,
// the resource menus, and the main window's menus, bars and status prompts
// once a document is open, and the paper chooser's tabs. Words a French user would not read there
// ("Preview") are told too, as are the save dialog's list of types and its
// question before replacing a file.
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "data/CInterfaceBD.h"
#include "document/CTavixDoc.h"
#include "platform/afx/CodePage.h"
#include "platform/afx/CString.h"
#include "platform/afx/StringTable.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CMenu.h"
#include "platform/win/CTabRows.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/CatalogueFixture.h"
#include "tests/common/TestUtil.h"
#include "tests/platform/imaging/SaneTestBackend.h"
#include "view/dialogs/newdoc/CDlgNew.h"
#include "widgets/CUnitTable.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// UTF-8 read as the code page: a lead byte followed by continuation bytes,
// which no French text written in the code page holds ("Ã©", "â€™"); or a
// character lost on the way.
bool Garbled(const QString& text)
{
    if (text.contains(QChar(0xFFFD)))
        return true;
    const std::string bytes = CodePage::FromUnicode(text);
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const auto next = static_cast<unsigned char>(bytes[i + 1]);
        const int continuations = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
        if (continuations == 0 || lead > 0xF4 || next < 0x80 || next > 0xBF)
            continue;
        bool all = i + size_t(continuations) < bytes.size();
        for (int k = 1; all && k <= continuations; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + size_t(k)]);
            all = c >= 0x80 && c <= 0xBF;
        }
        if (all)
            return true;
    }
    return false;
}

// English words of the toolkit's or a library's that a text kept.
bool English(const QString& text)
{
    static const QRegularExpression words(QStringLiteral(
        R"(\b(Preview|Cancel|Browse|Unknown|Clockwise|Counterclockwise|Anticlockwise)\b)"));
    return words.match(QString(text).remove(u'&')).hasMatch();
}

// The texts a window shows: its title and those of its controls.
std::vector<QString> ShownTexts(QWidget* window)
{
    std::vector<QString> texts{window->windowTitle()};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(w))
            texts.push_back(label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts.push_back(button->text());
        if (auto* group = qobject_cast<QGroupBox*>(w))
            texts.push_back(group->title());
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            texts.push_back(edit->text());
        if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                texts.push_back(combo->itemText(i));
        if (auto* list = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < list->count(); ++i)
                texts.push_back(list->item(i)->text());
        if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                texts.push_back(tabs->tabText(i));
        if (auto* tabs = qobject_cast<CTabRowsWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                texts.push_back(tabs->tabText(i));
        texts.push_back(w->toolTip());
    }
    return texts;
}

void WalkMenu(QMenu* menu, std::vector<QString>& texts, int depth = 0)
{
    if (!menu || depth > 4)
        return;
    emit menu->aboutToShow(); // the update handlers may rename items
    for (QAction* action : menu->actions()) {
        texts.push_back(action->text());
        texts.push_back(action->statusTip());
        texts.push_back(action->toolTip());
        WalkMenu(action->menu(), texts, depth + 1);
    }
}

} // namespace

TEST(FrenchTexts, EnglishWordsAreTold)
{
    for (const char* text : {"&Preview", "Cancel", "unknown"})
        EXPECT_EQ(English(QString::fromUtf8(text)), text[0] != 'u') << text;
    for (const char* text : {"&Aper\xC3\xA7u", "Annuler", "Sens horaire", "Previewer"})
        EXPECT_FALSE(English(QString::fromUtf8(text))) << text;
}

TEST(FrenchTexts, GarbledTextsAreTold)
{
    const struct {
        const char* utf8;
        bool garbled;
    } cases[] = {{"Été à Noël, bœuf « gâté » – 5 €", false}, {"\xC3\x83\xC2\xA9t\xC3\x83\xC2\xA9", true},
                 {"c\xC5\x93ur et B\xC3\x85\xE2\x80\x9C" "uf", true}, {"l\xC3\xA2\xE2\x82\xAC\xE2\x84\xA2" "avion", true},
                 {"perdu \xEF\xBF\xBD", true}};
    for (const auto& c : cases)
        EXPECT_EQ(Garbled(QString::fromUtf8(c.utf8)), c.garbled) << c.utf8;
}

TEST(FrenchTexts, EveryStringTableEntryShowsAsWrittenInItsFile)
{
    // The files in the order the table reads them: the framework's first,
    // then the others by name; a later line replaces an earlier one.
    QStringList files = QDir(":/pavonel/strings/").entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    if (files.removeOne("platform.txt"))
        files.prepend("platform.txt");
    std::map<UINT, std::string> written;
    for (const QString& name : files) {
        QFile file(":/pavonel/strings/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        for (const auto& [id, text] : StringTable::Parse(std::string_view(bytes.constData(), size_t(bytes.size()))))
            written[id] = text;
    }
    ASSERT_GT(written.size(), 800u);
    for (const auto& [id, text] : written) {
        const std::string* loaded = StringTable::Find(id);
        ASSERT_NE(loaded, nullptr) << id;
        const QString shown = CString(loaded->c_str()).ToQString();
        EXPECT_EQ(shown, QString::fromStdString(text)) << "string " << id;
        EXPECT_FALSE(Garbled(shown)) << "string " << id << ": " << shown.toStdString();
    }
}

TEST(FrenchTexts, EveryDialogTemplateShowsItsTextsWhole)
{
    int templates = 0;
    for (UINT id = 1; id < 65536; ++id) {
        if (!CDialogTemplate::Exists(id))
            continue;
        ++templates;
        QWidget window;
        ASSERT_TRUE(CDialogTemplate::Build(id, &window)) << id;
        for (const QString& text : ShownTexts(&window)) {
            EXPECT_FALSE(Garbled(text)) << "template " << id << ": " << text.toStdString();
            EXPECT_FALSE(English(text)) << "template " << id << ": " << text.toStdString();
        }
    }
    EXPECT_GT(templates, 140);
}

TEST(FrenchTexts, EveryResourceMenuShowsItsTextsWhole)
{
    // The ids the menu files define ("MENU 312").
    std::vector<UINT> ids;
    for (const QString& name : QDir(":/pavonel/menus/").entryList(QDir::Files)) {
        QFile file(":/pavonel/menus/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith("MENU "))
                ids.push_back(UINT(line.mid(5).trimmed().toUInt()));
    }
    for (const UINT id : ids) {
        CMenu menu = CMenu::LoadMenu(id);
        ASSERT_TRUE(menu.GetSafeHmenu()) << "menu " << id;
        std::vector<QString> texts;
        for (QAction* top : menu.GetSafeHmenu()->actions()) {
            texts.push_back(top->text());
            WalkMenu(top->menu(), texts);
        }
        EXPECT_GT(texts.size(), 1u) << "menu " << id;
        for (const QString& text : texts)
            EXPECT_FALSE(Garbled(text)) << "menu " << id << ": " << text.toStdString();
        menu.DestroyMenu();
    }
    EXPECT_GT(ids.size(), 30u);
}

TEST(FrenchTexts, TheMainWindowsMenusAndBarsShowTheirTextsWhole)
{
    scan_test::UseTestBackend(); // the scan items' state probes no hardware
    pavo_test::ScratchDir dir;
    pavo_test::ScopedXdgHome xdg{dir.path(), dir.file("Documents"), dir.file("Images")};
    CMessageBoxScript script;
    CTavixApp app;
    app.m_lpCmdLine = "/N 1 1";
    ASSERT_TRUE(app.InitInstance());
    QMainWindow* window = app.m_pMainFrame->MainWindow();
    std::vector<QString> texts{window->windowTitle()};
    for (QAction* top : window->menuBar()->actions()) {
        texts.push_back(top->text());
        WalkMenu(top->menu(), texts);
    }
    int buttons = 0;
    for (QToolBar* bar : window->findChildren<QToolBar*>()) {
        texts.push_back(bar->windowTitle());
        for (QAction* action : bar->actions()) {
            texts.push_back(action->toolTip());
            texts.push_back(action->statusTip());
            ++buttons;
        }
    }
    for (const QString& text : ShownTexts(window))
        texts.push_back(text);
    EXPECT_GT(buttons, 10);
    EXPECT_GT(texts.size(), 500u);
    for (const QString& text : texts)
        EXPECT_FALSE(Garbled(text)) << text.toStdString();
    app.CloseAllDocuments(TRUE);
    app.ExitInstance();
}

// "Nouveau document": the tab titles of every paper kind, from the shipped
// catalogue.
TEST(FrenchTexts, EveryPaperKindsTabTitlesShowWhole)
{
    CTavixApp app;
    app.m_content.Init();
    CInterfaceBD db;
    ASSERT_EQ(db.OpenCatalogue(CString::FromQString(pavo_test::BuiltCatalogueFolder()), CInterfaceBD::kFrench),
              CInterfaceBD::kFound);
    app.m_pCatalogue = &db;
    std::vector<QString> texts;
    int tabs = 0;
    CDlgNew dialog;
    pavo_test::WhenModal([&] {
        for (int kind = 0; kind < 9; ++kind) {
            qobject_cast<QAbstractButton*>(pavo_test::ModalControl(CDlgNewGeneral::IDC_FIRST_KIND + kind))->click();
            if (auto* row = qobject_cast<CTabRowsWidget*>(pavo_test::ModalControl(CDlgNewPavonel::IDC_TABS)))
                tabs += row->count();
            for (const QString& text : ShownTexts(QApplication::activeModalWidget()))
                texts.push_back(text);
            pavo_test::ClickModal(CDlgNew::IDC_BACK);
        }
        pavo_test::ClickModal(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    app.m_pCatalogue = nullptr;
    EXPECT_GT(tabs, 20);
    for (const QString& text : texts) {
        EXPECT_FALSE(Garbled(text)) << text.toStdString();
        EXPECT_FALSE(English(text)) << text.toStdString();
    }
}

// The rulers, the status bar and the size fields name the unit as the
// units list of "Préférences" does in its brackets.
TEST(FrenchTexts, TheRulersUnitIsTheOnePreferencesNames)
{
    const UINT listed[CUnitTable::kUnitCount] = {51379, 51378, 51381, 51383, 51410, 51382};
    CUnitTable units;
    for (int i = 0; i < CUnitTable::kUnitCount; ++i) {
        units.m_nCurrentUnit = i;
        CString name;
        ASSERT_TRUE(name.LoadString(listed[i]));
        const QString shown = name.ToQString(), abbreviation = units.GetCurrentUnitName().ToQString();
        EXPECT_TRUE(shown.endsWith(" (" + abbreviation + ")")) << shown.toStdString() << " / " << abbreviation.toStdString();
        EXPECT_TRUE(units.GetCurrentPairFormat().ToQString().contains(" " + abbreviation + ","))
            << units.GetCurrentPairFormat().GetString();
    }
}

// "Enregistrer sous": the list of types as it shows, a document in the
// folder named by its type (the system calls it unknown unless the program
// is installed), and the question before replacing it, sentence by sentence.
TEST(FrenchTexts, TheSaveDialogNamesItsTypesAndAsksBeforeReplacing)
{
    pavo_test::ScratchDir dir;
    pavo_test::ScopedXdgHome xdg{dir.path(), dir.file("Documents"), dir.file("Images")};
    CTavixApp app;
    app.SetRegistryKey("Tavix");
    CTavixDoc doc;
    doc.InsertPage(-2, nullptr);
    const QString folder = dir.file("cartes"), old = dir.file("cartes/Ancien.qvs");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ancien");
    file.close();
    QStringList types;
    QString type;
    bool stillOpen = false;
    CMessageBoxScript boxes({IDNO});
    pavo_test::WhenModal([&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (auto* list = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            for (int i = 0; i < list->count(); ++i)
                types << list->itemText(i);
        dialog->setDirectory(folder);
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->index(old).isValid(); }, 5000));
        type = model->index(old).siblingAtColumn(2).data().toString();
        dialog->selectFile(old);
        QMetaObject::invokeMethod(dialog, "accept");
        stillOpen = dialog->isVisible();
        dialog->reject();
    });
    EXPECT_FALSE(doc.SaveAs());
    ASSERT_FALSE(types.isEmpty());
    EXPECT_EQ(types[0], QStringLiteral("Pavonel Brisko Direvizare (*.qvs)"));
    EXPECT_EQ(type, QStringLiteral("Pavonel Brisko Direvizare"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text.ToQString(),
              QString::fromUtf8("Le fichier « Ancien.qvs » existe déjà.\nVoulez-vous le remplacer ?"));
    EXPECT_TRUE(stillOpen) << "\"Non\" goes back to the dialog";
    QFile kept(old);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("ancien"));
}
