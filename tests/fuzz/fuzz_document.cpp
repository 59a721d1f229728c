// Feeds arbitrary bytes to the document reader (every page and object
// class of the program), to the preview reader of the open dialogs and to
// the picture records (effects, frames, the legacy picture record). Any
// input must end in a complete read, a refused header or a framework
// exception: no crash, leak or huge allocation.
// Seeds: tests/data/fuzz/document tests/data/document
// Weight: 3
// Core
#include "document/CGzipMirrorFile.h"
#include "document/CTavixDoc.h"
#include "document/DocumentFormat.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/AfxMessageBox.h"
#include "pictures/CCadre.h"
#include "pictures/CDIB.h"
#include "pictures/SEffet.h"

#include <QApplication>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// The input as a file, for the readers that open paths.
std::string AsFile(const std::uint8_t* data, std::size_t size)
{
    static const int fd = memfd_create("fuzz_document", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        return {};
    return "/proc/self/fd/" + std::to_string(fd);
}

void ReadDocument(CFile& file)
{
    CTavixDoc doc;
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 64);
    ar.m_pDocument = &doc;
    doc.Serialize(ar);
}

// The picture records: an effect of each document version, a frame, the
// legacy picture record, all read one after the other from the input.
void ReadPictureRecords(std::vector<BYTE>& bytes)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 64);
    try {
        SEffet current, old;
        current.Serialize(ar, 10);
        old.Serialize(ar, 8);
        CCadre frame;
        frame.Serialize(ar);
        CDIB dib;
        dib.ReadOldImage(ar);
    } catch (CException&) {
    }
}

} // namespace

// Qt keeps the font engines of the text measured in a per-thread cache
// that it does not free at exit: those blocks, allocated inside Qt and
// FreeType, are not the readers' leaks.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6Gui.so\nleak:libfreetype.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication app(*argc, *argv); // the preview's PNG reader, the wait cursor
    L_SetLimits({4 * 1024 * 1024, 32 * 1024 * 1024});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CMessageBoxScript boxes; // refused headers answer themselves
    const std::string path = AsFile(data, size);
    // Gzip input goes through the file that documents are read with.
    if (size >= 2 && data[0] == 0x1F && data[1] == 0x8B) {
        CGzipMirrorFile file;
        if (!path.empty() && file.Open(path.c_str(), CFile::modeRead)) {
            try {
                ReadDocument(file);
            } catch (CException&) {
            }
            file.Abort();
        }
    } else {
        std::vector<BYTE> bytes(data, data + size);
        CMemFile file(bytes.data(), UINT(bytes.size()));
        try {
            ReadDocument(file);
        } catch (CException&) {
        }
    }
    {
        std::vector<BYTE> bytes(data, data + size);
        ReadPictureRecords(bytes);
    }
    if (!path.empty()) {
        struct_LEAD_Bitmap preview;
        LoadDocumentPreview(CString(path.c_str()), &preview);
        L_FreeBitmap(&preview);
    }
    return 0;
}
