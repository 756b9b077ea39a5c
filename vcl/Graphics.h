// Colours and fonts.
#pragma once

#include <cstdint>
#include <functional>

#include "vcl/Backend.h"
#include "vcl/Classes.h"

namespace vcl {

// 0x00BBGGRR for an RGB colour, or a system colour the backend resolves
// (the window colour scheme of the platform; Backend.h).
using TColor = std::int32_t;
inline constexpr TColor clWindowText =
    static_cast<TColor>(backend::SystemColor(backend::sciWindowText));
inline constexpr TColor clWindow = static_cast<TColor>(backend::SystemColor(backend::sciWindow));
inline constexpr TColor clBtnFace = static_cast<TColor>(backend::SystemColor(backend::sciBtnFace));
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;

using TFontCharset = std::uint8_t;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset RUSSIAN_CHARSET = 204;

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;  // a set of TFontStyle

// The identifier of a colour or charset constant in a form definition
// ("clBtnFace", "DEFAULT_CHARSET"); false if unknown.
bool IdentToInt(const String& ident, std::int64_t& value);
// A colour or charset property's value: an integer or such an identifier.
std::int64_t ConstantValue(const TDfmValue& value);

class TFont : public TPersistent {
 public:
  TFont() = default;
  const char* ClassName() const override { return "TFont"; }

  TProperty<TFont, String> Name{this, &TFont::GetName, &TFont::SetName};
  // < 0: character height in pixels; > 0: cell height; 0: the default
  // font's (backend::TFontSpec). Size follows it.
  TProperty<TFont, int> Height{this, &TFont::GetHeight, &TFont::SetHeight};
  // Points at backend::StandardPixelsPerInch. Height follows it.
  TProperty<TFont, int> Size{this, &TFont::GetSize, &TFont::SetSize};
  TProperty<TFont, TFontCharset> Charset{this, &TFont::GetCharset, &TFont::SetCharset};
  TProperty<TFont, TColor> Color{this, &TFont::GetColor, &TFont::SetColor};
  TProperty<TFont, TFontStyles> Style{this, &TFont::GetStyle, &TFont::SetStyle};

  void Assign(const TFont& source);
  backend::TFontSpec Spec() const;

  // Called after every change.
  std::function<void()> OnChange;

  bool SetPublishedProperty(const String& name, const TDfmValue& value) override;

 private:
  String GetName() const { return FSpec.Name; }
  void SetName(String name);
  int GetHeight() const { return FSpec.Height; }
  void SetHeight(int height);
  int GetSize() const;
  void SetSize(int size);
  TFontCharset GetCharset() const { return static_cast<TFontCharset>(FSpec.Charset); }
  void SetCharset(TFontCharset charset);
  TColor GetColor() const { return static_cast<TColor>(FSpec.Color); }
  void SetColor(TColor color);
  TFontStyles GetStyle() const;
  void SetStyle(TFontStyles style);
  void Changed();

  // The font as the backend takes it; it starts as the contract's default.
  backend::TFontSpec FSpec;
};

}  // namespace vcl
