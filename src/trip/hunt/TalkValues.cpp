/*
 * Copies the talk settings between the chatter balloons and the player's stored state. Storing
 * takes the values as they are; loading limits the numbers to their ranges first, so a damaged
 * state cannot give unusable balloons. File names are not taken back from the state but resolved
 * again from the typed texts.
 */
#include "trip/hunt/TalkValues.h"

#include <algorithm>

namespace pm {

void StoreTalkValues(OperationStateValues& v, const ChatterBalloons& c) {
  const MainTalk& m = c.Main;
  v.MainTalkFileText = c.MainEditText;
  v.MainTalkFile = m.FileName;
  v.MainTalk.answerColour = m.Balloon.Flag;
  v.MainTalk.shown = m.Show;
  v.MainTalk.lines = m.LinesToLoad;
  // The balloon moves by a negative step, while the state keeps the speed positive.
  v.MainTalk.speed = -m.Step;
  v.MainTalk.fontSize = m.Balloon.FontSize;
  v.MainTalk.maxWidth = m.Balloon.Width;
  v.MainTalk.insideFrame = m.AnswerFrames;
  const MascotTalk& r = c.Ruma;
  v.MascotTalkFileText = c.RumaEditText;
  v.MascotTalkFile = r.FileName;
  // The first mascot balloon can stand for the others, because loading gives them all the same
  // values.
  v.MascotTalk.answerColour = r.Balloons[0].Flag;
  v.MascotTalk.frequency = r.Frequency;
  v.MascotTalk.lines = r.LinesToLoad;
  v.MascotTalk.displaySeconds = r.ShowSeconds;
  v.MascotTalk.fontSize = r.Balloons[0].FontSize;
  v.MascotTalk.maxWidth = r.Balloons[0].Width;
}

void LoadTalkValues(const OperationStateValues& v, ChatterBalloons& c, bool creating) {
  MainTalk& m = c.Main;
  m.Balloon.Flag = v.MainTalk.answerColour;
  m.Show = v.MainTalk.shown;
  m.LinesToLoad = std::clamp(v.MainTalk.lines, 1, 200);
  // A stored speed of 40 is limited to 30 and becomes a step of −30; a speed of 0 becomes −1, so
  // the text keeps moving.
  m.Step = -std::clamp(v.MainTalk.speed, 1, 30);
  m.Balloon.FontSize = std::clamp(v.MainTalk.fontSize, 1, 30);
  m.Balloon.Width = std::clamp(v.MainTalk.maxWidth, 100, 600);
  // The height is not stored; it follows from the limited width, 300 giving 150.
  m.Balloon.Height = m.Balloon.Width / 2;
  m.AnswerFrames = v.MainTalk.insideFrame;
  MascotTalk& r = c.Ruma;
  r.Frequency = std::clamp(v.MascotTalk.frequency, 0, 100);
  r.LinesToLoad = std::clamp(v.MascotTalk.lines, 1, 200);
  r.ShowSeconds = std::clamp(v.MascotTalk.displaySeconds, 1, 30);
  for (BalloonPicture& b : r.Balloons) {
    b.Flag = v.MascotTalk.answerColour;
    b.FontSize = std::clamp(v.MascotTalk.fontSize, 1, 30);
    b.Width = std::clamp(v.MascotTalk.maxWidth, 100, 600);
    b.Height = b.Width / 2;
  }
  // At the creation the typed files are not used: the standard files.
  if (!creating) {
    c.MainEditText = v.MainTalkFileText;
    c.RumaEditText = v.MascotTalkFileText;
  }
  m.FileName = c.ResolveChatterFilePath(ChatterEdit::Main, creating ? std::string() : c.MainEditText);
  r.FileName = c.ResolveChatterFilePath(ChatterEdit::Ruma, creating ? std::string() : c.RumaEditText);
}

}  // namespace pm
