// Shared main of every test program: an offscreen Qt application and
// private home, settings and runtime folders, so tests never touch the user's
// files, fonts or printers and test programs run side by side never reach
// each other's local service.
#include "tests/common/ModalSteps.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

namespace {

// Steps still waiting for a dialog of an earlier test are dropped.
class ModalStepReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ++pavo_test::ModalStepEpoch(); }
};

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir home;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    // No print server answers there: the machine's printers stay out of reach.
    setenv("CUPS_SERVER", (home.path() + "/cups.sock").toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit().constData(), 1);
    const QString runtime = home.path() + "/run";
    if (QDir().mkpath(runtime) && QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                    QFileDevice::ExeOwner))
        setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 1);
    setenv("LC_NUMERIC", "fr_FR.UTF-8", 1); // catches code that formats numbers with the user's locale
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ModalStepReset);
    return RUN_ALL_TESTS();
}
