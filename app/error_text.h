#pragma once

#include <string>
#include <string_view>

namespace kirlat {

// The text of an error as the user sees it: the message, with a full stop added when its last
// byte is above '.' (so after letters, Cyrillic included, but not after ".", ")" or a blank).
std::string ErrorText(std::string_view message);

}  // namespace kirlat
