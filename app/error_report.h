#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace kirlat {

// The caption of every error box, and the name under which the program shows up on the desktop.
inline constexpr const char* kApplicationTitle = "Kirlat";

// Shows the error in a modal box: caption "Kirlat", the stop icon, one OK button, and the message
// with the full-stop rule of ErrorText. Returns when the user has closed the box.
void ReportError(const std::exception& error);

// The same for the conversion of one of several files: the message follows the file's name.
void ReportError(const QString& fileName, const std::exception& error);

// Runs one event handler. An error that leaves it ends the handler, is shown by ReportError, and
// the program goes on: no error may travel into Qt's event processing.
void RunGuarded(const std::function<void()>& handler);

// The same for a handler that converts one of several files, named in its error box.
void RunGuarded(const QString& fileName, const std::function<void()>& handler);

}  // namespace kirlat
