#include "data/merge/MergeFilter.h"

#include "platform/db/DbStaging.h"

#include <cctype>
#include <charconv>
#include <cstdint>

namespace {

// --- Rendering -------------------------------------------------------------------

CString Bracketed(const CString& field)
{
    CString name = field;
    name.Replace("]", "]]");
    return "[" + name + "]";
}

CString Literal(const MergeCondition& c)
{
    if (c.numeric)
        return c.value;
    const CString quote(c.quote);
    CString text = c.value;
    text.Replace(quote, quote + quote);
    return quote + text + quote;
}

const char* OperatorText(MergeCondition::Op op)
{
    switch (op) {
    case MergeCondition::Equal: return "=";
    case MergeCondition::NotEqual: return "<>";
    case MergeCondition::Less: return "<";
    case MergeCondition::LessEqual: return "<=";
    case MergeCondition::Greater: return ">";
    case MergeCondition::GreaterEqual: return ">=";
    case MergeCondition::Like: return "LIKE";
    case MergeCondition::NotLike: return "NOT LIKE";
    default: return "";
    }
}

// --- Reading ---------------------------------------------------------------------

struct Token {
    enum Kind { Field, String, Number, Word, Symbol, End, Bad } kind = End;
    CString text; // the field's name, the literal's value, the word in capitals
    CString source; // as written, for the message
    char quote = 0; // a literal's quote character
};

class Lexer {
public:
    explicit Lexer(const CString& text) : m_text(text.str()) {}

    Token Next()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\r' ||
                                         m_text[m_pos] == '\n'))
            ++m_pos;
        Token t;
        if (m_pos >= m_text.size())
            return t;
        const size_t start = m_pos;
        const char c = m_text[m_pos];
        if (c == '[') {
            t.kind = Token::Field;
            for (++m_pos;; ++m_pos) {
                if (m_pos >= m_text.size())
                    return Refuse(start);
                if (m_text[m_pos] == ']') {
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == ']') {
                        t.text += ']';
                        ++m_pos;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                t.text += m_text[m_pos];
            }
        } else if (c == '"' || c == '\'') {
            t.kind = Token::String;
            t.quote = c;
            for (++m_pos;; ++m_pos) {
                if (m_pos >= m_text.size())
                    return Refuse(start);
                if (m_text[m_pos] == c) {
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == c) {
                        t.text += c;
                        ++m_pos;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                t.text += m_text[m_pos];
            }
        } else if (std::isdigit((unsigned char)c) || (c == '-' && m_pos + 1 < m_text.size() &&
                                                      std::isdigit((unsigned char)m_text[m_pos + 1]))) {
            t.kind = Token::Number;
            ++m_pos;
            bool point = false;
            while (m_pos < m_text.size() &&
                   (std::isdigit((unsigned char)m_text[m_pos]) || (m_text[m_pos] == '.' && !point))) {
                point = point || m_text[m_pos] == '.';
                ++m_pos;
            }
            if (m_text[m_pos - 1] == '.')
                return Refuse(start);
            t.text = CString(m_text.substr(start, m_pos - start));
        } else if (std::isalpha((unsigned char)c)) {
            t.kind = Token::Word;
            while (m_pos < m_text.size() && std::isalpha((unsigned char)m_text[m_pos]))
                ++m_pos;
            t.text = CString(m_text.substr(start, m_pos - start));
            t.text.MakeUpper();
        } else if (c == '<' || c == '>') {
            t.kind = Token::Symbol;
            ++m_pos;
            if (m_pos < m_text.size() && (m_text[m_pos] == '=' || (c == '<' && m_text[m_pos] == '>')))
                ++m_pos;
            t.text = CString(m_text.substr(start, m_pos - start));
        } else if (c == '=' || c == '(' || c == ')' || c == ',') {
            t.kind = Token::Symbol;
            ++m_pos;
            t.text = CString(c);
        } else {
            return Refuse(start);
        }
        t.source = CString(m_text.substr(start, m_pos - start));
        return t;
    }

private:
    Token Refuse(size_t start)
    {
        Token t;
        t.kind = Token::Bad;
        // The refused text up to the next space, at most 40 characters.
        size_t end = start + 1;
        while (end < m_text.size() && end - start < 40 && m_text[end] != ' ')
            ++end;
        std::string shown = m_text.substr(start, end - start);
        for (char& c : shown)
            if ((unsigned char)c < 0x20)
                c = '?'; // a control character, named visibly
        t.source = CString(shown);
        m_pos = m_text.size();
        return t;
    }

    std::string m_text;
    size_t m_pos = 0;
};

