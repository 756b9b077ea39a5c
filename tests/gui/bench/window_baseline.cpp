// The least Qt 6 Widgets window of the calculator's size: one QWidget,
// 599x410. scripts/bench-window.sh compares the calculator's start-up and
// memory against it.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("baseline"));
  window.resize(599, 410);
  window.show();
  window.activateWindow();
  return QApplication::exec();
}
