/*
 * Holds the open vodevise, its current table and the current record, and carries each change from
 * one view to the store and on to the other views. Opening and creating prepare a separate store
 * first and swap it in once it has loaded, so a failure before the swap leaves the old vodevise
 * open. Edits, navigation, new and deleted records go through ApplyHint, which changes the store,
 * then the record index and count, and then calls UpdateAllViews. A record that was added but left
 * empty is removed when its table is left.
 */
#include "vodevisetool/CPavobaseDoc.h"

#include "vodevisetool/CGridView.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const char* const kMsgNoTable = "The selected vodevise contains no table.";
const char* const kMsgNoRecord = "The selected table contains no record";

} // namespace

CPavobaseDoc::CPavobaseDoc() : m_store(std::make_unique<VodeviseStore>()) {}

CPavobaseDoc::~CPavobaseDoc() { DropEmptyAddedRecord(); }

void CPavobaseDoc::RemoveView(CGridView* view) { std::erase(m_views, view); }

// Out-of-range positions give an empty string, so views may ask even when a read-only table has no
// record.
QString CPavobaseDoc::FieldText(int field) const
{
    if (m_nRecordIndex < 0 || m_nRecordIndex >= m_store->RecordCount() || field < 0 || field >= m_nFieldCount)
        return QString();
    return m_store->Text(m_nRecordIndex, field);
}

bool CPavobaseDoc::CurrentRecordIsEmpty() const
{
    for (int f = 0; f < m_nFieldCount; ++f)
        if (!FieldText(f).isEmpty())
            return false;
    return true;
}

// Removes the remembered record if it is still the last one and all its fields are empty. The mark
// is cleared first, so a second call does nothing. Record 0 is never removed, which keeps at least
// one record in the table. With 5 records a new one gets index 5; left empty, it matches 6 - 1 and
// is deleted.
void CPavobaseDoc::DropEmptyAddedRecord()
{
    const int added = m_nAddedRecord;
    m_nAddedRecord = -1;
    if (!m_store->IsOpen() || m_store->IsReadOnly() || added < 1 || added != m_store->RecordCount() - 1)
        return;
    for (const QString& value : m_store->Record(added))
        if (!value.isEmpty())
            return;
    QString error;
    if (!m_store->DeleteRecord(added, error))
        m_ui->Message(error);
}

QString CPavobaseDoc::FieldName(int field) const
{
    return field >= 0 && field < m_nFieldCount ? m_store->Fields()[size_t(field)].name : QString();
}

// Empty until both path and table are known; the frame then shows its default title.
QString CPavobaseDoc::Title() const
{
    if (m_strPath.isEmpty() || m_strTable.isEmpty())
        return QString();
    return QDir::toNativeSeparators(m_strPath) + " - " + m_strTable;
}

void CPavobaseDoc::CloseVodevise()
{
    // Must come before Close, as it needs the store open.
    DropEmptyAddedRecord();
    m_store->Close();
    m_tableNames.clear();
    m_fieldTypes.clear();
    m_nTableCount = 0;
    m_nFieldCount = 0;
    m_nRecordIndex = 0;
    m_nRecordCount = 0;
    m_strPath.clear();
    m_strTable.clear();
}

// Returns false when the file cannot be opened, has no table, or the user cancels the choice of
// table; up to CloseVodevise the current vodevise is untouched. The signals come last, when the
// views already show the new table.
bool CPavobaseDoc::OnOpenDocument(const QString& path)
{
    auto store = std::make_unique<VodeviseStore>();
    QString error;
    if (!store->Open(path, error)) {
        m_ui->Message(error);
        return false;
    }
    QStringList tables = store->Tables();
    QString table;
    if (tables.isEmpty()) {
        m_ui->Message(kMsgNoTable);
        return false;
    }
    if (tables.size() == 1)
        table = tables.first();
    else if (!m_ui->ChooseTable(tables, table) || !tables.contains(table))
        return false;
    if (!store->LoadTable(table, error)) {
        m_ui->Message(error);
        return false;
    }
    CloseVodevise();
    m_store = std::move(store);
    m_strPath = path;
    m_tableNames = tables;
    m_nTableCount = int(tables.size());
    if (!LoadCurrentTable(table))
        return false;
    UpdateAllViews(nullptr, kHintRebuild, nullptr);
    emit vodeviseOpened(m_strPath);
    emit titleChanged();
    return true;
}

