#include "vcl/qt/QtControls.h"

#include <cstdio>
#include <exception>

#include "vcl/qt/QtPeers.h"

namespace vcl::qt {

void FromToolkit(const std::function<void()>& call) noexcept {
  try {
    call();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vcl: exception escaped an event: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "vcl: exception escaped an event\n");
  }
}

QWidget* WidgetOf(const backend::TControlPeer* peer) {
  const auto* qtPeer = dynamic_cast<const TQtPeer*>(peer);
  return qtPeer != nullptr ? qtPeer->Widget() : nullptr;
}

}  // namespace vcl::qt
