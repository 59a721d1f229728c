/*
 * Runs the modal questions behind creating a vodevise and choosing a table, and supplies the
 * default answers the document gets when no other PavobaseUi is set. Each PavobaseUi method builds
 * a dialog over the active window, runs it and reports whether it was accepted. A dialog checks
 * its input in accept, or in ValidateField for the wizard, and stays open until the input passes
 * or the user cancels. Most results are members copied out after OK, but the wizard writes
 * straight into the caller's vector. Messages go through one shared hook, and the proposed folder
 * is shared state read when the new-vodevise dialog is built.
 */
#include "vodevisetool/Dialogs.h"

#include "vodevisetool/CPavobaseDoc.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

// Returns the static by reference, so assigning to the result installs a hook for the whole
// process. An empty function restores the message box.
std::function<void(const QString&)>& PavobaseMessageHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

void PavobaseMessage(QWidget* parent, const QString& text)
{
    // With a hook installed no modal box opens, so a caller that reports an error continues at
    // once.
    if (PavobaseMessageHook()) {
        PavobaseMessageHook()(text);
        return;
    }
    QMessageBox::information(parent ? parent : QApplication::activeWindow(), "Pavonel Data Manager", text);
}

// Starts as the home folder and is replaced through the reference at start-up. A later change
// reaches dialogs built afterwards, since the constructor copies the value.
QString& PavobaseDataPath()
{
    static QString path = QDir::homePath() + '/';
    return path;
}

// --- Default answers of the document's questions ---------------------------------

void PavobaseUi::Message(const QString& text) { PavobaseMessage(nullptr, text); }

bool PavobaseUi::ChooseTable(const QStringList& names, QString& chosen)
{
    CSelectTableDlg dialog(QApplication::activeWindow());
    dialog.SetNames(names);
    // On cancel, chosen keeps the caller's value. An empty list also ends here, because accept
    // refuses to close without a current item.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = dialog.m_strTable;
    return true;
}

bool PavobaseUi::NewVodevise(int& fields, QString& path, bool& overwrite)
{
    CNewVodeviseDlg dialog(QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    fields = dialog.m_nFields;
    path = dialog.Path();
    overwrite = dialog.m_bOverwrite;
    return true;
}

// The wizard fills the caller's vector while it runs, so after false it already holds count
// entries, some possibly defined. Its content counts only when the result is true.
bool PavobaseUi::DefineFields(int count, std::vector<VodeviseFieldDef>& fields)
{
    CFieldWizardDlg dialog(QApplication::activeWindow());
    dialog.SetFields(count, &fields);
    return dialog.exec() == QDialog::Accepted;
}

QString PavobaseUi::ImportPath(const QString& proposed)
{
    // Qt returns an empty string on cancel, which is what the caller expects, and by default the
    // save dialog itself asks before an existing file is chosen.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), "Import into new vodevise", proposed,
                                        "Pavonel vodevise (*.sqlite)");
}

// --- New vodevise -------------------------------------------------------------------

CNewVodeviseDlg::CNewVodeviseDlg(QWidget* parent) : QDialog(parent), m_strFolder(PavobaseDataPath())
{
    setWindowTitle("Create new vodevise");
    auto* form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName("edit1001");
    m_fields = new QLineEdit("1", this);
    m_fields->setObjectName("edit1002");
    // Nine digits at most keep typed numbers within an int: 999999999 still fits. Empty text and 0
    // get past the validator, so accept checks the range again.
    m_fields->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), m_fields));
    m_folder = new QLineEdit(m_strFolder, this);
    m_folder->setObjectName("edit1011");
    auto* browse = new QPushButton("...", this);
    browse->setObjectName("button1014");
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder);
    folderRow->addWidget(browse);
    form->addRow("Vodevise name:", m_name);
    form->addRow("Number of fields:", m_fields);
    form->addRow("Folder:", folderRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CNewVodeviseDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNewVodeviseDlg::reject);
    // OK follows the name alone; the other controls are checked when OK is pressed. textChanged
    // also fires when code sets the text, so the button follows that too.
    connect(m_name, &QLineEdit::textChanged, this, [this] {
        ReadControls();
        m_ok->setEnabled(!m_strName.isEmpty());
    });
    connect(browse, &QPushButton::clicked, this, &CNewVodeviseDlg::OnBrowse);
    askOverwrite = [this] { return COverwriteDlg(this).exec() == QDialog::Accepted; };
}

void CNewVodeviseDlg::ReadControls()
{
    m_strName = m_name->text();
    m_strFolder = m_folder->text();
}

// Joins the parts without a separator, so the folder must already end with '/': "/data/" and
// "stock" give "/data/stock.sqlite". accept makes sure of this before it tests the file.
QString CNewVodeviseDlg::Path() const { return m_strFolder + m_strName + ".sqlite"; }

