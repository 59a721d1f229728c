#include "platform/win/LateLibrary.h"

#include "platform/afx/CString.h"
#include "platform/win/AfxMessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <dlfcn.h>

LateLibrary::LateLibrary(const char* file, UINT featureId, bool module)
    : m_path(module ? ModuleFolder() + '/' + QString::fromUtf8(file) : QString::fromUtf8(file))
    , m_featureId(featureId)
{
}

QString LateLibrary::ModuleFolder()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&LateLibrary::ModuleFolder), &info) || !info.dli_fname)
        return QStringLiteral("pavonel");
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QStringLiteral("/pavonel");
}

bool LateLibrary::Open()
{
    // Local: the library's names stay out of the program's own, as when it
    // was linked; never closed, since its functions may be kept.
    m_handle = dlopen(m_path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        m_detail = QString::fromLocal8Bit(dlerror());
        // dlerror's text is the loader's English: the user gets what it means.
        m_problem = m_detail.contains(QStringLiteral("No such file")) ? QStringLiteral("introuvable")
                                                                     : QStringLiteral("illisible ou incomplète");
    }
    return m_handle != nullptr;
}

void* LateLibrary::Find(const char* name)
{
    void* symbol = m_handle ? dlsym(m_handle, name) : nullptr;
    if (!symbol) {
        if (!m_missing.isEmpty())
            m_missing += QStringLiteral(", ");
        m_missing += QString::fromLatin1(name);
    }
    return symbol;
}

QString LateLibrary::MissingMessage(UINT featureId, const QString& file, const QString& problem)
{
    CString feature, message;
    feature.LoadString(featureId);
    message.LoadString(AFX_IDS_LATE_LIBRARY_MISSING);
    return message.ToQString().arg(feature.ToQString(), file, problem);
}

bool LateLibrary::Settle(bool bound)
{
    if (bound && m_missing.isEmpty())
        return true;
    if (m_problem.isEmpty())
        m_problem = m_missing.isEmpty() ? QStringLiteral("elle n'a pas pu démarrer")
                                        : QStringLiteral("il lui manque ") + m_missing;
    return false;
}

void LateLibrary::Report()
{
    const QString message = MissingMessage(m_featureId, m_path, m_problem);
    qWarning("%s [%s]", qPrintable(message), qPrintable(m_detail));
    const CString text = CString::FromQString(message);
    // Told on the window's thread, once; a command on a worker thread goes
    // on meanwhile and fails as without its device.
    auto tell = [text] { AfxMessageBox(text, MB_OK | MB_ICONERROR); };
    if (!qApp || QThread::currentThread() == qApp->thread())
        tell();
    else
        QMetaObject::invokeMethod(qApp, tell, Qt::QueuedConnection);
}
