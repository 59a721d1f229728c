#include "platform/win/DialogPlace.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace {

// The toolkit places a dialog as it is shown (a move inside its show event,
// after a message box has taken its size), from the owner's origin as the
// window system last reported it. That place is kept, shifted by how far
// that origin is from the owner's own rectangle: nothing when they agree.
class OwnerCentring : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QWidget*>(watched);
        if (!dialog || !dialog->isWindow() || event->spontaneous())
            return false;
        switch (event->type()) {
        case QEvent::Show:
            m_showing = !dialog->testAttribute(Qt::WA_Moved);
            break;
        case QEvent::Move:
            if (m_showing) {
                m_showing = false;
                if (const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr) {
                    const QPoint stale = owner->geometry().topLeft() - owner->mapToGlobal(QPoint(0, 0));
                    if (!stale.isNull())
                        dialog->move(dialog->pos() + stale);
                }
            }
            break;
        case QEvent::ShowToParent:
        case QEvent::Hide:
            m_showing = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool m_showing = false;
};

} // namespace

void CentreOverOwnerWhenShown(QWidget* dialog)
{
    // A marker rather than a search: the filter has no meta-object of its own.
    if (dialog && !dialog->property("pavo.centred").toBool()) {
        dialog->setProperty("pavo.centred", true);
        dialog->installEventFilter(new OwnerCentring(dialog));
    }
}
