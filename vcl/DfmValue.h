// One property value as a form definition writes it: an integer, a string,
// an identifier (True, clBtnFace, poDesigned) or a set ([fsBold]). The form
// reader makes them; each published property converts the value it gets.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/SysUtils.h"

namespace vcl {

class TDfmValue {
 public:
  enum TKind { vkInteger, vkString, vkIdent, vkSet };

  TKind Kind = vkInteger;
  std::int64_t Integer = 0;
  String Text;                   // vkString, vkIdent
  std::vector<String> Elements;  // vkSet
  String Source;                 // where it was read, for messages: "Unit1.dfm"
  int Line = 0;                  // and on which line
  String Property;               // the property being read

  // Conversions for property setters; EReadError when the value is of
  // another kind.
  std::int64_t AsInteger() const;
  int AsInt() const;
  bool AsBoolean() const;
  String AsString() const;
  String AsIdent() const;
  const std::vector<String>& AsSet() const;

  // "Unit1.dfm(12)"
  String Where() const;
  [[noreturn]] void Invalid(const char* expected) const;
};

}  // namespace vcl
