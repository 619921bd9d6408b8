#pragma once
// The program's fonts: the font names that settings and layouts use
// ("ＭＳ ゴシック", "ＭＳ 明朝", ...) mapped onto the installed Japanese
// fonts, and text drawn unhinted.

namespace pm {

// Sets the fonts up, before the first text is measured. A name is mapped
// only where no installed face carries it already (a mapped name gets a
// list of fallback faces, which the toolkit sorts out of the whole font list
// for every size made of it). Waits for the helper of
// LoadFontConfigurationAhead, and takes its answers when it has them.
void SetUpProgramFonts();

// Starts the fonts' set-up on a helper thread, before the application
// object is made, so that the toolkit's own set-up and the splash go on
// meanwhile: it reads the font configuration and the font caches
// (fontconfig's first use), then, once the application object tells it
// that it exists (AskFontsAheadOfTheToolkit), asks the toolkit which of the
// program's font names an installed face carries. A second call does
// nothing; where no thread can be had, SetUpProgramFonts does it all.
void LoadFontConfigurationAhead();

// Called by the application object made with the fonts left to its caller,
// once it exists: the helper may ask the toolkit.
void AskFontsAheadOfTheToolkit();
// The helper is not to ask the toolkit (SetUpProgramFonts, or the
// application object at its end); waits for it to end.
void EndFontsAhead();

}  // namespace pm