void CNewVodeviseDlg::SetChosenFolder(const QString& folder)
{
    // Read first, so that the chosen folder replaces the typed one and not the other way round.
    ReadControls();
    m_strFolder = folder.endsWith('/') ? folder : folder + '/';
    m_folder->setText(m_strFolder);
}

void CNewVodeviseDlg::OnBrowse()
{
    // Picks up a folder typed by hand, so the browser opens there.
    ReadControls();
    const QString folder =
        QFileDialog::getExistingDirectory(this, "Choose the folder of the new vodevise", m_strFolder);
    if (!folder.isEmpty())
        SetChosenFolder(folder);
}

// Each failed check returns without calling QDialog::accept, which keeps the dialog open with its
// input for correction. The members hold usable results only once the base method has run.
void CNewVodeviseDlg::accept()
{
    ReadControls();
    bool ok = false;
    const int fields = m_fields->text().toInt(&ok);
    // Empty text makes toInt fail, so it gets the same message as 0 or 101.
    if (!ok || fields < 1 || fields > 100) {
        PavobaseMessage(this, "Please enter an integer between 1 and 100.");
        m_fields->setFocus();
        m_fields->selectAll();
        return;
    }
    m_nFields = fields;
    if (m_strName.isEmpty())
        return;
    // Must come before Path is used below; otherwise the existence test would look at a different
    // file name.
    if (!m_strFolder.endsWith('/'))
        m_strFolder += '/';
    m_folder->setText(m_strFolder);
    if (QFileInfo::exists(Path())) {
        if (!askOverwrite())
            return;
        // Set only after a Yes and followed directly by closing, so true means the user agreed to
        // replace exactly this path.
        m_bOverwrite = true;
    }
    QDialog::accept();
}

COverwriteDlg::COverwriteDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Create new vodevise");
    auto* text = new QLabel("This file already exists.\nDo you really want to overwrite it?", this);
    text->setAlignment(Qt::AlignCenter);
    auto* yes = new QPushButton("Yes", this);
    auto* no = new QPushButton("No", this);
    // Enter therefore answers Yes, while Escape or closing the window counts as No through
    // QDialog's reject.
    yes->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
}

// --- Field wizard -------------------------------------------------------------------

