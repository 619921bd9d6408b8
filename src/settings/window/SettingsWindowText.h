#pragma once
// Small helpers the settings window's files share: texts between UTF-8 and
// the widgets, and a control's value on the pages.
#include <QString>
#include <string>

#include "settings/window/SettingsForm.h"

namespace pm {

// A UTF-8 text for a widget.
inline QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// A widget's text as UTF-8.
inline std::string U(const QString& s) { return s.toStdString(); }

// The value of a control on the pages; empty for a control not there.
inline std::string Get(const PageValues& values, const std::string& name) {
  auto it = values.find(name);
  return it == values.end() ? std::string() : it->second;
}

}  // namespace pm
