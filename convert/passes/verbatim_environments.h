#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kirlat {

// The environments whose lines TeX takes as they stand rather than as TeX: verbatim, verbatim* and
// comment. An environment begins at a "\begin{verbatim}" (blanks and tabs may stand before the
// brace) outside a comment, its backslash not escaped by another, and ends at the first
// "\end{verbatim}" after it, wherever that stands, since inside the environment "%" and "\" are
// characters like any other. Followed through a text line by line, each line in as many parts as
// it comes in, so that a line of any length is followed in little memory.
class VerbatimEnvironments {
 public:
  void StartLine();
  void Follow(std::string_view part);
  void EndLine();

  // Inside an environment, where the text followed has come to.
  bool Inside() const { return inside_; }

  // The line followed so far started inside an environment or began one.
  bool LineHoldsVerbatim() const { return lineHoldsVerbatim_; }

  // Follows a whole line; returns LineHoldsVerbatim.
  bool FollowLine(std::string_view line);

 private:
  // Where the reading stands outside an environment: in text; in a control sequence's name, after
  // `matched_` letters of "begin"; after "\begin", before its brace; in the name inside the brace.
  enum class Outside { kText, kControlName, kBeforeBrace, kName };

  std::size_t FollowOutside(std::string_view part);
  std::size_t FollowInside(std::string_view part);
  void StepOutside(char c);
  void Begin();

  bool inside_ = false;
  bool lineHoldsVerbatim_ = false;
  // Outside: where the reading stands, whether the bytes read end in an odd run of backslashes, and
  // whether a comment has taken the rest of the line.
  Outside outside_ = Outside::kText;
  bool oddBackslashes_ = false;
  bool inComment_ = false;
  std::size_t matched_ = 0;
  std::string name_;
  // Inside: the line that ends the environment, and how much of it the bytes read end in.
  std::string end_;
  std::size_t endMatched_ = 0;
};

}  // namespace kirlat
