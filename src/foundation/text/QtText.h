#pragma once
// The program keeps its text as UTF-8 in std::string; the windows take
// QString. For files that already use Qt (this header does not make pm_text
// depend on Qt).

#include <QString>
#include <string>

namespace pm {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace pm
