#pragma once
// A document view in an offscreen window, for the view's tests: an
// application whose active document shows its first page, the view's window
// with its own pair of scroll bars, QTest events on that window, the window's
// image and XOR mask, and the document's undo stack.
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/win/CScrollBar.h"
#include "view/CTavixView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <memory>

namespace view_test {

class ViewScene {
public:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 400;

    // pages: how many pages the document holds; the first is shown.
    explicit ViewScene(int pages = 1)
    {
        app.m_pActiveDocument = &doc;
        app.m_pActiveView = &view;
        for (int i = 0; i < pages; ++i)
            doc.InsertPage(-2, nullptr);
        doc.m_nCurrentPage = 1;
        doc.m_pCurrentPage = doc.GetPage(0);
        doc.AddView(&view);
        parent.resize(kWidth + 40, kHeight + 40);
        view.CreateViewWindow(&parent);
        horzBar = new QScrollBar(Qt::Horizontal, &parent);
        vertBar = new QScrollBar(Qt::Vertical, &parent);
        horz.AttachBar(horzBar, &view);
        vert.AttachBar(vertBar, &view);
        view.SetScrollBars(&horz, &vert);
        view.OnInitialUpdate();
        // A fixed client size, whatever the style's bar width.
        view.MoveWindow(0, 0, kWidth, kHeight);
        parent.show();
        view.ZoomFullPage();
        Paint();
    }
    ~ViewScene()
    {
        view.SetScrollBars(nullptr, nullptr);
        doc.RemoveView(&view);
        app.m_pActiveView = nullptr;
        app.m_pActiveDocument = nullptr;
    }
    ViewScene(const ViewScene&) = delete;
    ViewScene& operator=(const ViewScene&) = delete;

    QWidget* Window() const { return view.m_hWnd; }
    CWindowOverlay& Overlay() { return static_cast<COverlayWidget*>(view.m_hWnd)->Overlay(); }
    // Repaints what is invalid, as the event loop would.
    void Paint() { view.UpdateWindow(); }
    // What the screen shows: the image XOR the mask.
    QImage Screen()
    {
        Paint();
        return Overlay().Compose(QRect(QPoint(0, 0), Overlay().Size()));
    }
    // The whole view repainted from the document.
    QImage Repainted()
    {
        view.Invalidate(TRUE);
        return Screen();
    }
    // The window shows what a full repaint shows: no XOR feedback left behind.
    bool ShowsAsRepainted()
    {
        const QImage shown = Screen(); // first: the operands of == come in no set order
        return shown == Repainted();
    }
    CPage* Page() const { return doc.m_pCurrentPage; }
    CTaskStack& Tasks() { return doc.m_taskStack; }

    // Members go in reverse: the view's window before the parent widget.
    CTavixApp app;
    CTavixDoc doc;
    QWidget parent;
    QScrollBar* horzBar = nullptr; // owned by parent
    QScrollBar* vertBar = nullptr;
    CScrollBar horz;
    CScrollBar vert;
    CTavixView view;
};

// Types text key by key as a keyboard would, accented letters included;
// '\r' is the Enter key.
inline void TypeKeys(ViewScene& s, const QString& text)
{
    for (const QChar ch : text) {
        const Qt::Key key = ch == '\r'               ? Qt::Key_Return
                            : ch.unicode() < 128 ? Qt::Key(ch.toUpper().unicode())
                                                 : Qt::Key_unknown;
        const QString typed = ch == '\r' ? QString() : QString(ch);
        QTest::sendKeyEvent(QTest::Press, s.Window(), key, typed, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, s.Window(), key, typed, Qt::NoModifier);
    }
}

// Characters as a keyboard layout types them (QTest knows ASCII keys only).
inline void TypeText(QWidget* w, const QString& text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

} // namespace view_test
