#include "trip/MapData.h"

#include <QFile>
#include <QFileInfo>
#include <mutex>
#include <set>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/sound/BuiltinMedia.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "rewards/TextLines.h"
#include "trip/DigPictures.h"
#include "trip/TripCityWindow.h"
#include "trip/TripFiles.h"
#include "trip/TripNumbers.h"

// Q_INIT_RESOURCE has to be used outside any namespace, so this wrapper stays at global scope and
// pm code reaches it through EnsureResources.
static void InitTripResources() { Q_INIT_RESOURCE(TripResources); }

namespace pm {

namespace {

void EnsureResources() {
  static std::once_flag once;
  std::call_once(once, [] { InitTripResources(); });
}

bool IsBlankLine(const std::string& line) { return TrimBlanks(line).empty(); }

// "x,y" of a point field: each part trimmed and read as a whole number.
std::optional<QPoint> PointOf(const std::string& field) {
  const auto x = ParseTripInt(TrimBlanks(GetField(',', field, 0)));
  const auto y = ParseTripInt(TrimBlanks(GetField(',', field, 1)));
  if (!x || !y) return std::nullopt;
  return QPoint(*x, *y);
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A dot counts as the start of an extension only after the last slash: "a.b/c" with ".bmp" becomes
// "a.b/c.bmp", not "a.bmp".
std::string ChangeExtension(const std::string& path, const std::string& ext) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
  return path.substr(0, dot) + ext;
}

}  // namespace

// The resource is UTF-8 and is converted to CP932 once, on the first call. A failed open leaves an
// empty text for the rest of the run.
const std::string& BuiltinMapText() {
  static const std::string text = [] {
    EnsureResources();
    QFile file(":/trip/TXT_MAP.txt");
    if (!file.open(QIODevice::ReadOnly)) return std::string();
    const QByteArray bytes = file.readAll();
    return Utf8ToCp932(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  }();
  return text;
}

std::vector<std::string> BuiltinMapLines() { return SplitRestTimeLines(Cp932ToUtf8(BuiltinMapText())); }

QImage BuiltinMapPicture() {
  EnsureResources();
  return QImage(":/trip/BMP_MAP.png");
}

void RegisterTripPictures() {
  AddBuiltinPictureProvider("trip", [](const std::string& name) {
    if (name == "BMP_MAP") return BuiltinMapPicture();
    // A null picture means the dig pictures don't know the name, and only then are the city
    // pictures asked.
    const QImage dig = DigPictureResource(name);
    return dig.isNull() ? CityPictureResource(name) : dig;
  });
}

// Returns the first problem as text for the notice, or an empty string for a usable map. It guards
// the direct indexing in LoadMapLines, so a new mandatory field there needs a check here.
std::string MapProblem(const std::vector<std::string>& lines) {
  if (lines.size() < 63) return "旅行地が62か所ありません。";
  const std::vector<std::string> header = SplitCommaText(lines[0]);
  if (header.size() < 4) return "1行目（見出し）の項目が足りません。";
  // Colours count only when all three are present, the same condition as in LoadMapLines; a header
  // of five or six fields passes and its extra fields are ignored.
  if (header.size() > 6)
    for (int k = 4; k < 7; ++k)
      if (!MapColourFromText(header[k])) return "1行目の色 \"" + header[k] + "\" が読めません。";
  for (int n = 0; n < kMapPlaces; ++n) {
    const std::vector<std::string> f = SplitCommaText(lines[1 + n]);
    const std::string where = std::to_string(n + 2) + "行目";
    // Seven fields cover indices 0 to 6, the highest that ReadMapPlaceLines reads.
    if (f.size() < 7) return where + "（" + std::to_string(n) + "番目の旅行地）の項目が足りません。";
    if (!PointOf(f[0])) return where + "（" + std::to_string(n) + "番目の旅行地）の位置が読めません。";
  }
  return {};
}

std::vector<std::string> MapFileLines(const std::string& path, bool* builtin) {
  // Set first, so that both fallbacks to the standard map report true; only an accepted file
  // changes it to false.
  if (builtin) *builtin = true;
  if (path.empty() || !FileExists(path)) return BuiltinMapLines();
  std::vector<std::string> lines;
  // Blank lines go before the check, because places are found by line index and one gap would
  // shift all that follow.
  for (std::string& line : SplitRestTimeLines(ReadRawFile(path)))
    if (!IsBlankLine(line)) lines.push_back(std::move(line));
  const std::string problem = MapProblem(lines);
  if (problem.empty()) {
    if (builtin) *builtin = false;
    return lines;
  }
  // Once per file and run: the map is read at every settings load and every
  // story, and one notice tells all.
  static std::set<std::string> told;
  if (told.insert(path).second)
    ShowNotice("マップファイル \"" + path + "\" を読み込めないため，標準のマップを使います。\r\n\r\n" +
               problem);
  return BuiltinMapLines();
}

void LoadMapData(MapData& map, const std::string& path, const MapPictureFinder& find) {
  bool builtin = true;
  const std::vector<std::string> lines = MapFileLines(path, &builtin);
  LoadMapLines(map, lines, find);
  map.builtin = builtin;
}

// The lines must hold a header and all the places, since they are indexed without a size check. It
// leaves map.builtin and the texts of the current place untouched.
void LoadMapLines(MapData& map, const std::vector<std::string>& lines, const MapPictureFinder& find) {
  const std::vector<std::string> header = SplitCommaText(lines[0]);
  auto headerField = [&](int k) { return k < static_cast<int>(header.size()) ? header[k] : std::string(); };
  for (int i = 0; i < 3; ++i) {
    const std::string f = headerField(i);
    // Each coordinate falls back on its own: "12,abc" gives (12, -999). MapProblem doesn't look at
    // these three points.
    map.islands[i] = QPoint(ParseTripInt(TrimBlanks(GetField(',', f, 0))).value_or(-999),
                            ParseTripInt(TrimBlanks(GetField(',', f, 1))).value_or(-999));
  }
  map.pictureName = headerField(3);
  map.picture = find ? find(map.pictureName) : map.pictureName;
  if (header.size() > 6) {
    std::array<std::int32_t, 3> c{};
    for (int k = 0; k < 3; ++k) c[k] = MapColourFromText(header[4 + k]).value_or(0);
    map.colours = c;
  } else {
    // A MapData may be loaded again, and without the reset the colours of the previous map would
    // remain.
    map.colours.reset();
  }
  for (int n = 0; n < kMapPlaces; ++n)
    map.places[n] = PointOf(SplitCommaText(lines[1 + n])[0]).value_or(QPoint(0, 0));
  // The count grows with the lines beyond 65 but never drops below 11: 63 lines give max(11, -2) =
  // 11, 80 lines give 15.
  map.RarePictureCount = std::max(11, static_cast<int>(lines.size()) - 65);
}

void ReadMapPlace(MapData& map, const std::string& path, int n) {
  if (n < 0 || n >= kMapPlaces) return;
  ReadMapPlaceLines(map, MapFileLines(path), n);
}

// An index out of range or too few lines leave the previous place in the map. Field 3 is not
// copied.
void ReadMapPlaceLines(MapData& map, const std::vector<std::string>& lines, int n) {
  if (n < 0 || n >= kMapPlaces || static_cast<int>(lines.size()) <= n + 1) return;
  const std::vector<std::string> f = SplitCommaText(lines[1 + n]);
  auto field = [&](int k) { return k < static_cast<int>(f.size()) ? f[k] : std::string(); };
  map.placeIndex = n;
  map.title = field(1);
  map.region = field(2);
  map.phrase1 = field(4);
  map.phrase2 = field(5);
  map.story = field(6);
}

// Accepts a colour name in any case, a decimal number, or hexadecimal after "$" or "0x". The value
// is 0xBBGGRR, so "clRed", "$0000FF" and "255" all give 255.
std::optional<std::int32_t> MapColourFromText(const std::string& raw) {
  static const std::pair<const char*, std::int32_t> kNames[] = {
      {"clBlack", 0x000000},      {"clMaroon", 0x000080},  {"clGreen", 0x008000}, {"clOlive", 0x008080},
      {"clNavy", 0x800000},       {"clPurple", 0x800080},  {"clTeal", 0x808000},  {"clGray", 0x808080},
      {"clSilver", 0xC0C0C0},     {"clRed", 0x0000FF},     {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
      {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
      {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
      {"clLtGray", 0xC0C0C0},     {"clDkGray", 0x808080}};
  const std::string text = TrimBlanks(raw);
  for (const auto& [name, value] : kNames)
    if (QString::fromStdString(text).compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0)
      return value;
  std::string digits = text;
  bool negative = false;
  if (!digits.empty() && digits[0] == '-') {
    negative = true;
    digits.erase(0, 1);
  }
  int base = 10;
  if (!digits.empty() && digits[0] == '$') {
    base = 16;
    digits.erase(0, 1);
  } else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.erase(0, 2);
  }
  // Ten digits at most keep the sum far inside long long, even in hexadecimal, so the range checks
  // below see the true value.
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  long long v = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return std::nullopt;
    v = v * base + d;
  }
  if (negative) v = -v;
  if (base == 16 && v > 0xFFFFFFFFLL) return std::nullopt;
  if (base == 10 && (v < INT32_MIN || v > INT32_MAX)) return std::nullopt;
  // Going through uint32 lets eight hexadecimal digits use the top bit: "$FFFFFFFF" becomes -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

// The pictures of a map lie in a folder named after the map file without its extension: for
// "maps/Foo.txt" and "sea.png" it tries Foo/sea.bmp, then Foo/sea.jpg. If neither exists, the path
// with the name as given is returned unchecked, so the caller must allow for a missing file.
std::string FindMapPictureFile(const std::string& mapPicturesFolder, const std::string& mapFileSetting,
                               const std::string& name) {
  if (name.empty()) return {};
  std::string mapName = FileNameOf(mapFileSetting);
  const std::size_t dot = mapName.rfind('.');
  if (dot != std::string::npos) mapName.erase(dot);
  const std::string base = mapPicturesFolder + "/" + mapName + "/" + name;
  const std::string bmp = ChangeExtension(base, ".bmp");
  if (FileExists(bmp)) return bmp;
  const std::string jpg = ChangeExtension(base, ".jpg");
  if (FileExists(jpg)) return jpg;
  return base;
}

}  // namespace pm
