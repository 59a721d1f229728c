// Libraries opened at first use: a present one binds its functions silently;
// a missing one, or one lacking a function the program binds, fails every
// call and is told once, in French, naming what cannot be done, the library
// and why; a probe (tell off) is never told; a failure met on a worker
// thread is told on the window's thread.
#include "platform/win/LateLibrary.h"

#include "platform/win/AfxMessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <thread>

TEST(LateLibrary, APresentLibraryBindsItsFunctionsWithoutAWord)
{
    CMessageBoxScript boxes;
    LateLibrary library("libm.so.6", AFX_IDS_LATE_SCAN);
    double (*cosine)(double) = nullptr;
    EXPECT_TRUE(library.Load([&](LateLibrary& lib) { return lib.Bind(cosine, "cos"); }));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_TRUE(library.Message().isEmpty());
}

TEST(LateLibrary, AMissingLibraryOrFunctionIsToldOnceAndFailsEveryCall)
{
    struct Case {
        const char* file;
        const char* function;
        const char* why;
    };
    const Case cases[] = {
        {"libpavo-absente.so.7", "cos", "ne peut pas être chargée : introuvable."},
        {"libm.so.6", "pavo_absente", "ne peut pas être chargée : il lui manque pavo_absente."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CMessageBoxScript boxes;
        LateLibrary library(c.file, AFX_IDS_LATE_NETWORK);
        void (*function)() = nullptr;
        const auto bind = [&](LateLibrary& lib) { return lib.Bind(function, c.function); };
        EXPECT_FALSE(library.Load(bind, false));
        EXPECT_EQ(boxes.Count(), 0) << "a probe is not told";
        EXPECT_FALSE(library.Load(bind));
        EXPECT_FALSE(library.Load(bind));
        EXPECT_EQ(function, nullptr);
        ASSERT_EQ(boxes.Count(), 1);
        const QString text = boxes.Boxes()[0].text.ToQString();
        EXPECT_TRUE(text.startsWith(QStringLiteral("Transfert par le réseau impossible.\nLa bibliothèque « ") +
                                    QString::fromUtf8(c.file) + QStringLiteral(" »")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.why))) << text.toStdString();
        EXPECT_EQ(library.Message(), text);
    }
}

TEST(LateLibrary, AFailureOnAWorkerThreadIsToldOnTheWindowsThread)
{
    CMessageBoxScript boxes;
    LateLibrary library("libpavo-absente.so.7", AFX_IDS_LATE_SCAN);
    bool loaded = true;
    std::thread worker([&] { loaded = library.Load([](LateLibrary&) { return true; }); });
    worker.join();
    EXPECT_FALSE(loaded);
    EXPECT_EQ(boxes.Count(), 0) << "a box opened off the window's thread";
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Boxes()[0].text.ToQString().startsWith(QStringLiteral("Numérisation impossible.\n")));
}

// Beside the platform library wherever it lies: the build tree or an install.
TEST(LateLibrary, TheProgramsPictureModuleLiesBesideThePlatformLibrary)
{
    EXPECT_TRUE(QFileInfo(LateLibrary::ModuleFolder() + QStringLiteral("/pavo_magick.so")).isFile())
        << LateLibrary::ModuleFolder().toStdString();
}