class Parser {
public:
    Parser(const CString& text, const std::vector<CString>& fields) : m_lexer(text), m_fields(fields)
    {
        m_token = m_lexer.Next();
    }

    bool Clause(MergeFilter& filter)
    {
        if (IsWord("WHERE")) {
            Advance();
            MergeCondition::Link link = MergeCondition::Where;
            for (;;) {
                if (int(filter.conditions.size()) == MergeFilter::kMaxConditions)
                    return false;
                MergeCondition c;
                if (!Condition(c))
                    return false;
                c.link = link;
                filter.conditions.push_back(c);
                if (IsWord("AND"))
                    link = MergeCondition::And;
                else if (IsWord("OR"))
                    link = MergeCondition::Or;
                else
                    break;
                Advance();
            }
        }
        if (IsWord("ORDER")) {
            Advance();
            if (!IsWord("BY"))
                return false;
            Advance();
            for (;;) {
                if (int(filter.sortKeys.size()) == MergeFilter::kMaxSortKeys)
                    return false;
                MergeSortKey key;
                if (!Field(key.field))
                    return false;
                if (IsWord("ASC") || IsWord("DESC")) {
                    key.descending = m_token.text == "DESC";
                    Advance();
                }
                filter.sortKeys.push_back(key);
                if (!IsSymbol(","))
                    break;
                Advance();
            }
        }
        return m_token.kind == Token::End;
    }

    CString Refused() const { return m_token.kind == Token::End ? CString("(fin du texte)") : m_token.source; }

private:
    bool Condition(MergeCondition& c)
    {
        if (IsSymbol("("))
            return EmptyTest(c);
        if (IsWord("NOT")) {
            Advance();
            c.op = MergeCondition::IsFalse;
            return Field(c.field);
        }
        if (!Field(c.field))
            return false;
        if (m_token.kind == Token::Symbol && m_token.text != "(" && m_token.text != ")" && m_token.text != ",") {
            static const std::pair<const char*, MergeCondition::Op> ops[] = {
                {"=", MergeCondition::Equal},     {"<>", MergeCondition::NotEqual},
                {"<", MergeCondition::Less},      {"<=", MergeCondition::LessEqual},
                {">", MergeCondition::Greater},   {">=", MergeCondition::GreaterEqual},
            };
            for (const auto& [text, op] : ops)
                if (m_token.text == text)
                    c.op = op;
            Advance();
            return Value(c, true);
        }
        if (IsWord("LIKE") || IsWord("NOT")) {
            c.op = MergeCondition::Like;
            if (IsWord("NOT")) {
                Advance();
                if (!IsWord("LIKE"))
                    return false;
                c.op = MergeCondition::NotLike;
            }
            Advance();
            return Value(c, false);
        }
        c.op = MergeCondition::IsTrue;
        return true;
    }

    // ([F] IS NULL OR [F]="") and ([F] IS NOT NULL AND [F]<>"").
    bool EmptyTest(MergeCondition& c)
    {
        Advance();
        CString again;
        if (!Field(c.field) || !IsWord("IS"))
            return false;
        Advance();
        const bool negated = IsWord("NOT");
        if (negated)
            Advance();
        if (!IsWord("NULL"))
            return false;
        Advance();
        if (!IsWord(negated ? "AND" : "OR"))
            return false;
        Advance();
        if (!Field(again) || again != c.field || !IsSymbol(negated ? "<>" : "="))
            return false;
        Advance();
        if (m_token.kind != Token::String || !m_token.text.IsEmpty())
            return false;
        Advance();
        if (!IsSymbol(")"))
            return false;
        Advance();
        c.op = negated ? MergeCondition::NotEmpty : MergeCondition::Empty;
        return true;
    }

    bool Value(MergeCondition& c, bool numberAllowed)
    {
        if (m_token.kind == Token::String || (numberAllowed && m_token.kind == Token::Number)) {
            c.numeric = m_token.kind == Token::Number;
            if (!c.numeric)
                c.quote = m_token.quote;
            c.value = m_token.text;
            Advance();
            return true;
        }
        return false;
    }

