// A window built directly on the Win32 backend, without the layer: a form
// with a label, two edit fields (the second read-only) and a check box.
// The check box copies the first field into the second, and every change of
// the first field is mirrored there as well, so that a test can drive it
// with keystrokes and read the result back through the clipboard.
#include <string>

#include "vcl/Backend.h"

namespace {

using namespace vcl::backend;

struct TEvents : TPeerEvents {
  void PeerTextChanged() override {
    if (source && target) target->SetText(Transform(source->Text()));
  }
  void PeerClicked() override { PeerTextChanged(); }
  void PeerCloseRequested() override { WidgetSet().Terminate(); }

  std::string Transform(const std::string& text) const {
    return (box && box->Checked() ? std::string("[x] ") : std::string("[ ] ")) + text;
  }

  TEditPeer* source = nullptr;
  TEditPeer* target = nullptr;
  TCheckBoxPeer* box = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  TWidgetSet& ws = WidgetSet();
  ws.Initialize(argc, argv);
  TEvents events, quiet;
  auto form = ws.CreateForm(events);
  TFontSpec font;
  form->SetFont(font);
  form->SetText("Проверка окна");
  form->SetIcon("MAINICON");
  auto label = ws.CreateLabel(*form, quiet);
  auto edit = ws.CreateEdit(*form, events);
  auto result = ws.CreateEdit(*form, quiet);
  auto box = ws.CreateCheckBox(*form, events);
  for (TControlPeer* c :
       {static_cast<TControlPeer*>(label.get()), static_cast<TControlPeer*>(edit.get()),
        static_cast<TControlPeer*>(result.get()), static_cast<TControlPeer*>(box.get())}) {
    c->SetFont(font);
  }
  label->SetText("Номер телефона:");
  TExtent size = label->MeasureText("Номер телефона:");
  label->SetBounds(8, 12, size.Width, size.Height);
  edit->SetBounds(120, 8, 150, 21);
  edit->SetText("12345");
  result->SetBounds(120, 40, 300, 21);
  result->SetReadOnly(true);
  box->SetText("с лидирующими нулями");
  box->SetBounds(8, 72, 161, 17);
  events.source = edit.get();
  events.target = result.get();
  events.box = box.get();
  events.PeerTextChanged();
  form->SetTabOrder({edit.get(), box.get(), result.get()});
  form->SetBounds(100, 100, 599, 410);
  form->Show();
  ws.Run();
  return 0;
}
