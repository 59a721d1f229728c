// The library's shape: its name and exports, one platform in the process.
#include "platform/afx/StringTable.h"
#include "tests/widgets/UioTestUtil.h"
#include "widgets/CComboSymboleTexte.h"
#include "widgets/CDIBStatic.h"
#include "widgets/CEditInputPicture.h"
#include "widgets/CInputDate.h"
#include "widgets/CMIntScroll.h"
#include "widgets/CPreviewFileDlg.h"

#include <QFileInfo>
#include <QProcess>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

namespace {

// A class of the program's own, registered from the program.
class CProgramOnlyObject : public CObject {
    DECLARE_DYNCREATE(CProgramOnlyObject)
};
// Enters the class in the run-time registry under the name that FromName looks up further down.
IMPLEMENT_DYNCREATE(CProgramOnlyObject, CObject)

QString LoadedFileOf(const void* address)
{
    // dladdr gives the file whose mapping contains the address, and zero when there is none; the
    // result is then an empty string.
    Dl_info info{};
    return dladdr(address, &info) && info.dli_fname ? QString::fromLocal8Bit(info.dli_fname) : QString();
}

// Kept by hand: a class added to the library's exports is checked only once its name is here,
// spelt as it appears in the demangled symbols.
const char* const kExportedClasses[] = {
    "CDIBStatic",         "CDibStaticWithRect",   "CPreviewFileDlg", "CPreviewQVSFileDlg",
    "CPreviewFileDlgWithRect", "CIntEdit",        "CMIntScroll",     "CIntScrollButton",
    "CIntScrollUpButton", "CIntScrollDownButton", "CInputDate",      "CEditInputPicture",
    "CThreePointsButton", "CComboSymboleTexte",
};

TEST(Library, LoadedByItsSonameAndExportsEveryClass)
{
    const QString path = LoadedFileOf(&CDIBStatic::classCDIBStatic);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).fileName(), "libPavoUIO.so.1");
    QProcess nm;
    // Reads the dynamic symbol table with demangled names. Without --defined-only, a symbol the
    // library merely imports would pass for one it exports.
    nm.start("nm", {"-D", "-C", "--defined-only", path});
    // Also false when nm could not be started.
    ASSERT_TRUE(nm.waitForFinished(30000));
    const QString symbols = QString::fromLocal8Bit(nm.readAllStandardOutput());
    for (const char* name : kExportedClasses) {
        const QString cls = QString::fromLatin1(name);
        EXPECT_TRUE(symbols.contains(cls + "::" + cls + "(")) << name << ": constructor";
        EXPECT_TRUE(symbols.contains(cls + "::~" + cls + "()")) << name << ": destructor";
        // The line end matters: "vtable for CPreviewFileDlg" alone would also be found in the
        // entry for CPreviewFileDlgWithRect.
        EXPECT_TRUE(symbols.contains("vtable for " + cls + "\n")) << name << ": virtual table";
        EXPECT_TRUE(symbols.contains(cls + "::class" + cls)) << name << ": run-time class";
    }
    // A plain search of the whole text, so an internal name fails even when it appears only as a
    // parameter type in an exported function.
    for (const char* internal : {"CDateButton", "CDlgMonthCal", "RectInParent", "SymbolItemDelegate"})
        EXPECT_FALSE(symbols.contains(QString::fromLatin1(internal))) << internal << " is not exported";
}

int CountPlatformLibraries()
{
    int count = 0;
    // The callback is a plain function pointer and can capture nothing, so the counter travels
    // through the data argument.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            // Only the file name is compared, so copies loaded from two folders count as two.
            if (info->dlpi_name && QFileInfo(QString::fromLocal8Bit(info->dlpi_name)).fileName() == "libplatform.so")
                ++*static_cast<int*>(data);
            // Zero goes on to the next loaded object; another value would end the walk early.
            return 0;
        },
        &count);
    return count;
}

TEST(Library, OneRegistryAndOneStringTableWithTheProgram)
{
    EXPECT_EQ(CountPlatformLibraries(), 1);
    // The library's classes and the program's in the same registry.
    const CRuntimeClass* program = CRuntimeClass::FromName("CProgramOnlyObject");
    // The records are compared by address: a second copy of the platform could hold a record with
    // the same name at another address.
    ASSERT_EQ(program, RUNTIME_CLASS(CProgramOnlyObject));
    const CRuntimeClass* dialog = CRuntimeClass::FromName("CPreviewQVSFileDlg");
    ASSERT_EQ(dialog, RUNTIME_CLASS(CPreviewQVSFileDlg));
    EXPECT_EQ(dialog->m_pBaseClass, RUNTIME_CLASS(CFileDialog)); // the platform's record, as the program sees it
    // This schema and the null creator mark a class with run-time type information that cannot be
    // created by name.
    EXPECT_EQ(dialog->m_wSchema, 0xFFFFu);
    EXPECT_EQ(dialog->m_pfnCreateObject, nullptr);
    EXPECT_TRUE(CRuntimeClass::FromName("CDibStaticWithRect")->IsDerivedFrom(RUNTIME_CLASS(CWnd)));
    // The library's strings are in the one table.
    CString title;
    ASSERT_TRUE(title.LoadString(IDS_SELECT_PICTURE));
    EXPECT_EQ(title, "Select a Picture");
    ASSERT_TRUE(title.LoadString(IDS_PICTURE_FILTER));
    EXPECT_TRUE(title.Left(11) == "All images|");
}

TEST(Library, BuildsEveryClass)
{
    CDIBStatic dibStatic;
    CDibStaticWithRect dibStaticWithRect;
    CPreviewFileDlg previewDlg(TRUE);
    CPreviewQVSFileDlg qvsDlg(nullptr, TRUE);
    CPreviewFileDlgWithRect rectDlg(TRUE, 1.5);
    CIntEdit intEdit;
    CMIntScroll scroll;
    // The buttons are given the scroll control, so they are declared after it and destroyed before
    // it.
    CIntScrollUpButton up(&scroll);
    CIntScrollDownButton down(&scroll);
    CInputDate date;
    CEditInputPicture picture;
    CThreePointsButton threePoints;
    CComboSymboleTexte combo;
    EXPECT_TRUE(previewDlg.IsKindOf(RUNTIME_CLASS(CFileDialog)));
    EXPECT_TRUE(qvsDlg.IsKindOf(RUNTIME_CLASS(CPreviewQVSFileDlg)));
    EXPECT_TRUE(rectDlg.m_ofn.Flags & OFN_ENABLETEMPLATE);
    EXPECT_FALSE(rectDlg.m_ofn.Flags & OFN_ENABLESIZING); // this one keeps its size
    EXPECT_TRUE(previewDlg.m_ofn.Flags & OFN_ENABLESIZING);
    EXPECT_EQ(scroll.GetRepeat(), REPEAT_NONE);
}

} // namespace
