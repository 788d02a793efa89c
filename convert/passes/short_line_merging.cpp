#include "convert/passes/short_line_merging.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "convert/passes/byte_blocks.h"
#include "convert/passes/control_words.h"
#include "convert/passes/verbatim_environments.h"

namespace kirlat {

std::size_t LastSpacePos(std::string_view line) { return line.rfind(' ') + 1; }

namespace {

constexpr auto npos = std::string_view::npos;

// The most bytes that two lines joined can hold: a UTF-8 character takes at most four. A longer
// line is never joined, neither to the line before it nor to the line after it, so nothing of it
// needs to be held but its start and its end.
constexpr std::size_t kJoinable = 4 * kMergeLimit;

// The most bytes that a line held whole may have, and the most of its leading blanks and of the
// rest that the reader keeps of a longer one: one more than kJoinable, so that whatever is kept of
// a longer line is still too long to be joined after a blank, and the rest after a "%".
constexpr std::size_t kHeld = kMergeHeld;
static_assert(kHeld == kJoinable + 1);

// A line, the position of its first "%" (npos if none), how many bytes may be read from its start
// (at least its length, more where the input's buffer holds the line), and whether a lone LF ended
// it: the first line's end decides the result's. A line longer than kHeld is outsized: it starts
// with more blanks than `text` holds, which the reader counts, or it continues past `text` in the
// reader, or both. Kept to five words, which the merge's loop holds in registers.
struct Line {
  std::string_view text;
  std::size_t sign;
  std::size_t readable;
  bool endsInLf;  // for a line that continues, told by the reader once it has been read
  bool continues = false;
  bool skipsBlanks = false;  // the reader tells how many, until it reads the next line
  // Inside a verbatim environment or beginning one, and so written as it stands. Of a line that
  // continues, only whether it starts inside one: the reader tells the rest once it has been read.
  bool verbatim = false;

  bool Outsized() const { return skipsBlanks || continues; }

