#pragma once

#include <string_view>

namespace kirlat {

// Writes `text` to the descriptor with one write(2) call, which a terminal, a file or a pipe (up to
// PIPE_BUF bytes) takes whole: the lines of runs that share a stderr never mix. Only what the
// system did not take is written again. False when a write fails.
bool WriteWhole(int fd, std::string_view text);

}  // namespace kirlat
