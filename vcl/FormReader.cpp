/*
 * Builds a form from its text definition. TParser cuts the text into tokens, holding one at a
 * time, and TReader descends through the nested objects: it creates components with the registered
 * factories, stores them in the root's published fields, and sets properties and events as it
 * meets them. Components stay in the loading state until the whole text is read; then their Loaded
 * methods run, the root's last. Mistakes in the text end the read with an EReadError that names
 * source and line. A second entry point reads just the header, to learn the form's class.
 */
#include "vcl/FormReader.h"

#include "vcl/Controls.h"
#include "vcl/DfmValue.h"

namespace vcl {

namespace {

// The lead byte tells the length and each further byte carries six bits: 0xE9 takes the second
// branch and becomes C3 A9, 0x1F600 the last and becomes F0 9F 98 80.
void AppendUtf8(String& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A form definition's names and numbers are ASCII, read the same whatever the
// process's locale (which the toolkit sets from the environment).
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }
// The value of a hexadecimal digit, or -1.
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Looks one token ahead: the constructor loads the first, and the Check methods move on after a
// match. The text is viewed, not copied, so it must outlive the parser.
class TParser {
 public:
  enum TToken { tkEof, tkIdent, tkInteger, tkString, tkSymbol };

  TParser(std::string_view text, String source) : FText(text), FSource(std::move(source)) {
    Next();
  }

  TToken Token() const { return FToken; }
  const String& TokenText() const { return FTokenText; }
  std::int64_t TokenInteger() const { return FInteger; }
  int Line() const { return FTokenLine; }
  const String& Source() const { return FSource; }
  String Where() const { return FSource + "(" + std::to_string(FTokenLine) + ")"; }

  [[noreturn]] void Error(const String& message) const {
    throw EReadError(Where() + ": " + message);
  }

  bool IsSymbol(char c) const { return FToken == tkSymbol && FTokenText[0] == c; }
  // Keywords are plain identifiers compared by exact case, so "End" does not close an object.
  bool IsIdent(const char* word) const { return FToken == tkIdent && FTokenText == word; }

  void CheckSymbol(char c) {
    if (!IsSymbol(c)) Error(String("'") + c + "' expected but " + Describe() + " found");
    Next();
  }
  String CheckIdent(const char* what) {
    if (FToken != tkIdent) Error(String(what) + " expected but " + Describe() + " found");
    // Copied before Next, which clears FTokenText.
    String text = FTokenText;
    Next();
    return text;
  }

  String Describe() const {
    switch (FToken) {
      case tkEof:
        return "end of file";
      case tkIdent:
        return "'" + FTokenText + "'";
      case tkInteger:
        return "number " + std::to_string(FInteger);
      case tkString:
        return "string";
      case tkSymbol:
        return "'" + FTokenText + "'";
    }
    return "?";
  }

  void Next() {
    SkipBlanks();
    // Taken after the blanks, so messages name the line where the token starts, even for a string
    // that runs over several.
    FTokenLine = FLine;
    FTokenText.clear();
    if (FPos >= FText.size()) {
      FToken = tkEof;
      return;
    }
    const char c = FText[FPos];
    if (IsIdentStart(c)) {
      // Dotted names (Font.Height) are one token.
      const std::size_t start = FPos;
      while (FPos < FText.size() && (IsIdentChar(FText[FPos]) || FText[FPos] == '.')) ++FPos;
      FTokenText.assign(FText.substr(start, FPos - start));
      FToken = tkIdent;
    } else if (IsDigit(c) ||
               ((c == '-' || c == '+') && FPos + 1 < FText.size() && IsDigit(FText[FPos + 1]))) {
      ReadNumber();
    } else if (c == '$') {
      ReadHex();
    } else if (c == '\'' || c == '#') {
      ReadString();
    } else {
      // A sign with no digit after it also ends up here; whether the symbol fits is left to the
      // caller.
      FTokenText.assign(1, c);
      ++FPos;
      FToken = tkSymbol;
    }
  }

