/*
 * Works out the service's answer to a parsed request and keeps a log of the requests. Answer picks
 * a source by path: a prepared reply if there is one, else a handler that checks an access value
 * and works on files below the data directory. Contest, parcel and log data live in those files,
 * so they outlast the process. Field values arrive as CP932 wire bytes while the literals and Qt
 * paths here are Unicode, so each handler has to know which side a string is on.
 */
#include "StandInService.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

#include "StandInContest.h"
#include "StandInParcels.h"
#include "foundation/text/Cp932.h"

namespace pmws {
namespace {

using pm::Cp932ToUtf8;
using pm::Utf8ToCp932;

// Takes UTF-8 such as the literals below. Text from a request is already CP932 and must not go
// through it.
std::string S(std::string_view utf8) { return Utf8ToCp932(utf8); }

// A file that cannot be opened and an empty one both give an empty string; `ok` tells them apart
// where that matters, as in Canned.
std::string ReadFile(const QString& path, bool* ok = nullptr) {
  QFile file(path);
  const bool opened = file.open(QIODevice::ReadOnly);
  if (ok) *ok = opened;
  return opened ? file.readAll().toStdString() : std::string{};
}

// Creates the missing folders first, so callers can name a file in a folder that does not exist
// yet.
bool WriteFile(const QString& path, const std::string& bytes, bool append = false) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(append ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

// The length counts bytes, so the body must already be in its final encoding. It may hold zero
// bytes, as a downloaded parcel can.
std::string HttpReply(std::string_view status, std::string_view contentType, std::string_view body) {
  std::string reply = "HTTP/1.1 " + std::string(status) + "\r\n";
  reply += "Content-Type: " + std::string(contentType) + "\r\n";
  reply += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  reply += "Connection: close\r\n\r\n";
  reply.append(body);
  return reply;
}

std::string RandomId(int length) {
  // Ten digits and 25 letters, without the letter O. The bound of 35 below must match this count,
  // or the terminating zero could be drawn or characters left out.
  static constexpr char kChars[] = "0123456789ABCDEFGHIJKLMNPQRSTUVWXYZ";
  std::string id;
  for (int i = 0; i < length; ++i) id += kChars[QRandomGenerator::global()->bounded(35)];
  return id;
}

// Always gives four fields with three TABs, empty messages included, so that a caller can append
// "\t" and more data as field 4. The messages are converted here and must be passed as UTF-8.
std::string Result(std::string_view code, std::string_view m1, std::string_view m2 = {},
                   std::string_view m3 = {}) {
  return std::string(code) + "\t" + S(m1) + "\t" + S(m2) + "\t" + S(m3);
}

const std::string kDenied = "19";

std::string ScriptOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Statistics of one player's games of one tag, in the order of the game
// record fields 0-20: (all, by hand, automatic) x (rate, games, wins, best
// run, current run, 99999999 - losses, digits).
struct GameBlock {
  long games = 0, wins = 0, best = 0, run = 0, losses = 0;
  // A loss ends the current run but leaves the best one. Win, win, loss, win gives 4 games, 3
  // wins, best 2, run 1 and 1 loss.
  void Add(bool win) {
    ++games;
    if (win) {
      ++wins;
      best = std::max(best, ++run);
    } else {
      ++losses;
      run = 0;
    }
  }
  // Those four games give 0.750, 00000004, 00000003, 0002, 0001 and 99999998, then the empty
  // field. The closing TAB lets the blocks be joined directly. Without games the rate is 0 rather
  // than a division by zero.
  std::string Fields() const {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer,
                  "%1.3f\t%.8ld\t%.8ld\t%.4ld\t%.4ld\t%.8ld\t\t",  // digits field left empty
                  games ? double(wins) / double(games) : 0.0, games, wins, best, run, 99999999 - losses);
    return buffer;
  }
};

}  // namespace

std::optional<StandInMode> ModeFromName(std::string_view name) {
  if (name == "normal") return StandInMode::Normal;
  if (name == "404") return StandInMode::NotFound;
  if (name == "service-error") return StandInMode::ServiceError;
  if (name == "silent") return StandInMode::Silent;
  if (name == "close-early") return StandInMode::CloseEarly;
  if (name == "split") return StandInMode::Split;
  if (name == "endless") return StandInMode::Endless;
  if (name == "huge-header") return StandInMode::HugeHeader;
  if (name == "huge-body") return StandInMode::HugeBody;
  if (name == "trickle") return StandInMode::Trickle;
  if (name == "redirect") return StandInMode::Redirect;
  return std::nullopt;
}

// Frames data that is already in wire bytes. Empty data still yields both markers, which is how
// several handlers answer that nothing was found.
std::string OkReply(std::string_view data) {
  std::string body = "DADIDEDI";
  body.append(data);
  body += "DADIDEDIEND";
  return HttpReply("200 OK", "text/html; charset=Shift_JIS", body);
}

// The HTTP status stays 200, so a client has to recognise the error by the markers. The fields are
// copied as they are, and the caller chooses their encoding.
std::string ServiceErrorReply(std::string_view field0, std::string_view field1) {
  std::string body = "PELMODIE";
  body.append(field0).append("\t").append(field1);
  body += "PELMOERR";
  return HttpReply("200 OK", "text/html; charset=Shift_JIS", body);
}

std::string NotFoundReply() {
  return HttpReply("404 Not Found", "text/html",
                   "<html><head><title>404 Not Found</title></head><body>Not Found</body></html>");
}

// A page of the service's site: its title names the page, and it links the
// top page, the contest page and the test ranking so that a browser can walk
// between them.
std::string SitePage(const std::string& path, const std::string& query) {
  std::string title = "ぺるもらランド";
  // The ranking test has to come before the general /room3/ test, which would match those paths
  // too.
  if (path == "/room2/showinfo.php")
    title += "｜テスト紹介";
  else if (path.starts_with("/room3/ranking_"))
    title += "｜ランキング";
  else if (path.starts_with("/room3/"))
    title += "｜全国大会";
  std::string escaped;
  // The path and query are shown as text in the page, so markup characters become entities. Going
  // through the source character by character keeps the & of an entity from being escaped again.
  for (char c : path + (query.empty() ? "" : "?" + query)) {
    if (c == '&')
      escaped += "&amp;";
    else if (c == '<')
      escaped += "&lt;";
    else if (c == '>')
      escaped += "&gt;";
    else
      escaped += c;
  }
  return "<html><head><meta charset=\"UTF-8\"><title>" + title + "</title></head><body><h1>" + title +
         "</h1><p>" + escaped +
         "</p><ul><li><a href=\"/index.html\">トップページ</a></li><li><a href=\"/room3/index.php\">全国大会</a></li><li><a href=\"/room3/ranking_1.cgi?testcode=SAMPLE\">ランキング</a></li></ul></body></html>";
}

std::string HtmlReply(std::string_view html) { return HttpReply("200 OK", "text/html; charset=UTF-8", html); }

// Returns an empty string for a path it refuses, and callers test for that. "a/b.clz" passes;
// "/a", "a//b", "./a" and "../a" do not. The path must be converted to UTF-8 first, because the
// second byte of a CP932 character can equal a backslash and would get a valid name refused.
QString SafeRelativePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos)
    return {};
  std::stringstream stream(path);
  std::string part;
  while (std::getline(stream, part, '/'))
    if (part.empty() || part == "." || part == "..") return {};
  return QString::fromStdString(path);
}

