/*
 * Serves built-in sounds from a table of WAVE bytes and built-in pictures from callbacks
 * registered at run time. The sounds are copied once into a map that both sound lookups share; a
 * picture request walks the provider list until one returns an image. An unknown name gives an
 * empty result, not an error.
 */
#include "foundation/sound/BuiltinMedia.h"

#include <QPainter>
#include <map>
#include <mutex>
#include <utility>

namespace pm {
namespace builtin_waves {
struct Entry {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};
extern const Entry kEntries[];
extern const std::size_t kCount;
}  // namespace builtin_waves

namespace {

// Built on the first call and unchanged afterwards, so references into the map stay valid. If a
// name occurs twice in the table, emplace keeps the first entry.
const std::map<std::string, std::string>& Waves() {
  static const std::map<std::string, std::string> waves = [] {
    std::map<std::string, std::string> m;
    for (std::size_t i = 0; i < builtin_waves::kCount; ++i) {
      const auto& e = builtin_waves::kEntries[i];
      m.emplace(e.name, std::string(reinterpret_cast<const char*>(e.data), e.size));
    }
    return m;
  }();
  return waves;
}

std::vector<std::pair<std::string, BuiltinPictureProvider>>& Providers() {
  static std::vector<std::pair<std::string, BuiltinPictureProvider>> providers;
  return providers;
}

}  // namespace

const std::string& BuiltinWave(const std::string& resourceName) {
  static const std::string none;
  const auto& waves = Waves();
  auto it = waves.find(resourceName);
  return it == waves.end() ? none : it->second;
}

std::vector<std::string> BuiltinWaveNames() {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : Waves()) names.push_back(name);
  return names;
}

// A replaced provider keeps its place in the list, so its precedence in BuiltinPictureResource
// does not change.
void AddBuiltinPictureProvider(const std::string& key, BuiltinPictureProvider provider) {
  for (auto& [k, p] : Providers()) {
    if (k == key) {
      p = std::move(provider);
      return;
    }
  }
  Providers().emplace_back(key, std::move(provider));
}

QImage BuiltinPictureResource(const std::string& resourceName) {
  if (resourceName.empty()) return {};
  // Providers are asked in the order they were added. One must not add another provider while
  // drawing, since growing the vector would invalidate this loop.
  for (const auto& [key, provider] : Providers()) {
    QImage image = provider(resourceName);
    if (!image.isNull()) return image;
  }
  return {};
}

QImage NoPicturePlaceholder(int width, int height) {
  // At least one pixel each way, because QPainter cannot draw on a null image.
  QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  image.fill(QColor(0xF4, 0xF4, 0xF4));
  QPainter p(&image);
  p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 1, Qt::DashLine));
  // A one-pixel outline reaches one pixel past the right and bottom of its rectangle, hence the
  // -1.
  p.drawRect(image.rect().adjusted(0, 0, -1, -1));
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  // At 70 by 70 this is min(17, 23) = 17 pixels; tiny pictures get 8.
  font.setPixelSize(std::max(8, std::min(width / 4, height / 3)));
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(0x90, 0x90, 0x90));
  p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("NO PIC"));
  return image;
}

}  // namespace pm
