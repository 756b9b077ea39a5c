// The Qt 6 Widgets backend: the application object, the message loop and
// message boxes; the peers are QtStdCtrls (labels, edit fields, check
// boxes) on QtForms (the window).
#include <QApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Backend.h"
#include "vcl/qt/QtAccessible.h"
#include "vcl/qt/QtForms.h"
#include "vcl/qt/QtStdCtrls.h"
#include "vcl/qt/QtStyle.h"

namespace vcl::qt {

using backend::String;
using backend::TPeerEvents;

namespace {

TQtFormPeer& FormOf(backend::TFormPeer& parent) { return static_cast<TQtFormPeer&>(parent); }

String Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The package of Debian 12 that holds a Qt platform plugin: Wayland's in
// qt6-wayland, VNC's in qt6-qpa-plugins, the others (X's among them) in
// libqt6gui6 itself.
String PackageOfPlugin(const String& plugin) {
  if (plugin.rfind("wayland", 0) == 0) return "qt6-wayland";
  return plugin == "vnc" ? "qt6-qpa-plugins" : "libqt6gui6";
}

// What failed when no platform could start, as the environment and Qt's
// messages tell it: no display given; the plugin for the display given (or
// the platform asked for) missing; or the display not answering.
String NoWindowReason(const std::vector<String>& missingPlugins) {
  const String platform = Env("QT_QPA_PLATFORM");
  const String display = Env("DISPLAY"), wayland = Env("WAYLAND_DISPLAY");
  if (platform.empty() && display.empty() && wayland.empty())
    return "no display given (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  for (const String& plugin : missingPlugins) {
    const bool wanted = !platform.empty() ? platform.rfind(plugin, 0) == 0
                                          : (plugin == "xcb" && !display.empty()) ||
                                                (plugin == "wayland" && !wayland.empty());
    if (wanted)
      return "the Qt platform plugin \"" + plugin +
             "\" is not installed (it comes with the package " + PackageOfPlugin(plugin) + ")";
  }
  if (!platform.empty()) return "the Qt platform \"" + platform + "\" did not start";
  if (!display.empty()) return "display \"" + display + "\" does not answer";
  return "Wayland display \"" + wayland + "\" does not answer";
}

// While QApplication starts, what Qt logs is held back: when no platform
// can start, Qt would advise reinstalling and abort; the program says
// instead in one line what failed (NoWindowReason), and ends with status 1.
// Once started, the held messages go out as they would have.
class TStartUp {
 public:
  TStartUp(String failurePrefix, String failureSuffix) {
    FFailurePrefix = std::move(failurePrefix);
    FFailureSuffix = std::move(failureSuffix);
    FHeld.clear();
    qInstallMessageHandler(&Hold);
  }
  ~TStartUp() {
    qInstallMessageHandler(nullptr);
    for (const THeld& held : FHeld)
      qt_message_output(held.Type, QMessageLogContext(nullptr, 0, nullptr, held.Category.c_str()),
                        held.Message);
  }
  TStartUp(const TStartUp&) = delete;
  TStartUp& operator=(const TStartUp&) = delete;

 private:
  struct THeld {
    QtMsgType Type;
    std::string Category;
    QString Message;
  };
  static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
      std::fprintf(stderr, "%s%s.%s\n", FFailurePrefix.c_str(),
                   NoWindowReason(MissingPlugins()).c_str(), FFailureSuffix.c_str());
      std::fflush(stderr);
      std::_Exit(1);
    }
    FHeld.push_back({type, context.category != nullptr ? context.category : "", message});
  }
  // The platform plugins Qt looked for and did not find, in its order.
  static std::vector<String> MissingPlugins() {
    static const QRegularExpression notFound(
        QStringLiteral("^Could not find the Qt platform plugin \"([^\"]+)\""));
    std::vector<String> plugins;
    for (const THeld& held : FHeld)
      if (const QRegularExpressionMatch match = notFound.match(held.Message); match.hasMatch())
        plugins.push_back(FromQ(match.captured(1)));
    return plugins;
  }
  static inline String FFailurePrefix, FFailureSuffix;
  static inline std::vector<THeld> FHeld;
};

class TQtWidgetSet final : public backend::TWidgetSet {
 public:
  void SetProgramInfo(const backend::TProgramInfo& info) override { FInfo = info; }

