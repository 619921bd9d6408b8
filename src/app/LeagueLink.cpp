#include "app/LeagueLink.h"

#include <QDate>
#include <QLineEdit>

#include "app/TForm1.h"
#include "league/LeagueSeason.h"
#include "rewards/MainRewards.h"

namespace pm {

namespace {

// What the league keeps on the main window, found again as its child.
class TLeagueState : public QObject {
 public:
  explicit TLeagueState(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("leagueState")); }
  LeagueTexts texts;
};

TLeagueState& StateOf(TForm1& form) {
  if (auto* s = form.findChild<TLeagueState*>(QStringLiteral("leagueState"), Qt::FindDirectChildrenOnly))
    return *s;
  return *new TLeagueState(&form);
}

}  // namespace

const LeagueTexts& CurrentLeagueTexts(TForm1& form) { return StateOf(form).texts; }

void ShowLeagueTexts(TForm1& form, const std::string& weightText, const std::string& pointText) {
  MainState& s = form.State();
  StateOf(form).texts = MakeLeagueTexts(s.Settings);
  PruneRestTimeFiles(s.Paths.RestTimeFolder, s.Settings.ComputerPlayerNames);
  if (form.Screen() && form.Screen()->edTmSankaPoint)
    form.Screen()->edTmSankaPoint->setText(QString::number(s.Settings.TournamentEntryPoints));
  if (auto* rewards = dynamic_cast<TMainRewards*>(form.Services().runRewards.get()))
    if (rewards->Animation()) rewards->Animation()->Tables = LeagueItemTables(weightText, pointText);
}

void RenewLeagueSeason(TForm1& form) {
  MainState& s = form.State();
  SeasonRenewal r;
  r.serverFlag = s.ServerFlag;
  r.today = QDate::currentDate();
  r.settingsFile = s.CurrentSettingsFile;
  r.closeSeason = [&form] { form.Services().rewards->CloseLeagueSeason(); };
  if (::pm::RenewLeagueSeason(s.Settings, r))
    StateOf(form).texts.mes1 = SeasonEndText(s.Settings.LeagueSeasonEnd);
}

void ApplyLeagueSettings(TForm1& form) {
  ShowLeagueTexts(form, kDefaultItemWeightText, kDefaultItemValueText);
  if (!form.State().Settings.ContestParticipation) RenewLeagueSeason(form);
}

bool ApplyZenkokuSettings(TForm1& form, const std::string& line) {
  MainState& s = form.State();
  ServiceInfo service;
  ZenkokuSettings lists;
  if (!::pm::ApplyZenkokuSettings(line, s.Settings, service, lists)) return false;
  s.AboutMessage = service.notice;
  s.LatestVersion = service.latestVersion;
  s.BannerColour = service.colour;
  s.BannerText = service.name;
  ShowLeagueTexts(form, lists.weightText, lists.pointText);
  RenewLeagueSeason(form);
  return true;
}

}  // namespace pm
