// Feeds arbitrary bytes to the reader of a paper's outline file (".rma"),
// as a damaged or hostile file beside a paper picture would be: no crash,
// no allocation beyond what the bytes hold, no outline or point count past
// the reader's caps, every outline a closed one of at least one vertex.
// Seeds: tests/data/fuzz/paper-outline
// Sources: document/PaperOutlineFile.cpp
#include "document/PaperOutlineFile.h"
#include "platform/afx/CMemFile.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file;
    file.Attach(bytes.data(), UINT(bytes.size()));
    const std::vector<PaperOutline> outlines = ReadPaperOutlines(file);
    if (outlines.size() > size_t(kMaxPaperOutlines) || outlines.size() * 24 > size)
        std::abort();
    for (const PaperOutline& outline : outlines)
        if (outline.vertices.empty() || outline.vertices.size() >= size_t(kMaxPaperOutlinePoints))
            std::abort();
    return 0;
}
