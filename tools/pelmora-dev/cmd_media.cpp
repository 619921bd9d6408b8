// Pictures and sounds from the command line:
//   qmedia TESTFILE N [--data DIR] [--mode check|practice|test] [--lock] [--out PNG]
//     the question's picture and sound as the main screen takes them
//   override picture FILE RESOURCE [OUT.png] [--data DIR] [--out PNG]
//   override sound FILE RESOURCE [OUT.wav] [--data DIR] [--out WAV]
//     which picture or sound a file of "画像と音声" or the built-in one gives;
//     OUT receives the chosen picture as PNG or the chosen sound as WAVE
//   bgm next FOLDER [--ext mp3,wav] [--count N] [--random] [--seed S]
//     the next BGM files in play order
//   play FILE
//     plays a sound file to its end on a media player
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <iostream>
#include <memory>
#include <random>

#include "Command.h"
#include "QuestionOnScreen.h"
#include "app/MainFormLayout.h"
#include "app/MainScreen.h"
#include "app/QuestionDisplay.h"
#include "app/ScreenPictures.h"
#include "foundation/controls/ValueGauge.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/sound/BuiltinMedia.h"
#include "foundation/sound/EffectSound.h"
#include "foundation/sound/MediaPlayer.h"
#include "foundation/sound/PicturesAndSounds.h"
#include "markup/LoadedTest.h"
#include "markup/TestLoader.h"
#include "settings/DataPaths.h"
#include "settings/SettingsValues.h"
#include "testrun/RunState.h"

