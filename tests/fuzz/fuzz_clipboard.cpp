// Feeds arbitrary bytes to the paste side of the clipboard, as another
// program may put them there: the private format's reader (every page
// object class) and the split of comma-separated values. Any input must end
// in an object, nothing or a framework exception: no crash, leak or huge
// allocation.
// Seeds: tests/data/fuzz/clipboard
// Core
#include "document/CAppClipboard.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CDraw.h"
#include "platform/afx/CException.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/AfxMessageBox.h"

#include <QApplication>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication app(*argc, *argv);
    L_SetLimits({4 * 1024 * 1024, 32 * 1024 * 1024});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CMessageBoxScript boxes;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    {
        CTavixDoc doc;
        try {
            int kind = 0;
            std::unique_ptr<CDraw> object(CAppClipboard::LoadPrivate(&doc, bytes, &kind));
        } catch (CException&) {
        }
    }
    int rows = 0;
    const CString text(bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0')).constData());
    CPage::SplitCsv(text, ';', &rows);
    return 0;
}
