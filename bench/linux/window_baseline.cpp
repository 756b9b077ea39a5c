// The least Qt 6 Widgets windows of the calculator's size, 599x410, which
// scripts/bench-window.sh compares the calculator's start-up and memory
// against:
//  - with no argument, one bare QWidget;
//  - "text": the same with one line of text in the calculator's face
//    (FreeSans, 11 pixels), which adds the font machinery's share
//    (fontconfig, FreeType, HarfBuzz) that any window with text pays;
//  - "controls": the calculator's own controls written directly in Qt, with
//    no form file and no layer between: for each of the engine's formats a
//    title, two code labels and two read-only code fields, and the number
//    field, the check boxes and the other labels, at the form's places and
//    with the texts the window shows on start (the codes the engine gives
//    for the opening number). What is left between it and the calculator is
//    what the form file and the layer cost.
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <cstring>

#include "keycode.h"

namespace {

// The number the window opens with.
constexpr const char* OpeningNumber = "+71234567890";

void AddLabel(QWidget& window, const QString& text, int left, int top) {
  auto* label = new QLabel(text, &window);
  label->move(left, top);
}

QLineEdit* AddField(QWidget& window, const QString& text, int left, int top, int width) {
  auto* field = new QLineEdit(text, &window);
  field->setGeometry(left, top, width, 21);
  return field;
}

void AddCheckBox(QWidget& window, const QString& text, int left, int top, int width) {
  auto* box = new QCheckBox(text, &window);
  box->setGeometry(left, top, width, 17);
}

void AddControls(QWidget& window) {
  AddLabel(window, QStringLiteral("Phone num:"), 8, 24);
  AddLabel(window, QStringLiteral("HEX"), 120, 120);
  AddLabel(window, QStringLiteral("DEC"), 312, 120);
  AddLabel(window, QString(), 376, 24);
  AddLabel(window, QString::fromUtf8("Утилита для ZORVEL zorvel.example"), 368, 8);
  AddField(window, QString::fromLatin1(OpeningNumber), 96, 16, 233);
  AddCheckBox(window, QStringLiteral("Jumper 4 set"), 96, 48, 97);
  AddCheckBox(window, QStringLiteral("Jumper 5 set"), 96, 72, 97);
  AddCheckBox(window, QString::fromUtf8("с лидирующими нулями"), 312, 96, 161);
  const std::uint32_t key = keycode::DeriveKey(OpeningNumber, false, false).Key;
  int top = 144;
  for (const keycode::TKeyFormat& format : keycode::KeyFormats) {
    const std::uint64_t masked = keycode::MaskToWidth(key, format.Bits);
    const QString hex = QString::fromStdString(keycode::FormatHexCode(masked, format.Bits));
    const QString dec = QString::fromStdString(keycode::FormatDecCode(masked, false));
    AddLabel(window, QString::fromUtf8(format.Title.data(), format.Title.size()), 8, top);
    AddLabel(window, hex, 104, top);
    AddLabel(window, dec, 304, top);
    AddField(window, hex, 192, top, 105)->setReadOnly(true);
    AddField(window, dec, 384, top, 105)->setReadOnly(true);
    top += 24;
  }
  for (int spare = 0; spare < 4; ++spare, top += 24) {
    AddLabel(window, QStringLiteral("-----"), 104, top);
    AddLabel(window, QStringLiteral("-----"), 304, top);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool controls = argc > 1 && std::strcmp(argv[1], "controls") == 0;
  const bool text = controls || (argc > 1 && std::strcmp(argv[1], "text") == 0);
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("baseline"));
  window.resize(599, 410);
  if (text) {
    QFont font(QStringLiteral("FreeSans"));
    font.setPixelSize(11);
    window.setFont(font);
  }
  if (controls) {
    AddControls(window);
  } else if (text) {
    auto* label = new QLabel(QStringLiteral("Phone num:"), &window);
    label->move(8, 24);
  }
  window.show();
  window.activateWindow();
  return QApplication::exec();
}