namespace {

using namespace pm;

// Formats a rectangle with exclusive right and bottom edges. QRect::right() is left + width - 1,
// hence the + 1: a 100x50 rectangle at (10,20) prints (10,20)-(110,70). An invalid rectangle, such
// as a default-constructed one, prints "none".
std::string Rect(const QRect& r) {
  if (!r.isValid()) return "none";
  return "(" + std::to_string(r.left()) + "," + std::to_string(r.top()) + ")-(" +
         std::to_string(r.right() + 1) + "," + std::to_string(r.bottom() + 1) + ")";
}

// Loads the test, puts question N on the screen and then prints what the screen's display state
// holds. A failed load exits with 1; a question that could not be shown is reported as shown=0 and
// the exit code stays 0.
int RunQMedia(pmdev::Args& args) {
  auto shown = std::make_unique<pmdev::QuestionOnScreen>();
  if (!shown->Load(args.at(0), args.get("data", "/nonexistent-program-folder"), args.get("mode", "practice")))
    return 1;
  MainScreen& screen = *shown->screen;
  // The lock box has to be set before Show, so that the question is laid out with the requested
  // state.
  screen.cbPicLock->setChecked(args.has("lock"));
  const bool shownOk = shown->Show(pmdev::IntArgument(args.at(1), "N"), !shown->mode.checkMode);
  // A reference into the screen that `shown` owns, read only after Show has run.
  const QuestionDisplay& d = screen.Display();
  std::cout << "shown=" << (shownOk ? 1 : 0) << "\n";
  std::cout << "picture=" << d.PictureNames[0] << " rect=" << Rect(d.PictureRects[0]) << "\n";
  std::cout << "explanation-picture=" << d.PictureNames[1] << " rect=" << Rect(d.PictureRects[1]) << "\n";
  std::cout << "error=" << d.MediaErrorText << "\n";
  std::cout << "sound=" << d.QuestionSoundFile << " path=" << d.QuestionSoundPath
            << " auto=" << d.SoundAutoPlay << " repeat=" << d.SoundRepeat << " player=" << d.SoundUsePlayer
            << " starts=" << (d.SoundStarted ? 1 : 0) << "\n";
  if (args.has("out")) screen.QuestionViewPicture().save(QString::fromStdString(args.get("out")));
  return 0;
}

// Resolves one FILE and RESOURCE pair and prints which of the two supplied the result. Kinds other
// than "picture" and "sound" fall through both branches to the throw at the end.
int RunOverride(pmdev::Args& args) {
  const std::string kind = args.at(0);
  const std::string file = args.at(1);
  const std::string resource = args.at(2);
  // Registered ahead of the resource lookups below, which come after it in both branches.
  AddBuiltinPictureProvider("main", [](const std::string& name) { return BuiltinPicture(name); });
  // The folder must be set before OverridePath is asked; without --data the current setting stays
  // in force.
  if (args.has("data"))
    MediaFolders().overrides = DataPaths::ForProgramFolder(args.get("data")).PicturesSoundsFolder;
  const std::string path = OverridePath(file);
  if (kind == "picture") {
    // The loader returns only an image, not where it came from. The source is therefore worked out
    // afterwards by reading the file again and comparing.
    QImage image = LoadPictureOrResource(path, resource, false);
    QImage fromFile(QString::fromStdString(path));
    const bool builtin = !BuiltinPictureResource(resource).isNull();
    // Stays in place when neither the file nor the built-in resource accounts for the image.
    std::string source = "placeholder";
    // The sizes are compared first, then the pixels. QImage counts images of different formats as
    // unequal, so the file's image is converted to the loaded image's format. A file that is
    // missing or cannot be decoded fails here and leaves the choice to the built-in test; a file
    // identical to the built-in picture is reported as the file.
    if (!path.empty() && QFileInfo::exists(QString::fromStdString(path)) && image.size() == fromFile.size() &&
        !fromFile.isNull() && image == fromFile.convertToFormat(image.format()))
      source = "file " + path;
    else if (builtin)
      source = "builtin " + resource;
    std::cout << "source=" << source << " size=" << image.width() << "x" << image.height() << "\n";
    // The picture goes to --out PNG, or to a fourth word.
    const std::string out = args.has("out")                ? args.get("out")
                            : args.positional().size() > 3 ? args.at(3)
                                                           : "";
    if (!out.empty()) image.save(QString::fromStdString(out));
    return 0;
  }
  if (kind == "sound") {
    // The hook must exist before the play call, because its records are where the chosen source is
    // read from.
    EffectSoundTestHook sounds;
    PlaySoundOrResource(file, resource, nullptr, SndAsync);
    // With nothing recorded there are no bytes to write, so the command ends here even when an
    // output file was named.
    if (sounds.records().empty()) {
      std::cout << "source=none\n";
      return 0;
    }
    const std::string& s = sounds.records().front().source;
    // Built-in sounds are recorded with the four-character prefix "res:", which substr(4) strips:
    // "res:abc" prints as "builtin abc". Everything else is taken as a file path.
    const bool builtin = s.rfind("res:", 0) == 0;
    std::cout << "source=" << (builtin ? "builtin " + s.substr(4) : "file " + s) << "\n";
    // --out wins over a fourth word when both are given.
    const std::string out = args.has("out")                ? args.get("out")
                            : args.positional().size() > 3 ? args.at(3)
                                                           : "";
    if (!out.empty()) {
      // The bytes the player is handed: the file as it is, or the built-in WAVE.
      QByteArray bytes;
      if (builtin) {
        const std::string& wave = BuiltinWave(s.substr(4));
        // The length is passed explicitly because WAVE data contains zero bytes, which would
        // otherwise end the copy early.
        bytes = QByteArray(wave.data(), static_cast<qsizetype>(wave.size()));
      } else {
        QFile in(QString::fromStdString(s));
        if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + s);
        bytes = in.readAll();
      }
      QFile file(QString::fromStdString(out));
      // A short write counts as a failure too, not only a file that cannot be opened.
      if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + out);
    }
    return 0;
  }
  throw pmdev::UnknownWord("kind", kind, {"picture", "sound"});
}

