// Texts between the layer (UTF-8) and Qt (QString).
#pragma once

#include <QString>
#include <string>

namespace vcl::qt {

inline QString ToQ(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string FromQ(const QString& s) { return s.toStdString(); }

}  // namespace vcl::qt
