/*
 * Turns exceptions from toolkit callbacks into reports to the layer, and finds a peer's widget.
 */
#include "vcl/qt/QtControls.h"

#include "vcl/qt/QtPeers.h"

namespace vcl::qt {

void FromToolkit(backend::TPeerEvents& events, const std::function<void()>& call) noexcept {
  try {
    call();
  } catch (...) {
    // Must not throw itself: noexcept would then terminate the program.
    events.PeerException();
  }
}

QWidget* WidgetOf(const backend::TControlPeer* peer) {
  // A cast across unrelated bases, so it needs RTTI; a null peer gives null.
  const auto* qtPeer = dynamic_cast<const TQtPeer*>(peer);
  return qtPeer != nullptr ? qtPeer->Widget() : nullptr;
}

}  // namespace vcl::qt
