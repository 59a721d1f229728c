#pragma once
// Calls back whenever a widget is resized or moved: for windows whose
// companions are placed by hand around or over them.
#include <QEvent>
#include <QObject>

#include <functional>

class ResizeWatcher : public QObject {
public:
    // Owned by the watched widget; delete it first when the callback's
    // object may go before the widget.
    static QObject* Watch(QObject* widget, std::function<void()> onChange)
    {
        auto* watcher = new ResizeWatcher(widget, std::move(onChange));
        widget->installEventFilter(watcher);
        return watcher;
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            m_onChange();
        return false;
    }

private:
    ResizeWatcher(QObject* parent, std::function<void()> onChange) : QObject(parent), m_onChange(std::move(onChange)) {}

    std::function<void()> m_onChange;
};
