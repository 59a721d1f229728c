#pragma once
// The companion program's single document: one vodevise file, one of its
// tables and a current record. Every change reaches the two views as an
// update hint; the views read the current record from here.
#include "vodevisetool/VodeviseStore.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

class CGridView;

// Update hints.
enum PavobaseHint : int {
    kHintRebuild = 0,
    kHintFieldEdited = 1,
    kHintSelectRecord = 2,
    kHintFirst = 3,
    kHintPrevious = 4,
    kHintNext = 5,
    kHintLast = 6,
    kHintNewRecord = 7,
    kHintDeleteRecord = 8,
    kHintCopyRecord = 9,
};

// What a hint carries: a record (-1 the current one), a field and a text.
struct CFieldHint {
    int record = -1;
    int field = 0;
    QString text;
};

// The questions the document asks the user; tests answer them.
class PavobaseUi {
public:
    virtual ~PavobaseUi() = default;
    virtual void Message(const QString& text);
    // The table choice; false when cancelled.
    virtual bool ChooseTable(const QStringList& names, QString& chosen);
    // The new-vodevise dialog: the path of the file and whether an existing
    // one may be replaced.
    virtual bool NewVodevise(int& fields, QString& path, bool& overwrite);
    // The field wizard for that many fields.
    virtual bool DefineFields(int count, std::vector<VodeviseFieldDef>& fields);
    // The file to import into; empty when cancelled.
    virtual QString ImportPath(const QString& proposed);
};

class CPavobaseDoc : public QObject {
    Q_OBJECT
public:
    CPavobaseDoc();
    ~CPavobaseDoc() override;

    void SetUi(PavobaseUi* ui) { m_ui = ui ? ui : &m_defaultUi; }
    PavobaseUi& Ui() const { return *m_ui; }
    void AddView(CGridView* view) { m_views.push_back(view); }
    void RemoveView(CGridView* view);

    bool HasVodevise() const { return m_store->IsOpen() && !m_strTable.isEmpty(); }
    bool IsReadOnly() const { return m_store->IsReadOnly(); }
    const VodeviseStore& Store() const { return *m_store; }
    // The current record's text of a field.
    QString FieldText(int field) const;
    // Whether every field of the current record is empty.
    bool CurrentRecordIsEmpty() const;
    QString FieldName(int field) const;
    QString Title() const;

    // Opens a vodevise; false (after saying why) leaves the document as it was.
    bool OnOpenDocument(const QString& path);
    void CloseVodevise();
    // File New.
    void CreateVodevise();
    // The "-n" creation at start-up; false when the wizard is cancelled or the
    // file cannot be made.
    bool CreateVodeviseAt(const QString& path, int fields);
    void OnOtherTable();
    // Import into new vodevise: every table of the open file into a new
    // SQLite vodevise, which is then opened.
    void OnImport();
    // New record: a copy of the current one when Ctrl is held down.
    void OnNewRecord();

    // Performs what the hint describes, then updates every view but sender.
    void ApplyHint(CGridView* sender, int hint, const CFieldHint* object = nullptr);

    QString m_strPath;
    int m_nTableCount = 0;
    QStringList m_tableNames;
    QString m_strTable;
    int m_nFieldCount = 0;
    std::vector<int> m_fieldTypes;
    int m_nRecordIndex = 0;
    int m_nRecordCount = 0;

signals:
    // A vodevise was opened or created (the frame shows both views, files it
    // as recent and retitles itself).
    void vodeviseOpened(const QString& path);
    void titleChanged();
    // After every hint: the commands' states follow the current record.
    void changed();

private:
    bool CreateAt(const QString& path, int count, bool allowEmptyText);
    // Current table's fields and records; an empty table gets one record.
    bool LoadCurrentTable(const QString& table);
    void UpdateAllViews(CGridView* sender, int hint, const CFieldHint* object);
    // A record added as the table's last and left empty would merge as a
    // blank label: it goes when the vodevise closes.
    void DropEmptyAddedRecord();

    std::unique_ptr<VodeviseStore> m_store;
    int m_nAddedRecord = -1; // the record the last New record appended
    PavobaseUi m_defaultUi;
    PavobaseUi* m_ui = &m_defaultUi;
    std::vector<CGridView*> m_views;
};
