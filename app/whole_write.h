#pragma once

#include <string>
#include <string_view>

namespace kirlat {

// Writes `text`, UTF-8, to the descriptor (1 or 2) with one call, so that the lines of runs that
// share a stderr never mix: write(2), which a terminal, a file or a pipe (up to PIPE_BUF bytes)
// takes whole; on Windows WriteConsoleW in UTF-16 when the descriptor is a console, so that its
// Cyrillic letters show whatever the console's code page, and WriteFile with the bytes otherwise.
// Only what the system did not take is written again. False when a write fails.
bool WriteWhole(int fd, std::string_view text);

// The system's words for why the last WriteWhole that returned false failed ("No space left on
// device"), for a message that says so.
std::string WriteFailureWords();

}  // namespace kirlat
