#pragma once
// The shot factories are given only --data; the other options of a shot are
// read from the process's own command line.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace pmdev {

inline QStringList ShotWords() {
  QStringList args;
  QFile cmdline(QStringLiteral("/proc/self/cmdline"));
  if (cmdline.open(QIODevice::ReadOnly))
    for (const QByteArray& word : cmdline.readAll().split('\0')) args << QString::fromLocal8Bit(word);
  return args;
}

// The word after `name` ("--place"), or an empty text without one.
inline QString ShotOption(const QString& name) {
  const QStringList args = ShotWords();
  const int i = args.indexOf(name);
  return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

// Whether the switch `name` ("--records") is given.
inline bool ShotFlag(const QString& name) { return ShotWords().contains(name); }

}  // namespace pmdev
