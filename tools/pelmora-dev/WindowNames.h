#pragma once
// The windows' two names: the class that builds a window and the form name
// the window carries as its object name (the name the guide's tables, the
// help contexts, stored files and this driver's `shot` keys use).
#include <string>
#include <string_view>

class QWidget;

namespace pmdev {

// The form name of a window class ("MainWindow" → "TForm1"); empty when the
// class is not one of the program's forms.
std::string_view FormNameOfClass(std::string_view className);
// A `shot` or `layout` window name with its class part ("MainWindow.records")
// given as the form name ("TForm1.records"); other names as they are.
std::string ShotKeyOf(const std::string& name);
// The form name of a shown window, "pm::" before it as a class name is
// written ("pm::TFormFuncAssist"); the class name for other windows.
std::string QualifiedFormNameOf(const QWidget* window);

}  // namespace pmdev
