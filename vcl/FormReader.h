// Reading a form definition in the text form format:
//   object Form1: TForm1
//     Left = 272
//     Caption = 'Phone '#1085#1086'mer' + ' more'
//     Font.Style = []
//     OnCreate = Edit1Change
//     object Label1: TLabel
//       ...
//     end
//   end
// Values: integers, strings ('' for a quote, #nnnn for a UTF-16 code unit,
// parts joined by juxtaposition or '+'), identifiers (True, False,
// clBtnFace, ...) and sets ([fsBold, fsItalic]).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "vcl/Classes.h"

namespace vcl {

class TDfmValue {
 public:
  enum TKind { vkInteger, vkString, vkIdent, vkSet };

  TKind Kind = vkInteger;
  std::int64_t Integer = 0;
  String Text;                   // vkString, vkIdent
  std::vector<String> Elements;  // vkSet
  String Where;                  // "Unit1.dfm(12)" for messages
  String Property;               // the property being read

  // Conversions for property setters; EReadError when the value is of
  // another kind. Integers accept colour and charset identifiers.
  std::int64_t AsInteger() const;
  int AsInt() const;
  bool AsBoolean() const;
  String AsString() const;
  String AsIdent() const;
  const std::vector<String>& AsSet() const;

  [[noreturn]] void Invalid(const char* expected) const;
};

// Reads text into root (a form): creates the nested components owned by
// root, with root as their parent, in the order written; sets the
// properties with every component in csLoading (so no event is raised);
// assigns root's published fields and binds events to its published
// methods by name; then clears csLoading and calls Loaded on each.
// Throws EReadError naming sourceName and the line.
void ReadComponentText(TComponent& root, std::string_view text, const String& sourceName);

// The class name in a definition's first line ("TForm1"), or "".
String FormClassOfText(std::string_view text);

}  // namespace vcl
