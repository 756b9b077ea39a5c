#include "vcl/Graphics.h"

#include <cmath>
#include <map>

#include "vcl/DfmValue.h"

namespace vcl {

bool IdentToInt(const String& ident, std::int64_t& value) {
  static const std::map<String, std::int64_t> idents{
      {"clBlack", clBlack},
      {"clWhite", clWhite},
      {"clRed", clRed},
      {"clWindowText", clWindowText},
      {"clWindow", clWindow},
      {"clBtnFace", clBtnFace},
      {"ANSI_CHARSET", ANSI_CHARSET},
      {"DEFAULT_CHARSET", DEFAULT_CHARSET},
      {"RUSSIAN_CHARSET", RUSSIAN_CHARSET},
  };
  auto it = idents.find(ident);
  if (it == idents.end()) return false;
  value = it->second;
  return true;
}

std::int64_t ConstantValue(const TDfmValue& value) {
  std::int64_t constant = 0;
  if (value.Kind == TDfmValue::vkIdent && IdentToInt(value.Text, constant)) return constant;
  return value.AsInteger();
}

void TFont::Changed() {
  if (OnChange) OnChange();
}

void TFont::SetName(String name) {
  if (name == FName) return;
  FName = std::move(name);
  Changed();
}

void TFont::SetHeight(int height) {
  if (height == FHeight) return;
  FHeight = height;
  Changed();
}

int TFont::GetSize() const { return static_cast<int>(std::lround(-FHeight * 72.0 / 96.0)); }

void TFont::SetSize(int size) { SetHeight(-static_cast<int>(std::lround(size * 96.0 / 72.0))); }

void TFont::SetCharset(TFontCharset charset) {
  if (charset == FCharset) return;
  FCharset = charset;
  Changed();
}

void TFont::SetColor(TColor color) {
  if (color == FColor) return;
  FColor = color;
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  if (style == FStyle) return;
  FStyle = style;
  Changed();
}

void TFont::Assign(const TFont& source) {
  FName = source.FName;
  FHeight = source.FHeight;
  FCharset = source.FCharset;
  FColor = source.FColor;
  FStyle = source.FStyle;
  Changed();
}

backend::TFontSpec TFont::Spec() const {
  backend::TFontSpec spec;
  spec.Name = FName;
  spec.Height = FHeight;
  spec.Size = GetSize();
  spec.Charset = FCharset;
  spec.Color = static_cast<unsigned>(FColor);
  spec.Bold = (FStyle & fsBold) != 0;
  spec.Italic = (FStyle & fsItalic) != 0;
  spec.Underline = (FStyle & fsUnderline) != 0;
  spec.StrikeOut = (FStyle & fsStrikeOut) != 0;
  return spec;
}

bool TFont::SetPublishedProperty(const String& name, const TDfmValue& value) {
  if (name == "Name") {
    SetName(value.AsString());
  } else if (name == "Height") {
    SetHeight(value.AsInt());
  } else if (name == "Size") {
    SetSize(value.AsInt());
  } else if (name == "Charset") {
    SetCharset(static_cast<TFontCharset>(ConstantValue(value)));
  } else if (name == "Color") {
    SetColor(static_cast<TColor>(ConstantValue(value)));
  } else if (name == "Style") {
    static const std::map<String, TFontStyle> styles{{"fsBold", fsBold},
                                                     {"fsItalic", fsItalic},
                                                     {"fsUnderline", fsUnderline},
                                                     {"fsStrikeOut", fsStrikeOut}};
    TFontStyles set = 0;
    for (const String& element : value.AsSet()) {
      auto it = styles.find(element);
      if (it == styles.end()) value.Invalid("a font style");
      set |= it->second;
    }
    SetStyle(set);
  } else {
    return TPersistent::SetPublishedProperty(name, value);
  }
  return true;
}

}  // namespace vcl
