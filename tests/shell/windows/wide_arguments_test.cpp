#include "app/windows/wide_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kirlat {
namespace {

using Arguments = std::vector<std::string>;

TEST(WideArguments, ComeInUtf8WithoutTheEmptyItems) {
  wchar_t program[] = L"kirlat", empty[] = L"", action[] = L"fromsw", codePage[] = L"1251",
          cyrillic[] = L"мои статьи\\статья №1.tex", beyondTheBmp[] = L"\U0001F600.tex";
  wchar_t* argv[] = {program, empty, action, codePage, empty, cyrillic, beyondTheBmp, empty, nullptr};
  EXPECT_EQ(ArgumentsOf(8, argv), (Arguments{"fromsw", "1251", "мои статьи\\статья №1.tex", "\xF0\x9F\x98\x80.tex"}));
}

// Windows lets a name hold half of a pair of UTF-16 units, which UTF-8 has no form for.
TEST(WideArguments, AUnitOfNoPairBecomesTheReplacementCharacter) {
  wchar_t program[] = L"kirlat", name[] = L"a\xD800.tex";
  wchar_t* argv[] = {program, name, nullptr};
  EXPECT_EQ(ArgumentsOf(2, argv), (Arguments{"a\xEF\xBF\xBD.tex"}));
}

}  // namespace
}  // namespace kirlat
