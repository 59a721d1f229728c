#pragma once
// A read-only SQLite database and its prepared statements, for the shipped
// paper catalogue. The file is opened read-only and immutable: no lock is
// taken and nothing is written, so any number of processes can read it and
// a catalogue in a read-only folder opens. Values are always bound, never
// formatted into a statement.
#include "platform/afx/CString.h"

#include <initializer_list>

struct sqlite3;
struct sqlite3_stmt;

// Value kinds of a field, numbered as the Windows variant types that the
// catalogue code converts; SQLite gives VT_NULL, VT_I4 (an integer within
// 32 bits), VT_R8 (a real, or an integer beyond 32 bits), VT_BSTR and
// VT_BLOB.
enum DbVarType : int {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_INT = 22,
    VT_UINT = 23,
    VT_BLOB = 65,
};

// A field value or a parameter. Integer kinds and VT_BOOL (true: -1) keep
// their value in intVal, the floating kinds in dblVal, text in strVal (in
// the ANSI code page).
struct CDbVariant {
    int vt = VT_EMPTY;
    long long intVal = 0;
    double dblVal = 0;
    CString strVal;

    CDbVariant() = default;
    CDbVariant(int value) : vt(VT_I4), intVal(value) {}
    CDbVariant(double value) : vt(VT_R8), dblVal(value) {}
    CDbVariant(const CString& value) : vt(VT_BSTR), strVal(value) {}
    CDbVariant(const char* value) : vt(VT_BSTR), strVal(value) {}
    static CDbVariant Of(int type, long long value)
    {
        CDbVariant v;
        v.vt = type;
        v.intVal = value;
        return v;
    }
    static CDbVariant Null() { return Of(VT_NULL, 0); }
    void Clear() { *this = CDbVariant(); }
};

class CDbDatabase {
public:
    CDbDatabase() = default;
    ~CDbDatabase() { Close(); }
    CDbDatabase(const CDbDatabase&) = delete;
    CDbDatabase& operator=(const CDbDatabase&) = delete;

    // Opens an existing SQLite file read-only and immutable; false when it is
    // missing or not a database (LastError says why).
    bool OpenReadOnly(const CString& path);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    const CString& LastError() const { return m_error; }

private:
    friend class CDbStatement;
    sqlite3* m_db = nullptr;
    CString m_error;
};

class CDbStatement {
public:
    enum StepResult { kRow, kDone, kError };

    CDbStatement() = default;
    ~CDbStatement() { Finalize(); }
    CDbStatement(const CDbStatement&) = delete;
    CDbStatement& operator=(const CDbStatement&) = delete;

    // Prepares one statement and binds its '?' parameters in order; false on
    // an error (the database's LastError says which).
    bool Prepare(CDbDatabase& db, const char* sql, std::initializer_list<CDbVariant> params = {});
    StepResult Step();
    int ColumnCount() const;
    CDbVariant Column(int index) const;
    void Finalize();
    bool IsPrepared() const { return m_stmt != nullptr; }

private:
    CDbDatabase* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

// The " : VT_..." suffix that the unsupported-field message gives a value
// kind (empty for the kinds it does not name).
const char* UnsupportedKindSuffix(int vt);
// A pattern for LIKE ... ESCAPE '\': SQLite's '%', '_' and '\' in text are
// escaped; with jetWildcards Jet's '*' and '?' become '%' and '_' (and
// "[*]", "[?]", "[[]" stand for the character itself), else they stay
// literal.
CString LikePattern(const CString& text, bool jetWildcards);
