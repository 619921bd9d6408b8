#pragma once
// The world trip's sounds: a file of "画像と音声" when there is one, else
// the built-in sound.
#include <string>

namespace pm {

// "MapWalk.wav" / "MAPWALK": a step of the walk (not stopping a sound that
// plays, asynchronous).
void PlayMapWalkSound();
// "MapWalkStart.wav" / "MAPWALKSTART", started asynchronously; its length in
// milliseconds, for which the walk waits before its first step (so the
// sound plays as if synchronously while the program keeps running).
int PlayMapWalkStartSound();
// A sound played as if synchronously: started asynchronously, its length in
// milliseconds returned for the caller to wait (the file of "画像と音声"
// named `fileName`, else the built-in `resource`).
int PlayTripSoundHeld(const std::string& fileName, const std::string& resource);
// "KOKERU" (a character asked to talk) and "CHANGE" (the players' list).
void PlayTripEffect(const std::string& resource);

}  // namespace pm