CFieldWizardDlg::CFieldWizardDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Create new vodevise");
    m_fieldLabel = new QLabel("Field 1", this);
    m_name = new QLineEdit(this);
    m_name->setObjectName("edit1003");
    m_typeLabel = new QLabel("Type", this);
    m_type = new QComboBox(this);
    m_type->setObjectName("list1004");
    m_type->addItems({"Texte", "Nombre entier"});
    m_type->setCurrentIndex(0);
    m_lengthLabel = new QLabel("Field length", this);
    m_length = new QSpinBox(this);
    m_length->setObjectName("edit1006");
    m_length->setRange(0, 255);
    m_previous = new QPushButton("Previous", this);
    m_next = new QPushButton("Next", this);
    m_next->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);

    auto* grid = new QGridLayout;
    grid->addWidget(m_fieldLabel, 0, 0, 1, 2);
    grid->addWidget(new QLabel("Field name", this), 1, 0);
    grid->addWidget(m_name, 1, 1);
    grid->addWidget(m_typeLabel, 2, 0);
    grid->addWidget(m_type, 2, 1);
    grid->addWidget(m_lengthLabel, 3, 0);
    grid->addWidget(m_length, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Field 1 has nothing before it, and type and length stay disabled until a name is typed.
    m_previous->setEnabled(false);
    m_typeLabel->setEnabled(false);
    m_type->setEnabled(false);
    EnableLength(false);
    // textEdited and activated fire for user input only. ValidateField and ShowField can thus
    // clear and refill the controls without triggering the length proposal or changing m_lastType.
    connect(m_name, &QLineEdit::textEdited, this, &CFieldWizardDlg::OnNameChanged);
    connect(m_type, &QComboBox::activated, this, &CFieldWizardDlg::OnTypeChosen);
    connect(m_next, &QPushButton::clicked, this, &CFieldWizardDlg::OnNext);
    connect(m_previous, &QPushButton::clicked, this, &CFieldWizardDlg::OnPrevious);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps the pointer, so the vector must outlive the dialog. Call it before exec: ValidateField
// writes through m_fieldDefs. A count below 1 is treated as 1, and earlier content of the vector
// is replaced.
void CFieldWizardDlg::SetFields(int count, std::vector<VodeviseFieldDef>* fields)
{
    m_nFields = std::max(1, count);
    m_nField = 1;
    m_fieldDefs = fields;
    fields->assign(size_t(m_nFields), VodeviseFieldDef{QString(), kFieldText, 0});
    m_types.assign(size_t(m_nFields), 0);
    if (m_nFields == 1)
        m_next->setText("OK");
}

void CFieldWizardDlg::EnableLength(bool on)
{
    m_lengthLabel->setEnabled(on);
    m_length->setEnabled(on);
}

void CFieldWizardDlg::OnNameChanged()
{
    const bool named = !m_name->text().isEmpty();
    m_typeLabel->setEnabled(named);
    m_type->setEnabled(named);
    EnableLength(named && m_type->currentIndex() == 0);
    // Proposes 50 as soon as the name is edited, since a text field of length 0 would be refused.
    // A length other than 0 is kept.
    if (m_length->value() == 0)
        m_length->setValue(50);
}

void CFieldWizardDlg::OnTypeChosen(int index)
{
    m_lastType = index;
    EnableLength(index == 0);
}

// Stores the shown field and then empties the controls, so on true the caller must show another
// field or close. On false nothing is stored or cleared.
bool CFieldWizardDlg::ValidateField()
{
    if (m_name->text().isEmpty()) {
        PavobaseMessage(this, "The field name cannot be empty");
        return false;
    }
    const int type = m_type->currentIndex();
    if (type < 0) {
        PavobaseMessage(this, "You must choose a field type");
        return false;
    }
    if (type == 0 && m_length->value() == 0) {
        PavobaseMessage(this, "A Text field cannot have a size 0");
        return false;
    }
    // Needed besides OnTypeChosen because field 1 starts with type 0 preselected. Without it,
    // accepting that preset would leave -1 here and field 2 would propose no type.
    m_lastType = type;
    // Fields are numbered from 1 for the user and from 0 in the vectors.
    VodeviseFieldDef& def = (*m_fieldDefs)[size_t(m_nField - 1)];
    def.name = m_name->text();
    def.type = type == 0 ? kFieldText : kFieldLong;
    def.length = m_length->value();
    m_types[size_t(m_nField - 1)] = def.type;
    m_name->clear();
    m_type->setCurrentIndex(-1);
    m_length->setValue(0);
    return true;
}

// With two fields, the first press stores field 1, shows field 2 and turns the caption into "OK";
// the second press stores field 2 and accepts.
void CFieldWizardDlg::OnNext()
{
    if (!ValidateField())
        return;
    if (m_nField >= m_nFields) {
        accept();
        return;
    }
    ++m_nField;
    m_fieldLabel->setText(QString::fromUtf8("Champ N° %1").arg(m_nField));
    m_previous->setEnabled(true);
    if (m_nField == m_nFields)
        m_next->setText("OK");
    ShowField();
}

// Going back also requires the current field to be complete, because it is stored first. Must not
// be called on field 1; the disabled button ensures that for clicks.
void CFieldWizardDlg::OnPrevious()
{
    if (!ValidateField())
        return;
    --m_nField;
    m_fieldLabel->setText(QString::fromUtf8("Champ N° %1").arg(m_nField));
    m_previous->setEnabled(m_nField > 1);
    if (m_nField == m_nFields - 1)
        m_next->setText("Suivant");
    ShowField();
}

// Refills the controls from the stored definition. After an integer field, an undefined field
// shows an empty name and type 1, disabled until a name is typed, with length 0 that OnNameChanged
// later turns into 50.
void CFieldWizardDlg::ShowField()
{
    const VodeviseFieldDef& def = (*m_fieldDefs)[size_t(m_nField - 1)];
    const int stored = m_types[size_t(m_nField - 1)];
    m_name->setText(def.name);
    const bool named = !def.name.isEmpty();
    m_typeLabel->setEnabled(named);
    m_type->setEnabled(named);
    // A field not yet defined proposes the type chosen last.
    m_type->setCurrentIndex(stored == kFieldLong ? 1 : stored == kFieldText ? 0 : m_lastType);
    EnableLength(stored == kFieldText || (stored == 0 && named && m_lastType == 0));
    m_length->setValue(stored ? def.length : 0);
    m_name->setFocus();
    m_name->selectAll();
}

// --- Table choice -------------------------------------------------------------------

CSelectTableDlg::CSelectTableDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Select");
    m_list = new QListWidget(this);
    m_list->setObjectName("list1000");
    m_list->setSortingEnabled(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectTableDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSelectTableDlg::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // accept reads the current item, so the double-clicked one is made current first.
        m_list->setCurrentItem(item);
        accept();
    });
}

void CSelectTableDlg::SetNames(const QStringList& names)
{
    m_list->clear();
    m_list->addItems(names);
    m_list->sortItems();
    // Preselects the first name in sorted order, so Enter works at once. An empty list leaves no
    // current item.
    if (m_list->count())
        m_list->setCurrentRow(0);
}

void CSelectTableDlg::accept()
{
    if (!m_list->currentItem())
        return;
    // Copied before closing, as ChooseTable reads the member after exec returns.
    m_strTable = m_list->currentItem()->text();
    QDialog::accept();
}

// --- About --------------------------------------------------------------------------

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("About Pavonel Data Manager");
    auto* icon = new QLabel(this);
    // Uses the application-wide icon that RunPavobase sets at start-up.
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    auto* text = new QLabel("Pavonel Data Manager version 1.03", this);
    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(text);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
