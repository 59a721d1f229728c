#pragma once
// MergeFilter: the record filter and sort of a merge source as a record of
// up to six conditions and three sort keys. It renders the clause text the
// filter dialogs write and the document stores with its merge link
// (" WHERE [Ville] = \"Lyon\" ORDER BY [Nom] ASC"), reads such a text back
// with a strict grammar, and builds the SQLite query: identifiers quoted and
// known to the source, values bound, text compared without regard to case.
// Text that does not parse is never run.
#include "platform/afx/CString.h"
#include "platform/db/CDbDatabase.h"

#include <string>
#include <vector>

struct MergeCondition {
    enum Op {
        Equal,        // [F] = V
        NotEqual,     // [F] <> V
        Less,         // [F] < V
        LessEqual,    // [F] <= V
        Greater,      // [F] > V
        GreaterEqual, // [F] >= V
        Empty,        // ([F] IS NULL OR [F]="")
        NotEmpty,     // ([F] IS NOT NULL AND [F]<>"")
        IsTrue,       // [F]
        IsFalse,      // NOT [F]
        Like,         // [F] LIKE "pattern" (Jet's '*' and '?')
        NotLike,      // [F] NOT LIKE "pattern"
    };
    enum Link { And = 0, Or = 1, Where = 2 };

    CString field;
    Op op = Equal;
    CString value;        // the literal's text, without quotes
    bool numeric = false; // the value is a number, written bare
    Link link = Where;
    char quote = '"'; // the literal's quote character, ' or "
};

struct MergeSortKey {
    CString field;
    bool descending = false;
};

class MergeFilter {
public:
    static constexpr int kMaxConditions = 6;
    static constexpr int kMaxSortKeys = 3;

    std::vector<MergeCondition> conditions;
    std::vector<MergeSortKey> sortKeys;

    bool IsEmpty() const { return conditions.empty() && sortKeys.empty(); }

    // The clause text: empty, or starting with a space.
    CString Render() const;

    // Reads a clause text whose fields are all among fields (exact names).
    // False on anything else, with the first token refused in refused.
    static bool Parse(const CString& text, const std::vector<CString>& fields, MergeFilter& filter,
                      CString& refused);

    // The SQLite form: a WHERE expression (empty: every row) and an ORDER BY
    // list (empty: the stored order), with their '?' values in order.
    void BuildSql(std::string& where, std::string& order, std::vector<CDbVariant>& params) const;
};
