#include "platform/db/CDbDatabase.h"

#include <QString>
#include <climits>
#include <sqlite3.h>

namespace {

// A file: URI of a native path; the characters that URIs give a meaning to
// are escaped.
std::string FileUri(const CString& path)
{
    const QByteArray native = path.ToQString().toUtf8();
    std::string uri = "file:";
    for (char c : native) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    return uri + "?mode=ro&immutable=1";
}

} // namespace

bool CDbDatabase::OpenReadOnly(const CString& path)
{
    Close();
    const std::string uri = FileUri(path);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    // A file that is not a database only fails at its first read.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        m_error = CString::FromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    m_error.Empty();
    return true;
}

void CDbDatabase::Close()
{
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool CDbStatement::Prepare(CDbDatabase& db, const char* sql, std::initializer_list<CDbVariant> params)
{
    Finalize();
    if (!db.m_db)
        return false;
    m_db = &db;
    if (sqlite3_prepare_v2(db.m_db, sql, -1, &m_stmt, nullptr) != SQLITE_OK || !m_stmt) {
        db.m_error = CString::FromUtf8(sqlite3_errmsg(db.m_db));
        Finalize();
        return false;
    }
    int index = 1;
    for (const CDbVariant& v : params) {
        int rc = SQLITE_OK;
        switch (v.vt) {
        case VT_R4:
        case VT_R8:
            rc = sqlite3_bind_double(m_stmt, index, v.dblVal);
            break;
        case VT_BSTR: {
            const std::string text = v.strVal.ToUtf8();
            rc = sqlite3_bind_text(m_stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case VT_EMPTY:
        case VT_NULL:
            rc = sqlite3_bind_null(m_stmt, index);
            break;
        default:
            rc = sqlite3_bind_int64(m_stmt, index, v.intVal);
            break;
        }
        if (rc != SQLITE_OK) {
            db.m_error = CString::FromUtf8(sqlite3_errmsg(db.m_db));
            Finalize();
            return false;
        }
        ++index;
    }
    return true;
}

CDbStatement::StepResult CDbStatement::Step()
{
    if (!m_stmt)
        return kError;
    switch (sqlite3_step(m_stmt)) {
    case SQLITE_ROW:
        return kRow;
    case SQLITE_DONE:
        return kDone;
    default:
        m_db->m_error = CString::FromUtf8(sqlite3_errmsg(m_db->m_db));
        return kError;
    }
}

int CDbStatement::ColumnCount() const { return m_stmt ? sqlite3_column_count(m_stmt) : 0; }

CDbVariant CDbStatement::Column(int index) const
{
    CDbVariant v;
    if (!m_stmt || index < 0 || index >= sqlite3_column_count(m_stmt))
        return v;
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 value = sqlite3_column_int64(m_stmt, index);
        if (value >= INT_MIN && value <= INT_MAX)
            return CDbVariant(int(value));
        return CDbVariant(double(value));
    }
    case SQLITE_FLOAT:
        return CDbVariant(sqlite3_column_double(m_stmt, index));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
        return CDbVariant(CString::FromUtf8(std::string_view(text ? text : "", size_t(sqlite3_column_bytes(m_stmt, index)))));
    }
    case SQLITE_BLOB:
        v.vt = VT_BLOB;
        return v;
    default:
        return CDbVariant::Null();
    }
}

void CDbStatement::Finalize()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

const char* UnsupportedKindSuffix(int vt)
{
    switch (vt) {
    case VT_EMPTY: return " : VT_EMPTY";
    case VT_DISPATCH: return " : VT_DISPATCH";
    case VT_ERROR: return " : VT_ERROR";
    case VT_VARIANT: return " : VT_VARIANT";
    case VT_UNKNOWN: return " : VT_UNKNOWN";
    case VT_UI1: return " : VT_UI1";
    default: return "";
    }
}

CString LikePattern(const CString& text, bool jetWildcards)
{
    CString like;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        // Jet's one-character class "[*]" stands for the character itself.
        if (jetWildcards && c == '[' && i + 2 < text.GetLength() && text[i + 2] == ']' &&
            (text[i + 1] == '*' || text[i + 1] == '?' || text[i + 1] == '[')) {
            like += text[i + 1];
            i += 2;
            continue;
        }
        if (jetWildcards && (c == '*' || c == '?')) {
            like += c == '*' ? '%' : '_';
            continue;
        }
        if (c == '%' || c == '_' || c == '\\')
            like += '\\';
        like += c;
    }
    return like;
}
