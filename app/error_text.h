#pragma once

#include <string>
#include <string_view>

namespace kirlat {

// The text of an error as the user sees it: the message, with a full stop added when its last
// byte is above '.' (so after letters, Cyrillic included, but not after ".", ")" or a blank).
std::string ErrorText(std::string_view message);

// Text for a terminal, kept on one line: CR, LF and the other control bytes (which a broken escape
// may carry into a message, or a file name may hold) are shown as \r, \n or \xNN.
std::string OneLine(std::string_view text);

// ErrorText, on one line.
std::string ErrorLine(std::string_view message);

}  // namespace kirlat