  // The line made up anew, in place of its text and of the blanks before it: field by field, so
  // that the merge's loop keeps its line in registers rather than copying it whole.
  void Replace(std::string_view with) {
    text = with;
    sign = with.find('%');
    readable = with.size();
    skipsBlanks = false;
    verbatim = false;
  }
};

// Eight bytes of text at a time, in one number: most lines of a decoded SW document are a few bytes
// long, where a library search for the line's end, and another for its "%", spend more on their
// calls and set-up than on the bytes.
namespace words {

constexpr std::size_t kSize = sizeof(std::uint64_t);
constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;

// The first byte of the text in the lowest bits, whatever the machine's order: Matches is exact
// only from the lowest bits up.
std::uint64_t Load(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, kSize);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// The high bit set in the first byte of the word that equals `byte`, if there is one; bits above
// it may be set too, but the lowest one set is always exact.
std::uint64_t Matches(std::uint64_t word, char byte) {
  const std::uint64_t differences = word ^ (kOnes * static_cast<unsigned char>(byte));
  return (differences - kOnes) & ~differences & kHighBits;
}

// The position in its word of the byte that the lowest bit of Matches stands for; the word's size
// if none is set.
std::size_t FirstMatch(std::uint64_t matches) { return static_cast<std::size_t>(std::countr_zero(matches)) / 8; }

// The high bit set in each byte of the word that equals `byte`, and in no other: exact from the
// highest bits down too, where Matches is not.
std::uint64_t ExactMatches(std::uint64_t word, char byte) {
  const std::uint64_t differences = word ^ (kOnes * static_cast<unsigned char>(byte));
  return ~(((differences & ~kHighBits) + ~kHighBits) | differences) & kHighBits;
}

// The position in its word of the last byte that ExactMatches found; some must have been.
std::size_t LastMatch(std::uint64_t matches) { return static_cast<std::size_t>(63 - std::countl_zero(matches)) / 8; }

// Matches for CR and LF at once: the lowest bit set is the first line end's, exact as each is.
std::uint64_t LineEnds(std::uint64_t word) { return Matches(word, '\r') | Matches(word, '\n'); }

// Where a line end may stand, in half the work of LineEnds: the high bit set in the first byte of
// the word that is CR or below, LF among them, and exact as Matches is. A tab or another control
// byte found before the line end sends the caller to look again; lines of text hold next to none.
std::uint64_t LineEndsOrBelow(std::uint64_t word) {
  constexpr unsigned char kBound = '\r' + 1;
  return (word - kOnes * kBound) & ~word & kHighBits;
}

}  // namespace words

// The position of the first CR or LF in the text; its size if there is none.
std::size_t LineEndIn(std::string_view text) {
  std::size_t at = 0;
  for (; at + words::kSize <= text.size(); at += words::kSize) {
    const std::uint64_t word = words::Load(text.data() + at);
    if (words::LineEndsOrBelow(word) == 0) continue;
    if (const std::uint64_t ends = words::LineEnds(word); ends != 0) return at + words::FirstMatch(ends);
  }
  while (at < text.size() && text[at] != '\r' && text[at] != '\n') ++at;
  return at;
}

// The bytes of the word that continue a UTF-8 character: those with their high bit set and the next
// one clear, summed by one multiplication. The machine's own bit count is not one the build may
// assume, and the library's stands in for it with a call.
std::size_t ContinuingBytes(std::uint64_t word) {
  const std::uint64_t flags = (word & ~(word << 1) & words::kHighBits) >> 7;
  return static_cast<std::size_t>((flags * words::kOnes) >> 56);
}

// The characters of a UTF-8 text, counted eight bytes at a time. `readable` is how many bytes may be
// read from the text's start, at least its size: where a word past its end may be read, its last
// bytes are counted in one word rather than one by one. Most lines joined are a few bytes long.
std::size_t Utf8Characters(std::string_view text, std::size_t readable) {
  std::size_t continuing = 0;
  std::size_t at = 0;
  for (; at + words::kSize <= text.size(); at += words::kSize) continuing += ContinuingBytes(words::Load(text.data() + at));
  const std::size_t rest = text.size() - at;
  if (rest > 0 && at + words::kSize <= readable) {
    const std::uint64_t kept = (std::uint64_t{1} << (8 * rest)) - 1;
    continuing += ContinuingBytes(words::Load(text.data() + at) & kept);
  } else {
    for (; at < text.size(); ++at) continuing += (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
  }
  return text.size() - continuing;
}

// Where the lines of 64 bytes of text end, and where their "%" stand: bit i for byte i. A line ends
// at a CR, at an LF but the one of a CR LF, and not at the last byte, where what follows is unknown.
struct LineMarks {
  static constexpr std::size_t kBytes = 64;

  std::uint64_t ends;
  std::uint64_t lfs;
  std::uint64_t signs;
  std::uint64_t continuing;  // bytes that continue a UTF-8 character, where they are asked for
  // Line ends, bit i for the line that ends at byte i: of the lines with a backslash before a "b",
  // which may begin a verbatim environment, and of those that the loop of usual joins leaves to
  // Next, these and the lines that end in "%" after a word with a backslash, which may be a
  // control word.
  std::uint64_t beginLines;
  std::uint64_t stops;
};

template <typename Block>
LineMarks MarksOf(const char* text, bool continuing) {
  std::uint64_t crs = 0, lfs = 0, signs = 0, continuingBytes = 0, backslashes = 0, bees = 0, blanks = 0;
  for (std::size_t at = 0; at < LineMarks::kBytes; at += Block::kSize) {
    const Block block = Block::Load(text + at);
    crs |= std::uint64_t{block.Equal('\r')} << at;
    lfs |= std::uint64_t{block.Equal('\n')} << at;
    signs |= std::uint64_t{block.Equal('%')} << at;
    backslashes |= std::uint64_t{block.Equal('\\')} << at;
    bees |= std::uint64_t{block.Equal('b')} << at;
    blanks |= std::uint64_t{block.Equal(' ')} << at;
    if (continuing) continuingBytes |= std::uint64_t{block.Continuing()} << at;
  }
  constexpr std::uint64_t kAllButLast = ~std::uint64_t{0} >> 1;
  const std::uint64_t ends = (crs | (lfs & ~(crs << 1))) & kAllButLast;
  // Added to the bytes other than those that part them, a byte's bit carries up to the end of its
  // part, and no further: the ends of the parts with such a byte in them. A line marked ends before
  // the last byte, so the "b" after a backslash of it is among the 64.
  const auto partsWith = [](std::uint64_t bytes, std::uint64_t ends) { return (~ends + bytes) & ends; };
  const std::uint64_t beginLines = partsWith(backslashes & (bees >> 1), ends);
  const std::uint64_t lastWordsWithBackslash = partsWith(backslashes, ends | blanks) & ends;
  return {ends, lfs, signs, continuingBytes, beginLines, beginLines | (lastWordsWithBackslash & (signs << 1))};
}

// The bits set, by halves, quarters and so on: the machine's own count is not one the build may
// assume, and the library's stands in for it with a call.
std::size_t BitsSet(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555;
  bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<std::size_t>((bits * words::kOnes) >> 56);
}

// What the marks tell of a line that starts at `start` and ends at `end`, the first end marked
// from `start` on: the place of its first "%", `end` or past where it has none; where the next line
// starts, past the LF of a CR LF, which the marks never leave for the next ones; and its UTF-8
// characters.
std::size_t FirstSignFrom(std::uint64_t signs, std::size_t start) {
  return static_cast<std::size_t>(std::countr_zero(signs & (~std::uint64_t{0} << start)));
}
std::size_t NextLineStart(std::uint64_t lfs, std::size_t end) {
  return end + 1 + ((lfs >> (end + 1)) & ~(lfs >> end) & 1);
}
std::size_t CharactersBetween(std::uint64_t continuing, std::size_t start, std::size_t end) {
  return end - start - BitsSet(continuing & ((std::uint64_t{1} << end) - (std::uint64_t{1} << start)));
}

// Inlined in its caller, which is called once for many lines, and the blocks looked at in one way
// or the other by a branch that always goes the same way.
[[gnu::always_inline]] inline LineMarks Marks(const char* text, bool continuing) {
#if defined(__x86_64__)
  if (!portableBlocks) return MarksOf<Sse2Block>(text, continuing);
#endif
  return MarksOf<PortableBlock>(text, continuing);
}

class LineBuffer;
struct LineEnd;

// The lines of the input, looked at where the input holds them: the ends and the "%" of the lines
// in 64 bytes are marked at once, and each line is then found from the marks alone, with no branch
// on where it ends and no wait for a byte loaded at its end; the input is told how far the lines
// read went only once the marks are used up. A line is copied only as the merge joins it or keeps
// it. A line ends at CR LF, at a lone CR or at a lone LF, as TeX reads lines; a line that the buffer
// does not hold whole, with the byte after its end, or that is longer than kHeld, is gathered into
// a string, as much of it as the string may hold: the rest is read by Rest.
class LineReader {
 public:
  LineReader(TextInput& input, MergeCounting counting)
      : input_(input), countsCharacters_(counting == MergeCounting::kUtf8Characters) {}

  bool AtEndOfText() {
    if (ends_ != 0) return false;
    Catch();
    return input_.AtEndOfText();
  }

  // The next line; it lasts until the next call. Inlined, and the rarer lines kept out of line, so
  // that the marks stay in registers across the merge's loop and a call per line is saved.
  [[gnu::always_inline]] Line Next() {
    if (ends_ == 0 && !Mark()) return LongLine();
    const std::size_t start = start_;
    const std::size_t end = static_cast<std::size_t>(std::countr_zero(ends_));
    ends_ &= ends_ - 1;
    const std::size_t sign = FirstSignFrom(signs_, start);
    start_ = NextLineStart(lfs_, end);
    if (countsCharacters_) characters_ = CharactersBetween(continuing_, start, end);
    const std::string_view text(marked_ + start, end - start);
    const bool verbatim = (verbatim_.Inside() || ((beginLines_ >> end) & 1) != 0) && FollowVerbatim(text);
    return {text, sign < end ? sign - start : npos, readable_ - start, ((lfs_ >> end) & 1) != 0, false, false, verbatim};
  }

  // Joins to `current` the lines that follow it in the marks, as JoinIfShort would, for as long as
  // each join is the usual one, and where a line is too long to join, writes `current` and starts
  // the next from that line, with the piece of a broken word moved to its front, as the merge's
  // loop would, where the line made up so is again one that the usual joins go on from. The first
  // line that is not so is left to Next.
  template <MergeCounting kCounting>
  void MergeUsualLines(LineBuffer& current, std::size_t& characters, std::size_t& sign, TextOutput& output,
                       const LineEnd& lineEnd);

  // The rest of a line that continues, a part at a time, moving past it; empty once the line has
  // ended, its end then read (LastEndWasLf tells which it was).
  std::string_view Rest() {
    const std::string_view text = input_.Peek();
    const std::size_t end = LineEndIn(text);
    if (end > 0) {
      input_.Skip(end);
      verbatim_.Follow(text.substr(0, end));
      return text.substr(0, end);
    }
    lastEndWasLf_ = SkipLineEnd();
    verbatim_.EndLine();
    return {};
  }

  bool LastEndWasLf() const { return lastEndWasLf_; }

  // Whether the last line read, once read to its end, is inside a verbatim environment or begins one.
  bool LastLineIsVerbatim() const { return verbatim_.LineHoldsVerbatim(); }

  // The UTF-8 characters of the last line read, where the limit counts them: apart from the line,
  // which the merge's loop then still holds in registers.
  std::size_t Characters() const { return characters_; }

  // The blanks that start the last line read and that its text does not hold.
  std::size_t SkippedBlanks() const { return skippedBlanks_; }

 private:
  // Follows the environments through a line held whole; returns whether it is verbatim. Kept out of
  // line: most lines need not be followed, being outside an environment with no "\b" in them.
  [[gnu::noinline]] bool FollowVerbatim(std::string_view line) { return verbatim_.FollowLine(line); }

  // Tells the input how far the lines read went, for what reads it other than the marks.
  void Catch() {
    input_.Skip(start_);
    start_ = 0;
  }

  // Marks the lines from where the last one read ended: false where the buffer holds too few bytes
  // to mark, or no line end in them.
  [[gnu::noinline]] bool Mark() {
    Catch();
    const std::string_view buffered = input_.Peek(LineMarks::kBytes);
    if (buffered.size() < LineMarks::kBytes) return false;
    const LineMarks marks = Marks(buffered.data(), countsCharacters_);
    marked_ = buffered.data();
    readable_ = buffered.size();
    ends_ = marks.ends;
    lfs_ = marks.lfs;
    signs_ = marks.signs;
    continuing_ = marks.continuing;
    beginLines_ = marks.beginLines;
    stops_ = marks.stops;
    return ends_ != 0;
  }

  // The line of `end` bytes at `text`, where the buffer holds it and the byte after its end.
  Line Take(const char* text, std::size_t end, std::size_t sign, std::size_t readable) {
    input_.Skip(end + 1 + (std::memcmp(text + end, "\r\n", 2) == 0 ? 1 : 0));
    Line line{std::string_view(text, end), sign < end ? sign : npos, readable, text[end] == '\n'};
    if (countsCharacters_) characters_ = Utf8Characters(line.text, readable);
    if (verbatim_.Inside() || line.text.find("\\b") != npos) line.verbatim = FollowVerbatim(line.text);
    return line;
  }

  // A line too long for the marks, or one near the end of the buffer.
  [[gnu::noinline]] Line LongLine() {
    const std::string_view buffered = input_.Peek();
    const char* const text = buffered.data();
    std::size_t sign = npos;
    // The words where a line held whole can end, and no more: one bound, like the buffer's.
    const std::size_t scanned = std::min(buffered.size(), kHeld + words::kSize);
    for (std::size_t at = 0; at + words::kSize <= scanned; at += words::kSize) {
      const std::uint64_t word = words::Load(text + at);
      if (const std::uint64_t signs = words::Matches(word, '%'); signs != 0 && sign == npos)
        sign = at + words::FirstMatch(signs);
      if (words::LineEndsOrBelow(word) == 0) continue;
      const std::uint64_t ends = words::LineEnds(word);
      if (ends == 0) continue;
      const std::size_t end = at + words::FirstMatch(ends);
      if (end > kHeld || end + 1 >= buffered.size()) break;
      return Take(text, end, sign, buffered.size());
    }
    return Gathered();
  }

  // Up to kHeld of the line's leading blanks and up to kHeld bytes of the rest: the whole line
  // where it has no more, an outsized line otherwise.
  Line Gathered() {
    const std::size_t blanks = SkipBlanks();
    spill_.assign(std::min(blanks, kHeld), ' ');
    const std::size_t kept = spill_.size();
    for (std::string_view text = input_.Peek(); !text.empty(); text = input_.Peek()) {
      const std::size_t room = kHeld - (spill_.size() - kept);
      // One byte past the room tells whether the line goes on past it.
      const std::string_view looked = text.substr(0, room + 1);
      const std::size_t end = LineEndIn(looked);
      if (end == looked.size()) {
        const std::size_t taken = std::min(room, looked.size());
        spill_.append(looked.substr(0, taken));
        input_.Skip(taken);
        if (taken == room && looked.size() > room) return Gathering(blanks - kept, true, false);
        continue;
      }
      spill_.append(looked.substr(0, end));
      input_.Skip(end);
      return Gathering(blanks - kept, false, SkipLineEnd());
    }
    return Gathering(blanks - kept, false, false);
  }

  // A line that continues is followed on as Rest reads it.
  Line Gathering(std::size_t skippedBlanks, bool continues, bool endsInLf) {
    skippedBlanks_ = skippedBlanks;
    const bool startsInside = verbatim_.Inside();
    verbatim_.StartLine();
    verbatim_.Follow(spill_);
    if (!continues) verbatim_.EndLine();
    Line line{spill_,      spill_.find('%'),       spill_.size(), endsInLf, continues, skippedBlanks != 0,
              continues ? startsInside : verbatim_.LineHoldsVerbatim()};
    if (countsCharacters_) characters_ = Utf8Characters(spill_, spill_.size());
    return line;
  }

  // Moves past the blanks at the position, however many; returns how many.
  std::size_t SkipBlanks() {
    std::size_t blanks = 0;
    for (std::string_view text = input_.Peek(); !text.empty(); text = input_.Peek()) {
      const std::size_t run = std::min(text.find_first_not_of(' '), text.size());
      blanks += run;
      input_.Skip(run);
      if (run < text.size()) break;
    }
    return blanks;
  }

  // Moves past the line end at the position, if there is one; returns whether it was a lone LF.
  bool SkipLineEnd() {
    const std::string_view text = input_.Peek();
    if (text.empty()) return false;
    input_.Skip(1);
    if (text[0] == '\n') return true;
    if (input_.Peek().starts_with('\n')) input_.Skip(1);
    return false;
  }

  TextInput& input_;
  // The marks of the bytes at `marked_`, of which the lines before `start_` have been read.
  const char* marked_ = nullptr;
  std::size_t readable_ = 0;  // from `marked_`
  std::size_t start_ = 0;
  std::uint64_t ends_ = 0;  // of the lines not yet read
  std::uint64_t lfs_ = 0;
  std::uint64_t signs_ = 0;
  std::uint64_t continuing_ = 0;
  std::uint64_t beginLines_ = 0;
  std::uint64_t stops_ = 0;
  const bool countsCharacters_;
  std::size_t characters_ = 0;
  std::string spill_;
  bool lastEndWasLf_ = false;
  std::size_t skippedBlanks_ = 0;
  VerbatimEnvironments verbatim_;
};

// A line end as written: both of its bytes are always copied, a copy of a size known beforehand
// being cheaper than a call, and `size` of them kept.
struct LineEnd {
  char bytes[2];
  std::size_t size;
};

constexpr LineEnd kCrLf{{'\r', '\n'}, 2};
constexpr LineEnd kLf{{'\n', '\n'}, 1};

// The line being made up. Most lines joined to it are a few bytes long, where a library copy of
// each costs more than its bytes: such a line goes in as one block of a fixed size, read from the
// input's buffer past the line's end and written into room kept past the line being made up.
class LineBuffer {
 public:
  LineBuffer() : bytes_(new char[capacity_]) {}

  std::string_view View() const { return {bytes_.get(), size_}; }
  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  char Last() const { return bytes_[size_ - 1]; }
  void Truncate(std::size_t size) { size_ = size; }
  void Clear() { size_ = 0; }

  // For a loop that appends many short lines itself, keeping the size in a register rather than in
  // the buffer, which every byte written there might change for all that the compiler knows: the
  // bytes, the room for them, and then the size that the loop ends with.
  char* Bytes() { return bytes_.get(); }
  std::size_t Capacity() const { return capacity_; }
  void Resize(std::size_t size) { size_ = size; }

  // The line followed by `end`, to be written in one piece.
  std::string_view Ended(const LineEnd& end) {
    Reserve(size_ + sizeof end.bytes);
    std::memcpy(bytes_.get() + size_, end.bytes, sizeof end.bytes);
    return {bytes_.get(), size_ + end.size};
  }

  void Append(const Line& line) {
    const std::size_t count = line.text.size();
    if (count <= kBlock && line.readable >= kBlock && capacity_ - size_ >= kBlock) {
      std::memcpy(bytes_.get() + size_, line.text.data(), kBlock);
    } else {
      Reserve(size_ + count);
      std::memcpy(bytes_.get() + size_, line.text.data(), count);
    }
    size_ += count;
  }

  // The bytes that a short line takes in one copy.
  static constexpr std::size_t kBlock = 16;

 private:
  void Reserve(std::size_t size) {
    if (size <= capacity_) return;
    while (capacity_ < size) capacity_ *= 2;
    std::unique_ptr<char[]> larger(new char[capacity_]);
    std::memcpy(larger.get(), bytes_.get(), size_);
    bytes_ = std::move(larger);
  }

  std::size_t capacity_ = 256;
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
};

// The first "%" that starts a comment: one not escaped by an odd run of backslashes before it.
// `sign` is the first "%" that could be one, or npos: the caller knows where the comment signs
// can begin, and where the first "%" from there stands. Looked for sign by sign, since most lines
// hold none or one.
std::size_t FirstCommentSign(std::string_view line, std::size_t sign) {
  for (std::size_t at = sign; at != npos; at = line.find('%', at + 1)) {
    std::size_t backslashes = 0;
    while (backslashes < at && line[at - 1 - backslashes] == '\\') ++backslashes;
    if (backslashes % 2 == 0) return at;
  }
  return npos;
}

// Does the line end in a blank or "%" that breaks a line of text, rather than one inside a comment?
// `sign` is as for FirstCommentSign. Inlined: it is asked of nearly every line, and its usual
// answer costs less than a call.
[[gnu::always_inline]] inline bool EndsShort(std::string_view line, std::size_t sign) {
  if (line.empty()) return false;
  // The usual line broken at a "%": its only one, the last byte, after a byte other than a backslash.
  if (sign == line.size() - 1 && sign > 0 && line[sign - 1] != '\\') return true;
  if (line.back() == ' ') return FirstCommentSign(line, sign) == npos;
  return line.back() == '%' && FirstCommentSign(line, sign) == line.size() - 1;
}

// TeX reads a tab as a blank, and skips both alike at the start of a line.
bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// The blanks and tabs that a line starts with, which TeX skips there.
std::size_t LeadingBlanks(std::string_view line) {
  std::size_t blanks = 0;
  while (blanks < line.size() && IsBlankOrTab(line[blanks])) ++blanks;
  return blanks;
}

// An empty line or one of blanks and tabs alone: a paragraph break for TeX, which a join or a moved
// piece would take away.
bool IsBlank(std::string_view line) { return LeadingBlanks(line) == line.size(); }

// Is there more than blanks and tabs before the line's last byte? Where there is not, the line is
// blank, a paragraph break, or a "%" after blanks alone, which TeX reads as nothing but would read
// as a break without its "%". Looked at from the front, where a line of text seldom has a blank.
bool HoldsTextBeforeItsEnd(std::string_view line) {
  return line.size() >= 2 && (!IsBlankOrTab(line.front()) || !IsBlank(line.substr(0, line.size() - 1)));
}

// A blank, as a line to append.
constexpr Line kBlankLine{" ", npos, 1, false};

// Whether the text holds at most the limit's characters. A UTF-8 character takes one to four bytes,
// so the bytes alone decide most texts.
bool WithinLimit(std::string_view text, MergeCounting counting) {
  if (text.size() <= kMergeLimit) return true;
  if (counting == MergeCounting::kBytes || text.size() > kJoinable) return false;
  return Utf8Characters(text, text.size()) <= kMergeLimit;
}

// Joins `next` to the end of `current`, which holds text before its end, where `current` ends a
// line of text in a blank or "%" and the two fit within the limit. After a "%" the "%" goes, and so
// do the blanks and tabs that start `next`, which TeX skips at the start of a line but would read
// in the middle of one; a blank takes the place of the "%" after a control word, or the lines stay
// apart, as JoinAtSign tells. After a blank `next` is joined whole, its blanks read as one with that
// blank. A blank line is never joined: it is a paragraph break; nor is a verbatim line, nor one
// that continues past what the reader holds. Returns whether it joined; `sign` follows `current`.
// The limit is tested first: most lines that end short are too long to join.
template <MergeCounting kCounting>
bool JoinIfShort(LineBuffer& current, std::size_t& characters, std::size_t& sign, const Line& next,
                 std::size_t nextCharacters) {
  const bool atSign = current.Last() == '%';
  const std::size_t blanks = LeadingBlanks(next.text);
  // Chosen without a branch: blanks and "%" alternate at the ends of lines as the text has them,
  // where a guess that is wrong on every other line costs more than the choice.
  const std::size_t dropped = blanks & -static_cast<std::size_t>(atSign);
  const std::string_view part(next.text.data() + dropped, next.text.size() - dropped);
  const std::size_t bytes = current.Size() + part.size();
  constexpr bool kCounts = kCounting == MergeCounting::kUtf8Characters;
  // The blanks dropped are a character each.
  const std::size_t length = kCounts ? characters + nextCharacters - dropped : bytes;
  if (length > kMergeLimit || (kCounts && bytes > kJoinable) || blanks == next.text.size() || next.verbatim ||
      next.continues || !EndsShort(current.View(), sign))
    return false;
  const SignJoin join =
      atSign ? JoinAtSign(current.View().substr(0, current.Size() - 1), part, kCounting) : SignJoin::kAsItStands;
  if (join == SignJoin::kApart) return false;
  current.Truncate(current.Size() - atSign);
  if (join == SignJoin::kWithBlank) current.Append(kBlankLine);
  sign = next.sign == npos ? npos : current.Size() + next.sign - dropped;
  current.Append({part, npos, next.readable - dropped, next.endsInLf});
  // The "%" that went was one character.
  if (kCounts) characters = length - (join == SignJoin::kAsItStands && atSign);
  return true;
}

// What the last byte of a line tells of how it may end short: kBlankEnd for a blank, kSignEnd for
// a "%", 0 for any other byte. Read from a table rather than compared, so that the compiler keeps no
// branch on it: blanks and "%" alternate at the ends of lines as the text has them.
constexpr unsigned kBlankEnd = 1, kSignEnd = 2;
constexpr auto kLineEndings = [] {
  std::array<unsigned char, 256> endings{};
  endings[' '] = kBlankEnd;
  endings['%'] = kSignEnd;
  return endings;
}();

// Does a line made up of `size` bytes, with its first "%" that could start a comment at `sign`,
// end short in the usual way: after a blank with no "%" before it, or at its only "%", after a
// byte other than a backslash? Told from its last two bytes by one comparison, with no branch.
bool EndsShortUsually(char last, char beforeLast, std::size_t size, std::size_t sign) {
  const std::size_t ending = kLineEndings[static_cast<unsigned char>(last)];
  const std::size_t atSign = (ending / kSignEnd) & std::size_t{beforeLast != '\\'};
  // npos + 1 is 0: no "%" at all after a blank.
  return ((sign + 1 == (size & -atSign)) & ((ending & kBlankEnd) | atSign)) != 0;
}

// The position of the last blank among the last kPieceRoom bytes of the text, npos if there is none
// among them: the blank before the piece of a word broken at a "%", which is seldom more than a few
// bytes away, found a word at a time from the end rather than by a library call.
constexpr std::size_t kPieceRoom = 32;

std::size_t LastBlankNearTheEnd(const char* text, std::size_t size) {
  const std::size_t floor = size > kPieceRoom ? size - kPieceRoom : 0;
  std::size_t at = size;
  for (; at >= floor + words::kSize; at -= words::kSize) {
    if (const std::uint64_t blanks = words::ExactMatches(words::Load(text + at - words::kSize), ' '); blanks != 0)
      return at - words::kSize + words::LastMatch(blanks);
  }
  while (at > floor)
    if (text[--at] == ' ') return at;
  return npos;
}

// Does the line end in a "%" after a word with a backslash in it, which may be a control word's?
// Looked at a word of bytes at a time from the end, where the word's blank is seldom far.
bool EndsInWordWithBackslash(std::string_view line) {
  std::size_t at = line.size() - 1;
  for (; at >= words::kSize; at -= words::kSize) {
    const std::uint64_t word = words::Load(line.data() + at - words::kSize);
    const std::uint64_t blanks = words::ExactMatches(word, ' '), backslashes = words::ExactMatches(word, '\\');
    // The highest bit set is the last byte's: a backslash after the last blank sets a higher one.
    if (backslashes > blanks) return true;
    if (blanks != 0) return false;
  }
  while (at > 0) {
    const char c = line[--at];
    if (c == '\\') return true;
    if (c == ' ') return false;
  }
  return false;
}

// Does the line end in a "%" after a control word? Only a letter before the "%" may end one, told
// inline; the rest, seldom asked, out of line.
[[gnu::noinline]] bool EndsInControlWordBeforeSign(std::string_view line, MergeCounting counting) {
  return EndsInWordWithBackslash(line) && EndsInControlWord(line.substr(0, line.size() - 1), counting);
}

template <MergeCounting kCounting>
bool EndsInControlWordAtSign(std::string_view line) {
  return line.back() == '%' && line.size() >= 2 && MayBeLetter(line[line.size() - 2], kCounting) &&
         EndsInControlWordBeforeSign(line, kCounting);
}

// Writes the first `count` bytes of the line made up, and the line end after them, in blocks of
// LineBuffer::kBlock rather than by a library call for a few dozen bytes: the line buffer has room
// past `count` to read, and the output is asked for room past what it keeps.
void PutMadeUpLine(TextOutput& output, const char* bytes, std::size_t count, const LineEnd& lineEnd) {
  char* const to = output.Reserve(count + LineBuffer::kBlock + sizeof lineEnd.bytes);
  for (std::size_t at = 0; at < count; at += LineBuffer::kBlock) std::memcpy(to + at, bytes + at, LineBuffer::kBlock);
  std::memcpy(to + count, lineEnd.bytes, sizeof lineEnd.bytes);
  output.Commit(count + lineEnd.size);
}

// Most lines of a decoded SW document are merged in one loop over the reader's marks, with no call
// and no line made up for each, and with what it reads of the line under way in registers: a line
// that starts with other than a blank, joined to one that ends short, where whether the line made
// up ends short is then told by its last bytes, with no search for a comment sign; and, where such
// a line does not fit, the line made up written and the next made up of the line, after the piece
// of a word broken at a "%" where the line made up ends in one. The first line that does not go so,
// or the line after a join that leaves that in doubt, is left to Next and JoinIfShort, which look
// at it in full, and so is a line too long to join that the merge's loop would make up otherwise:
// one with nothing after it in the buffer, which may be the last of the text; one with a piece
// that is not the usual one; one that would not end short in the usual way.
template <MergeCounting kCounting>
[[gnu::noinline]] void LineReader::MergeUsualLines(LineBuffer& current, std::size_t& characters, std::size_t& sign,
                                                   TextOutput& output, const LineEnd& lineEnd) {
  // Outside an environment, the lines that could begin one are left to Next. No control word ends
  // before a "%" of the line made up here: the marks stop at the lines that end in "%" after a word
  // with a backslash, and `current` is left to JoinIfShort where it ends in one. A line that went on
  // from the letters before such a "%" takes over what stands before them, which is no backslash.
  if (verbatim_.Inside() || !EndsShort(current.View(), sign) || EndsInControlWordAtSign<kCounting>(current.View()))
    return;
  constexpr bool kCounts = kCounting == MergeCounting::kUtf8Characters;
  char* const bytes = current.Bytes();
  const std::size_t capacity = current.Capacity();
  std::size_t size = current.Size();
  std::size_t count = characters;
  std::size_t joinedSign = sign;
  char last = bytes[size - 1];
  for (bool marked = ends_ != 0 || Mark(); marked; marked = Mark()) {
    const char* const text = marked_;
    const std::size_t readable = readable_;
    const std::uint64_t lfs = lfs_, signs = signs_, continuing = continuing_, stops = stops_;
    std::uint64_t ends = ends_;
    std::size_t start = start_;
    const auto stop = [&] {
      ends_ = ends;
      start_ = start;
      current.Resize(size);
      characters = count;
      sign = joinedSign;
    };
    do {
      const std::size_t end = static_cast<std::size_t>(std::countr_zero(ends));
      const char* const line = text + start;
      const std::size_t length = end - start;
      const std::size_t joined = size + length;
      // The room past the line made up is what a piece that moves is read in. A line that starts
      // with a blank, a tab or another control byte is asked in full, and so are the lines that the
      // marks stop at.
      if (length == 0 || static_cast<unsigned char>(line[0]) <= ' ' || joined + kPieceRoom > capacity ||
          ((stops >> end) & 1) != 0)
        return stop();
      const std::size_t lineCount = kCounts ? CharactersBetween(continuing, start, end) : length;
      // As JoinIfShort counts it: with the "%" that goes at the join.
      const std::size_t joinedCount = kCounts ? count + lineCount : joined;
      const bool joins = joinedCount <= kMergeLimit && (!kCounts || joined <= kJoinable);
      const std::size_t nextStart = NextLineStart(lfs, end);
      // Where the line goes in the line made up: after it, less its "%", where it joins; else after
      // the piece that moves, at the front where none does.
      std::size_t at = size - (last == '%');
      std::size_t kept = size;
      if (!joins) {
        if (nextStart >= readable || length < 2) return stop();
        if (last == '%') {
          const std::size_t blank = LastBlankNearTheEnd(bytes, size - 1);
          if (blank == npos || IsBlankOrTab(bytes[0])) return stop();
          kept = blank + 1;
        }
        at = size - (last == '%') - kept;
      }
      const std::size_t lineSign = FirstSignFrom(signs, start);
      // Without a branch, as the ends-short test below.
      const std::size_t madeUpSign = (at + lineSign - start) | (std::size_t{lineSign < end} - 1);
      // The byte before the last is read from the reader's bytes, not from those just written.
      const char lineLast = line[length - 1];
      const char beforeLast = length >= 2 ? line[length - 2] : bytes[at - 1];
      // A line that ends short in the usual way goes on at once; one that ends in neither a blank
      // nor a "%" does not; the rest are asked in full.
      const bool endsUsually = EndsShortUsually(lineLast, beforeLast, at + length, madeUpSign);
      if (!joins) {
        if (!endsUsually) return stop();
        PutMadeUpLine(output, bytes, kept, lineEnd);
        // The piece and where it goes overlap; moved through a copy of its own, since the compiler
        // makes a library call of a memmove even of a size it knows.
        char moved[kPieceRoom];
        std::memcpy(moved, bytes + kept, kPieceRoom);
        std::memcpy(bytes, moved, kPieceRoom);
      }
      // The "%" that goes at a join was one character.
      if (kCounts) count = (joins ? count - (last == '%') : Utf8Characters({bytes, at}, capacity)) + lineCount;
      if (length <= LineBuffer::kBlock && readable - start >= LineBuffer::kBlock)
        std::memcpy(bytes + at, line, LineBuffer::kBlock);
      else
        std::memcpy(bytes + at, line, length);
      size = at + length;
      joinedSign = madeUpSign;
      last = lineLast;
      ends &= ends - 1;
      start = nextStart;
      if (!endsUsually && !(kLineEndings[static_cast<unsigned char>(last)] != 0 && EndsShort({bytes, size}, joinedSign)))
        return stop();
    } while (ends != 0);
    ends_ = 0;
    start_ = start;
  }
  current.Resize(size);
  characters = count;
  sign = joinedSign;
}

// Whether the piece of a word broken at a "%" moves to the front of `next`, and with a blank after
// it where it ends in a control word (JoinAtSign). Not to a paragraph break nor to a verbatim line,
// and not where the piece could not stand on a line of its own within the limit. Such a piece would
// make a line too long to join at either end, and it may as well stay where it is: TeX reads the two
// forms alike, since the "%" takes away the line end and the blanks after it. A line of any length
// is then written with no more of it held than a piece that moves.
enum class PieceMove { kStays, kMoves, kMovesWithBlank };

PieceMove HowPieceMoves(std::string_view piece, const Line& next, MergeCounting counting) {
  if (IsBlank(next.text) || next.verbatim || !WithinLimit(piece, counting)) return PieceMove::kStays;
  switch (JoinAtSign(piece, next.text.substr(LeadingBlanks(next.text)), counting)) {
    case SignJoin::kAsItStands: return PieceMove::kMoves;
    case SignJoin::kWithBlank: return PieceMove::kMovesWithBlank;
    case SignJoin::kApart: break;
  }
  return PieceMove::kStays;
}

// The piece as it goes before the next line's text.
std::string_view BlankAfterPiece(PieceMove move) { return move == PieceMove::kMovesWithBlank ? " " : ""; }

// The next line with the piece at its front in place of its leading blanks, made up in `moved`.
// Given the next line's text rather than the line, so that the merge's loop keeps its lines in
// registers.
[[gnu::always_inline]] inline std::string_view WithPiece(std::string_view piece, PieceMove move, std::string_view next,
                                                         std::string& moved) {
  moved.assign(piece);
  moved += BlankAfterPiece(move);
  moved += next.substr(LeadingBlanks(next));
  return moved;
}

// The next line, not an outsized one, with the piece at its front in place of its leading blanks,
// made up in `made`; `readable` bytes may be read from the piece's start. The piece and the line go
// in as the lines that the merge joins do, in one block each where they are short, with no string
// made up between. Returns the position of the first "%" of the line made up that could start a
// comment, npos if none: none in the piece, which came before the first comment sign of its line,
// its "%", and whose runs of backslashes all start after its blank.
std::size_t PutPieceBefore(LineBuffer& made, std::string_view piece, PieceMove move, std::size_t readable,
                           const Line& next) {
  const std::size_t blanks = LeadingBlanks(next.text);
  made.Clear();
  made.Append({piece, npos, readable, false});
  if (move == PieceMove::kMovesWithBlank) made.Append(kBlankLine);
  const std::size_t before = made.Size();
  made.Append({next.text.substr(blanks), npos, next.readable - blanks, false});
  return next.sign == npos ? npos : before + next.sign - blanks;
}

// A line ending in "%" that could not be joined: the piece after its last blank, without the "%",
// moves to the front of the next line, in place of the blanks that TeX would skip there. A blank
// right before the "%" leaves no piece. The line keeps its "%" where it has no blank, where only
// blanks would remain of it, before a paragraph break, which takes no piece, and where the piece
// does not move (HowPieceMoves). Given the line's text, and telling what is kept of the line and
// whether the rest moves rather than cutting it, so that the merge's loop keeps its lines in
// registers rather than in memory for the call.
struct BrokenPiece {
  std::size_t kept;  // of the line, all of it where nothing goes
  PieceMove move;    // of all that follows `kept` but the "%"
};

BrokenPiece MoveBrokenPiece(std::string_view line, const Line& next, MergeCounting counting) {
  const std::size_t n = line.size();
  const std::size_t p = LastSpacePos(line);
  if (p == 0 || IsBlank(line.substr(0, p))) return {n, PieceMove::kStays};
  if (p == n - 1) return {n - 1, PieceMove::kStays};
  const PieceMove move = HowPieceMoves(line.substr(p, n - 1 - p), next, counting);
  return {move == PieceMove::kStays ? n : p, move};
}

// Outsized lines, written as they are read. Such a line is never joined, so of its bytes only those
// after its last blank are held to its end, while they may still be a piece that moves; and what
// tells whether the line ends a line of text in "%", where its first comment sign stands, is
// followed as the bytes go by.
class OutsizedLines {
 public:
  OutsizedLines(LineReader& lines, TextOutput& output, MergeCounting counting)
      : lines_(lines), output_(output), counting_(counting) {}

  // Reads the line to its end, writing all of it but what may be its broken piece; returns whether
  // a lone LF ended it.
  bool Start(const Line& line) {
    tail_.clear();
    tailIsPiece_ = false;
    read_ = 0;
    commentSign_ = npos;
    backslashes_ = 0;
    atLineStart_ = true;
    if (line.skipsBlanks) PutBlanks(lines_.SkippedBlanks());
    Pass(line.text);
    if (!line.continues) return line.endsInLf;
    for (std::string_view part = lines_.Rest(); !part.empty(); part = lines_.Rest()) Pass(part);
    return lines_.LastEndWasLf();
  }

  // Writes the outsized line and those that follow it up to the next line that is not outsized,
  // which it returns; nothing at the end of the text.
  std::optional<Line> Write(Line line, const LineEnd& lineEnd) {
    Start(line);
    if (!FinishAll(line, lineEnd)) return std::nullopt;
    return line;
  }

  // Ends the line that Start read and the outsized lines after it, as the merge ends a line that
  // is not joined: false at the end of the text; otherwise `line` becomes the next line that is
  // not outsized.
  bool FinishAll(Line& line, const LineEnd& lineEnd) {
    do {
      if (!Finish(line, lineEnd)) return false;
    } while (line.Outsized());
    return true;
  }

 private:
  // Ends the line that Start read: false at the end of the text; otherwise `line` becomes the next
  // line, with the broken piece at its front where it moves, and is started where it is outsized.
  bool Finish(Line& line, const LineEnd& lineEnd) {
    if (lines_.AtEndOfText()) {
      End(lineEnd);
      return false;
    }
    // Asked before the next line is read, which the reader then follows instead.
    const bool givesPiece = EndsShortInSign() && !lines_.LastLineIsVerbatim();
    Line next = lines_.Next();
    if (givesPiece) {
      const std::string_view piece(tail_.data(), tail_.size() - 1);
      const PieceMove move = piece.empty() ? PieceMove::kStays : HowPieceMoves(piece, next, counting_);
      if (move != PieceMove::kStays) next.Replace(WithPiece(piece, move, next.text, moved_));
      if (piece.empty() || move != PieceMove::kStays) tail_.clear();
    }
    End(lineEnd);
    if (next.Outsized()) Start(next);
    line = next;
    return true;
  }

  // The next bytes of the line: written, but for what may be its piece. Its leading blanks and tabs,
  // which may run on over many parts, are written as they come.
  void Pass(std::string_view part) {
    if (atLineStart_) {
      const std::size_t blanks = LeadingBlanks(part);
      output_.PutText(part.substr(0, blanks));
      part.remove_prefix(blanks);
      atLineStart_ = part.empty();
    }
    FollowCommentSign(part);
    read_ += part.size();
    if (const std::size_t blank = part.rfind(' '); blank != npos) {
      output_.PutText(tail_);
      output_.PutText(part.substr(0, blank + 1));
      tail_.clear();
      tailIsPiece_ = true;
      part.remove_prefix(blank + 1);
    }
    if (tailIsPiece_ && tail_.size() + part.size() <= kHeld) {
      tail_.append(part);
      return;
    }
    output_.PutText(tail_);
    output_.PutText(part);
    tail_.clear();
    tailIsPiece_ = false;
  }

  // The first comment sign: a "%" after an even run of backslashes, which may have begun in the
  // parts before.
  void FollowCommentSign(std::string_view part) {
    if (commentSign_ != npos) return;
    for (std::size_t at = part.find('%'); at != npos; at = part.find('%', at + 1)) {
      std::size_t run = 0;
      while (run < at && part[at - 1 - run] == '\\') ++run;
      if (run == at) run += backslashes_;
      if (run % 2 == 0) {
        commentSign_ = read_ + at;
        return;
      }
    }
    std::size_t run = 0;
    while (run < part.size() && part[part.size() - 1 - run] == '\\') ++run;
    backslashes_ = run == part.size() ? backslashes_ + run : run;
  }

  // Does the line end in a "%" that breaks a line of text, after a blank that is not one of those
  // that start it? Only such a line may leave its piece to the next.
  bool EndsShortInSign() const {
    return tailIsPiece_ && tail_.ends_with('%') && commentSign_ == read_ - 1;
  }

  void End(const LineEnd& lineEnd) {
    output_.PutText(tail_);
    output_.PutText({lineEnd.bytes, lineEnd.size});
  }

  void PutBlanks(std::size_t count) {
    for (std::size_t n; count > 0; count -= n) {
      n = std::min(count, TextOutput::kMaxReserve);
      std::memset(output_.Reserve(n), ' ', n);
      output_.Commit(n);
    }
  }

  LineReader& lines_;
  TextOutput& output_;
  const MergeCounting counting_;
  std::string moved_;
  std::string tail_;         // what follows the last blank read, or nothing
  bool tailIsPiece_ = false;  // tail_ holds all that follows the last blank: it may be a piece
  bool atLineStart_ = true;   // no more than blanks and tabs read
  std::size_t read_ = 0;     // bytes after the leading blanks and tabs
  std::size_t commentSign_ = npos;
  std::size_t backslashes_ = 0;  // in the run that ends the bytes read
};

// The merge for one way of counting the limit: in code pages 866 and 1251, no count of characters
// is kept at all.
template <MergeCounting kCounting>
void Merge(TextInput& input, TextOutput& output) {
  LineReader lines(input, kCounting);
  OutsizedLines outsized(lines, output, kCounting);
  std::string moved;
  LineBuffer current;
  // The line after a piece that moved, made up before `current` is written, which its line end
  // would overwrite the piece in.
  LineBuffer following;
  Line first = lines.Next();
  // One line end for the whole result, as an editor keeps a file's: that of the first line, which
  // an outsized line tells once it has been read.
  const bool firstEndsInLf = first.Outsized() ? outsized.Start(first) : first.endsInLf;
  const LineEnd& lineEnd = firstEndsInLf ? kLf : kCrLf;
  // The characters of a line that is not as the reader gave it, where the limit counts them.
  const auto counted = [](std::string_view text, std::size_t readable) {
    return kCounting == MergeCounting::kUtf8Characters ? Utf8Characters(text, readable) : 0;
  };
  const bool firstOutsized = first.Outsized();
  if (firstOutsized && !outsized.FinishAll(first, lineEnd)) return;
  current.Append(first);
  // A verbatim line is written as it stands: nothing is joined to it, nor moved from it or to it.
  bool currentIsVerbatim = first.verbatim;
  // The characters of `current`, where the limit counts them.
  std::size_t characters = firstOutsized ? counted(first.text, first.readable) : lines.Characters();
  // The first "%" of `current` that could start a comment. A line that ended short holds no comment
  // sign once its "%" is gone, and a join keeps every byte's run of backslashes before it, so after
  // a join only the joined part can hold one.
  std::size_t sign = first.sign;
  while (!lines.AtEndOfText()) {
    // A line with only blanks before its last byte is a blank line or a "%" after blanks alone,
    // neither of which is joined; a join only adds to what stands before the end, and the loop of
    // usual lines makes up a line in place of `current` only where it holds text before its end, so
    // this is asked once for each line made up here rather than at every join.
    const bool joins = !currentIsVerbatim && HoldsTextBeforeItsEnd(current.View());
    if (joins) lines.MergeUsualLines<kCounting>(current, characters, sign, output, lineEnd);
    Line next = lines.Next();
    if (joins) {
      while (JoinIfShort<kCounting>(current, characters, sign, next, lines.Characters())) {
        lines.MergeUsualLines<kCounting>(current, characters, sign, output, lineEnd);
        next = lines.Next();
      }
    }
    bool madeUp = false;
    bool followingMadeUp = false;
    if (!currentIsVerbatim && !current.Empty() && current.Last() == '%' && EndsShort(current.View(), sign)) {
      const BrokenPiece piece = MoveBrokenPiece(current.View(), next, kCounting);
      if (piece.move != PieceMove::kStays) {
        const std::string_view broken = current.View().substr(piece.kept, current.Size() - 1 - piece.kept);
        if (next.Outsized()) {
          next.Replace(WithPiece(broken, piece.move, next.text, moved));
          madeUp = true;
        } else {
          sign = PutPieceBefore(following, broken, piece.move, current.Capacity() - piece.kept, next);
          followingMadeUp = true;
        }
      }
      current.Truncate(piece.kept);
    }
    output.PutText(current.Ended(lineEnd));
    current.Clear();
    if (followingMadeUp) {
      std::swap(current, following);
      characters = counted(current.View(), current.Size());
      currentIsVerbatim = false;
      continue;
    }
    if (next.Outsized()) {
      // Written apart, so that the usual line stays in registers.
      std::optional<Line> held = outsized.Write(next, lineEnd);
      if (!held) return;
      next = *held;
      madeUp = true;
    }
    current.Append(next);
    characters = madeUp ? counted(next.text, next.readable) : lines.Characters();
    sign = next.sign;
    currentIsVerbatim = next.verbatim;
  }
  output.PutText(current.Ended(lineEnd));
}

}  // namespace

void MergeShortLines(TextInput& input, TextOutput& output, MergeCounting counting) {
  if (counting == MergeCounting::kBytes)
    Merge<MergeCounting::kBytes>(input, output);
  else
    Merge<MergeCounting::kUtf8Characters>(input, output);
}

}  // namespace kirlat
