/*
 * Draws a button purely from pictures chosen by its state. LoadBitmaps may come before or after
 * Create: the widget asks its owner for CurrentImage at each paint, so the state is read then and
 * no choice is stored.
 */
#include "platform/win/CBitmapButton.h"

#include <QAbstractButton>
#include <QPainter>

IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

namespace {

enum { kUp, kDown, kFocus, kDisabled };

// Draws the picture of its state, nothing else.
class BitmapButtonWidget : public QAbstractButton {
public:
    BitmapButtonWidget(const CBitmapButton* owner, QWidget* parent) : QAbstractButton(parent), m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Stretches the picture to the whole widget, whatever its own size.
        painter.drawImage(rect(), m_owner->CurrentImage());
    }

private:
    // Not owned; it must stay alive as long as this widget can be painted.
    const CBitmapButton* m_owner;
};

QImage NamedBitmap(LPCTSTR name)
{
    if (!name || !*name)
        return QImage();
    return QImage(QStringLiteral(":/pavonel/bitmaps/") + CString(name).ToQString() + QStringLiteral(".png"));
}

} // namespace

BOOL CBitmapButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    (void)lpszCaption;
    if (m_hWnd || !pParentWnd || !pParentWnd->m_hWnd)
        return FALSE;
    return AdoptButton(new BitmapButtonWidget(this, pParentWnd->m_hWnd), dwStyle, rect, nID);
}

BOOL CBitmapButton::LoadBitmaps(LPCTSTR lpszUp, LPCTSTR lpszDown, LPCTSTR lpszFocus, LPCTSTR lpszDisabled)
{
    m_images[kUp] = NamedBitmap(lpszUp);
    m_images[kDown] = NamedBitmap(lpszDown);
    m_images[kFocus] = NamedBitmap(lpszFocus);
    m_images[kDisabled] = NamedBitmap(lpszDisabled);
    if (m_hWnd)
        m_hWnd->update();
    return !m_images[kUp].isNull();
}

QImage CBitmapButton::CurrentImage() const
{
    auto* button = qobject_cast<QAbstractButton*>(m_hWnd);
    int state = kUp;
    // The order is a priority: a disabled button never looks pressed, and a pressed one shows the
    // down picture even when it has the focus. Before Create there is no widget and the up picture
    // stands.
    if (button && !button->isEnabled())
        state = kDisabled;
    else if (button && button->isDown())
        state = kDown;
    else if (button && button->hasFocus())
        state = kFocus;
    return m_images[state].isNull() ? m_images[kUp] : m_images[state];
}
