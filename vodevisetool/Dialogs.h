#pragma once
// The companion program's dialogs: a new vodevise, its overwrite question,
// the field wizard, the table choice and the About box.
#include "vodevisetool/VodeviseStore.h"

#include <QDialog>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

// A plain message box with OK; tests replace it to read the messages.
void PavobaseMessage(QWidget* parent, const QString& text);
std::function<void(const QString&)>& PavobaseMessageHook();

// The folder new vodevises are proposed in, ending with '/'.
QString& PavobaseDataPath();

class CNewVodeviseDlg : public QDialog {
    Q_OBJECT
public:
    explicit CNewVodeviseDlg(QWidget* parent = nullptr);

    QString m_strName;
    int m_nFields = 1;
    QString m_strFolder;
    bool m_bOverwrite = false;

    // The file that OK gives: folder + name + ".sqlite".
    QString Path() const;
    // The overwrite question: true for "Yes". Tests replace it.
    std::function<bool()> askOverwrite;

    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* FieldsEdit() const { return m_fields; }
    QLineEdit* FolderEdit() const { return m_folder; }
    QPushButton* OkButton() const { return m_ok; }
    // Sets the folder from the browser's choice, ending it with '/'.
    void SetChosenFolder(const QString& folder);

    void accept() override;

private:
    void ReadControls();
    void OnBrowse();

    QLineEdit* m_name;
    QLineEdit* m_fields;
    QLineEdit* m_folder;
    QPushButton* m_ok;
};

class COverwriteDlg : public QDialog {
    Q_OBJECT
public:
    explicit COverwriteDlg(QWidget* parent = nullptr);
};

class CFieldWizardDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFieldWizardDlg(QWidget* parent = nullptr);

    void SetFields(int count, std::vector<VodeviseFieldDef>* fields);
    // Stored entries: type 0 while a field is not yet defined.
    const std::vector<int>& Types() const { return m_types; }

    QLineEdit* NameEdit() const { return m_name; }
    QComboBox* TypeList() const { return m_type; }
    QSpinBox* LengthEdit() const { return m_length; }
    QLabel* FieldLabel() const { return m_fieldLabel; }
    QPushButton* NextButton() const { return m_next; }
    QPushButton* PreviousButton() const { return m_previous; }

    void OnNext();
    void OnPrevious();

private:
    void OnNameChanged();
    void OnTypeChosen(int index);
    bool ValidateField();
    void ShowField();
    void EnableLength(bool on);

    int m_nField = 1;
    int m_nFields = 1;
    int m_lastType = -1;
    std::vector<VodeviseFieldDef>* m_fieldDefs = nullptr;
    std::vector<int> m_types;

    QLineEdit* m_name;
    QLabel* m_typeLabel;
    QComboBox* m_type;
    QLabel* m_lengthLabel;
    QSpinBox* m_length;
    QLabel* m_fieldLabel;
    QPushButton* m_previous;
    QPushButton* m_next;
};

class CSelectTableDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSelectTableDlg(QWidget* parent = nullptr);
    void SetNames(const QStringList& names);
    QListWidget* List() const { return m_list; }
    QString m_strTable;
    void accept() override;

private:
    QListWidget* m_list;
};

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