 private:
  // The one place that counts lines. The other readers never step over a line break themselves, so
  // FLine stays right as long as blanks are skipped through here.
  void SkipBlanks() {
    while (FPos < FText.size()) {
      const char c = FText[FPos];
      if (c == '\n') {
        ++FLine;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        break;
      }
      ++FPos;
    }
  }

  void ReadNumber() {
    bool negative = false;
    if (FText[FPos] == '-' || FText[FPos] == '+') negative = FText[FPos++] == '-';
    std::int64_t value = 0;
    while (FPos < FText.size() && IsDigit(FText[FPos])) {
      value = value * 10 + (FText[FPos++] - '0');
      // Tested after each digit, so the value is at most 2^40 before the next multiplication and
      // cannot overflow 64 bits.
      if (value > (std::int64_t{1} << 40)) Error("number too large");
    }
    // Without this, 1.5 would be read as the number 1 followed by stray tokens.
    if (FPos < FText.size() && (FText[FPos] == '.' || FText[FPos] == 'e' || FText[FPos] == 'E'))
      Error("floating-point values are not supported");
    FInteger = negative ? -value : value;
    FToken = tkInteger;
  }

  // Takes one to eight digits. $FF gives 255, while $80000008 is 2147483656, past the 32-bit
  // signed range, and comes out as -2147483640.
  void ReadHex() {
    ++FPos;
    std::int64_t value = 0;
    int digits = 0;
    while (FPos < FText.size() && HexValue(FText[FPos]) >= 0) {
      value = value * 16 + HexValue(FText[FPos++]);
      if (++digits > 8) Error("hexadecimal number too long");
    }
    if (digits == 0) Error("hexadecimal digits expected after '$'");
    // $80000008 is a 32-bit value: keep its two's complement reading.
    FInteger = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    FToken = tkInteger;
  }

  // 'quoted' and #nnnn parts, joined directly or with '+' (across lines).
  void ReadString() {
    // Codes wait here instead of being converted one by one, because a surrogate pair comes as two
    // # parts, possibly with a '+' between. They are flushed before a quoted character is added,
    // which keeps the text in order.
    std::u16string units;
    for (;;) {
      if (FPos < FText.size() && FText[FPos] == '\'') {
        ++FPos;
        for (;;) {
          if (FPos >= FText.size() || FText[FPos] == '\n') Error("unterminated string");
          if (FText[FPos] == '\'') {
            // A doubled quote stands for one: 'It''s' reads as It's.
            if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
              FlushUnits(units);
              FTokenText += '\'';
              FPos += 2;
              continue;
            }
            ++FPos;
            break;
          }
          FlushUnits(units);
          FTokenText += FText[FPos++];  // UTF-8 bytes pass through
        }
      } else if (FPos < FText.size() && FText[FPos] == '#') {
        ++FPos;
        unsigned long code = 0;
        int digits = 0;
        while (FPos < FText.size() && IsDigit(FText[FPos])) {
          code = code * 10 + static_cast<unsigned long>(FText[FPos++] - '0');
          if (++digits > 5 || code > 0xFFFF) Error("character code out of range");
        }
        if (digits == 0) Error("character code expected after '#'");
        units.push_back(static_cast<char16_t>(code));
      } else {
        // A '+' continues the string; anything else ends it.
        std::size_t save = FPos;
        // Position and line are put back together when no '+' follows; restoring the position
        // alone would count the skipped line breaks twice.
        int saveLine = FLine;
        SkipBlanks();
        if (FPos < FText.size() && FText[FPos] == '+') {
          ++FPos;
          SkipBlanks();
          if (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#')) continue;
          Error("string expected after '+'");
        }
        FPos = save;
        FLine = saveLine;
        break;
      }
    }
    FlushUnits(units);
    FToken = tkString;
  }

  // UTF-16 code units (from #nnnn) to UTF-8, pairing surrogates.
  void FlushUnits(std::u16string& units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
      char32_t c = units[i];
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
          units[i + 1] < 0xE000) {
        // #55357#56832 is D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, one character from
        // two units.
        c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
        ++i;
      }
      AppendUtf8(FTokenText, c);
    }
    units.clear();
  }

