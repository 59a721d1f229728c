// The dialogs, and the command line.
#include "platform/win/CProfileStore.h"
#include "tests/vodevisetool/PavobaseFixture.h"
#include "vodevisetool/PavobaseApp.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace pavobase_test;

namespace {

// Drives the dialogs, the command-line parser, the data-path lookup and the icon directly, with no
// document or main window. The dialogs report a refusal through one shared message hook;
// MessageLog takes that hook while it lives and collects the texts, so a test creates it before
// doing anything that may be refused. The dialog tests then play the user by typing, setting
// values and clicking, and read back the result code and the values the dialog leaves. The
// remaining tests call one function and compare what it returns.
struct MessageLog {
    QStringList texts;
    MessageLog()
    {
        // The lambda keeps a pointer to this log, so the hook is good only while the log exists;
        // the destructor clears it for that reason. A second log would take the hook away from the
        // first.
        PavobaseMessageHook() = [this](const QString& text) { texts << text; };
    }
    ~MessageLog() { PavobaseMessageHook() = nullptr; }
};

TEST(NewVodeviseDialog, OkFollowsTheNameAndTheFileIsChecked)
{
    MessageLog log;
    pavo_test::ScratchDir dir;
    CNewVodeviseDlg dialog;
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    QTest::keyClicks(dialog.NameEdit(), "clients");
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    dialog.NameEdit()->clear();
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    QTest::keyClicks(dialog.NameEdit(), "clients");

    // A folder typed without its '/' gets one; a chosen one always ends with it.
    dialog.FolderEdit()->setText(dir.path());
    dialog.SetChosenFolder(dir.path());
    EXPECT_EQ(dialog.FolderEdit()->text(), dir.path() + '/');
    // Put back without the slash, so that the path compared at the end shows that accepting the
    // dialog adds it too.
    dialog.FolderEdit()->setText(dir.path());

    // A dialog's result starts as Rejected and turns Accepted only when it is accepted, so an
    // unchanged result means that OK refused the count. Each of the three texts must also give
    // exactly one message.
    for (const char* wrong : {"0", "101", ""}) {
        dialog.FieldsEdit()->setText(wrong);
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << wrong;
    }
    EXPECT_EQ(log.texts.size(), 3);
    dialog.FieldsEdit()->setText("3");
    // The target has to exist before OK is clicked, or there is nothing to overwrite. The typed
    // name "clients" gets its extension from the dialog and so meets this file.
    RunSql(dir.file("clients.sqlite"), "CREATE TABLE t (x)");
    int asked = 0;
    // The first question gives 1 == 2, false, and the second 2 == 2, true. Each click must
    // therefore ask just once: two questions within the first click would already accept the
    // dialog.
    dialog.askOverwrite = [&] { return ++asked == 2; }; // "No", then "Yes"
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.m_bOverwrite);
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.m_bOverwrite);
    EXPECT_EQ(dialog.m_nFields, 3);
    EXPECT_EQ(dialog.Path(), dir.path() + "/clients.sqlite");
}

TEST(FieldWizard, ThreeFieldsWithTheirLabelsButtonsAndChecks)
{
    MessageLog log;
    std::vector<VodeviseFieldDef> fields;
    CFieldWizardDlg wizard;
    // The wizard delivers its answers through this pointer, so the vector is declared before the
    // dialog and outlives it.
    wizard.SetFields(3, &fields);
    EXPECT_EQ(wizard.FieldLabel()->text(), "Field 1");
    EXPECT_EQ(wizard.NextButton()->text(), "Next");
    EXPECT_FALSE(wizard.PreviousButton()->isEnabled());
    EXPECT_FALSE(wizard.TypeList()->isEnabled());

    wizard.OnNext();
    EXPECT_EQ(log.texts, QStringList{"The field name cannot be empty"});
    QTest::keyClicks(wizard.NameEdit(), "Nom");
    EXPECT_EQ(wizard.LengthEdit()->value(), 50); // a length of 0 becomes 50
    EXPECT_TRUE(wizard.TypeList()->isEnabled());
    EXPECT_TRUE(wizard.LengthEdit()->isEnabled());
    wizard.LengthEdit()->setValue(0);
    wizard.OnNext();
    EXPECT_EQ(log.texts.last(), "A Text field cannot have a size 0");
    wizard.LengthEdit()->setValue(30);
    wizard.OnNext();
    EXPECT_EQ(wizard.FieldLabel()->text(), QString::fromUtf8("Champ N° 2"));
    EXPECT_TRUE(wizard.PreviousButton()->isEnabled());
    EXPECT_EQ(wizard.NameEdit()->text(), "");

    QTest::keyClicks(wizard.NameEdit(), "Age");
    // Index -1 is Qt's way to say that no item is chosen, the state that the next refusal needs.
    wizard.TypeList()->setCurrentIndex(-1);
    wizard.OnNext();
    EXPECT_EQ(log.texts.last(), "You must choose a field type");
    wizard.TypeList()->setCurrentIndex(1);
    // Qt sends activated only when a user picks an item, not for setCurrentIndex. It is emitted by
    // hand here so that the wizard reacts to the new type.
    emit wizard.TypeList()->activated(1);
    EXPECT_FALSE(wizard.LengthEdit()->isEnabled()); // "Nombre entier" has no length
    wizard.OnNext();
    EXPECT_EQ(wizard.FieldLabel()->text(), QString::fromUtf8("Champ N° 3"));
    EXPECT_EQ(wizard.NextButton()->text(), "OK");

    QTest::keyClicks(wizard.NameEdit(), "Ville");
    wizard.TypeList()->setCurrentIndex(0);
    emit wizard.TypeList()->activated(0);
    // The third field is typed but not yet confirmed with Next. Going back must keep it, as the
    // step forward below finds "Ville" and its type again.
    wizard.OnPrevious();
    EXPECT_EQ(wizard.FieldLabel()->text(), QString::fromUtf8("Champ N° 2"));
    EXPECT_EQ(wizard.NextButton()->text(), "Suivant");
    EXPECT_EQ(wizard.NameEdit()->text(), "Age");
    EXPECT_EQ(wizard.TypeList()->currentText(), "Nombre entier");
    wizard.OnNext();
    EXPECT_EQ(wizard.NameEdit()->text(), "Ville");
    EXPECT_EQ(wizard.TypeList()->currentText(), "Texte");
    wizard.OnNext();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].name, "Nom");
    EXPECT_EQ(fields[0].length, 30);
    EXPECT_EQ(fields[1].type, kFieldLong);
    EXPECT_EQ(fields[2].name, "Ville");
    EXPECT_EQ(fields[2].type, kFieldText);
    // No length was ever entered for the third field, so this is the same default of 50 that the
    // first field showed.
    EXPECT_EQ(fields[2].length, 50);
    // One message for each refusal, the empty name, the size 0 and the missing type, and none for
    // the valid steps.
    EXPECT_EQ(log.texts.size(), 3);
}

