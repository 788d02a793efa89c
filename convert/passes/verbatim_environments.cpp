#include "convert/passes/verbatim_environments.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kirlat {

namespace {

constexpr std::string_view kBegin = "begin";
constexpr std::array<std::string_view, 3> kNames = {"verbatim", "verbatim*", "comment"};
constexpr std::size_t kLongestName = 9;

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The position of the first of two bytes in the text, its size where neither is there: by the
// library's search for each, which goes through long texts many bytes at a time.
std::size_t FirstOf(std::string_view text, char one, char other) {
  const void* const first = std::memchr(text.data(), one, text.size());
  const std::size_t limit = first ? static_cast<const char*>(first) - text.data() : text.size();
  const void* const second = std::memchr(text.data(), other, limit);
  return second ? static_cast<const char*>(second) - text.data() : limit;
}

}  // namespace

void VerbatimEnvironments::StartLine() { lineHoldsVerbatim_ = inside_; }

void VerbatimEnvironments::EndLine() {
  outside_ = Outside::kText;
  oddBackslashes_ = false;
  inComment_ = false;
  endMatched_ = 0;
}

// Outside an environment, a line without "\begin" leaves everything as it was, and most lines
// followed are such, with "\beta" or "\bf" in them.
bool VerbatimEnvironments::FollowLine(std::string_view line) {
  StartLine();
  if (!inside_ && line.find("\\begin") == std::string_view::npos) return false;
  Follow(line);
  EndLine();
  return lineHoldsVerbatim_;
}

void VerbatimEnvironments::Follow(std::string_view part) {
  while (!part.empty()) part.remove_prefix(inside_ ? FollowInside(part) : FollowOutside(part));
}

// Reads up to the end of the part or of an environment's beginning; returns how far it read.
std::size_t VerbatimEnvironments::FollowOutside(std::string_view part) {
  std::size_t at = 0;
  while (at < part.size() && !inside_ && !inComment_) {
    // Only a backslash or a "%" changes anything in plain text.
    if (outside_ == Outside::kText && !oddBackslashes_) at += FirstOf(part.substr(at), '\\', '%');
    if (at < part.size()) StepOutside(part[at++]);
  }
  return inComment_ ? part.size() : at;
}

void VerbatimEnvironments::StepOutside(char c) {
  switch (outside_) {
    case Outside::kControlName:
      if (matched_ < kBegin.size() && c == kBegin[matched_]) {
        ++matched_;
        return;
      }
      if (matched_ == kBegin.size() && !IsLetter(c)) {
        outside_ = Outside::kBeforeBrace;
        return StepOutside(c);
      }
      outside_ = Outside::kText;
      // A letter only goes on with the name.
      if (IsLetter(c)) return;
      break;
    case Outside::kBeforeBrace:
      if (IsBlankOrTab(c)) return;
      if (c == '{') {
        outside_ = Outside::kName;
        name_.clear();
        return;
      }
      outside_ = Outside::kText;
      break;
    case Outside::kName:
      if (c == '}' && std::find(kNames.begin(), kNames.end(), name_) != kNames.end()) return Begin();
      if (c != '}' && c != '\\' && c != '%' && name_.size() < kLongestName) {
        name_ += c;
        return;
      }
      outside_ = Outside::kText;
      if (c == '}') return;
      break;
    case Outside::kText:
      break;
  }
  if (c == '%' && !oddBackslashes_) {
    inComment_ = true;
  } else if (c == '\\') {
    oddBackslashes_ = !oddBackslashes_;
  } else {
    if (oddBackslashes_ && c == kBegin.front()) {
      outside_ = Outside::kControlName;
      matched_ = 1;
    }
    oddBackslashes_ = false;
  }
}

void VerbatimEnvironments::Begin() {
  inside_ = true;
  lineHoldsVerbatim_ = true;
  outside_ = Outside::kText;
  end_ = "\\end{" + name_ + "}";
  endMatched_ = 0;
}

// Reads up to the end of the part or of the environment; returns how far it read. No byte of the
// line that ends an environment but its first is a backslash, so where a byte breaks the match,
// only a backslash starts it again.
std::size_t VerbatimEnvironments::FollowInside(std::string_view part) {
  std::size_t at = 0;
  while (at < part.size()) {
    if (endMatched_ == 0) {
      const void* const backslash = std::memchr(part.data() + at, '\\', part.size() - at);
      if (!backslash) return part.size();
      at = static_cast<const char*>(backslash) - part.data();
    }
    const char c = part[at++];
    if (c == end_[endMatched_]) {
      if (++endMatched_ == end_.size()) {
        inside_ = false;
        endMatched_ = 0;
        return at;
      }
    } else {
      endMatched_ = c == '\\' ? 1 : 0;
    }
  }
  return at;
}

}  // namespace kirlat
