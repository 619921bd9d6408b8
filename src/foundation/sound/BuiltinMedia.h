#pragma once
// The program's own pictures and sounds, the ones a file of the same name in
// "画像と音声" can replace.
//
// Sounds are WAVE data made at build time by tools/make-sounds (mono, 16 bit,
// 22050 Hz), found by resource name ("TESTSEIKAI") or by number ("101").
// Pictures are drawn in code by the subsystem that owns them; each
// subsystem adds a provider for its names at start-up, and the first
// provider that knows a name draws it.
#include <QImage>
#include <functional>
#include <string>
#include <vector>

namespace pm {

// The WAVE bytes of a built-in sound; empty when there is none of that name.
const std::string& BuiltinWave(const std::string& resourceName);
// The names of every built-in sound.
std::vector<std::string> BuiltinWaveNames();

// A drawer of built-in pictures: a null image for a name it does not know.
using BuiltinPictureProvider = std::function<QImage(const std::string& resourceName)>;
// Adds a provider (the same `key` again replaces the earlier one, so a
// subsystem may add its provider at every start of a window).
void AddBuiltinPictureProvider(const std::string& key, BuiltinPictureProvider provider);
// The built-in picture of a name; a null image when no provider knows it.
QImage BuiltinPictureResource(const std::string& resourceName);

// The visible stand-in for a picture that is missing: a light frame with
// "NO PIC" in the middle.
QImage NoPicturePlaceholder(int width = 70, int height = 70);

}  // namespace pm
