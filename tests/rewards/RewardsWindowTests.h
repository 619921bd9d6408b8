#pragma once
// The window tests of the rewards, one file a window; RewardsWindows.cpp
// runs them in one application, in this order.

int RunNewsPageTests(int argc, char** argv);
int RunTitleAnimationTests(int argc, char** argv);
int RunRestTimePanelTests(int argc, char** argv);
int RunRouletteWindowTests(int argc, char** argv);
int RunGameDataWindowTests(int argc, char** argv);