StandInService::StandInService(const QString& dataDir, pm::WebServiceConfig config)
    : dir_(dataDir), config_(std::move(config)) {
  QDir().mkpath(dir_.absolutePath());
}

int StandInService::Log(const HttpRequest& request) {
  const QString logDir = dir_.filePath("log");
  QDir().mkpath(logDir);
  // A negative counter means that the folder has not been looked at yet. Counting the .raw files
  // continues the numbering after a restart: with 12 files there, the next is 000013. This relies
  // on the folder holding an unbroken run of numbers.
  if (logCounter_ < 0) logCounter_ = static_cast<int>(QDir(logDir).entryList({"*.raw"}, QDir::Files).size());
  const int number = ++logCounter_;
  const QString stem = QDir(logDir).filePath(QString::asprintf("%06d", number));
  std::string text = "method: " + request.method + "\npath: " + request.path + "\n";
  if (!request.query.empty()) text += "query: " + request.query + "\n";
  // The .txt is for reading: names and values are turned into UTF-8, and a file part shows its
  // size instead of its content. The exact bytes are in the .raw beside it.
  for (const auto& part : request.parts) {
    if (part.isClosingLine)
      text += "closing line\n";
    else if (part.isFile)
      text += "file: " + Cp932ToUtf8(part.name) + "=" + Cp932ToUtf8(part.fileName) + " (" +
              std::to_string(part.value.size()) + " bytes)\n";
    else
      text += "field: " + Cp932ToUtf8(part.name) + "=" + Cp932ToUtf8(part.value) + "\n";
  }
  WriteFile(stem + ".txt", text);
  WriteFile(stem + ".raw", request.raw);
  return number;
}

