#pragma once
// Texts both input-assist dialogs use.
#include <QString>
#include <string>

namespace pm {

// The hint of a kind or calculation that takes no arguments.
inline constexpr char kNoArguments[] = "引数はありません。";

// A text of the dialog's boxes as the tables keep it (UTF-8).
inline std::string S(const QString& s) { return s.toStdString(); }

}  // namespace pm