    bool Field(CString& name)
    {
        if (m_token.kind != Token::Field)
            return false;
        for (const CString& f : m_fields)
            if (f == m_token.text) {
                name = m_token.text;
                Advance();
                return true;
            }
        return false;
    }

    bool IsWord(const char* word) const { return m_token.kind == Token::Word && m_token.text == word; }
    bool IsSymbol(const char* symbol) const { return m_token.kind == Token::Symbol && m_token.text == symbol; }
    void Advance() { m_token = m_lexer.Next(); }

    Lexer m_lexer;
    const std::vector<CString>& m_fields;
    Token m_token;
};

// The literal's number, read whatever the C library's locale.
CDbVariant NumberValue(const CString& text)
{
    const std::string& s = text.str();
    long long n = 0;
    if (text.Find('.') < 0 && std::from_chars(s.data(), s.data() + s.size(), n).ec == std::errc() &&
        n >= INT32_MIN && n <= INT32_MAX)
        return CDbVariant(int(n));
    double d = 0;
    std::from_chars(s.data(), s.data() + s.size(), d);
    return CDbVariant(d);
}

} // namespace

CString MergeFilter::Render() const
{
    CString text;
    for (const MergeCondition& c : conditions) {
        text += c.link == MergeCondition::Where ? " WHERE " : c.link == MergeCondition::And ? " AND " : " OR ";
        const CString f = Bracketed(c.field);
        switch (c.op) {
        case MergeCondition::Empty: text += "(" + f + " IS NULL OR " + f + "=\"\")"; break;
        case MergeCondition::NotEmpty: text += "(" + f + " IS NOT NULL AND " + f + "<>\"\")"; break;
        case MergeCondition::IsTrue: text += f; break;
        case MergeCondition::IsFalse: text += "NOT " + f; break;
        default: text += f + " " + OperatorText(c.op) + " " + Literal(c); break;
        }
    }
    for (size_t i = 0; i < sortKeys.size(); ++i) {
        text += i == 0 ? " ORDER BY " : ", ";
        text += Bracketed(sortKeys[i].field) + (sortKeys[i].descending ? " DESC" : " ASC");
    }
    return text;
}

bool MergeFilter::Parse(const CString& text, const std::vector<CString>& fields, MergeFilter& filter,
                        CString& refused)
{
    filter = MergeFilter();
    Parser parser(text, fields);
    if (parser.Clause(filter))
        return true;
    refused = parser.Refused();
    filter = MergeFilter();
    return false;
}

void MergeFilter::BuildSql(std::string& where, std::string& order, std::vector<CDbVariant>& params) const
{
    where.clear();
    order.clear();
    params.clear();
    std::string nocase = " COLLATE ";
    nocase += CDbStaging::kNoCaseCollation;
    for (const MergeCondition& c : conditions) {
        if (c.link != MergeCondition::Where)
            where += c.link == MergeCondition::And ? " AND " : " OR ";
        const std::string f = CDbStaging::QuoteIdentifier(c.field);
        // Numbers compare as numbers, also in a text file's fields.
        const std::string number = "CAST(" + f + " AS NUMERIC)";
        switch (c.op) {
        case MergeCondition::Empty: where += "(" + f + " IS NULL OR " + f + " = '')"; break;
        case MergeCondition::NotEmpty: where += "(" + f + " IS NOT NULL AND " + f + " <> '')"; break;
        case MergeCondition::IsTrue: where += "(" + number + " <> 0)"; break;
        case MergeCondition::IsFalse: where += "(" + number + " = 0)"; break;
        case MergeCondition::Like:
        case MergeCondition::NotLike:
            where += "(" + f + (c.op == MergeCondition::Like ? " LIKE" : " NOT LIKE") + " ? ESCAPE '\\')";
            params.push_back(CDbVariant(LikePattern(c.value, true)));
            break;
        default:
            where += "(" + (c.numeric ? number : f) + " " + OperatorText(c.op) + " ?" + (c.numeric ? "" : nocase) + ")";
            params.push_back(c.numeric ? NumberValue(c.value) : CDbVariant(c.value));
            break;
        }
    }
    for (size_t i = 0; i < sortKeys.size(); ++i) {
        order += i == 0 ? "" : ", ";
        order += CDbStaging::QuoteIdentifier(sortKeys[i].field) + nocase + (sortKeys[i].descending ? " DESC" : " ASC");
    }
}