// Read anew for each request, so a reply can be changed while the server runs. An empty file
// counts as a reply with empty data; nullopt, which sends Answer on to the handler, means that the
// file could not be opened.
std::optional<std::string> StandInService::Canned(const std::string& script) const {
  const QString path = dir_.filePath("replies/" + QString::fromStdString(script));
  bool ok = false;
  std::string data = ReadFile(path, &ok);
  if (!ok) return std::nullopt;
  return data;
}

std::string StandInService::ServiceErrorAnswer(const HttpRequest& request) const {
  // The download window reads the service's texts as UTF-8.
  const bool utf8 = request.path.starts_with("/room2/getlist.php") ||
                    request.path.starts_with("/room2/getinfo.php") ||
                    request.path.starts_with("/room2/downdrumload.php");
  const std::string f0 = "サービスエラー";
  const std::string f1 = "ただいまメンテナンス中です。";
  // ServiceErrorReply does not convert, so the encoding is settled here: the three download
  // scripts get UTF-8, everything else CP932.
  return utf8 ? ServiceErrorReply(f0, f1) : ServiceErrorReply(S(f0), S(f1));
}

std::string StandInService::Answer(const HttpRequest& request) {
  const std::string& path = request.path;
  const std::string script = ScriptOf(path);
  static const std::vector<std::string> kScripts = {"/room3/checkyakinikuzencode.php",
                                                    "/room3/savemonjakiroku.php",
                                                    "/room3/savenikuudonkiroku.php",
                                                    "/room3/startsushikiroku.php",
                                                    "/room3/saveyakisobakiroku.php",
                                                    "/room3/savetakoyakikiroku.php",
                                                    "/room3/sessionpotetostart.php",
                                                    "/room3/sankarelaxedzencode.php",
                                                    "/room2/getlist.php",
                                                    "/room2/getinfo.php",
                                                    "/room2/downdrumload.php",
                                                    "/room2/sasikae.php",
                                                    "/room2/upguitarload.php",
                                                    "/room2/enqdreamuete.php",
                                                    "/myurldownload.php"};
  // The whole path has to match, so a listed script name in another folder is not served. A listed
  // script requested with another method than POST falls through to the pages or the 404.
  const bool isScript = std::find(kScripts.begin(), kScripts.end(), path) != kScripts.end();
  if (isScript && request.method == "POST") {
    // Prepared replies go before the handlers, which means that they also skip the access checks
    // and file writes done there.
    if (auto next = NextSequenceReply(dir_, script)) return OkReply(*next);
    if (auto canned = Canned(script)) return OkReply(*canned);
    // These three have to be taken out before the general /room3/ line. Record would treat their
    // names as its fallback kind.
    if (path == "/room3/checkyakinikuzencode.php" || path == "/room3/sessionpotetostart.php" ||
        path == "/room3/sankarelaxedzencode.php")
      return OkReply(Contest(request, script));
    if (path.starts_with("/room3/")) return OkReply(Record(request, script));
    // Contest, Record and Feedback return bare data that is framed here. The other handlers return
    // complete HTTP replies, because they choose between the OK and the error frame themselves.
    if (path == "/room2/getlist.php") return GetList(request);
    if (path == "/room2/getinfo.php") return GetInfo(request);
    if (path == "/room2/downdrumload.php") return Download(request);
    if (path == "/room2/sasikae.php") return Replace(request);
    if (path == "/room2/upguitarload.php") return Upload(request);
    if (path == "/room2/enqdreamuete.php") return OkReply(Feedback(request));
    if (path == "/myurldownload.php") return SiteFile(request);
  }
  // The pages the browser opens: the top page, the contest and introduction
  // pages and the rankings.
  if (path == "/" || path.ends_with("/index.php") || path.ends_with("/index.html") ||
      path == "/room2/showinfo.php" || (path.starts_with("/room3/ranking_") && path.ends_with(".cgi"))) {
    // Reached with any method. The index test looks at the end of the path, so /room3/index.php,
    // which SitePage links, is covered too.
    return HtmlReply(SitePage(path, request.query));
  }
  return NotFoundReply();
}

