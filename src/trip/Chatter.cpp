/*
 * Draws the talk balloons on the map picture and feeds them from chatter files. LoadLines steps
 * through a loaded block of lines and refills it through ChatterFile, PaintLine turns one line
 * into a bitmap, and DrawFrame puts that bitmap with its frame on the map at each call. The main
 * balloon moves itself on with every DrawChatterBalloon, while a mascot balloon is drawn where
 * ShowChatterLine is told. Functions of the host may be left unset, as each is tested before it is
 * called.
 */
#include "trip/Chatter.h"

#include <QFileInfo>
#include <QPainter>
#include <algorithm>

#include "foundation/random/SimpleRandom.h"
#include "foundation/services/FileNameRules.h"
#include "markup/typeset/TypesetLimits.h"
#include "settings/SettingsValues.h"
#include "testrun/worksheet/ConvertedText.h"
#include "trip/MapView.h"
#include "trip/TripFiles.h"

namespace pm {
namespace {

// A typed name joined to the tests folder; the settings and the pupils
// write "\" between the parts.
std::string JoinTestsFolder(const std::string& folder, std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  // Trailing slashes go first, so that "tests//" and "a\b.txt" give "tests/a/b.txt".
  std::string joined = folder;
  while (!joined.empty() && joined.back() == '/') joined.pop_back();
  return joined + "/" + name;
}

}  // namespace

// The lowest byte is red, the reverse of the usual RGB order: 0xFF0000 becomes pure blue, and
// 0xC8FFFF becomes red 255, green 255, blue 200. Bits above the third byte are ignored.
QColor ChatterColour(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

ChatterPlaces ChatterPlacesOf(const SettingsValues& v, const std::string& testsFolder) {
  ChatterPlaces p;
  p.testsFolder = testsFolder;
  auto standard = [&](const std::string& set, const char* name) {
    return !set.empty() ? set : JoinTestsFolder(testsFolder, std::string("99 ヘルプ/02 おしゃべり/") + name);
  };
  p.chatterFolder = v.ChatterFolder.empty() ? testsFolder : v.ChatterFolder;
  p.standardMain = standard(v.ChatterStandardMain, "メインキャラ_01.txt");
  p.standardRuma = standard(v.ChatterStandardVu, "vu_01.txt");
  p.fixedMain = v.ChatterFixedMain;
  p.fixedRuma = v.ChatterFixedVu;
  return p;
}

std::string ChatterFilePath(ChatterEdit edit, const std::string& text, const ChatterPathContext& context) {
  const ChatterPlaces& places = context.places;
  // The standard file is the starting result, so the early returns and a missing open test all
  // fall back to it. Whether the file exists is not tested here; LoadLines does that before each
  // line.
  std::string result = edit == ChatterEdit::Main ? places.standardMain : places.standardRuma;
  if (text != context.testChoiceCaption) {
    if (text.empty()) return result;
    const std::string typed = JoinTestsFolder(places.testsFolder, text);
    // Pupils stay inside the tests folder: the open dialog keeps them there,
    // and a name typed by hand ("..\..\") must not read other files either.
    if (!context.teacherEditMode && !IsPathInFolder(places.testsFolder, typed, false)) return result;
    return typed;
  }
  if (!context.openTest.empty()) result = context.openTest;
  return result;
}

ChatterBalloons::ChatterBalloons() {
  BalloonPicture& b = Main.Balloon;
  b.PenColor = ChatterColour(0xFF0000);
  b.BrushColor = ChatterColour(0xC8FFFF);
  b.FontSize = 12;
  // Gives 12 / 2 + 5 = 11 pixels here, and the mascots' margin below comes to 10 / 2 = 5.
  b.Margin = b.FontSize / 2 + 5;
  b.Width = 500;
  b.Height = 250;
  b.Flag = true;  // answers in the answer colour
  for (BalloonPicture& r : Ruma.Balloons) {
    r.PenColor = ChatterColour(0x00FF00);
    r.BrushColor = ChatterColour(0x90FFFF);
    r.FontSize = 10;
    r.Margin = r.FontSize / 2;
    r.Width = 300;
    r.Height = 150;
    r.Flag = false;
  }
}

int ChatterBalloons::Draw(int n) {
  // Callers pass differences such as the map width less the balloon width, which can be zero or
  // negative for a wide balloon.
  n = std::max(n, 1);
  return host.random ? host.random(n) : Random(n);
}

ChatterPathContext ChatterBalloons::PathContext() const {
  ChatterPathContext c;
  if (host.places) c.places = host.places();
  c.testChoiceCaption = host.testChoiceCaption ? host.testChoiceCaption() : std::string("テスト選択");
  if (host.openTest) c.openTest = host.openTest();
  c.teacherEditMode = host.teacherEditMode && host.teacherEditMode();
  return c;
}

int ChatterBalloons::ChatterFile(const std::string& path, std::vector<std::string>& lines, int first,
                                 int maximum) {
  ConvertedTextContext context;
  // The loader and PaintLine are given the same test_.
  context.test = &test_;
  if (host.loadSettings) context.settings = host.loadSettings();
  if (host.textFontSize) context.textFontSize = host.textFontSize();
  context.random = [this](int n) { return Draw(n); };
  return LoadConvertedText(path, lines, first, maximum, context);
}

bool ChatterBalloons::LoadLines(std::vector<std::string>& lines, int& index, int& count, int toLoad,
                                const std::string& file, const std::string& standard, bool fixed) {
  // A chatter whose file is gone stops where it is.
  if (!FileExists(file)) return false;
  // With 20 lines loaded, index 19 steps to 20, which is past the last line, so a new block is
  // read and shown from index 0. At the start index and count are both 0, and the step to 1 forces
  // the first load in the same way.
  ++index;
  if (index > count - 1) {
    index = 0;
    // A fixed chatter reads the standard file while it exists: the player's
    // own choice only has to exist.
    const std::string& source = fixed && FileExists(standard) ? standard : file;
    // The -1 lets each block begin at a random line of the file.
    count = ChatterFile(source, lines, -1, toLoad);
  }
  return count > 0 && index < static_cast<int>(lines.size());
}

void ChatterBalloons::PaintLine(BalloonPicture& balloon, const std::string& line, bool answerFrames) {
  balloon.FontName = host.fontName ? QString::fromStdString(host.fontName()) : balloon.FontName;
  TestLineEnvironment env;
  env.typesetter = &typesetter_;
  env.test = &test_;
  if (host.loadSettings) env.materialFolder = host.loadSettings().materialFolder;
  // The painter's limits: pictures up to half the balloon's width and its
  // working height.
  env.pictureMaxWidth = balloon.Width / 2;
  env.pictureMaxHeight = balloon.Height;
  env.random = [this](int n) { return Draw(n); };
  try {
    DrawTestLine(balloon, line, answerFrames, false, false, env);
  } catch (const TypesetLimitError&) {
    // A line that breaks the typesetting limits is replaced by the error text, so the balloon
    // still gets a picture and the exception does not reach the map drawing.
    DrawTestLine(balloon, kMarkupErrorText, false, false, false, env);
  }
  // The painter keeps the page's left margin; in a balloon the frame's own
  // margin is the border, so the picture starts just before the text.
  const int cut = std::max(typesetter_.SideMargin - 2, 0);
  // With a side margin of 10 the cut is 8 pixels. The test skips pictures too narrow to lose them,
  // including an empty one of width 0.
  if (balloon.Bitmap.width() > cut + 1)
    balloon.Bitmap = balloon.Bitmap.copy(cut, 0, balloon.Bitmap.width() - cut, balloon.Bitmap.height());
}

void ChatterBalloons::NextMainChatterLine() {
  ChatterPlaces places;
  if (host.places) places = host.places();
  MainTalk& m = Main;
  if (!LoadLines(m.Lines, m.LineIndex, m.LineCount, m.LinesToLoad, m.FileName, places.standardMain,
                 places.fixedMain))
    return;
  BalloonPicture& b = m.Balloon;
  b.BrushColor = ChatterColour(ChatterBalloonColors[static_cast<std::size_t>(Draw(4))]);
  PaintLine(b, m.Lines[static_cast<std::size_t>(m.LineIndex)], m.AnswerFrames);
  // The 74 pixels on the left are the offset at which DrawChatterBalloon sets the child beside the
  // frame. For an area 800 wide, a picture 300 wide and a margin of 11, Draw(404) + 74 gives an X
  // from 74 to 477.
  m.X = Draw(m.AreaWidth - 2 * b.Margin - b.Bitmap.width() - 74) + 74;
  m.Y = m.AreaHeight + b.Margin + 15;
  // Y is the picture's top, so the end lies a full picture height above the map: a height of 60
  // and a margin of 11 give -86.
  m.EndY = -b.Bitmap.height() - b.Margin - 15;
  // Picks the first image of one of six pairs, 0 to 10 in steps of two; the tick adds 0 or 1 to
  // it.
  b.Frame = Draw(6) * 2;
}

void ChatterBalloons::DrawFrame(QImage& work, const BalloonPicture& balloon, int x, int y) {
  if (balloon.Bitmap.isNull()) return;
  QPainter p(&work);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(balloon.PenColor, 2));
  p.setBrush(balloon.BrushColor);
  const int m = balloon.Margin;
  // x and y are the corner of the text picture, and the frame reaches one margin further on each
  // side.
  const QRectF frame(x - m, y - m, balloon.Bitmap.width() + 2 * m, balloon.Bitmap.height() + 2 * m);
  p.drawRoundedRect(frame, balloon.FontSize / 2.0 + 2, balloon.FontSize / 2.0 + 2);
  p.drawImage(x, y, balloon.Bitmap);
}

void ChatterBalloons::DrawChatterBalloon(QImage& work, int mapTick) {
  MainTalk& m = Main;
  BalloonPicture& b = m.Balloon;
  if (!b.Bitmap.isNull()) {
    DrawFrame(work, b, m.X, m.Y);
    // The child changes its picture every 8 ticks. Without host images, index 5 is drawn as child
    // 2, frame 1.
    const int image = b.Frame + (mapTick / 8) % 2;
    const QImage child = host.anime ? host.anime(image) : ChildPicture(image / 2, image % 2);
    if (!child.isNull()) {
      QPainter p(&work);
      p.drawImage(m.X - b.Margin - 74, m.Y - b.Margin - 5, child);
    }
  }
  // Y and EndY both start at 0 and Step is negative, so the very first call already asks for a
  // line. After a failed load Y is held at EndY, so the next call tries again.
  m.Y += m.Step;
  if (m.Y < m.EndY) {
    NextMainChatterLine();
    // Nothing to show (no file): the balloon waits just above the map.
    if (m.Y < m.EndY) m.Y = m.EndY;
  }
}

void ChatterBalloons::NextChatterLine(int i) {
  if (i < 0 || i >= 6) return;
  ChatterPlaces places;
  if (host.places) places = host.places();
  MascotTalk& r = Ruma;
  // The six balloons share one block of lines and one index, so each new line goes to whichever
  // balloon asks next.
  if (!LoadLines(r.Lines, r.LineIndex, r.LineCount, r.LinesToLoad, r.FileName, places.standardRuma,
                 places.fixedRuma))
    return;
  BalloonPicture& b = r.Balloons[static_cast<std::size_t>(i)];
  b.BrushColor = ChatterColour(ChatterBalloonColors[static_cast<std::size_t>(Draw(4))]);
  PaintLine(b, r.Lines[static_cast<std::size_t>(r.LineIndex)], false);
}

void ChatterBalloons::ShowChatterLine(QImage& work, int i, int x, int y) {
  if (i < 0 || i >= 6) return;
  // A balloon that never had a line gets one first.
  if (Ruma.Lines.empty() || Ruma.Balloons[static_cast<std::size_t>(i)].Bitmap.isNull()) NextChatterLine(i);
  const BalloonPicture& b = Ruma.Balloons[static_cast<std::size_t>(i)];
  // Still empty when no line could be loaded, and then nothing is drawn.
  if (b.Bitmap.isNull()) return;
  // A balloon that would reach below the map is pushed up until its lower margin just fits.
  if (y + b.Bitmap.height() + b.Margin > work.height()) y = work.height() - b.Bitmap.height() - b.Margin;
  x -= b.Bitmap.width() / 2;
  // A mascot at the edge keeps its whole balloon on the map.
  x = std::clamp(x, b.Margin + 1, std::max(b.Margin + 1, work.width() - b.Bitmap.width() - b.Margin - 1));
  // With a map 400 wide, a picture 100 wide and a margin of 5, x is held between 6 and 294. The
  // inner max keeps the upper limit from falling below the lower one, which std::clamp does not
  // allow.
  DrawFrame(work, b, x, y);
}

std::string ChatterBalloons::ResolveChatterFilePath(ChatterEdit edit, const std::string& text) {
  if (edit == ChatterEdit::Ruma) {
    // An index equal to the count makes the next LoadLines read a new block. Only the path is
    // returned; storing it in FileName is left to the caller.
    Ruma.LineIndex = Ruma.LineCount;
  } else {
    Main.LineIndex = Main.LineCount;
    // The next tick moves the balloon above EndY, which makes DrawChatterBalloon fetch a new line
    // at once.
    Main.Y = Main.EndY;
    Ruma.Timers.fill(0);
  }
  return ChatterFilePath(edit, text, PathContext());
}

}  // namespace pm
