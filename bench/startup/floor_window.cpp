// The floor of the start-up timing: a bare Qt Widgets program that shows a
// main window and quits once the window is exposed (its first paint).
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

namespace {
class FloorWindow : public QMainWindow {
protected:
  void paintEvent(QPaintEvent *e) override {
    QMainWindow::paintEvent(e);
    QTimer::singleShot(0, qApp, &QApplication::quit);
  }
};
} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  FloorWindow window;
  window.setWindowTitle(QStringLiteral("Plancher"));
  window.resize(800, 600);
  window.show();
  return app.exec();
}
