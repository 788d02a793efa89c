#include "app/error_text.h"

#include <gtest/gtest.h>

namespace kirlat {
namespace {

struct TextCase {
  const char* message;
  const char* text;
  const char* line;
};

constexpr TextCase kCases[] = {
    {"File not found", "File not found.", "File not found."},
    {"I/O error 32", "I/O error 32.", "I/O error 32."},       // '2' is above '.'
    {"Done.", "Done.", "Done."},                              // no second full stop
    {"", "", ""},                                             // an empty box stays empty
    {"ends in a blank ", "ends in a blank ", "ends in a blank "},
    {"(in parentheses)", "(in parentheses)", "(in parentheses)"},
    {"slash/", "slash/.", "slash/."},                         // '/' is the first code above '.'
    {"dash-", "dash-", "dash-"},                              // '-' is below it
    {"\xD0\xBE\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0", "\xD0\xBE\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0.",
     "\xD0\xBE\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0."},  // bytes above 0x7F count as above '.'
    {"'$4\r\n' is not a valid integer value", "'$4\r\n' is not a valid integer value.",
     "'$4\\r\\n' is not a valid integer value."},
    {"'$\x01\x02\x7F' x", "'$\x01\x02\x7F' x.", "'$\\x01\\x02\\x7F' x."},
};

TEST(ErrorText, FullStopRuleAndOneLineForTerminals) {
  for (const auto& c : kCases) {
    EXPECT_EQ(ErrorText(c.message), c.text) << c.message;
    EXPECT_EQ(ErrorLine(c.message), c.line) << c.message;
  }
}

}  // namespace
}  // namespace kirlat
