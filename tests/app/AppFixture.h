#pragma once
// An application object over scratch folders: private XDG folders (with
// documents and pictures folders that do not exist yet), a fake installation
// <root>/inst/bin/pavonel with its content folder <root>/inst/share/pavonel/,
// the profile under the scratch config folder and no mounted volume.
#include "app/CTavixApp.h"
#include "platform/win/MountedVolumes.h"
#include "tests/common/TestUtil.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>

class AppFixture : public ::testing::Test {
protected:
    AppFixture()
        : m_xdg(m_dir.path(), m_dir.file("Documents \u00e9t\u00e9"), m_dir.file("Images"))
    {
        QDir().mkpath(m_dir.file("inst/bin"));
        QDir().mkpath(m_dir.file("inst/share/pavonel"));
        NewApp();
    }

    // A fresh application object on the same profile, as after a restart.
    void NewApp()
    {
        m_app.reset();
        m_app = std::make_unique<CTavixApp>();
        if (!m_machineFile.isEmpty())
            m_app->SetMachineProfile(m_machineFile);
        m_app->SetRegistryKey("Tavix");
        m_app->m_content.Init(Path("inst/bin/pavonel"));
    }

    void SetMachineProfile(const QByteArray& ini)
    {
        m_machineFile = m_dir.file("inst/share/pavonel/machine.ini");
        WriteFile(m_machineFile, ini);
        m_app->SetMachineProfile(m_machineFile);
    }

    CString Path(const QString& relative) const { return CString::FromQString(m_dir.file(relative)); }
    QString ProfileFile() const { return m_app->Profile().UserFile(); }
    QByteArray ProfileText() const { return ReadFile(ProfileFile()); }
    CString Install() const { return m_app->m_content.m_installFolder; }

    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(path.left(path.lastIndexOf(u'/')));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray ReadFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    pavo_test::ScratchDir m_dir;
    pavo_test::ScopedXdgHome m_xdg;
    CFakeVolumes m_volumes;
    QString m_machineFile;
    std::unique_ptr<CTavixApp> m_app;
};
