// Readers in a child process: the answer's form and the running of the
// reader program.
#include "platform/db/DbReaderProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The length is given apart from the text and counts six letters and the byte 2. DecodeDbAnswer
// refuses an answer that does not start with these seven bytes.
constexpr std::string_view kAnswerMagic("PAVODB\x02", 7);
// A reader notes a few things about a file, never one a record.
constexpr std::uint32_t kMaxNotes = 64;

// An environment variable's number within [low, high], else the default.
int SettingFromEnvironment(const char* name, int fallback, int low, int high)
{
    // A variable that is unset or not a number leaves ok false. A number out of range also gives
    // the default and is not brought to the nearest bound: 900 for a maximum of 600 seconds gives
    // 120.
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value >= low && value <= high ? value : fallback;
}

// Writes the low byte first whatever the machine's own order: 300 (0x12C) becomes 2C 01 00 00.
void PutU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

void PutU64(std::string& out, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

// The length goes before the bytes and no terminator follows, so a NUL inside the text does not
// end it.
void PutText(std::string& out, const CString& text)
{
    PutU32(out, std::uint32_t(text.GetLength()));
    out.append(text.GetString(), size_t(text.GetLength()));
}

// A cursor over the answer: each successful read takes its bytes off the front. The view owns
// nothing, so the bytes must outlive the reader. After a failed read the position is of no use
// (Text may already have taken the length), and callers give up the whole answer.
class AnswerReader {
public:
    explicit AnswerReader(std::string_view bytes) : m_bytes(bytes) {}
    bool U32(std::uint32_t& v)
    {
        if (m_bytes.size() < 4)
            return false;
        v = 0;
        // The step through uint8_t matters where char is signed: a byte FF would otherwise widen
        // to FFFFFFFF and set the higher bits as well.
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(std::uint8_t(m_bytes[size_t(i)])) << (8 * i);
        m_bytes.remove_prefix(4);
        return true;
    }
    bool U64(std::uint64_t& v)
    {
        if (m_bytes.size() < 8)
            return false;
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= std::uint64_t(std::uint8_t(m_bytes[size_t(i)])) << (8 * i);
        m_bytes.remove_prefix(8);
        return true;
    }
    bool Text(CString& text)
    {
        std::uint32_t n = 0;
        // The length is checked before anything is allocated, and the limit of 1 << 20 keeps the
        // cast to int below in range.
        if (!U32(n) || n > std::uint32_t(DbLimits::kMaxCellBytes) || n > m_bytes.size())
            return false;
        text = CString(m_bytes.data(), int(n));
        m_bytes.remove_prefix(n);
        return true;
    }
    // A count no larger than the limit, nor than the bytes left could hold
    // at `least` bytes an item.
    bool Count(std::uint32_t& n, std::uint32_t limit, size_t least)
    {
        // Dividing the bytes left avoids a product that could overflow: with 100 bytes left and 8
        // an item, at most 12 items pass. `least` must not be zero.
        return U32(n) && n <= limit && n <= m_bytes.size() / least;
    }
    bool Byte(std::uint8_t& b)
    {
        if (m_bytes.empty())
            return false;
        b = std::uint8_t(m_bytes[0]);
        m_bytes.remove_prefix(1);
        return true;
    }
    bool Skip(std::string_view expected)
    {
        // substr stops at the end of the view, so an answer shorter than the expected bytes just
        // compares unequal.
        if (m_bytes.substr(0, expected.size()) != expected)
            return false;
        m_bytes.remove_prefix(expected.size());
        return true;
    }
    bool AtEnd() const { return m_bytes.empty(); }

private:
    std::string_view m_bytes;
};

// A value: its kind, its integer, its number's bits and its text.
constexpr size_t kValueBytes = 4 + 8 + 8 + 4;

// All four parts are written whatever the kind, so a value takes at least kValueBytes (24).
// DecodeDbAnswer bounds the row count by that size; a part added here must be added there and in
// ReadValue.
void PutValue(std::string& out, const CDbVariant& v)
{
    PutU32(out, std::uint32_t(v.vt));
    PutU64(out, std::uint64_t(v.intVal));
    std::uint64_t bits = 0;
    // The bits are copied, not the number converted, so the double comes back exactly the same.
    std::memcpy(&bits, &v.dblVal, sizeof bits);
    PutU64(out, bits);
    PutText(out, v.strVal);
}

bool ReadValue(AnswerReader& in, CDbVariant& v)
{
    std::uint32_t vt = 0;
    std::uint64_t integer = 0, bits = 0;
    if (!in.U32(vt) || !in.U64(integer) || !in.U64(bits) || !in.Text(v.strVal))
        return false;
    v.vt = int(vt);
    v.intVal = (long long)integer;
    std::memcpy(&v.dblVal, &bits, sizeof bits);
    return true;
}

} // namespace