TEST(SelectTableDialog, ListsSortedAndReturnsTheChoice)
{
    CSelectTableDlg dialog;
    dialog.SetNames({"Ventes", "Clients", "Produits"});
    ASSERT_EQ(dialog.List()->count(), 3);
    EXPECT_EQ(dialog.List()->item(0)->text(), "Clients");
    EXPECT_EQ(dialog.List()->currentItem()->text(), "Clients");
    // The signal stands in for the mouse. Item 2 of the sorted list is "Ventes", although it was
    // given first, so the choice must follow the displayed order.
    emit dialog.List()->itemDoubleClicked(dialog.List()->item(2));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strTable, "Ventes");
}

TEST(CommandLine, PathAndFieldCount)
{
    // The arguments come without the program name. A bad line still keeps what was read: 101 stays
    // as the count, while a missing or unreadable count gives 0. In "-new 2 4" the later number is
    // the one kept.
    struct Case {
        QStringList args;
        QString path;
        bool create;
        int fields;
        bool bad;
    } cases[] = {
        {{}, "", false, 0, false},
        {{"/tmp/x.sqlite"}, "/tmp/x.sqlite", false, 0, false},
        {{"x.sqlite", "-n", "3"}, "x.sqlite", true, 3, false},
        {{"x.sqlite", "/n", "5"}, "x.sqlite", true, 5, false},
        {{"x.sqlite", "-new", "2", "4"}, "x.sqlite", true, 4, false},
        {{"x.sqlite", "-n"}, "x.sqlite", true, 0, true},
        {{"x.sqlite", "-n", "0"}, "x.sqlite", true, 0, true},
        {{"x.sqlite", "-n", "101"}, "x.sqlite", true, 101, true},
        {{"x.sqlite", "-n", "trois"}, "x.sqlite", true, 0, true},
        {{"-n", "3"}, "", true, 3, true},
    };
    for (const Case& c : cases) {
        const PavobaseCommandLine line = ParsePavobaseCommandLine(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(line.path, c.path) << what;
        EXPECT_EQ(line.create, c.create) << what;
        EXPECT_EQ(line.newFields, c.fields) << what;
        EXPECT_EQ(line.bad, c.bad) << what;
    }
    // A bad command line, here an option without its count, ends the run with code 255.
    EXPECT_EQ(RunPavobase({"x.sqlite", "-n"}, false), 255);
}

TEST(CommandLine, DataPathFromTheMainProgramElseHome)
{
    pavo_test::ScratchDir dir;
    // This file is never written, so no DataPath is found and the home folder is used. Both
    // results end with '/', which the stored "/srv/donnees" does not have.
    CProfileStore empty(dir.file("none.ini"));
    EXPECT_EQ(ReadDataPath(empty), QDir::homePath() + '/');
    CProfileStore main(dir.file("main.ini"));
    main.WriteProfileString("Defaults", "DataPath", "/srv/donnees");
    EXPECT_EQ(ReadDataPath(main), "/srv/donnees/");
}

} // namespace

// The program's icon is its picture, drawn at the sizes a desktop asks for,
// not an empty square.
TEST(PavobaseIcon, IsDrawnFromItsPicture)
{
    const QIcon icon = PavobaseIcon();
    for (const int size : {16, 48}) {
        const QImage image = icon.pixmap(size, size).toImage();
        // QIcon may give a smaller picture than asked for, and the loops below read size by size
        // pixels, so the test stops here in that case.
        ASSERT_EQ(image.width(), size);
        int opaque = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                opaque += qAlpha(image.pixel(x, y)) == 255;
        // More than half of the pixels must be fully opaque: over 128 of 256 at size 16, over 1152
        // of 2304 at size 48.
        EXPECT_GT(opaque, size * size / 2) << size;
        // The heading row's yellow.
        const QColor heading(image.pixel(size / 2, size * 11 / 48));
        // Integer division puts the sample at (24, 11) in the picture of 48 and at (8, 3) in that
        // of 16.
        EXPECT_TRUE(heading.red() > 200 && heading.green() > 200 && heading.blue() < 100) << size;
    }
}
