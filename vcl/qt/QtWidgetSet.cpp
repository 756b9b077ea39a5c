// The Qt 6 Widgets backend: the application object, the message loop and
// message boxes; the peers are QtStdCtrls (labels, edit fields, check
// boxes) on QtForms (the window).
#include <QApplication>
#include <QMessageBox>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "vcl/Backend.h"
#include "vcl/qt/QtForms.h"
#include "vcl/qt/QtStdCtrls.h"

namespace vcl::qt {

using backend::String;
using backend::TPeerEvents;

namespace {

TQtFormPeer& FormOf(backend::TFormPeer& parent) { return static_cast<TQtFormPeer&>(parent); }

class TQtWidgetSet final : public backend::TWidgetSet {
 public:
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
    // Never deleted: windows may outlive main (the layer's application
    // object destroys its forms at exit).
    new QApplication(FArgc, FArgv.data());
    QApplication::setStyle(QStringLiteral("Fusion"));
    QGuiApplication::setDesktopFileName(QCoreApplication::applicationName());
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
  // Linux: the program's own arguments, for a main that did not pass them.
  void ReadCommandLine() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t start = 0;
    while (start < all.size()) {
      const std::size_t end = all.find('\0', start);
      FArgs.push_back(all.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    if (FArgs.empty()) FArgs.emplace_back("vcl");
  }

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
