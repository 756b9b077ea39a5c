// The standard controls of the Qt backend: QLabel, QLineEdit and QCheckBox
// peers, created on the form's content widget.
// A peer's widget is created hidden: the layer shows it once its bounds are
// set (SetVisible), since a child shown before it has a size is sized to its
// size hint first, a text measurement thrown away at once.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "vcl/qt/QtControls.h"

namespace vcl::qt {

// A label that knows how a screen reader meets it (QtAccessible).
class TQtLabel final : public QLabel {
 public:
  using QLabel::QLabel;
  backend::TLabelSpeech Speech = backend::TLabelSpeech::Read;
};

class TQtLabelPeer final : public TQtControl<backend::TLabelPeer, TQtLabel> {
 public:
  explicit TQtLabelPeer(QWidget* content);
  void SetText(const backend::String& text) override;
  backend::String Text() const override;
  void SetSpeech(backend::TLabelSpeech speech) override;
  void Announce() override;
};

class TQtEditPeer final : public TQtControl<backend::TEditPeer, QLineEdit> {
 public:
  TQtEditPeer(QWidget* content, backend::TPeerEvents& events);
  void SetText(const backend::String& text) override;
  backend::String Text() const override;
  void SetReadOnly(bool readOnly) override;
  void SelectAll() override;
  int SelStart() const override;
  int SelLength() const override;
  void SetSelection(int start, int length) override;
};

class TQtCheckBoxPeer final : public TQtControl<backend::TCheckBoxPeer, QCheckBox> {
 public:
  TQtCheckBoxPeer(QWidget* content, backend::TPeerEvents& events);
  void SetText(const backend::String& text) override;
  backend::String Text() const override;
  void SetChecked(bool checked) override;
  bool Checked() const override;
};

}  // namespace vcl::qt
