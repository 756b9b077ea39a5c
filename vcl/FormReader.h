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

#include <string_view>

#include "vcl/Classes.h"

namespace vcl {

// Reads text into root (a form): creates the nested components owned by
// root, with root as their parent, in the order written; sets the
// properties with every component in csLoading (so no event is raised);
// assigns root's published fields and binds events to its published
// methods by name; then clears csLoading and calls Loaded on each, the
// root last (it is loading until its components have finished).
// Throws EReadError naming sourceName and the line.
void ReadComponentText(TComponent& root, std::string_view text, const String& sourceName);

// The class name in a definition's first line ("TForm1"), or "".
String FormClassOfText(std::string_view text);

}  // namespace vcl
