#pragma once
// The hand-off with the outside player picture tool: the hub starts the tool
// and takes the name of the picture it saved from the tool's own standard
// output, so no other program can set a team picture.
#include <QByteArray>
#include <QString>
#include <string>

namespace pm::games {

inline constexpr int kToolNameMaxChars = 255;

// Reads the tool's output: each name is Shift-JIS text ending in a zero
// byte; the last complete name counts, cut at 255 characters.
class ToolNameReader {
 public:
  void Feed(const QByteArray& bytes);
  const std::string& LastName() const { return last_; }

 private:
  QByteArray pending_;
  std::string last_;
};

// Starts the tool (no arguments) and waits for its end with events running.
// The result is the last name the tool wrote while it ran; empty when it
// wrote none or could not be started.
std::string RunPictureTool(const QString& toolPath);

}  // namespace pm::games