std::string StandInService::Contest(const HttpRequest& request, const std::string& script) {
  if (script == "sessionpotetostart.php") {
    // The session script is checked against the list access value; the other two contest scripts
    // use the contest one, each under its own field name.
    if (request.FieldOr("pw") != config_.listAccessValue)
      return Result(kDenied, "アクセスが拒否されました。");
    return "00\t" + RandomId(20) + "\t\t";
  }
  if (script == "sankarelaxedzencode.php") {
    if (request.FieldOr("passrelaxedword") != config_.contestAccessValue)
      return Result(kDenied, "アクセスが拒否されました。");
    if (request.FieldOr("mail").empty()) return Result("12", "メールアドレスがありません。");
    // Appends one address per line, in the bytes received.
    WriteFile(dir_.filePath("contest/mail.txt"), request.FieldOr("mail") + "\r\n", true);
    return Result("00", "参加コードを，メールで送信しました。", "メールを確認して下さい。");
  }
  // checkyakinikuzencode.php: installation check, registration and checks.
  if (request.FieldOr("passyakinikuword") != config_.contestAccessValue)
    return Result(kDenied, "アクセスが拒否されました。");
  const std::string mode = request.FieldOr("checkmode");
  const std::string player = request.FieldOr("playercode");
  const QString registry = dir_.filePath("contest/players.txt");
  const std::string players = ReadFile(registry);
  // The line end is part of the search, so that "AB" does not match the start of an entry "ABC".
  // An empty code is ruled out first, since it would match the line end of any entry.
  const bool registered = !player.empty() && players.find(player + "\r\n") != std::string::npos;
  if (mode == "0") {
    if (request.FieldOr("zencode").empty()) return Result("11", "参加コードが正しくありません。");
    std::string reply = Result("00", "全国大会に参加しています。");
    bool ok = false;
    const std::string settings = ReadFile(dir_.filePath("contest/settings.txt"), &ok);
    // The first line of the settings file follows the four fields of the result; TABs inside it
    // make further fields. Without a line end the whole file is taken.
    if (ok && !settings.empty()) reply += "\t" + settings.substr(0, settings.find("\r\n"));
    return reply;
  }
  if (mode == "1") return RegisterContestPlayer(dir_, request);
  if (mode == "2" || mode == "3") {
    if (!registered) return Result("10", "このプレイヤーは，全国大会に登録されていません。");
    return Result(mode == "2" ? "00" : "01", mode == "2" ? "登録されています。" : "登録内容を変更しました。");
  }
  if (mode == "4" || mode == "5") {
    if (!registered) return Result("10", "このプレイヤーは，全国大会に登録されていません。");
    // Built by hand because the player code is already in wire bytes, and Result would convert it
    // as if it were UTF-8.
    return "00\t" + player + " " + RandomId(20) + "\t" + S("プレイヤーを統一しました。") + "\t";
  }
  // Also the answer when checkmode is absent, since FieldOr then gives an empty string.
  return Result("14", "要求が正しくありません。");
}

