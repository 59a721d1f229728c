#pragma once
// Test tasks that write every call into a shared log ("Do A", "Undo A",
// "BeforeRedo A", "~A" when deleted), test services that log the batch flag
// and the view refresh, and a fixture that installs them.
#include "document/CTavixDoc.h"
#include "platform/afx/CException.h"
#include "platform/win/CWaitCursor.h"
#include "undo/CTask.h"
#include "undo/CUndoServices.h"

#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace undo_test {

using Log = std::vector<std::string>;

class CRecordingTask : public CTask {
public:
    CRecordingTask(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    ~CRecordingTask() override { m_log.push_back("~" + m_name); }

    void Do(CTavixDoc*) override { Run("Do", m_bThrowOnDo); }
    void Undo(CTavixDoc*) override { Run("Undo", m_bThrowOnUndo); }
    void BeforeRedo(CTavixDoc*) override { Run("BeforeRedo", false); }
    const char* GetName() override { return m_name.c_str(); }

    bool m_bThrowOnDo = false;
    bool m_bThrowOnUndo = false;

private:
    void Run(const char* what, bool fail)
    {
        m_log.push_back(std::string(what) + " " + m_name);
        if (fail)
            AfxThrowFileException(CFileException::diskFull, -1, "x.qvs");
    }

    Log& m_log;
    std::string m_name;
};

class CRecordingServices : public CUndoServices {
public:
    explicit CRecordingServices(Log& log) : m_log(log) {}

    int GetUndoDepth() const override { return m_nDepth; }
    int GetBatchUpdate() const override { return m_nBatch; }
    void SetBatchUpdate(int nValue) override
    {
        m_nBatch = nValue;
        m_log.push_back("batch " + std::to_string(nValue));
    }
    void RefreshCurrentView(CTavixDoc*) override { m_log.push_back("refresh"); }

    int m_nDepth = 200;
    int m_nBatch = 0;

private:
    Log& m_log;
};

class UndoFixture : public ::testing::Test {
protected:
    UndoFixture() { SetUndoServices(&m_services); }
    ~UndoFixture() override { SetUndoServices(nullptr); }

    CRecordingTask* Task(const std::string& name) { return new CRecordingTask(m_log, name); }
    // The log since the last call.
    Log Take() { return std::exchange(m_log, {}); }

    Log m_log;
    CRecordingServices m_services{m_log};
    CTavixDoc m_doc;
    CTaskStack& m_stack = m_doc.m_taskStack;
};

// Nothing of the batch flag or the busy cursor is left over.
inline void ExpectNoBatchNorWaitCursor(const CRecordingServices& services)
{
    EXPECT_EQ(services.m_nBatch, 0);
    EXPECT_EQ(CWaitCursor::GetDepth(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace undo_test