  void Initialize(int& argc, char** argv) override {
    if (QApplication::instance() != nullptr) return;
    if (argc == 0) ReadCommandLine();
    FArgc = argc != 0 ? argc : static_cast<int>(FArgs.size());
    FArgv.clear();
    if (argc != 0) {
      for (int i = 0; i < argc; ++i) FArgv.push_back(argv[i]);
    } else {
      for (std::string& arg : FArgs) FArgv.push_back(arg.data());
    }
    FArgv.push_back(nullptr);
    AnswerHelpOrVersion();
    const bool styleNamed = !Env("QT_STYLE_OVERRIDE").empty() || StyleArgument();
    // Never deleted: windows may outlive main (the layer's application
    // object destroys its forms at exit).
    {
      const TStartUp startUp(ProgramName() + ": cannot open a window: ",
                             FInfo.Comments.empty() ? "" : " " + FInfo.Comments);
      new QApplication(FArgc, FArgv.data());
    }
    ChooseStyle(styleNamed);
    InstallAccessibleFactory();
    // The class library's default font (what a TFont starts as): an edit
    // field lays out its text in the application's font while it is being
    // made, before it takes its form's, which would load a second face.
    QApplication::setFont(ToQFont(backend::TFontSpec{}));
    QGuiApplication::setDesktopFileName(QStringLiteral(VCL_DESKTOP_FILE_NAME));
  }

  std::unique_ptr<backend::TFormPeer> CreateForm(TPeerEvents& events) override {
    return std::make_unique<TQtFormPeer>(events);
  }
  std::unique_ptr<backend::TLabelPeer> CreateLabel(backend::TFormPeer& parent,
                                                   TPeerEvents&) override {
    return std::make_unique<TQtLabelPeer>(FormOf(parent).Content());
  }
  std::unique_ptr<backend::TEditPeer> CreateEdit(backend::TFormPeer& parent,
                                                 TPeerEvents& events) override {
    return std::make_unique<TQtEditPeer>(FormOf(parent).Content(), events);
  }
  std::unique_ptr<backend::TCheckBoxPeer> CreateCheckBox(backend::TFormPeer& parent,
                                                         TPeerEvents& events) override {
    return std::make_unique<TQtCheckBoxPeer>(FormOf(parent).Content(), events);
  }

  void Run() override { QApplication::exec(); }
  void Terminate() override { QCoreApplication::quit(); }
  void ProcessMessages() override { QCoreApplication::processEvents(); }

  void ShowMessage(const String& title, const String& text) override {
    QMessageBox box(QMessageBox::Critical,
                    title.empty() ? QCoreApplication::applicationName() : ToQ(title), ToQ(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
  }

 private:
  String ProgramName() const {
    if (!FInfo.Name.empty()) return FInfo.Name;
    const String path = FArgv.front() != nullptr ? FArgv.front() : "";
    return path.substr(path.find_last_of('/') + 1);
  }

  // --help and --version are answered before any window (and without a
  // display), as GNU programs do; the program then ends.
  void AnswerHelpOrVersion() const {
    for (int i = 1; i < FArgc; ++i) {
      if (std::strcmp(FArgv[i], "--help") == 0) {
        std::printf("Usage: %s [OPTION]...\n", ProgramName().c_str());
        if (!FInfo.Description.empty()) std::printf("%s.\n", FInfo.Description.c_str());
        std::printf(
            "\nOptions:\n"
            "  --help     display this help and exit\n"
            "  --version  output version information and exit\n");
        if (!FInfo.Comments.empty()) std::printf("\n%s\n", FInfo.Comments.c_str());
        std::exit(std::fflush(stdout) == 0 ? 0 : 1);
      }
      if (std::strcmp(FArgv[i], "--version") == 0) {
        std::printf("%s %s\n", ProgramName().c_str(), FInfo.Version.c_str());
        std::exit(std::fflush(stdout) == 0 ? 0 : 1);
      }
      if (std::strcmp(FArgv[i], "--") == 0) break;
    }
  }

  // Whether Qt's -style option names a style (QApplication takes it out of
  // the arguments as it starts).
  bool StyleArgument() const {
    for (int i = 1; i < FArgc; ++i) {
      const std::string_view arg = FArgv[i];
      if (arg == "--") break;
      if (arg == "-style" || arg == "--style" || arg.rfind("-style=", 0) == 0 ||
          arg.rfind("--style=", 0) == 0)
        return true;
    }
    return false;
  }

  // Linux: the program's own arguments, for a main that did not pass them.
  // (C stdio: an iostream would initialise the C++ locales only for this.)
  void ReadCommandLine() {
    std::string all;
    if (std::FILE* in = std::fopen("/proc/self/cmdline", "rb")) {
      char buffer[4096];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        all.append(buffer, n);
      std::fclose(in);
    }
    std::size_t start = 0;
    while (start < all.size()) {
      const std::size_t end = all.find('\0', start);
      FArgs.push_back(all.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    if (FArgs.empty()) FArgs.emplace_back("vcl");
  }

  backend::TProgramInfo FInfo;
  int FArgc = 0;
  std::vector<std::string> FArgs;
  std::vector<char*> FArgv;
};

}  // namespace

}  // namespace vcl::qt

namespace vcl::backend {

TWidgetSet& WidgetSet() {
  static qt::TQtWidgetSet widgetSet;
  return widgetSet;
}

}  // namespace vcl::backend