// Nothing in the bytes tells whether names or a table follow, so both sides must pass the same
// choice of pointers. That holds for a failure too: RunDbReader decodes the lists before it looks
// at the outcome, and an empty list must still be written.
std::string EncodeDbAnswer(DbAnswer outcome, const CString& error, const CStringArray* names, const DbTable* table)
{
    std::string out(kAnswerMagic);
    out += char(outcome);
    PutText(out, error);
    if (names) {
        PutU32(out, std::uint32_t(names->GetSize()));
        for (INT_PTR i = 0; i < names->GetSize(); ++i)
            PutText(out, names->GetAt(i));
    }
    if (table) {
        PutU32(out, std::uint32_t(table->columns.size()));
        for (const DbColumn& c : table->columns) {
            PutText(out, c.name);
            PutU32(out, std::uint32_t(c.vt));
        }
        PutU32(out, std::uint32_t(table->rows.size()));
        // No count of values is written for a row: each must hold exactly one value per column, or
        // the reader takes the following bytes for the wrong cells.
        for (const auto& row : table->rows)
            for (const CDbVariant& v : row)
                PutValue(out, v);
        PutU32(out, std::uint32_t(table->notes.size()));
        for (const CString& note : table->notes)
            PutText(out, note);
    }
    return out;
}

// On false, error, names and table may already be partly filled, and names are added to what the
// array holds. RunDbReader therefore decodes into lists of its own.
bool DecodeDbAnswer(std::string_view bytes, DbAnswer& outcome, CString& error, CStringArray* names,
                    DbTable* table)
{
    AnswerReader in(bytes);
    std::uint8_t kind = 0;
    // The byte is checked before it becomes a DbAnswer. NotFound serves as the highest value, so
    // an outcome added after it must move this bound.
    if (!in.Skip(kAnswerMagic) || !in.Byte(kind) || kind > std::uint8_t(DbAnswer::NotFound) || !in.Text(error))
        return false;
    outcome = DbAnswer(kind);
    if (names) {
        std::uint32_t n = 0;
        // An empty text still takes the 4 bytes of its length.
        if (!in.Count(n, std::uint32_t(DbLimits::kMaxRecords), 4))
            return false;
        for (std::uint32_t i = 0; i < n; ++i) {
            CString name;
            if (!in.Text(name))
                return false;
            names->Add(name);
        }
    }
    if (table) {
        *table = DbTable();
        std::uint32_t columns = 0, rows = 0;
        // A column takes at least 8 bytes: the length of its name and its kind.
        if (!in.Count(columns, std::uint32_t(DbLimits::kMaxFields), 8))
            return false;
        for (std::uint32_t i = 0; i < columns; ++i) {
            DbColumn c;
            std::uint32_t vt = 0;
            if (!in.Text(c.name) || !in.U32(vt))
                return false;
            c.vt = int(vt);
            table->columns.push_back(c);
        }
        // With 10 columns a row takes at least 240 bytes, so 2400 bytes left allow 10 rows, and a
        // false count cannot make the reserve below huge. The max avoids a division by zero
        // without columns.
        if (!in.Count(rows, std::uint32_t(DbLimits::kMaxRecords), std::max<size_t>(1, columns * kValueBytes)))
            return false;
        if (columns == 0 && rows > 0)
            return false;
        table->rows.reserve(rows);
        for (std::uint32_t r = 0; r < rows; ++r) {
            std::vector<CDbVariant> row(columns);
            for (CDbVariant& v : row)
                if (!ReadValue(in, v))
                    return false;
            table->rows.push_back(std::move(row));
        }
        std::uint32_t notes = 0;
        if (!in.Count(notes, kMaxNotes, 4))
            return false;
        for (std::uint32_t i = 0; i < notes; ++i)
            if (!in.Text(table->notes.emplace_back()))
                return false;
    }
    // Bytes left over also make the answer invalid.
    return in.AtEnd();
}

