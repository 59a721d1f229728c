// The controls library's dialog templates: the month calendar pop-up and
// the preview column that the file dialogs add beside their own controls.
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWnd.h"
#include "widgets/UioResourceIds.h"

#include <QCalendarWidget>

namespace {

// Initialising this constant is what registers the builder; the value itself is not read here.
const bool monthCalRegistered = CDialogTemplate::Register(IDD_MONTHCAL, [](CDialogTemplate& t) {
    auto* calendar = new QCalendarWidget(t.Window());
    calendar->setObjectName(QStringLiteral("MonthCalendar1"));
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    WndProps::SetControl(calendar, IDC_MONTHCALENDAR1, "SysMonthCal32", WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    auto* box = new QVBoxLayout;
    // Zero margins let the calendar fill the pop-up to its edges.
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(calendar);
    t.SetLayout(box);
});

const bool previewColumnRegistered = CDialogTemplate::Register(IDD_PREVIEW_TEMPLATE, [](CDialogTemplate& t) {
    auto* column = new QVBoxLayout;
    // A hex escape takes in every hex digit that follows, and here the "u" ends it. A letter from
    // a to f in that place would need the literal split.
    column->addWidget(t.CheckBox(IDC_PREVIEW, "&Aper\xe7u"));
    QLabel* picture = t.Static(IDC_IMAGE, "", SS_CENTER | SS_SUNKEN);
    picture->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    t.SetSizeDU(picture, 87, 85);
    column->addWidget(picture);
    column->addWidget(t.Button(IDC_INFO, "&Info"));
    QLabel* place = t.Static(IDC_STC32, "");
    // A hidden widget takes no room in a Qt layout, so the column closes up over it.
    place->hide();
    column->addWidget(place);
    // The stretch takes the spare height, which keeps the controls together at the top.
    column->addStretch(1);
    t.SetLayout(column);
});

} // namespace
