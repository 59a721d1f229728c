/*
 * Answers the messages that arrive on the local service and sends the program's own to a companion
 * or to an instance already running. StartService passes each incoming topic and text to Execute,
 * which opens a document, raises the main window or inserts a picture. For an opened document
 * Execute only checks the path; the opening runs later from the event loop, so the sender's answer
 * does not wait for it. HandOver is the sending end of that same topic, while SendExecute
 * addresses the companion's service.
 */
#include "app/DdeChannel.h"

#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "view/ContentLocator.h"
#include "document/ContentKinds.h"
#include "document/CTavixDoc.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/StringIds.h"
#include "view/CTavixView.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

namespace {

struct PictureTopic {
    const char* topic;
    int kind;
    const char* ext;
};
constexpr PictureTopic kPictureTopics[] = {
    {"NewPhoto", kResPhotos, "jpg"},
    {"NewIllustration", kResIllustrations, "jpg"},
    {"NewClipart", kResClipArt, "emf"},
};

// A content picture is named by its file name alone.
bool IsPlainName(const QString& name)
{
    // Two dots are refused anywhere in the name, so "a..b.jpg" fails as well.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QStringLiteral(".."));
}

void BringMainWindowForward(CTavixApp& app)
{
    if (app.m_pMainFrame)
        app.m_pMainFrame->ActivateFrame();
}

// A second start's document opens once the program waits in no box or
// dialog of its own: the second start has its answer at once, and neither
// waits on the other's questions nor opens a document under them.
void OpenWhenNoWindowWaits(const QString& path)
{
    QTimer::singleShot(0, QCoreApplication::instance(), [path] {
        CTavixApp* app = GetTavixApp();
        if (!app)
            return;
        const auto* gui = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (gui && (QApplication::activeModalWidget() || QApplication::activePopupWidget())) {
            // A modal or popup window is still up, so look again in 200 ms; the path is captured
            // by value and so survives each round.
            QTimer::singleShot(200, QCoreApplication::instance(), [path] { OpenWhenNoWindowWaits(path); });
            return;
        }
        BringMainWindowForward(*app);
        app->OpenDocumentFile(CString::FromQString(path));
    });
}

} // namespace

BOOL DdeChannel::StartService()
{
    // The handler captures this, so the channel must stay in place for as long as the service
    // listens.
    return m_service.Listen(QString::fromLatin1(kService),
                            [this](const QString& topic, const QString& text) { return Execute(topic, text) != FALSE; })
               ? TRUE
               : FALSE;
}

void DdeChannel::StopService() { m_service.Close(); }

BOOL DdeChannel::Execute(const QString& topic, const QString& text)
{
    CTavixApp* app = GetTavixApp();
    if (!app)
        return FALSE;
    if (topic == QLatin1String(kOpenTopic)) {
        const QFileInfo info(text);
        // A relative path would be resolved against this process's own working directory, so it is
        // refused; canonicalFilePath also gives an empty string when nothing exists at the path.
        const QString path = info.isAbsolute() ? info.canonicalFilePath() : QString();
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return FALSE;
        OpenWhenNoWindowWaits(path);
        return TRUE;
    }
    if (topic == QLatin1String("NewRef") || topic == QLatin1String("NewModele")) {
        BringMainWindowForward(*app);
        return TRUE;
    }
    for (const PictureTopic& t : kPictureTopics) {
        if (topic != QLatin1String(t.topic))
            continue;
        if (!IsPlainName(text))
            return FALSE;
        BringMainWindowForward(*app);
        CString path;
        if (!ResolveResourcePath(path, nullptr, CString::FromQString(text), t.kind, kFindAndAsk)) {
            // The message itself was understood, so the sender gets TRUE although no picture is
            // inserted.
            AfxMessageBox(IDP_FILE_NOT_FOUND);
            return TRUE;
        }
        CTavixView* view = app->GetActiveTavixView();
        // Without an active view the picture goes into the first view of a new document.
        if (!view) {
            CTavixDoc* doc = app->NewDocumentWithPages(0);
            POSITION pos = doc ? doc->GetFirstViewPosition() : nullptr;
            view = pos ? dynamic_cast<CTavixView*>(doc->GetNextView(pos)) : nullptr;
        }
        if (view)
            app->InsertServicePicture(view, path, t.ext);
        return TRUE;
    }
    return FALSE;
}

int DdeChannel::SendExecute(LPCTSTR command, int kind, int timeoutMs)
{
    const QString topic = QString::fromLatin1(kind == 1 || kind == 3 ? "QuorvaneSwitch" : "VistariumSwitch");
    return SendLocalMessage(QString::fromLatin1(kCompanion), topic, CString(command).ToQString(), timeoutMs);
}

BOOL DdeChannel::HandOver(const CString& path)
{
    // Execute accepts absolute paths only, and a relative one has its meaning in this process's
    // working directory.
    const QString full = QFileInfo(path.ToQString()).absoluteFilePath();
    return SendLocalMessage(QString::fromLatin1(kService), QString::fromLatin1(kOpenTopic), full, 15000) ? TRUE
                                                                                                        : FALSE;
}
