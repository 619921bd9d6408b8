#pragma once
// Small helpers the material manager's files share (the parcel commands as
// well): the warning box of a refused command, paths without their trailing
// "/", the check/cross marks of the lists and the object names of widgets.
#include <QFileInfo>
#include <QString>
#include <string>

#include "foundation/platform/Messages.h"
#include "foundation/text/QtText.h"
#include "settings/DataPaths.h"

namespace pm {

// A refused command: a warning with the information sound and OK only.
inline void Notice(const std::string& text) {
  ShowMessage(MsgKind::Warning, text, MsgButtons::Ok, Beep::Information);
}

// Something at the path, a broken symbolic link as well.
inline bool Exists(const std::string& path) {
  const QFileInfo info(Q(path));
  return info.exists() || info.isSymLink();
}

// The folder of a test kind of the lists: 0 テスト, 1 作りかけテスト, 2 ちょい置き.
inline const std::string& TestFolderOfKind(const DataPaths& p, int kind) {
  return kind == 0 ? p.TestsFolder : kind == 1 ? p.WorkInProgressFolder : p.ScratchFolder;
}

// Removes a trailing "/" (the root "/" stays).
inline std::string NoSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// A list item without its check mark "◇OK◇" or "◆NG◆".
inline std::string WithoutMark(const std::string& item) {
  const QString t = Q(item);
  if (t.startsWith(QStringLiteral("◇OK◇")) || t.startsWith(QStringLiteral("◆NG◆")))
    return t.mid(4).toStdString();
  return item;
}

// The widget with its object name set (the tests find it by that name).
template <class T>
T* Named(T* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// The file mask of the panes when no other is chosen.
inline constexpr const char* kNormalMask = "*.txt;*.bmp;*.jpg;*.wav;*.mp3;*.fri;*.map;*.clz";

}  // namespace pm