int DbReaderSeconds() { return SettingFromEnvironment("PAVO_DB_READER_SECONDS", 120, 1, 600); }

int DbReaderMemoryMegabytes() { return SettingFromEnvironment("PAVO_DB_READER_MEMORY_MB", 2048, 64, 65536); }

QString DbReaderProgram()
{
    const QString set = qEnvironmentVariable("PAVO_DB_READER");
    if (!set.isEmpty())
        return set;
    // applicationDirPath needs an application object. Without one dir stays empty, every candidate
    // is passed over and the bare name below is looked up in the PATH.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    // Beside the program, installed, or in the build tree's program folder
    // (the companion program and the tools run from their own).
    for (const QString& candidate :
         {dir + "/pavodbread", dir + "/../libexec/pavonel/pavodbread", dir + "/../app/pavodbread"})
        if (!dir.isEmpty() && QFileInfo(candidate).isExecutable())
            return candidate;
    return QStringLiteral("pavodbread");
}

bool RunDbReader(const QStringList& arguments, const CString& damagedMessage, CString& error,
                 CStringArray* names, DbTable* table, bool* notFound)
{
    if (notFound)
        *notFound = false;
    QProcess reader;
    // The child's own reports (a sanitizer's, a library's) stay visible.
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reader.start(DbReaderProgram(), QStringList{QLocale().name()} + arguments, QIODevice::ReadOnly);
    if (!reader.waitForStarted()) {
        error = CString::FromUtf8("Le lecteur de fichiers de données (pavodbread) ne peut pas être lancé.");
        return false;
    }
    // A reader that takes longer is taken as hung on a damaged file, and one
    // that answers more than a table can hold as lost in one: the answer is
    // taken in as it comes, never more than the cap.
    const qint64 cap = std::min<qint64>(DbLimits::kMaxAnswerBytes, qint64(DbReaderMemoryMegabytes()) << 20);
    QElapsedTimer clock;
    clock.start();
    const qint64 limit = qint64(DbReaderSeconds()) * 1000;
    QByteArray answer;
    bool finished = false;
    while (clock.elapsed() < limit) {
        // The state is looked at before the read, so the turn that finds the child ended still
        // takes its last bytes before leaving the loop. Each wait lasts at most a second, or the
        // time left.
        if (reader.state() == QProcess::NotRunning)
            finished = true;
        else if (!reader.waitForReadyRead(int(std::min<qint64>(limit - clock.elapsed(), 1000))) &&
                 reader.state() != QProcess::NotRunning)
            continue;
        // Compared before the bytes are appended, so answer cannot grow past the cap.
        if (reader.bytesAvailable() > cap - answer.size())
            break;
        answer += reader.readAllStandardOutput();
        if (finished)
            break;
    }
    if (!finished) {
        reader.kill();
        reader.waitForFinished();
    }
    DbAnswer outcome = DbAnswer::Failed;
    CStringArray readNames;
    DbTable readTable;
    // The way the child ended is checked before its bytes: a crash or a nonzero exit code discards
    // even a complete answer. damagedMessage then replaces whatever error text the decoding left.
    if (!finished || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0 ||
        !DecodeDbAnswer(std::string_view(answer.constData(), size_t(answer.size())), outcome, error,
                        names ? &readNames : nullptr, table ? &readTable : nullptr)) {
        error = damagedMessage;
        return false;
    }
    // The answer was readable, so error holds the child's own message here.
    if (outcome != DbAnswer::Ok) {
        if (notFound)
            *notFound = outcome == DbAnswer::NotFound;
        return false;
    }
    if (names)
        names->Append(readNames);
    if (table)
        *table = std::move(readTable);
    return true;
}