// The script name selects a kind, and the kind then forms the names of the form fields and of the
// records file. The last branch stands for startsushikiroku.php, the one remaining script that
// Answer sends here.
std::string StandInService::Record(const HttpRequest& request, const std::string& script) {
  std::string kind;
  if (script == "savemonjakiroku.php")
    kind = "monja";
  else if (script == "savenikuudonkiroku.php")
    kind = "nikuudon";
  else if (script == "saveyakisobakiroku.php")
    kind = "yakisoba";
  else if (script == "savetakoyakikiroku.php")
    kind = "takoyaki";
  else
    kind = "sushi";
  // Both the access value and the entry id must match before anything is written. For monja the
  // second field is "entrymonjaid".
  if (request.FieldOr(pm::RecordAccessFieldName(config_, kind)) != config_.recordAccessValue ||
      request.FieldOr("entry" + kind + "id") != config_.recordEntryId)
    return Result(kDenied, "アクセスが拒否されました。");
  const std::string player = request.FieldOr("playercode");
  const std::string code = request.FieldOr("testcode");
  const std::string record = request.FieldOr("testkiroku");
  // A start is acknowledged here, before the code that stores and ranks records.
  if (kind == "sushi") return Result("00", "開始を記録しました。");

  // Every record is kept; the place is the rank of this record among the
  // records of the same code (text order, the time comes first).
  const QString recordsPath = dir_.filePath("contest/records_" + QString::fromStdString(kind) + ".txt");
  // Appended before the file is read back, so the new record is itself among those ranked and the
  // search below finds it.
  WriteFile(recordsPath, code + "\t" + record + "\t" + player + "\r\n", true);
  std::vector<std::string> same;
  std::stringstream lines(ReadFile(recordsPath));
  for (std::string line; std::getline(lines, line);) {
    // getline splits at the line feed and leaves the carriage return of the CRLF written above.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto tab = line.find('\t');
    // Cuts out the middle field. In "C1\t0123\tP7" the TABs are at 2 and 7, so 7 - 2 - 1 = 4
    // characters are taken, "0123".
    if (line.substr(0, tab) == code) same.push_back(line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1));
  }
  std::sort(same.begin(), same.end());
  // Equal records share a place, as the search stops at the first of them. With 0100, 0120, 0120
  // and 0150 stored, 0120 is second and 0150 fourth. Comparing text gives the order of times only
  // while they are written with the same width.
  const long place = std::distance(same.begin(), std::lower_bound(same.begin(), same.end(), record)) + 1;
  std::string reply = Result("00", "記録を受け付けました。", "順位：" + std::to_string(place) + "位");

  if (kind == "yakisoba") {
    // A game result: "%04X" + digits, the player's statistics of the tag come back.
    const unsigned resultCode = static_cast<unsigned>(std::strtoul(record.substr(0, 4).c_str(), nullptr, 16));
    const QString statsPath =
        dir_.filePath("contest/games/" + QString::fromStdString(player + "_" + code) + ".txt");
    GameBlock all, byHand, automatic;
    std::stringstream saved(ReadFile(statsPath));
    // Fifteen numbers in the order in which the loop below writes them; the two must change
    // together. A player's first game finds no file, and the blocks keep their zeros.
    saved >> all.games >> all.wins >> all.best >> all.run >> all.losses >> byHand.games >> byHand.wins >>
        byHand.best >> byHand.run >> byHand.losses >> automatic.games >> automatic.wins >> automatic.best >>
        automatic.run >> automatic.losses;
    const bool win = (resultCode & 0x2000u) != 0;
    // Each game counts in the total and in exactly one of the other two blocks. Runs are kept per
    // block, so an automatic loss does not end a run by hand.
    all.Add(win);
    ((resultCode & 0x0800u) ? automatic : byHand).Add(win);
    std::ostringstream out;
    for (const GameBlock* b : {&all, &byHand, &automatic})
      out << b->games << ' ' << b->wins << ' ' << b->best << ' ' << b->run << ' ' << b->losses << ' ';
    WriteFile(statsPath, out.str());
    // The four result digits, then three blocks of seven fields, 21 in all.
    std::string data = record.substr(0, 4) + "\t" + all.Fields() + byHand.Fields() + automatic.Fields();
    data.pop_back();  // no TAB after the last field
    reply += "\t" + data;
  } else if (kind == "takoyaki" && record.size() >= 9) {
    // A treasure event: the trip as the contest knows it, with the player's
    // furthest place in field 11 (a return home, event 1 at place 0, starts
    // again from 0), so that a trip that went back locally is brought forward.
    const std::string treasures = record.substr(0, 2), tries = record.substr(2, 2);
    const int place = std::atoi(record.substr(7).c_str());
    const bool home = record[6] == '1' && place == 0;
    const QString tripPath = dir_.filePath("contest/trip_" + QString::fromStdString(player) + ".txt");
    // With 7 stored, an event at place 4 answers 07 and leaves 7 in the file; a return home stores
    // 0. A missing file reads as 0.
    const int furthest = home ? 0 : std::max(place, std::atoi(ReadFile(tripPath).c_str()));
    WriteFile(tripPath, std::to_string(furthest));
    char place2[16];
    std::snprintf(place2, sizeof place2, "%.2d", furthest);
    // Counted from the field after TRESURE as 0, the tries are field 3 and the place is field 11.
    reply += "\tTRESURE\t" + treasures + "\t0\t0\t" + tries + "\t0\t0\t0\t0\t0\t0\t0\t" + place2;
  }
  return reply;
}