  std::string_view FText;
  String FSource;
  std::size_t FPos = 0;
  int FLine = 1;
  TToken FToken = tkEof;
  int FTokenLine = 1;
  String FTokenText;
  std::int64_t FInteger = 0;
};

class TReader {
 public:
  TReader(TComponent& root, std::string_view text, const String& source)
      : FRoot(root), FParser(text, source), FPublished(&root) {
    root.DeclarePublished(FPublished);
  }

  void Read() {
    // While loading, event handlers stay silent and a TabOrder is kept for Loaded instead of being
    // applied at once.
    FRoot.SetLoading(true);
    FLoaded.push_back(&FRoot);
    ReadObject(nullptr, true);
    if (FParser.Token() != TParser::tkEof) FParser.Error("end of file expected");
    // Every published field must have found its component.
    for (const auto& field : FPublished.Fields())
      if (FRoot.FindComponent(field.first) == nullptr)
        throw EReadError(FRoot.ClassName() + String(".") + field.first +
                         ": no component of that name in the form definition");
    // The root stays loading while its components finish, so that what it
    // works out from all of them (its extent, its tab order) is worked out
    // once, in its own Loaded, after theirs.
    for (std::size_t i = 1; i < FLoaded.size(); ++i) FLoaded[i]->SetLoading(false);
    // The flags are cleared in a loop of their own, so a Loaded that touches another component
    // finds it out of loading too. Index 0 is the root, hence the start at 1. The order is that of
    // creation, a container before the objects nested in it.
    for (std::size_t i = 1; i < FLoaded.size(); ++i) FLoaded[i]->Loaded();
    FRoot.SetLoading(false);
    FRoot.Loaded();
  }

 private:
  // object Name: TClass ... end; parent == nullptr for the root.
  void ReadObject(TWinControl* parent, bool isRoot) {
    if (!FParser.IsIdent("object"))
      FParser.Error("'object' expected but " + FParser.Describe() + " found");
    FParser.Next();
    // Kept for the messages below, since the parser will have moved on by then.
    const int line = FParser.Line();
    String name = FParser.CheckIdent("component name");
    FParser.CheckSymbol(':');
    String className = FParser.CheckIdent("class name");

    TComponent* component = nullptr;
    if (isRoot) {
      if (className != FRoot.ClassName())
        Error(line,
              "the definition is of class " + className + ", the form is " + FRoot.ClassName());
      FRoot.Name = name;
      component = &FRoot;
    } else {
      TComponentFactory factory = FindClass(className);
      if (!factory) Error(line, "class " + className + " not found");
      // FindComponent ignores case, so Label1 and label1 clash.
      if (FRoot.FindComponent(name) != nullptr)
        Error(line, "a component named " + name + " already exists");
      component = factory(&FRoot);
      component->SetLoading(true);
      FLoaded.push_back(component);
      // The name comes before the parent: setting the parent may create the peer at once, and
      // InitializePeer gives it the name the component has then.
      component->Name = name;
      if (auto* control = dynamic_cast<TControl*>(component); control != nullptr && parent)
        control->Parent = parent;
      if (!FPublished.HasField(name))
        Error(line, FRoot.ClassName() + String(" has no published field ") + name);
      if (!FPublished.AssignField(name, component))
        Error(line,
              "the field " + name + " of " + FRoot.ClassName() + " cannot hold a " + className);
    }

    auto* container = dynamic_cast<TWinControl*>(component);
    for (;;) {
      // Tested before properties, because "end" and "object" are identifier tokens as well.
      if (FParser.IsIdent("end")) {
        FParser.Next();
        return;
      }
      if (FParser.IsIdent("object")) {
        // An object nested in something that cannot hold controls goes to the nearest container
        // around it. The root owns it either way.
        ReadObject(container != nullptr ? container : parent, false);
      } else if (FParser.Token() == TParser::tkIdent) {
        ReadProperty(*component);
      } else {
        FParser.Error("property, 'object' or 'end' expected but " + FParser.Describe() + " found");
      }
    }
  }

