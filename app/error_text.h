#pragma once

#include <string>
#include <string_view>

namespace kirlat {

// The text of an error as the user sees it: the message, with a full stop added when its last
// byte is above '.' (so after letters, Cyrillic included, but not after ".", ")" or a blank).
std::string ErrorText(std::string_view message);

// The same text for a terminal, as one line: CR, LF and the other control bytes a broken escape may
// carry into a message are shown as \r, \n or \xNN.
std::string ErrorLine(std::string_view message);

}  // namespace kirlat
