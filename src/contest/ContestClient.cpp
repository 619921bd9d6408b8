/*
 * Builds the contest's requests as query texts and passes them to the one sender window. Player
 * requests preset that window's fields, start a send, wait, and then read the result code and
 * messages back from the same fields, so a later request overwrites an earlier answer. Division
 * records take another path: items and tests are written to a queue file per division and player,
 * while games and treasure records are started without waiting for the reply. Participation,
 * connection and the host's contest state are checked before anything is queued or sent.
 */
#include "contest/ContestClient.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <cstdio>

#include "contest/ContestTexts.h"
#include "exchange/WebServiceProtocol.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/net/WebServiceConfig.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/SystemFacts.h"
#include "foundation/text/Fields.h"

namespace pm {
namespace {

// Fills with zeros but does not cut: 5 at width 2 gives "05", 123 at width 2 stays "123".
std::string Pad(int value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
  return buffer;
}

void InformationBox(const std::string& text) {
  ShowMessage(MsgKind::Information, text, MsgButtons::Ok, Beep::Information);
}

// Message1 + " (code)" + the further lines that are not empty.
std::string AnswerBoxText(const std::string& first, int code, const std::string& second,
                          const std::string& third) {
  std::string text = first + " (" + std::to_string(code) + ")";
  if (!second.empty()) text += "\r\n\r\n" + second;
  if (!third.empty()) text += "\r\n\r\n" + third;
  return text;
}

// Reads the leading digits and stops at the first other character: "12a" gives 12, and text
// without a leading digit gives 0. Callers test for an empty code beforehand, because it would
// also read as 0.
int CodeNumber(const std::string& code) {
  int value = 0;
  for (char c : code) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

// The sender is built from the member host_, since the parameter has already been moved from. This
// relies on host_ being declared before sender_ in the class.
NationalContest::NationalContest(ContestHost host, QWidget* parent)
    : host_(std::move(host)), sender_(std::make_unique<ContestMessageWindow>(host_, parent)) {}

NationalContest::~NationalContest() = default;

bool NationalContest::CheckContestAvailable(bool participationNeeded, bool message) {
  bool result = true;
  if (participationNeeded && !host_.settings().ContestParticipation) {
    result = false;
    if (message) {
      const std::string caption =
          host_.participationCaption ? host_.participationCaption() : std::string("11.全国大会に参加する");
      ShowNotice(
          "現在，全国大会に参加しない設定になっているため，\r\nデータを送信できません。\r\n\r\n"
          "［環境設定］-［その他］ページで，\r\n［" +
          caption + "］を選択して下さい。");
    }
  }
  // Tested even when participation has already failed, so one call with messages can show both
  // boxes.
  const bool online = host_.online ? host_.online() : IsServiceOnline(host_.settings().HomePage);
  if (!online) {
    if (message)
      ShowNotice("コンピュータがインターネットに接続されていないため，\r\nデータを送受信できません。");
    return false;
  }
  // The connection is there, so only the outcome of the participation test is left to report.
  return result;
}

// Prepares the sender as if the request had been turned down for lack of participation. The
// cleared ResultCode matters most: callers take a code that is still empty after the wait as "no
// answer". On an early return these messages stay in the sender.
void NationalContest::PresetSender(bool registration) {
  const std::string caption =
      host_.participationCaption ? host_.participationCaption() : std::string("11.全国大会に参加する");
  ContestMessageWindow& s = *sender_;
  s.ResultCode.clear();
  s.Message1 = "全国大会に参加しない設定になっています。";
  s.Message2 = "※全国大会に参加するには，［環境設定］-［その他］ページの";
  s.Message3 = registration ? "「" + caption + "」を選択して，参加したい部門を選択して下さい。"
                            : "「" + caption + "」を選択して下さい。";
}

// An empty mail address or contest code of the player is replaced by the one from the settings,
// and an empty PelmoCode by the installation's code if the host supplies one.
std::string NationalContest::PlayerRequestQuery(const User& user, int mode) const {
  const SettingsValues& v = host_.settings();
  WireFields f = {
      {"passyakinikuword", v.WebService.contestAccessValue},
      {"version", v.WebService.version},
      {"mail", user.Mail.empty() ? v.MailAddress : user.Mail},
      {"mac", host_.macAddress ? host_.macAddress() : std::string()},
      {"zencode", user.ContestCode.empty() ? v.ParticipationCode : user.ContestCode},
      {"playerteamcode", user.TeamCode},
      {"playerteamname", user.TeamName},
      {"playerschcode", user.SchCode},
      {"playerschname", user.SchName},
      {"pelmocode", user.PelmoCode.empty() && host_.installCode ? host_.installCode() : user.PelmoCode},
      {"playercode", user.PlayerCode},
  };
  // Modes 4 and 5, used by CheckContestPlayer, carry the current name and password alone. Lower
  // modes carry the old and the new pair, so OldName and OldPassWord must be filled in by then.
  if (mode >= 4) {
    f.push_back({"playername", user.Name});
    f.push_back({"playerpw", user.PassWord});
  } else {
    f.push_back({"playername", user.OldName});
    f.push_back({"playernamenew", user.Name});
    f.push_back({"playerpw", user.OldPassWord});
    f.push_back({"playerpwnew", user.PassWord});
  }
  f.push_back({"checkmode", std::to_string(mode)});
  return MakeQueryText(f);
}

std::pair<int, int> NationalContest::RegisterContestPlayer(const User& user, int mode) {
  PresetSender(true);
  if (!CheckContestAvailable(true, false)) return {2, 0};
  // Mode 0 passes even with a blank player code or contest state 2; higher modes need a player
  // code and a state other than 2.
  if (mode > 0 && (user.PlayerCode == kBlankPlayerCode || host_.contestState() == 2)) return {2, 0};
  ContestMessageWindow& s = *sender_;
  s.StartSend(0, PlayerRequestQuery(user, mode), {});
  s.WaitForReply();
  if (s.ResultCode.empty()) return {2, 0};
  const int code = CodeNumber(s.ResultCode);
  int status = 0;
  // Codes 0 to 9 count as answered, from 10 on as refused: 12 / 10 is 1, giving status 1, or 2 if
  // the sending itself failed.
  if (code / 10 != 0) {
    status = s.SendFailed ? 2 : 1;
    // Code 10 in mode 1 shows no box, yet the caller still gets the non-zero status.
    if (!(mode == 1 && code == 10)) InformationBox(AnswerBoxText(s.Message1, code, s.Message2, s.Message3));
  } else if ((mode == 0 || mode == 1) && code > 0) {
    // Codes 1 to 9 keep status 0 but carry a notice, which is shown in modes 0 and 1.
    InformationBox(AnswerBoxText(s.Message1, code, s.Message2, s.Message3));
  }
  return {status, code};
}

// A pair of empty strings stands for each kind of failure: not available, no player code, no
// answer, or refused. Only a refusal with a code from 10 on shows a box here.
std::pair<std::string, std::string> NationalContest::CheckContestPlayer(const User& user,
                                                                        const std::string& keyword) {
  PresetSender(false);
  if (!CheckContestAvailable(true, false) || user.PlayerCode == kBlankPlayerCode || host_.contestState() == 2)
    return {};
  // The mode follows from the keyword: 5 without one, 4 with one. The keyword field is appended in
  // both cases.
  std::string query = PlayerRequestQuery(user, keyword.empty() ? 5 : 4);
  query += "&" + MakeQueryText({{"itigenword", keyword}});
  ContestMessageWindow& s = *sender_;
  s.StartSend(0, query, {});
  s.WaitForReply();
  if (s.ResultCode.empty()) return {};
  const int code = CodeNumber(s.ResultCode);
  if (code / 10 != 0) {
    InformationBox(AnswerBoxText(s.Message1, code, s.Message2, s.Message3));
    return {};
  }
  const std::string& line = s.Message1;
  const auto blank = line.find(' ');
  // Splits at blanks: "aaa bbb ccc" gives "aaa" and "bbb", and the rest is dropped. Without a
  // blank the whole line is the first word and the second stays empty.
  std::pair<std::string, std::string> words{line.substr(0, blank), {}};
  if (blank != std::string::npos) {
    const std::string rest = line.substr(blank + 1);
    words.second = rest.substr(0, rest.find(' '));
  }
  if (code > 0) {
    // Message1 holds the two words here, so the notice starts with Message2.
    std::string text = s.Message2 + " (" + std::to_string(code) + ")";
    if (!s.Message3.empty()) text += "\r\n\r\n" + s.Message3;
    InformationBox(text);
  }
  return words;
}

// The kind word becomes part of the names of the first two fields, so the same user yields
// different field names for each division. Numbers are sent with leading zeros, for example year 3
// as "03" and prefecture 13 as "000013".
std::string NationalContest::RecordQuery(const User& user, const std::string& kindWord) const {
  const SettingsValues& v = host_.settings();
  const WebServiceConfig& c = v.WebService;
  const WireFields f = {
      {RecordAccessFieldName(c, kindWord), c.recordAccessValue},
      {"entry" + kindWord + "id", c.recordEntryId},
      {"ban", "0"},
      {"version", Pad(200, 3)},
      {"playerteamcode", user.TeamCode},
      {"playerteamname", user.TeamName},
      {"playerschcode", user.SchCode},
      {"playerschname", user.SchName},
      {"playeryomi", Pad(user.ReadingRow, 2)},
      {"playername", user.Name},
      {"playergakunen", Pad(user.Year, 2)},
      {"playerkumi", Pad(user.ClassNumber, 2)},
      {"playerken", Pad(user.Prefecture, 6)},
      {"playerbirth", user.Birth},
      {"playercode", user.PlayerCode},
      {"playerpw", user.PassWord},
      {"mail", user.Mail.empty() ? v.MailAddress : user.Mail},
      {"mac", host_.macAddress ? host_.macAddress() : std::string()},
      {"zencode", user.ContestCode.empty() ? v.ParticipationCode : user.ContestCode},
      {"pelmocode", user.PelmoCode.empty() && host_.installCode ? host_.installCode() : user.PelmoCode},
  };
  return MakeQueryText(f);
}

std::string NationalContest::ContestFilePath(const std::string& division,
                                             const std::string& playerCode) const {
  return host_.contestFolder() + "/" + division + "/" + playerCode + ".txt";
}

// Maps a division number to its switch in the settings; 3 and other unknown numbers count as
// switched off.
bool NationalContest::DivisionOn(int division) const {
  const SettingsValues& v = host_.settings();
  switch (division) {
    case 1:
      return v.ContestItems;
    case 2:
      return v.ContestTests;
    case 4:
      return v.ContestGames;
    case 5:
      return v.ContestTreasure;
    default:
      return false;
  }
}

void NationalContest::SendContestRecord(int kind, const std::string& record) {
  // Cleared before the checks, so the mark is gone even when the record is then not taken.
  TestRecordPending = false;
  // Without participation or a connection the method ends silently, for the queued kinds as well.
  if (!CheckContestAvailable(true, false)) return;
  if ((kind == 4 || kind == 5) && !CheckContestAvailable(false, false)) return;
  // Tests have two more conditions: the player flag must be 0 and the test division must be
  // switched on.
  if (kind == 2 && (host_.playerFlag() != 0 || !host_.settings().ContestTests)) return;
  if (host_.contestState() != 0) return;
  const std::string word = ContestKindWord(kind, record);
  if (word.empty()) return;
  // Taken once, so that the query, the queue line and the file name all describe the same player.
  const User user = host_.currentUser();
  std::string query = RecordQuery(user, word);
  const QDateTime now = host_.now ? host_.now() : QDateTime::currentDateTime();

  std::string division, code, title, detail;
  if (kind == 1) {
    division = "アイテム";
    code = kItemsRecordCode;
    title = "獲得アイテム";
    detail = ItemsSummary(record);
  } else if (kind == 2) {
    const ContestTestInfo test = host_.currentTest ? host_.currentTest() : ContestTestInfo{};
    division = "テスト";
    code = test.code;
    // The file name without folder and last extension: "a/b/math.v2.txt" becomes "math.v2".
    // Without a slash, npos + 1 wraps to 0 and the whole path is kept.
    std::string name = test.path.substr(test.path.find_last_of("/\\") + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    title = "「" + name + "」(出題数 " + std::to_string(test.questionCount) + ")";
    // The run time: its first 7 characters.
    const QString head = QString::fromStdString(record);
    // Cut as a QString so that characters and not UTF-8 bytes are counted; a shorter record is
    // taken whole.
    detail = head.left(7).toStdString();
  } else if (kind == 4) {
    code = RecordTag(record);
  } else {
    code = kTreasureRecordCode;
  }
  // Must come before the queue line is built, because that line stores the finished query as its
  // last field.
  query += "&" + MakeQueryText({{"testcode", code}, {"testkiroku", RecordHead(record)}});

  if (kind == 1 || kind == 2) {
    const std::string path = ContestFilePath(division, user.PlayerCode);
    const std::vector<std::string> line = {
        user.Name, user.PlayerCode, code, title, FormatContestTime(now), detail, std::to_string(kind), query};
    // An automatic write: kept and made later when another PC holds it.
    UpdateLockedCryptOrKeep(path, [line, now](std::string& text) {
      // Both values are captured as copies, since a kept write can run after this method has
      // returned. The time stays that of the record, not of the late write.
      text = UpdateQueueText(text, line, now);
      return true;
    });
  }
  // Set for queued and sent records alike; a record stopped by a check above leaves the previous
  // kind in place.
  LastKindSent = kind;
  if (kind == 2) {
    if (host_.playChanceSound) host_.playChanceSound();
    sender_->SendKind = 2;
    sender_->ShowTestRecordNotice();
  } else if (kind == 4 || kind == 5) {
    // Nothing waits for the reply here, unlike in the player requests. The record goes along
    // beside the query that was built from it.
    sender_->StartSend(kind, query, record);
  }
}

ContestGlyph NationalContest::ContestButtonGlyph() const {
  const bool chosen = host_.currentUser().PlayerCode != kBlankPlayerCode;
  // The player flag counts only once a player is chosen; with the blank player code the button can
  // still be active.
  if (!host_.settings().ContestParticipation || host_.contestState() != 0 ||
      (chosen && host_.playerFlag() != 0))
    return ContestGlyph::Grey;
  return ContestGlyph::Active;
}

ContestGlyph NationalContest::RankingButtonGlyph(int division) const {
  // Numbers that are not a division leave the button's present picture alone, which differs from
  // greying it.
  if (division != 1 && division != 2 && division != 4 && division != 5) return ContestGlyph::Unchanged;
  if (host_.contestState() != 0 || host_.playerFlag() != 0 || !DivisionOn(division))
    return ContestGlyph::Grey;
  return ContestGlyph::Active;
}

QPixmap ContestButtonPixmap(bool active) {
  // A small gold (or grey) cup with a star: the contest.
  QPixmap pixmap(22, 22);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor body = active ? QColor(250, 190, 30) : QColor(170, 170, 170);
  const QColor edge = active ? QColor(170, 100, 0) : QColor(110, 110, 110);
  p.setPen(QPen(edge, 1.2));
  p.setBrush(body);
  QPainterPath cup;
  cup.moveTo(5, 3);
  cup.lineTo(17, 3);
  cup.cubicTo(17, 11, 14, 13, 11, 13);
  cup.cubicTo(8, 13, 5, 11, 5, 3);
  p.drawPath(cup);
  p.setBrush(Qt::NoBrush);
  // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. Starting at 90
  // and spanning 180 gives the left handle; the next line starts at 270 for the right one.
  p.drawArc(QRectF(1, 4, 6, 6), 90 * 16, 180 * 16);
  p.drawArc(QRectF(15, 4, 6, 6), 270 * 16, 180 * 16);
  p.setBrush(body);
  p.drawRect(QRectF(9.5, 13, 3, 4));
  p.drawRoundedRect(QRectF(6, 17, 10, 3), 1, 1);
  p.setPen(Qt::NoPen);
  p.setBrush(active ? QColor(220, 30, 40) : QColor(235, 235, 235));
  QPainterPath star;
  for (int i = 0; i < 10; ++i) {
    // Ten points 36 degrees apart, alternating between radius 3.2 and 1.4, make five tips. The
    // start at -90 degrees puts the first tip on top, at (11, 4.3).
    const double a = -M_PI / 2 + i * M_PI / 5;
    const double r = i % 2 ? 1.4 : 3.2;
    const QPointF pt(11 + r * std::cos(a), 7.5 + r * std::sin(a));
    i ? star.lineTo(pt) : star.moveTo(pt);
  }
  p.drawPath(star);
  return pixmap;
}

}  // namespace pm
