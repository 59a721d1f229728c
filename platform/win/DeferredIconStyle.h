#pragma once
// The application's style, whose standard icons (a tool bar's extension
// arrow, a dock's title buttons, a message box's symbol...) are read when
// first drawn rather than when their widget is made. Qt reads them through
// QIcon::addFile, which asks every image plug-in in reach whether it reads
// PNG, loading each with its libraries: the first window would wait for all
// of them.
#include <QProxyStyle>

class DeferredIconStyle : public QProxyStyle {
public:
    DeferredIconStyle();
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Installs it over the application's current style.
void InstallDeferredIconStyle();
