#pragma once
// The up-down control: two arrows that move a position in a range and tell
// the parent (UDN_DELTAPOS, which the parent or the control itself may
// refuse, then WM_VSCROLL). With UDS_SETBUDDYINT the buddy shows the
// position. Holding an arrow repeats and speeds up: one step at first, five
// after two seconds, twenty after five.
#include "platform/win/CWnd.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    void SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }
    void SetRange32(int nLower, int nUpper);
    void GetRange(int& lower, int& upper) const { GetRange32(lower, upper); }
    void GetRange32(int& lower, int& upper) const;
    int SetPos(int nPos); // answers the previous position
    int GetPos() const;
    CWnd* SetBuddy(CWnd* pWndBuddy); // answers the previous buddy
    CWnd* GetBuddy() const;
};

// The widget of an up-down control.
class CUpDownWidget : public QWidget {
    Q_OBJECT
public:
    explicit CUpDownWidget(QWidget* parent = nullptr);

    // The framework's default range runs downward: the up arrow decreases.
    int lower = 100;
    int upper = 0;
    int pos = 0;
    QPointer<QWidget> buddy;

    // One arrow step as a press on the up (+1) or down (-1) arrow gives.
    void Step(int direction, int increment = 1);

    QSize sizeHint() const override { return QSize(16, 22); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Repeat();
    int m_pressed = 0; // +1 up arrow held, -1 down arrow held
    QTimer m_repeat;
    QElapsedTimer m_held;
};