  void ReadProperty(TComponent& component) {
    const int line = FParser.Line();
    const String path = FParser.TokenText();
    FParser.Next();
    FParser.CheckSymbol('=');
    TDfmValue value = ReadValue();
    value.Property = path;
    // The place is spelt out only for a message.
    value.Source = FParser.Source();
    value.Line = line;

    TPersistent* target = &component;
    String name = path;
    // Each dot steps into a published object: Font.Height asks the component for "Font", then sets
    // "Height" on what it returns.
    for (std::size_t dot; (dot = name.find('.')) != String::npos;) {
      const String objectName = name.substr(0, dot);
      target = target->PublishedObject(objectName);
      if (target == nullptr) Error(line, "unknown property " + path + " of " + Describe(component));
      name = name.substr(dot + 1);
    }

    // The value must be an identifier as well as the name start with "On", so a property such as
    // OnTop = 1 still goes to SetPublishedProperty.
    if (value.Kind == TDfmValue::vkIdent && name.size() > 2 && name.starts_with("On")) {
      TNotifyEvent handler = FPublished.FindMethod(value.Text);
      if (!handler)
        Error(line, FRoot.ClassName() + String(" has no published method ") + value.Text +
                        " (for " + Describe(component) + "." + path + ")");
      if (!target->SetPublishedEvent(name, std::move(handler)))
        Error(line, "unknown event " + path + " of " + Describe(component));
      return;
    }
    // False means the name is unknown; a value of the wrong kind throws from inside, with the
    // place filled in above.
    if (!target->SetPublishedProperty(name, value))
      Error(line, "unknown property " + path + " of " + Describe(component));
  }

  TDfmValue ReadValue() {
    TDfmValue value;
    switch (FParser.Token()) {
      case TParser::tkInteger:
        value.Kind = TDfmValue::vkInteger;
        value.Integer = FParser.TokenInteger();
        break;
      case TParser::tkString:
        value.Kind = TDfmValue::vkString;
        value.Text = FParser.TokenText();
        break;
      case TParser::tkIdent:
        value.Kind = TDfmValue::vkIdent;
        value.Text = FParser.TokenText();
        break;
      case TParser::tkSymbol:
        if (FParser.IsSymbol('[')) {
          value.Kind = TDfmValue::vkSet;
          FParser.Next();
          // [fsBold, fsItalic] gives two elements and [] none. A comma right before the closing
          // bracket is accepted, as the loop tests for the bracket first.
          while (!FParser.IsSymbol(']')) {
            value.Elements.push_back(FParser.CheckIdent("set element"));
            if (!FParser.IsSymbol(']')) FParser.CheckSymbol(',');
          }
          break;
        }
        [[fallthrough]];
      default:
        FParser.Error("value expected but " + FParser.Describe() + " found");
    }
    // Steps past the value's last token, which for a set is the closing bracket.
    FParser.Next();
    return value;
  }

  static String Describe(const TComponent& component) {
    return component.Name.Get() + ": " + component.ClassName();
  }
  String Location(int line) const { return FParser.Source() + "(" + std::to_string(line) + ")"; }
  [[noreturn]] void Error(int line, const String& message) const {
    throw EReadError(Location(line) + ": " + message);
  }

  TComponent& FRoot;
  TParser FParser;
  TPublished FPublished;
  std::vector<TComponent*> FLoaded;
};

}  // namespace

// The text need only last for the call; sourceName serves the messages.
void ReadComponentText(TComponent& root, std::string_view text, const String& sourceName) {
  TReader reader(root, text, sourceName);
  reader.Read();
}

String FormClassOfText(std::string_view text) {
  try {
    // Constructed inside the try because the constructor already reads a token and may throw.
    // "object Form1: TForm1" gives "TForm1"; text that does not start with such a header gives an
    // empty string.
    TParser parser(text, "");
    if (!parser.IsIdent("object")) return "";
    parser.Next();
    parser.CheckIdent("name");
    parser.CheckSymbol(':');
    return parser.CheckIdent("class");
  } catch (const EReadError&) {
    return "";
  }
}

}  // namespace vcl
