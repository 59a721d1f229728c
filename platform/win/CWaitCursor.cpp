#include "platform/win/CWaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
// User-interface thread only, as every caller.
int g_depth = 0;
// Whether the outermost guard pushed an override cursor: without a GUI
// application (command-line tools) there is nothing to push or pop.
bool g_pushed = false;
} // namespace

CWaitCursor::CWaitCursor()
{
    if (g_depth++ == 0 && qGuiApp) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        g_pushed = true;
    }
}

CWaitCursor::~CWaitCursor()
{
    if (--g_depth == 0 && g_pushed) {
        g_pushed = false;
        QGuiApplication::restoreOverrideCursor();
    }
}

int CWaitCursor::GetDepth() { return g_depth; }