// Takes a path relative to the parcels folder, in wire bytes. The "./download/" that GetList puts
// in front must be gone already, as its "." part is refused. A refused path, a missing file and a
// folder all give an empty string.
QString StandInService::FindParcel(const std::string& src) const {
  const QString relative = SafeRelativePath(Cp932ToUtf8(src));
  if (relative.isEmpty()) return {};
  const QString path = dir_.filePath("parcels/" + relative);
  return QFileInfo(path).isFile() ? path : QString();
}

// Parcels are named code, semicolon, title and ".clz", in any subfolder. The first match is
// returned, so a code should belong to one parcel; NewParcelCode sees to that for uploads.
QString StandInService::FindParcelByCode(const std::string& code) const {
  if (code.empty()) return {};
  QDirIterator it(dir_.filePath("parcels"), {QString::fromStdString(code) + ";*.clz"}, QDir::Files,
                  QDirIterator::Subdirectories);
  return it.hasNext() ? it.next() : QString();
}

std::string StandInService::GetList(const HttpRequest& request) {
  if (request.FieldOr("pw") != config_.listAccessValue)
    return ServiceErrorReply("アクセスエラー", "パスワードが違います。");
  std::vector<std::string> lines;
  const QDir parcels(dir_.filePath("parcels"));
  // Every file offered, not only parcels (the program lists the ".clz" ones);
  // the stored descriptions stay the service's own.
  QDirIterator it(parcels.absolutePath(), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    if (file.endsWith(".info")) continue;
    // A file X.clz in subfolder a becomes "./download/a/X.clz".
    lines.push_back("./download/" + Utf8ToCp932(parcels.relativeFilePath(file).toStdString()));
  }
  // The directory iterator promises no order; sorting by wire bytes keeps the list the same from
  // call to call.
  std::sort(lines.begin(), lines.end());
  std::string data;
  for (const auto& line : lines) data += line + "\r\n";
  return OkReply(data);
}

