// opstate save --data DIR NAME... [--volume V] [--duels N] [--server]
//   [--teacher] [--off] [--today YYYY-MM-DD] [--wait MS]: saves each
//   player's operation state (the values of a fresh window, the volume and
//   the day's duels as given) into the two state files; prints ok=1|0 per name.
// opstate load --data DIR NAME [--off] [--today YYYY-MM-DD]: the values
//   loaded for the player, one key=value a line.
// mixer get: the master volume (-1 without a mixer) and mute.
// mixer set VOLUME | mixer mute 0|1: sets them on the system's mixer.
#include <iostream>

#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/mixer/Mixer.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Fields.h"
#include "settings/DataPaths.h"
#include "workstate/OperationState.h"

namespace {

pm::OperationStateContext ContextFrom(const pmdev::Args& args) {
  pm::DataStore().MarkerCheckOff = true;
  const pm::DataPaths paths = pm::DataPaths::ForProgramFolder(args.get("data", "."));
  pm::OperationStateContext ctx;
  ctx.settingsPrefix = paths.SettingsPrefix;
  ctx.testsFolder = paths.TestsFolder;
  ctx.serverFlag = args.has("server");
  ctx.teacherEditMode = args.has("teacher");
  ctx.replayOperation = !args.has("off");
  ctx.bgmStandardFolder = paths.PicturesSoundsFolder + "BGM";
  if (args.has("today"))
    ctx.today = QDate::fromString(QString::fromStdString(args.get("today")), Qt::ISODate);
  return ctx;
}

int RunOpState(pmdev::Args& args) {
  const std::string action = args.at(0);
  pm::MessageTestHook boxes;
  boxes.answerQuestionsOnly(true);
  const pm::OperationStateContext ctx = ContextFrom(args);
  if (args.has("wait")) pm::DataStore().LockWaitMilliseconds = pmdev::IntArgument(args.get("wait"), "MS");
  int rc = 0;
  if (action == "save") {
    pm::OperationStateValues v;
    v.Volume = static_cast<int>(args.getInt("volume", v.Volume));
    v.DuelsToday = static_cast<int>(args.getInt("duels", 0));
    for (std::size_t i = 1; i < args.positional().size(); ++i) {
      const bool ok = pm::SaveOperationState(ctx, v, args.positional()[i]);
      pmdev::WriteOutputLine(args, ok ? "ok=1" : "ok=0");
      if (!ok) rc = 1;
    }
  } else if (action == "load") {
    pm::OperationStateValues v;
    pm::OperationStateHooks hooks;
    hooks.playerChosen = true;
    pm::LoadOperationState(ctx, v, args.at(1), hooks);
    const auto fields = pm::FirstFileFields(args.at(1), v, ctx.testsFolder);
    for (std::size_t i = 1; i < fields.size(); ++i)
      pmdev::WriteOutputLine(args, "field" + std::to_string(i) + "=" + pmdev::EscapeControls(fields[i]));
    pmdev::WriteOutputLine(args, "duels=" + std::to_string(v.DuelsToday));
    pmdev::WriteOutputLine(args, "sent=" + v.LastSentItemCounts);
  } else {
    throw pmdev::UsageError("opstate save|load");
  }
  for (const std::string& t : boxes.texts()) std::cerr << t << "\n";
  return rc;
}

int RunMixer(pmdev::Args& args) {
  const std::string action = args.at(0);
  pm::AudioMixer mixer;
  try {
    if (action == "get") {
      pmdev::WriteOutputLine(args, std::to_string(mixer.GetMasterVolume()));
      pmdev::WriteOutputLine(args, std::string("mute=") + (mixer.GetMasterMute() ? "1" : "0"));
    } else if (action == "set") {
      mixer.SetMasterVolume(pmdev::IntArgument(args.at(1), "VOLUME"));
    } else if (action == "mute") {
      mixer.SetMasterMute(pmdev::IntArgument(args.at(1), "0|1") != 0);
    } else {
      throw pmdev::UsageError("mixer get|set|mute");
    }
  } catch (const pm::EMixerError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("opstate",
                    "opstate save|load --data DIR NAME... [--volume V --duels N --server --teacher --off "
                    "--today YYYY-MM-DD --wait MS]",
                    "the players' operation-state files", pmdev::AppKind::Core, {"server", "teacher", "off"},
                    RunOpState);
PELMORA_DEV_COMMAND("mixer", "mixer get|set VOLUME|mute 0|1", "the master volume and mute of the sound card",
                    pmdev::AppKind::Core, {}, RunMixer);
