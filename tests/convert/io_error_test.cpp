// The messages of the numbers users know from them ("I/O error 32"), on every platform.

#include "convert/files/error_numbers.h"

#include <gtest/gtest.h>

#include <string>

namespace kirlat {
namespace {

// The message follows from the number alone.
TEST(IoError, MessagesByNumber) {
  const std::pair<int, const char*> messages[] = {
      {2, "File not found"}, {3, "Invalid filename"}, {4, "Too many open files"}, {5, "File access denied"},
      {32, "I/O error 32"},  {1, "I/O error 1"},      {31, "I/O error 31"},
  };
  for (const auto& [number, message] : messages) EXPECT_EQ(IoErrorMessage(number), message) << number;
}

}  // namespace
}  // namespace kirlat