std::string StandInService::GetInfo(const HttpRequest& request) {
  if (request.FieldOr("pw") != config_.listAccessValue)
    return ServiceErrorReply("アクセスエラー", "パスワードが違います。");
  const std::string code = request.FieldOr("code");
  const QString parcel = FindParcelByCode(code);
  // The code alone is not enough: the file name must equal code, semicolon and "fn", so "fn"
  // includes the extension. A mismatch gets empty data, not an error.
  if (parcel.isEmpty() ||
      QFileInfo(parcel).fileName().toStdString() != Cp932ToUtf8(code + ";" + request.FieldOr("fn")))
    return OkReply("");
  bool ok = false;
  // The description lies beside the parcel, with the four characters of ".clz" replaced. It is
  // sent unconverted, so it has to be stored in CP932, as Upload does by writing the received
  // fields.
  const std::string info = ReadFile(parcel.left(parcel.size() - 4) + ".info", &ok);
  if (ok) return OkReply(info);
  // Without a stored description: the parcel's own header describes it, and
  // a file that is no parcel gets the kind from the code's 13th character.
  const std::string kind = code.size() >= 13 ? code.substr(12, 1) : "1";
  const std::string date = QFileInfo(parcel).lastModified().toString("yyyy/MM/dd hh:mm").toStdString();
  // The described text comes back as UTF-8 and is converted here. Without a result, the fixed
  // description below is used.
  if (auto described = ParcelInfoFromHeader(parcel.toStdString(), date)) return OkReply(S(*described));
  return OkReply("\t" + S("ぺるもら") + "\t\t\t0\t" + kind + "\t" + date + "\n" + S("小包ファイルです。") +
                 "\n");
}

std::string StandInService::Download(const HttpRequest& request) {
  if (request.FieldOr("pw") != config_.listAccessValue)
    return ServiceErrorReply("アクセスエラー", "パスワードが違います。");
  const QString parcel = FindParcel(request.FieldOr("src"));
  if (parcel.isEmpty()) return ServiceErrorReply("ダウンロードエラー", "小包ファイルが見つかりません。");
  // The parcel's bytes go unchanged between the two markers.
  return OkReply(ReadFile(parcel));
}

std::string StandInService::Replace(const HttpRequest& request) {
  // Replace and Upload check the upload access value and send their error texts in CP932, unlike
  // the list, information and download handlers, which send UTF-8.
  if (request.FieldOr("pw") != config_.uploadAccessValue)
    return ServiceErrorReply(S("アクセスエラー"), S("パスワードが違います。"));
  const std::string code = request.FieldOr("sasicode");
  const std::string index = request.FieldOr("sasiindex");
  const bool number = !index.empty() && std::all_of(index.begin(), index.end(),
                                                    [](unsigned char c) { return std::isdigit(c); });
  // The digit test runs before stoi, which would throw on other text, and the cut to four digits
  // keeps the value in range. An index of "0" is refused.
  if (FindParcelByCode(code).isEmpty() || !number || std::stoi(index.substr(0, 4)) < 1) return OkReply("");
  // The key of the replaced test: version digit, two characters, 37-character code.
  std::string key = "100" + code + "-" + index;
  // Pads with zeros or cuts to 40 characters. A 16-character code from NewParcelCode with index
  // "5" makes 3 + 16 + 1 + 1 = 21, so 19 zeros follow.
  key.resize(40, '0');
  return OkReply(key);
}

// Builds day, four-digit serial, then one kind character and three random digits, as in
// yyMMdd-0001-1042. The kind is thus the 13th character, where GetInfo looks for it. The complete
// code has to be unused, so the serial moves on only when that exact code is taken.
QString StandInService::NewParcelCode(const std::string& kind) {
  const QString day = QDateTime::currentDateTime().toString("yyMMdd");
  for (int serial = 1;; ++serial) {
    const QString code = QString("%1-%2-%3%4")
                             .arg(day)
                             .arg(serial, 4, 10, QChar('0'))
                             .arg(QString::fromStdString(kind.empty() ? "1" : kind.substr(0, 1)))
                             .arg(QRandomGenerator::global()->bounded(1000), 3, 10, QChar('0'));
    if (FindParcelByCode(code.toStdString()).isEmpty()) return code;
  }
}

