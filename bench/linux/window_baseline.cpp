// The least Qt 6 Widgets window of the calculator's size: one QWidget,
// 599x410. scripts/bench-window.sh compares the calculator's start-up and
// memory against it. With the argument "text" the window also shows one
// line of text in the calculator's face (FreeSans, 11 pixels), which adds the
// font machinery's share (fontconfig, FreeType, HarfBuzz) that any window
// with text pays.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
  const bool text = argc > 1 && std::strcmp(argv[1], "text") == 0;
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("baseline"));
  window.resize(599, 410);
  if (text) {
    QFont font(QStringLiteral("FreeSans"));
    font.setPixelSize(11);
    window.setFont(font);
    auto* label = new QLabel(QStringLiteral("Phone num:"), &window);
    label->move(8, 24);
  }
  window.show();
  window.activateWindow();
  return QApplication::exec();
}
