#include "vcl/qt/QtStyle.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace vcl::qt {

namespace {

// y^(1/5) for y in (0, 1], by Newton's method from above: made when
// compiling, where std::pow cannot be used.
constexpr double FifthRoot(double y) {
  double x = 1;
  for (int i = 0; i < 64; ++i) x = (4 * x + y / (x * x * x * x)) / 5;
  return x;
}

// The linear light of each 8-bit sRGB channel value: v / 12.92 at the dark
// end, else ((v + 0.055) / 1.055)^2.4, that is a^2 times (a^2)^(1/5).
constexpr std::array<double, 256> LinearChannel = [] {
  std::array<double, 256> linear{};
  for (std::size_t c = 0; c < linear.size(); ++c) {
    const double v = static_cast<double>(c) / 255;
    const double a = (v + 0.055) / 1.055;
    linear[c] = v <= 0.04045 ? v / 12.92 : a * a * FifthRoot(a * a);
  }
  return linear;
}();

// WCAG 2 contrast ratio of two opaque colours, 1 to 21, in 8-bit channels.
double ContrastRatio(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto linear = [](int v) { return LinearChannel[static_cast<std::size_t>(v)]; };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// FROM, or the first of its mixes with the window's text (in twentieths)
// that reaches 3:1 against the window (non-text contrast), in 8-bit channels.
QColor ReadableAgainstWindow(const QColor& from, const QPalette& palette) {
  const QColor window = palette.color(QPalette::Window);
  const QColor text = palette.color(QPalette::WindowText);
  constexpr int kSteps = 20;
  for (int step = 0; step < kSteps; ++step) {
    const double t = static_cast<double>(step) / kSteps;
    const QColor mixed =
        QColor::fromRgbF(static_cast<float>(from.redF() + (text.redF() - from.redF()) * t),
                         static_cast<float>(from.greenF() + (text.greenF() - from.greenF()) * t),
                         static_cast<float>(from.blueF() + (text.blueF() - from.blueF()) * t));
    const QColor drawn(mixed.red(), mixed.green(), mixed.blue());
    if (ContrastRatio(drawn, window) >= 3.0) return drawn;
  }
  return text;
}

// Fusion's outline of a check box or a field: the window's colour darkened
// (about 2:1 in a light palette, 1.2:1 in a dark one); where it shows the
// focus, the highlight darkened.
QColor FusionOutline(const QPalette& palette, bool focus) {
  if (!focus) return palette.color(QPalette::Window).darker(140);
  QColor outline = palette.color(QPalette::Highlight).darker(125);
  if (outline.value() > 160) outline.setHsl(outline.hue(), outline.saturation(), 160);
  return outline;
}

// Fusion with its check boxes' outlines and its fields' borders drawn again
// over Fusion's own, at Fusion's places, where Fusion's colour does not
// reach 3:1 against the window: moved towards the window's text until it
// does. Fusion shows the focus in the outline of a focused field and of a
// check box focused by keyboard.
class TReadableFusion final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    const bool focused = (option->state & State_HasFocus) != 0;
    if (element == PE_IndicatorCheckBox)
      Outline(*option, *painter, focused && (option->state & State_KeyboardFocusChange) != 0, 0);
    else if (element == PE_FrameLineEdit)
      Outline(*option, *painter, focused, 2);
  }

 private:
  void Outline(const QStyleOption& option, QPainter& painter, bool focus, int radius) const {
    const QColor fusion = FusionOutline(option.palette, focus);
    const QColor readable = Readable(fusion, option.palette);
    if (readable.rgb() == fusion.rgb()) return;
    // Straight lines without antialiasing, over Fusion's own at the same
    // places: a rounded rectangle's antialiased path cost as much as a
    // field's whole frame, for the same pixels but its corners' few.
    const QRect rect = option.rect.adjusted(0, 0, -1, -1);
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    const QLine sides[] = {{l + radius, t, r - radius, t},
                           {l + radius, b, r - radius, b},
                           {l, t + radius, l, b - radius},
                           {r, t + radius, r, b - radius}};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(readable);
    painter.drawLines(sides, 4);
    if (radius > 1) {  // each corner's pixel on the diagonal
      const QPoint corners[] = {{l + 1, t + 1}, {r - 1, t + 1}, {l + 1, b - 1}, {r - 1, b - 1}};
      painter.drawPoints(corners, 4);
    }
    painter.restore();
  }

  // ReadableAgainstWindow, remembered for the last colours asked: every
  // field and check box of a window asks with the same ones.
  QColor Readable(const QColor& from, const QPalette& palette) const {
    const std::array<QRgb, 3> key = {from.rgb(), palette.color(QPalette::Window).rgb(),
                                     palette.color(QPalette::WindowText).rgb()};
    if (!FLastReadable || FLastReadable->first != key)
      FLastReadable.emplace(key, ReadableAgainstWindow(from, palette));
    return FLastReadable->second;
  }

  mutable std::optional<std::pair<std::array<QRgb, 3>, QColor>> FLastReadable;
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
