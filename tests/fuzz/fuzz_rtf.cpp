// Feeds arbitrary bytes to the RTF reader, as another program's clipboard
// would. No crash, no read past the input, no unbounded loop; the result is
// one of the reader's.
// Seeds: tests/data/rtf tests/data/fuzz/rtf
// Sources: text/rtf/CParseRTF.cpp
#include "text/rtf/CParseRTF.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
class FuzzRtfCounter : public CParseRTF {
public:
    int PrintChar(BYTE) override
    {
        ++printed;
        return kOk;
    }
    size_t printed = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact-size copy, so that a read past the end is caught.
    std::vector<char> text(data, data + size);
    FuzzRtfCounter parser;
    parser.SetCodePage(data && size > 0 && data[0] == 'C' ? 1251 : 1252);
    const int result = parser.Parse(text.data(), text.size());
    if (result < CParseRTF::kOk || result > CParseRTF::kEndOfFile)
        std::abort();
    // \uN prints at most one character for each of its bytes.
    if (parser.printed > size)
        std::abort();
    return 0;
}