// Takes the field list and record count from the store and goes to the first record. The load is
// skipped if the store already holds this table.
bool CPavobaseDoc::LoadCurrentTable(const QString& table)
{
    QString error;
    if (m_store->Table() != table && !m_store->LoadTable(table, error)) {
        m_ui->Message(error);
        return false;
    }
    m_strTable = table;
    m_nFieldCount = int(m_store->Fields().size());
    m_fieldTypes.clear();
    for (const VodeviseField& f : m_store->Fields())
        m_fieldTypes.push_back(f.type);
    // An empty table in a writable file gets one empty record so that there is something to edit.
    // It is not marked as added, so DropEmptyAddedRecord leaves it in place.
    if (m_store->RecordCount() == 0) {
        m_ui->Message(kMsgNoRecord);
        // A read-only file cannot take the empty record: its views stay empty.
        if (!m_store->IsReadOnly() && !m_store->AddRecord(error))
            m_ui->Message(error);
    }
    m_nRecordCount = m_store->RecordCount();
    m_nRecordIndex = 0;
    return true;
}

void CPavobaseDoc::OnOtherTable()
{
    if (!HasVodevise() || m_nTableCount < 2)
        return;
    QString table;
    if (!m_ui->ChooseTable(m_tableNames, table) || !m_tableNames.contains(table))
        return;
    // Must come before LoadTable, because the remembered index belongs to the table being left.
    DropEmptyAddedRecord();
    QString error;
    if (!m_store->LoadTable(table, error)) {
        m_ui->Message(error);
        return;
    }
    LoadCurrentTable(table);
    UpdateAllViews(nullptr, kHintRebuild, nullptr);
    emit titleChanged();
}

void CPavobaseDoc::CreateVodevise()
{
    int count = 1;
    QString path;
    bool overwrite = false;
    if (!m_ui->NewVodevise(count, path, overwrite))
        return;
    // The dialog asked before an existing file may be replaced.
    if (QFileInfo::exists(path) && !overwrite)
        return;
    CreateAt(path, count, true);
}

