/*
 * Translates constant names from form definitions into numbers and keeps a font as one backend
 * specification. The property setters compare with the stored value, write it and call Changed,
 * which runs OnChange if it is set. Values from a definition go through the same setters.
 */
#include "vcl/Graphics.h"

#include <cmath>
#include <map>

#include "vcl/DfmValue.h"

namespace vcl {

// Leaves value untouched when the name is unknown.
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

// Accepts a known name or a plain number; an identifier missing from the table goes on to
// AsInteger like any other value.
std::int64_t ConstantValue(const TDfmValue& value) {
  std::int64_t constant = 0;
  if (value.Kind == TDfmValue::vkIdent && IdentToInt(value.Text, constant)) return constant;
  return value.AsInteger();
}

void TFont::Changed() {
  if (OnChange) OnChange();
}

void TFont::SetName(String name) {
  if (name == FSpec.Name) return;
  FSpec.Name = std::move(name);
  Changed();
}

void TFont::SetHeight(int height) {
  // Zero is replaced before the comparison, so setting it on a font that already has the default
  // height raises no change.
  if (height == 0) height = backend::DefaultFontHeight;
  if (height == FSpec.Height) return;
  FSpec.Height = height;
  // GetSize reads the height just stored, so this must follow that assignment.
  FSpec.Size = GetSize();
  Changed();
}

int TFont::GetSize() const {
  return static_cast<int>(std::lround(-FSpec.Height * 72.0 / backend::StandardPixelsPerInch));
}

void TFont::SetSize(int size) {
  // Size is stored by way of a negative height. At 96 pixels per inch, size 8 gives 10.67, rounded
  // to a height of -11, which GetSize turns from 8.25 back into 8.
  SetHeight(-static_cast<int>(std::lround(size * double{backend::StandardPixelsPerInch} / 72.0)));
}

void TFont::SetCharset(TFontCharset charset) {
  if (charset == GetCharset()) return;
  FSpec.Charset = charset;
  Changed();
}

void TFont::SetColor(TColor color) {
  if (color == GetColor()) return;
  FSpec.Color = static_cast<unsigned>(color);
  Changed();
}

TFontStyles TFont::GetStyle() const {
  return (FSpec.Bold ? fsBold : 0U) | (FSpec.Italic ? fsItalic : 0U) |
         (FSpec.Underline ? fsUnderline : 0U) | (FSpec.StrikeOut ? fsStrikeOut : 0U);
}

void TFont::SetStyle(TFontStyles style) {
  if (style == GetStyle()) return;
  FSpec.Bold = (style & fsBold) != 0;
  FSpec.Italic = (style & fsItalic) != 0;
  FSpec.Underline = (style & fsUnderline) != 0;
  FSpec.StrikeOut = (style & fsStrikeOut) != 0;
  Changed();
}

// Notifies even when the fonts are equal; OnChange itself is not copied.
void TFont::Assign(const TFont& source) {
  FSpec = source.FSpec;
  Changed();
}

backend::TFontSpec TFont::Spec() const { return FSpec; }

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
    // The whole set is gathered first, so SetStyle signals at most one change; an empty set clears
    // all four styles.
    TFontStyles set = 0;
    for (const String& element : value.AsSet()) {
      auto it = styles.find(element);
      // Relies on Invalid not returning, as the iterator is dereferenced next.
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
