#pragma once
// The program's link with its companion programs and with a second start of
// itself, over the per-user local service (platform/win/LocalService.h):
// the service "QVS" takes the topics "NewPhoto", "NewIllustration",
// "NewClipart" (insert that content picture), "NewRef", "NewModele" (bring
// the main window forward) and "Open" (a second start's document); the
// companion's service "Vistarium" takes one-word commands.
#include "platform/afx/CString.h"
#include "platform/win/LocalService.h"

class DdeChannel {
public:
    static constexpr const char* kService = "QVS";
    static constexpr const char* kCompanion = "Vistarium";
    static constexpr const char* kOpenTopic = "Open";

    // The main frame offers the service while it exists; FALSE when another
    // program already offers it.
    BOOL StartService();
    void StopService();
    BOOL IsServing() const { return m_service.IsListening() ? TRUE : FALSE; }

    // What a message on a topic does; FALSE (refused) for an unknown topic,
    // a picture name that is not a plain file name, or an "Open" path that
    // is not an existing regular file.
    BOOL Execute(const QString& topic, const QString& text);

    // A command to the companion: kinds 0 and 2 on "VistariumSwitch", 1 and
    // 3 on "QuorvaneSwitch". 1 when it took it, 0 when it is not running.
    static int SendExecute(LPCTSTR command, int kind, int timeoutMs = 15000);
    // A second start hands its document to the running program: TRUE when
    // that program took it.
    static BOOL HandOver(const CString& path);

private:
    CLocalService m_service;
};