// Unlike CreateVodevise, this refuses an existing file outright and passes false for
// allowEmptyText.
bool CPavobaseDoc::CreateVodeviseAt(const QString& path, int fields)
{
    if (QFileInfo::exists(path)) {
        m_ui->Message(QString::fromUtf8("The file %1 already exists: it is not replaced.")
                          .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return CreateAt(path, fields, false);
}

bool CPavobaseDoc::CreateAt(const QString& path, int count, bool allowEmptyText)
{
    std::vector<VodeviseFieldDef> fields(static_cast<size_t>(count));
    if (!m_ui->DefineFields(count, fields))
        return false;
    QString error;
    auto store = std::make_unique<VodeviseStore>();
    // The steps run in this order and stop at the first failure. The record added here keeps
    // LoadCurrentTable from reporting an empty table.
    if (!VodeviseStore::Create(path, fields, allowEmptyText, error) || !store->Open(path, error) ||
        !store->LoadTable("Table", error) || !store->AddRecord(error)) {
        m_ui->Message(error);
        return false;
    }
    CloseVodevise();
    m_store = std::move(store);
    m_strPath = path;
    m_tableNames = QStringList{"Table"};
    m_nTableCount = 1;
    LoadCurrentTable("Table");
    UpdateAllViews(nullptr, kHintRebuild, nullptr);
    emit vodeviseOpened(m_strPath);
    emit titleChanged();
    return true;
}

void CPavobaseDoc::OnImport()
{
    if (!HasVodevise())
        return;
    const QFileInfo source(m_strPath);
    // Suggests the same folder and name with the new extension: stock.mdb becomes stock.sqlite.
    const QString path = m_ui->ImportPath(source.absolutePath() + '/' + source.completeBaseName() + ".sqlite");
    if (path.isEmpty())
        return;
    QString error;
    if (!m_store->ExportTo(path, error)) {
        m_ui->Message(error);
        return;
    }
    // Switches to the exported copy, which also closes the source file.
    OnOpenDocument(path);
}

void CPavobaseDoc::OnNewRecord()
{
    if (!HasVodevise() || IsReadOnly())
        return;
    // Holding Ctrl while giving the command copies the current record instead of adding an empty
    // one.
    ApplyHint(nullptr, QApplication::keyboardModifiers() & Qt::ControlModifier ? kHintCopyRecord : kHintNewRecord);
}

// Cases that break pass the hint to the views other than sender; cases that return have either
// notified the views themselves or changed nothing.
void CPavobaseDoc::ApplyHint(CGridView* sender, int hint, const CFieldHint* object)
{
    if (!HasVodevise())
        return;
    QString error;
    switch (hint) {
    case kHintFieldEdited: {
        if (!object)
            return;
        // A negative record stands for the current one.
        const int record = object->record < 0 ? m_nRecordIndex : object->record;
        if (record >= m_nRecordCount)
            return;
        // A refusal may come without an error text. The sender is not skipped then, so its cell
        // goes back to the stored value.
        if (!m_store->SetText(record, object->field, object->text, error)) {
            if (!error.isEmpty())
                m_ui->Message(error);
            // Every grid shows the value the file kept.
            const CFieldHint kept{record, object->field, m_store->Text(record, object->field)};
            UpdateAllViews(nullptr, kHintFieldEdited, &kept);
            return;
        }
        // Read back from the store, so the other views show what was stored. The hint lives on the
        // stack: views must not keep the pointer.
        const CFieldHint stored{record, object->field, m_store->Text(record, object->field)};
        UpdateAllViews(sender, hint, &stored);
        return;
    }
    case kHintSelectRecord:
        if (!object || object->record < 0 || object->record >= m_nRecordCount)
            return;
        m_nRecordIndex = object->record;
        break;
    case kHintFirst: m_nRecordIndex = 0; break;
    case kHintPrevious: m_nRecordIndex = std::max(0, m_nRecordIndex - 1); break;
    case kHintNext: m_nRecordIndex = std::min(m_nRecordCount - 1, m_nRecordIndex + 1); break;
    case kHintLast: m_nRecordIndex = m_nRecordCount - 1; break;
    case kHintNewRecord:
    case kHintCopyRecord: {
        // Taken before AddRecord and before the index moves to the new record.
        std::vector<QString> copy;
        if (hint == kHintCopyRecord && m_nRecordIndex < m_store->RecordCount())
            copy = m_store->Record(m_nRecordIndex);
        if (!m_store->AddRecord(error)) {
            m_ui->Message(error);
            return;
        }
        // The new record is at the end, so its index is the old count: with 5 records the index
        // becomes 5 and the count 6. The index must be set before the count is refreshed.
        m_nRecordIndex = m_nRecordCount;
        m_nRecordCount = m_store->RecordCount();
        m_nAddedRecord = m_nRecordIndex;
        for (size_t f = 0; f < copy.size(); ++f)
            if (!copy[f].isEmpty() && !m_store->SetText(m_nRecordIndex, int(f), copy[f], error))
                m_ui->Message(error);
        break;
    }
    case kHintDeleteRecord:
        // A table keeps at least one record: the views have nothing to show
        // without one.
        if (m_nRecordCount <= 1) {
            m_ui->Message(QString::fromUtf8("The last record of the table cannot be deleted."));
            return;
        }
        if (!m_store->DeleteRecord(m_nRecordIndex, error)) {
            m_ui->Message(error);
            return;
        }
        // Keeps the mark on the same record: with the mark at 5, deleting record 2 moves it to 4,
        // and deleting record 5 clears it.
        if (m_nAddedRecord >= m_nRecordIndex)
            m_nAddedRecord = m_nAddedRecord == m_nRecordIndex ? -1 : m_nAddedRecord - 1;
        m_nRecordCount = m_store->RecordCount();
        // After the last record is deleted the one before it becomes current; otherwise the index
        // stays and now means the following record.
        if (m_nRecordIndex >= m_nRecordCount)
            m_nRecordIndex = m_nRecordCount - 1;
        break;
    default:
        return;
    }
    UpdateAllViews(sender, hint, object);
}

void CPavobaseDoc::UpdateAllViews(CGridView* sender, int hint, const CFieldHint* object)
{
    // Iterates over a copy, so a change to m_views during an update cannot invalidate the loop.
    const std::vector<CGridView*> views = m_views;
    for (CGridView* view : views)
        if (view != sender)
            view->OnUpdate(sender, hint, object);
    emit changed();
}
