// qvsdump FILE: prints what a document or template file holds: its header
// and format generation, the document's values and each page with its
// objects (class, bounds, colours; a picture's size and whether it is
// stored or linked; graphic text with its face, size and deformation; word
// art with its style, parameters and deformation code; an editable zone with
// its text for each page). A
// file that cannot be read gives the program's French message and exit
// code 1.
#include "tests/tools/DocumentDump.h"
#include "tests/tools/DocumentTool.h"

#include <QApplication>
#include <cstdio>

namespace {

// The two header strings, read as the preview reader does.
bool PrintHeader(const CString& path)
{
    CGzipMirrorFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return false;
    try {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        const CString identifier = ReadHeaderString(ar);
        const CString version = ReadHeaderString(ar);
        const int known = ParseFileVersion(identifier, version);
        std::printf("identifier: %s\nversion: %s\n", identifier.ToUtf8().c_str(),
                    version.ToUtf8().c_str());
        if (known == kVersionKnown)
            std::printf("generation: %d\n", GetFormatGeneration());
        ar.Abort();
    } catch (CException&) {
    }
    file.Abort();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qvsdump FILE\n");
        return 2;
    }
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const CString path = CString::FromUtf8(argv[1]);
    PrintHeader(path);
    std::fflush(stdout);
    const auto pDoc = qvs_tool::ReadDocument(path);
    if (!pDoc)
        return 1;
    std::fputs(qvs_tool::DumpDocument(*pDoc).c_str(), stdout);
    return 0;
}
