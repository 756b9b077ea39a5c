#include "vcl/qt/QtStyle.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

namespace vcl::qt {

double ContrastRatio(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto linear = [](double v) {
      return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOutline(const QPalette& palette) {
  const QColor window = palette.color(QPalette::Window);
  const QColor text = palette.color(QPalette::WindowText);
  const QColor fusion = window.darker(140);
  constexpr int kSteps = 20;
  for (int step = 0; step < kSteps; ++step) {
    const double t = static_cast<double>(step) / kSteps;
    const QColor mixed = QColor::fromRgbF(
        static_cast<float>(fusion.redF() + (text.redF() - fusion.redF()) * t),
        static_cast<float>(fusion.greenF() + (text.greenF() - fusion.greenF()) * t),
        static_cast<float>(fusion.blueF() + (text.blueF() - fusion.blueF()) * t));
    const QColor drawn = mixed.toRgb();  // as 8-bit channels, as it is drawn
    if (ContrastRatio(QColor(drawn.red(), drawn.green(), drawn.blue()), window) >= 3.0)
      return QColor(drawn.red(), drawn.green(), drawn.blue());
  }
  return text;
}

namespace {

// Fusion with its check boxes' outlines and its fields' borders drawn again
// over Fusion's own, in ReadableOutline, at Fusion's places. A focused field
// and a check box focused by keyboard keep Fusion's highlighted outline.
class TReadableFusion final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    const bool focused = (option->state & State_HasFocus) != 0;
    if (element == PE_IndicatorCheckBox &&
        !(focused && (option->state & State_KeyboardFocusChange) != 0)) {
      Outline(*option, *painter, 0);
    } else if (element == PE_FrameLineEdit && !focused) {
      Outline(*option, *painter, 2);
    }
  }

 private:
  static void Outline(const QStyleOption& option, QPainter& painter, int radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(0.5, 0.5);
    painter.setPen(ReadableOutline(option.palette));
    painter.setBrush(Qt::NoBrush);
    const QRect rect = option.rect.adjusted(0, 0, -1, -1);
    if (radius == 0)
      painter.drawRect(rect);
    else
      painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
  }
};

bool IsFusion(const QStyle* style) {
  while (const auto* proxy = qobject_cast<const QProxyStyle*>(style)) style = proxy->baseStyle();
  return style != nullptr &&
         style->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) == 0;
}

}  // namespace

void ChooseStyle(bool styleNamed) {
  QStyle* style = QApplication::style();
  if (!styleNamed && style->name().compare(QStringLiteral("windows"), Qt::CaseInsensitive) == 0)
    style = QStyleFactory::create(QStringLiteral("Fusion"));
  // The proxy takes the style over; QApplication deletes only a style it owns.
  if (IsFusion(style)) style = new TReadableFusion(style);
  QApplication::setStyle(style);
}

}  // namespace vcl::qt