// Calls PlayNextBgm up to --count times on one BgmPlayOrder, so each call continues from where the
// last one left the order.
int RunBgm(pmdev::Args& args) {
  if (args.at(0) != "next") throw pmdev::UsageError("bgm next FOLDER");
  BgmPlayOrder order;
  order.BgmRandom = args.has("random");
  // The seed defaults to 1, so --random gives the same order on repeated runs unless --seed
  // changes it.
  std::mt19937 engine(static_cast<unsigned>(args.getInt("seed", 1)));
  // The engine is captured by reference: a second shuffle continues its sequence instead of
  // repeating the first.
  order.shuffle = [&engine](std::vector<int>& v) { std::shuffle(v.begin(), v.end(), engine); };
  MediaPlayerTestHook players;  // a BGM player that stands open, to see it closed
  auto player = CreateMediaPlayer();
  const std::string folder = args.at(1);
  const int count = static_cast<int>(args.getInt("count", 1));
  for (int i = 0; i < count; ++i) {
    const std::string next = PlayNextBgm(order, folder, args.get("ext", "mp3,wav"), player.get());
    // An empty name means there is no next file; the loop stops short of --count and the exit code
    // is still 0.
    if (next.empty()) {
      std::cout << "(none) player=closed\n";
      return 0;
    }
    std::cout << next << "\n";
  }
  return 0;
}

// Plays the file inside a local event loop that ends when the player leaves the Playing mode or
// the time limit passes.
int RunPlay(pmdev::Args& args) {
  const std::string path = args.at(0);
  const bool device = SoundDeviceAvailable();
  if (!device) std::cout << "no sound device: the sound is timed silently\n";
  auto player = CreateMediaPlayer();
  player->FileName = path;
  if (!player->Open()) {
    std::cout << "cannot play: " << player->Error() << "\n";
    // A file that does not open is an error only where a sound device exists; without one the exit
    // code is 0.
    return device ? 1 : 0;
  }
  std::cout << "length=" << player->Length() << "ms\n";
  QEventLoop loop;
  // Set before Play so that no notification is missed. Those arriving while the player is still
  // playing are ignored.
  player->OnNotify = [&](MediaPlayer& p, MediaNotifyValue) {
    if (p.Mode() != MediaMode::Playing) loop.quit();
  };
  QElapsedTimer timer;
  timer.start();
  player->Play();
  // A limit in case no closing notification comes: a sound of 3000 ms gives up after 8000 ms.
  QTimer::singleShot(static_cast<int>(player->Length()) + 5000, &loop, &QEventLoop::quit);
  loop.exec();
  std::cout << "ended after " << (timer.elapsed() >= player->Length() ? "its length" : "less than its length")
            << " position=" << player->Position() << "ms\n";
  return 0;
}

}  // namespace

// The braces name the option that RunQMedia tests only for presence; --data, --mode and --out
// carry values and are not listed.
PELMORA_DEV_COMMAND("qmedia",
                    "qmedia TESTFILE N [--data DIR] [--mode check|practice|test] [--lock] [--out PNG]",
                    "the picture and sound of question N as the main screen takes them", pmdev::AppKind::Gui,
                    {"lock"}, RunQMedia);
PELMORA_DEV_COMMAND("override",
                    "override picture FILE RESOURCE [OUT.png] [--data DIR] [--out PNG] | "
                    "override sound FILE RESOURCE [OUT.wav] [--data DIR] [--out WAV]",
                    "which file of 画像と音声 or built-in picture or sound is used", pmdev::AppKind::Gui, {},
                    RunOverride);
// Registered as Core, unlike the other three commands here: RunBgm itself creates no widgets or
// images.
PELMORA_DEV_COMMAND("bgm", "bgm next FOLDER [--ext mp3,wav] [--count N] [--random] [--seed S]",
                    "the next BGM files of a folder in play order", pmdev::AppKind::Core, {"random"}, RunBgm);
PELMORA_DEV_COMMAND("play", "play FILE", "plays a sound file to its end (silently without a sound device)",
                    pmdev::AppKind::Gui, {}, RunPlay);