std::string StandInService::Upload(const HttpRequest& request) {
  if (request.FieldOr("pw") != config_.uploadAccessValue)
    return ServiceErrorReply(S("アクセスエラー"), S("パスワードが違います。"));
  const FormPart* file = request.File("upfile");
  const QString name = SafeRelativePath(Cp932ToUtf8(request.FieldOr("clzname")));
  // The name must be a plain file name, since it becomes part of the stored one. Both outcomes use
  // the OK frame; the first character of the data tells them apart, 1 for a refusal and 0 for
  // success.
  if (!file || name.isEmpty() || name.contains('/') || !name.endsWith(".clz"))
    return OkReply(S("1小包ファイルを受け取れませんでした。"));
  const std::string kind = request.FieldOr("uploadkind", "1");
  const QString code = NewParcelCode(kind);
  // Parcel and description share this stem, which is how GetInfo gets from one to the other.
  const QString stem = dir_.filePath("parcels/アップロード/" + code + ";" + name.left(name.size() - 4));
  WriteFile(stem + ".clz", file->value);
  // The information reply of the new parcel, from what the upload said.
  std::string info = "\t" + request.FieldOr("playername") + "\t\t\t" + request.FieldOr("ispw", "0") + "\t" +
                     kind + "\t" + QDateTime::currentDateTime().toString("yyyy/MM/dd hh:mm").toStdString() +
                     "\n" + request.FieldOr("clzsyoukai") + "\n";
  // One line per entry in the layout of the information reply: its
  // "testinfo" value without the first field (the code), so that the entry's
  // path is item 1 and its description item 14.
  for (const auto& part : request.parts) {
    if (part.isClosingLine || !part.name.starts_with("testinfo")) continue;
    // Keeps the TAB, which leaves item 0 empty: "T1\tdir\tx" becomes "\tdir\tx", with "dir" as
    // item 1. A value without a TAB becomes a line holding just one.
    const auto tab = part.value.find('\t');
    info += (tab == std::string::npos ? std::string("\t") : part.value.substr(tab)) + "\n";
  }
  WriteFile(stem + ".info", info);
  return OkReply(S("0小包ファイルをアップロードしました。（小包コード：" + code.toStdString() + "）"));
}

std::string StandInService::Feedback(const HttpRequest& request) {
  if (request.FieldOr("passdreamword") != config_.contestAccessValue)
    return Result(kDenied, "アクセスが拒否されました。");
  WriteFile(dir_.filePath("contest/feedback.txt"),
            request.FieldOr("testcode") + "\t" + request.FieldOr("hosi") + "\t" + request.FieldOr("kansou") +
                "\r\n",
            true);
  // The doubled backslash puts a backslash and the letter n into the reply, not a line break.
  return "00\t" + S("感想を受け付けました。") + "\\n" + S("ありがとうございました。") + "\t\t";
}

// Serves files below the site folder. A refused path leaves `ok` false and ends in the error
// reply, like a missing file.
std::string StandInService::SiteFile(const HttpRequest& request) {
  const QString relative = SafeRelativePath(Cp932ToUtf8(request.FieldOr("src")));
  bool ok = false;
  std::string bytes;
  if (!relative.isEmpty()) bytes = ReadFile(dir_.filePath("site/" + relative), &ok);
  // Used when the data folder's file could not be opened, so a file of that name there takes
  // precedence, even an empty one.
  if (!ok && relative == "room2/upload_bunrui.txt") {
    // The upload window's category list, when the data folder has none of its own.
    bytes = S(
        "(指定なし);(指定なし);社会,理科,英語,国語,算数,数学,プログラミング,音楽,美術,技術,家庭,保健体育\r\n"
        "小学校;(指定なし),１年,２年,３年,４年,５年,６年;国語,算数,理科,社会,英語\r\n"
        "中学校;(指定なし),１年,２年,３年;国語,数学,理科,社会,英語\r\n"
        "全国大会;(指定なし);(指定なし)\r\n");
    ok = true;
  }
  // The requested name goes back in the bytes it came in, so only the message is converted.
  if (!ok) return ServiceErrorReply(S("ファイルがありません。"), request.FieldOr("src"));
  return OkReply(bytes);
}

}  // namespace pmws
