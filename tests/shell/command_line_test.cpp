#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kirlat {
namespace {

TEST(CommandLine, EmptyItemsCountAsNothing) {
  const char* argv[] = {"kirlat", "", "fromsw", "", "866", "my paper.tex", ""};
  EXPECT_EQ(ArgumentsOf(7, const_cast<char**>(argv)), (std::vector<std::string>{"fromsw", "866", "my paper.tex"}));
}

struct ParseCase {
  std::vector<std::string> arguments;
  std::optional<CommandLine::Action> action;  // nullopt: no conversion
  int codePage;
};

TEST(CommandLine, ExactlyThreeExactWordsNameAConversion) {
  using Action = CommandLine::Action;
  const ParseCase cases[] = {
      {{"fromsw", "866", "paper.tex"}, Action::kFromSW, 866},
      {{"fromsw", "1251", "/texts/my paper.tex"}, Action::kFromSW, 1251},
      {{"tosw", "1251", "paper.tex"}, Action::kToSW, 1251},
      {{"tosw", "866", "-x.tex"}, Action::kToSW, 866},
      {{"FROMSW", "866", "paper.tex"}, std::nullopt, 0},
      {{"fromsw", "855", "paper.tex"}, std::nullopt, 0},
      {{"fromsw", "cp866", "paper.tex"}, std::nullopt, 0},
      {{"fromsw", "0866", "paper.tex"}, std::nullopt, 0},
      {{"fromsw", "866 ", "paper.tex"}, std::nullopt, 0},
      {{"fromsw", "866", "/texts/"}, std::nullopt, 0},
      {{"fromsw", "866", "C:\\texts\\"}, Action::kFromSW, 866},  // a backslash is part of a name here
      {{"convert", "866", "paper.tex"}, std::nullopt, 0},
      {{"fromsw", "866"}, std::nullopt, 0},
      {{"fromsw", "866", "a.tex", "b.tex"}, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseCommandLine(c.arguments);
    ASSERT_EQ(parsed.has_value(), c.action.has_value()) << ::testing::PrintToString(c.arguments);
    if (!parsed) continue;
    EXPECT_EQ(parsed->action, *c.action);
    EXPECT_EQ(parsed->codePage, c.codePage);
    EXPECT_EQ(parsed->path, c.arguments[2]);
  }
}

}  // namespace
}  // namespace kirlat
