// The Code 128 encoder: a text with its escapes ("@A", "@B", "@C" to start
// or change the code set, "@S" to shift, "@1" to "@4" for the function
// characters, "@K" for a check digit, "@@" for an at sign, "{CR}" and the
// like for control characters) into symbol values and the text shown under
// the bars. The user chooses the code sets; nothing picks the shortest code.
#include "tables/CBarCode.h"

#include <array>
#include <string>

namespace {

enum CodeSet { kCodeSetA = 0, kCodeSetB = 1, kCodeSetC = 2 };
constexpr int kStartA = 103, kStartB = 104, kStartC = 105, kStop = 106;
constexpr int kDataRows = 103; // values 0 to 102 have input texts

// Bar, space, bar, space, bar, space widths of the published symbology; the
// stop ends with a seventh, a bar.
constexpr const char* kWidths[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

constexpr const char* kControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                           "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                           "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                           "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// The input text of each value in each set, as the user writes it.
using Table = std::array<std::array<std::string, 3>, kDataRows>;

Table BuildTable()
{
    Table t;
    for (int v = 0; v < 64; ++v) {
        const std::string printable = v == 32 ? "@@" : std::string(1, char(32 + v));
        t[v][kCodeSetA] = t[v][kCodeSetB] = printable;
    }
    for (int v = 64; v < 96; ++v) {
        t[v][kCodeSetA] = std::string("{") + kControlNames[v - 64] + "}";
        t[v][kCodeSetB] = v == 91 ? "{{" : v == 95 ? "{DEL}" : std::string(1, char(32 + v));
    }
    for (int v = 0; v < 100; ++v)
        t[v][kCodeSetC] = std::string(1, char('0' + v / 10)) + char('0' + v % 10);
    t[96][kCodeSetA] = t[96][kCodeSetB] = "{FNC3}";
    t[97][kCodeSetA] = t[97][kCodeSetB] = "{FNC2}";
    t[98][kCodeSetA] = t[98][kCodeSetB] = "@S";
    t[99][kCodeSetA] = t[99][kCodeSetB] = "@C";
    t[100][kCodeSetA] = "@B";
    t[100][kCodeSetB] = "{FNC4}";
    t[100][kCodeSetC] = "@B";
    t[101][kCodeSetA] = "{FNC4}";
    t[101][kCodeSetB] = "@A";
    t[101][kCodeSetC] = "@A";
    t[102][kCodeSetA] = t[102][kCodeSetB] = t[102][kCodeSetC] = "{FNC1}";
    return t;
}

const Table& Entries()
{
    static const Table table = BuildTable();
    return table;
}

// What a matched input text shows under the bars.
std::string Readable(const std::string& entry)
{
    if (entry.rfind("{{", 0) == 0)
        return "{";
    if (entry.rfind("{FN", 0) == 0)
        return {};
    if (entry[0] == '{')
        return "_";
    if (entry[0] == '@')
        return "@";
    return entry;
}

// "@1" to "@4" become the function characters' texts; "@@" stays.
void RewriteFunctionEscapes(std::string& text)
{
    for (size_t i = text.find('@'); i != std::string::npos; i = text.find('@', i)) {
        if (i + 1 >= text.size())
            break;
        const char next = text[i + 1];
        if (next == '@') {
            i += 2;
        } else if (next >= '1' && next <= '4') {
            const std::string function = std::string("{FNC") + next + "}";
            text.replace(i, 2, function);
            i += function.size();
        } else {
            i += 1;
        }
    }
}

// The modulo-10 digit of the digits at the end of a text, weighted 3, 1, 3...
// from the last one.
char CheckDigitOfTail(const std::string& text)
{
    int sum = 0, weight = 3;
    for (size_t i = text.size(); i > 0 && text[i - 1] >= '0' && text[i - 1] <= '9'; --i) {
        sum += (text[i - 1] - '0') * weight;
        weight = weight == 3 ? 1 : 3;
    }
    return char('0' + (sum % 10 ? 10 - sum % 10 : 0));
}

} // namespace

const char* CBarCode::Code128Widths(int value) { return value >= 0 && value <= kStop ? kWidths[value] : ""; }

int CBarCode::EncodeCode128(CString input, std::vector<BYTE>& symbols, CString& readableOut)
{
    std::string text(input.GetString(), size_t(input.GetLength()));
    std::string readable;
    readableOut.Empty();
    RewriteFunctionEscapes(text);

    int set = kCodeSetB, start = kStartB;
    size_t pos = 0;
    if (text.rfind("@C", 0) == 0) {
        set = kCodeSetC, start = kStartC, pos = 2;
    } else if (text.rfind("@B", 0) == 0) {
        pos = 2;
    } else if (text.rfind("@A", 0) == 0) {
        set = kCodeSetA, start = kStartA, pos = 2;
    }
    std::vector<BYTE> out{BYTE(start)};
    long checksum = start;
    int weight = 1;
    bool shift = false;
    const Table& table = Entries();
    while (pos < text.size()) {
        int effective = set;
        if (shift) {
            shift = false;
            effective = set == kCodeSetA ? kCodeSetB : kCodeSetA;
        }
        // "@K": the check digit of the digits before it, encoded as data.
        const bool here = text.compare(pos, 2, "@K") == 0;
        if (here || (effective == kCodeSetC && pos + 1 < text.size() && text.compare(pos + 1, 2, "@K") == 0)) {
            const std::string before = here ? readable : readable + text[pos];
            text.replace(here ? pos : pos + 1, 2, 1, CheckDigitOfTail(before));
        }
        int value = -1;
        size_t length = 0;
        for (int v = 0; v < kDataRows; ++v) {
            const std::string& entry = table[size_t(v)][size_t(effective)];
            if (entry.size() > length && text.compare(pos, entry.size(), entry) == 0) {
                value = v;
                length = entry.size();
            }
        }
        // Nothing matches, or the symbols would not fit: the text cannot be
        // encoded.
        if (value < 0 || int(out.size()) + 3 > kMaxSymbols) {
            readableOut = CString(readable.data(), int(readable.size()));
            return -weight;
        }
        const std::string& entry = table[size_t(value)][size_t(effective)];
        if (effective != kCodeSetC && value == 99)
            set = kCodeSetC;
        else if (effective != kCodeSetB && value == 100)
            set = kCodeSetB;
        else if (effective != kCodeSetA && value == 101)
            set = kCodeSetA;
        else if (effective != kCodeSetC && value == 98)
            shift = true;
        else
            readable += Readable(entry);
        out.push_back(BYTE(value));
        checksum += long(value) * weight;
        ++weight;
        pos += length;
    }
    out.push_back(BYTE(checksum % 103));
    out.push_back(BYTE(kStop));
    readableOut = CString(readable.data(), int(readable.size()));
    symbols = std::move(out);
    return int(symbols.size());
}
