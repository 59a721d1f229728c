/*
 * Lays out the page rotation dialog, paints its illustration in code and exchanges the chosen
 * angle as a radio index. The layout leaves an empty bitmap label, which OnInitDialog fills with
 * the picture. The index depends on the order in which the layout creates the four buttons, not on
 * their ids.
 */
#include "view/dialogs/CDlgBackgroundRotation.h"

#include "platform/afx/Utf8Text.h"
#include "platform/gdi/SysColors.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QtMath>

#include <cmath>

namespace {

const bool registeredBackgroundRotation = CDialogTemplate::Register(IDD_BACKGROUND_ROTATION, [](CDialogTemplate& t) {
    t.SetCaption("Rotation de la page");
    auto* top = new QHBoxLayout;
    top->addWidget(t.Static(CDlgBackgroundRotation::IDC_PICTURE, "", SS_BITMAP));
    auto* column = new QVBoxLayout;
    top->addLayout(column);
    // WS_GROUP opens the radio group here and the one on the OK/Cancel row closes it. DDX_Radio
    // counts from this button, so the order below fixes the meaning of m_nRotation: the third
    // button, 180°, gives 2.
    column->addWidget(t.RadioButton(CDlgBackgroundRotation::IDC_ANGLE_0, Utf8("&0°"),
                                    BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    column->addWidget(t.RadioButton(CDlgBackgroundRotation::IDC_ANGLE_90, Utf8("&90°")));
    column->addWidget(t.RadioButton(CDlgBackgroundRotation::IDC_ANGLE_180, Utf8("&180°")));
    column->addWidget(t.RadioButton(CDlgBackgroundRotation::IDC_ANGLE_270, Utf8("&270°")));
    auto* outer = new QVBoxLayout;
    outer->addLayout(top);
    outer->addLayout(t.OkCancelRow(WS_GROUP));
    t.SetLayout(outer);
});

} // namespace

QPixmap CDlgBackgroundRotation::Illustration()
{
    constexpr int kSize = 72;
    QPixmap picture(kSize, kSize);
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    picture.fill(QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The page, upright, with a few lines of content and a folded corner.
    const QRectF page(22, 14, 28, 40);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(page);
    p.setPen(QPen(QColor(0, 0, 128), 2));
    // The lines lie at y = 22, 29, 36 and 43, inside a page that runs from 14 to 54.
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(page.left() + 5, page.top() + 8 + i * 7), QPointF(page.right() - 5, page.top() + 8 + i * 7));
    // The quarter-turn arrow around it, clockwise.
    p.setPen(QPen(QColor(192, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF orbit(6, 6, kSize - 12, kSize - 12);
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. Starting at 60°
    // with a span of -110°, the arc runs clockwise and ends at -50°.
    p.drawArc(orbit, 60 * 16, -110 * 16);
    // The arrow head sits where the arc ends, so -50° must follow any change to the arc. The y
    // term is subtracted because y grows downwards: centre 36 and radius 30 give about (55.3, 59).
    const QPointF tip(orbit.center().x() + orbit.width() / 2 * std::cos(qDegreesToRadians(-50.0)),
                      orbit.center().y() - orbit.height() / 2 * std::sin(qDegreesToRadians(-50.0)));
    p.setBrush(QColor(192, 0, 0));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({tip + QPointF(-7, -2), tip + QPointF(4, -6), tip + QPointF(2, 6)}));
    return picture;
}

BOOL CDlgBackgroundRotation::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Without the control, or if it is not a QLabel, the dialog simply opens without its picture.
    if (CWnd* picture = GetDlgItem(IDC_PICTURE))
        if (auto* label = qobject_cast<QLabel*>(picture->m_hWnd))
            label->setPixmap(Illustration());
    return TRUE;
}

void CDlgBackgroundRotation::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_ANGLE_0, m_nRotation);
}
