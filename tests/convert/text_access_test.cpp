/*
 * Checks text reading and writing against real files, byte for byte. The reading tests put chosen
 * bytes in a file and compare the lines, characters or peeked views that come back with values
 * written out or computed beside them. The writing tests put text piece by piece, close the output
 * and compare the whole file. Many inputs are sized by the reader's buffer, so that line ends and
 * the end mark fall around its edge. Two tests mix the calls at random from fixed seeds, with a
 * plain string as the model.
 */
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "convert/files/file.h"
#include "convert/text/text_input.h"
#include "convert/text/text_output.h"
#include "tests/convert/pass_runner.h"
#include "tests/support/temp_folder.h"

namespace kirlat {
namespace {

using testing::Shown;
using testing::TempFolder;

constexpr std::size_t kBuffer = TextInput::kBufferSize;

// A TextInput on a real file holding the given bytes.
class OpenInput {
 public:
  // The file has to be written before it is opened, and opened before the reader is built on it;
  // the optional lets input_ wait for that.
  explicit OpenInput(const std::string& bytes) {
    folder_.Write("in", bytes);
    file_ = File::OpenToRead(folder_ / "in");
    input_.emplace(file_);
  }
  TextInput& operator*() { return *input_; }
  TextInput* operator->() { return &*input_; }

 private:
  // Declared in the order of use: members are destroyed in reverse, so the reader goes before the
  // file it reads, and the file before its folder.
  TempFolder folder_;
  File file_;
  std::optional<TextInput> input_;
};

// Every line up to the end of the text, then checks that the end stays put.
std::vector<std::string> AllLines(TextInput& input) {
  std::vector<std::string> lines;
  while (!input.AtEndOfText()) lines.push_back(input.NextLine());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(input.NextLine(), "");
    EXPECT_EQ(input.NextChar(), TextInput::kEndOfText);
    EXPECT_TRUE(input.AtEndOfText());
  }
  return lines;
}

// The end is asked for before each character, since NextChar's answer at the end is itself a char
// value and would otherwise be added to the text.
std::string AllChars(TextInput& input) {
  std::string text;
  while (!input.AtEndOfText()) text += input.NextChar();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(input.NextChar(), TextInput::kEndOfText);
  EXPECT_TRUE(input.AtEndOfText());
  return text;
}

struct LineCase {
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(TextInput, LineEndsAndEndMark) {
  // A CR ends a line and takes one LF after it along; an LF elsewhere is part of the line. So
  // "a\r\r\nb" is "a", an empty line ended by the second CR with its LF, and "b". Literals are
  // split after \x1A because a hex escape would swallow a following a to f, and the row with zero
  // bytes gives its length, 6, because a plain literal would stop at the first zero.
  const LineCase cases[] = {
      {"", {}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\nb", {"a\nb"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\r\nb", {"a\n", "b"}},
      {"a\r\n\nb", {"a", "\nb"}},  // one LF only belongs to the line end
      {"last line", {"last line"}},
      {"a\r\n", {"a"}},  // no empty line after the final line end
      {"a\r\n\r\n", {"a", ""}},
      {"\r", {""}},
      {"\n", {"\n"}},
      {"ab\x1A" "cd", {"ab"}},
      {"ab\r\n\x1A" "cd\r\n", {"ab"}},
      {"ab\r\x1A\n", {"ab"}},  // the LF after the mark is not part of the text
      {"\x1A" "abc", {}},
      {"a\x1A\x1A", {"a"}},
      {std::string("a\0b\r\n\0", 6), {std::string("a\0b", 3), std::string("\0", 1)}},
  };
  for (const auto& c : cases) {
    OpenInput input(c.bytes);
    EXPECT_EQ(AllLines(*input), c.lines) << Shown(c.bytes);
  }
}

TEST(TextInput, CharactersStopAtTheEndMark) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"\x1A", ""}, {"ab\x1A" "cd", "ab"}, {"a\r\nb", "a\r\nb"}, {"abc", "abc"},
  };
  for (const auto& [bytes, text] : cases) {
    OpenInput input(bytes);
    EXPECT_EQ(AllChars(*input), text) << Shown(bytes);
  }
}

TEST(TextInput, EveryByteButTheEndMarkIsReadUnchanged) {
  std::string bytes;
  for (int round = 0; round < 600; ++round)  // well past one buffer
    for (int b = 0; b < 256; ++b)
      if (b != 0x1A) bytes += static_cast<char>(b);
  OpenInput input(bytes);
  EXPECT_EQ(AllChars(*input), bytes);
}

TEST(TextInput, LongLinesAreReadWhole) {
  const std::string huge(3 * kBuffer + 17, 'x');
  OpenInput input(std::string(1000, 'a') + "\r\n" + huge + "\r\n" + huge + "\rb");
  EXPECT_EQ(AllLines(*input), (std::vector<std::string>{std::string(1000, 'a'), huge, huge, "b"}));
}

// The line end, or the end mark, at each place around the first buffer's end.
TEST(TextInput, LineEndsAndEndMarkAcrossTheBufferBoundary) {
  // The longest ending has three bytes, so the range runs from an ending that finishes at byte
  // kBuffer - 1 to one that starts past the boundary. At kBuffer - 1 a CR LF pair is split: the CR
  // is the last of the first kBuffer bytes, the LF the first after them.
  for (std::size_t at = kBuffer - 3; at <= kBuffer + 1; ++at) {
    const std::string before(at, 'a');
    for (const std::string ending : {"\r\n", "\r", "\r\r\n", "\n\r\n"}) {
      OpenInput input(before + ending + "b");
      std::vector<std::string> expected{before};
      if (ending == "\r\r\n") expected.push_back("");
      if (ending == "\n\r\n") expected[0] += "\n";
      expected.push_back("b");
      EXPECT_EQ(AllLines(*input), expected) << "line end at " << at << ": " << Shown(ending);
    }
    OpenInput marked(before + "\x1A" + "after\r\n");
    EXPECT_EQ(AllLines(*marked), std::vector<std::string>{before}) << "end mark at " << at;
    OpenInput characters(before + "\x1A" + "after");
    EXPECT_EQ(AllChars(*characters), before) << "end mark at " << at;
  }
}

TEST(TextInput, PeekSeesAheadAcrossTheBufferBoundary) {
  std::string bytes;
  // The letters repeat every 23 bytes, so a view displaced by any distance that is not a multiple
  // of 23 reads differently.
  for (std::size_t i = 0; i < 2 * kBuffer + 100; ++i) bytes += static_cast<char>('a' + i % 23);
  const std::size_t mark = 2 * kBuffer + 50;
  bytes[mark] = TextInput::kEndOfText;
  OpenInput input(bytes);
  std::size_t position = 0;
  // Skip takes at most what the last Peek showed.
  auto advanceTo = [&](std::size_t stop) {
    while (position < stop) {
      // Peek may show more than asked for or, near the end, less, so the step is bounded by the
      // view, by kMaxPeek and by the distance to the stop. The loop moves on only while Peek shows
      // at least one byte.
      const std::size_t step = std::min({stop - position, TextInput::kMaxPeek, input->Peek(TextInput::kMaxPeek).size()});
      input->Skip(step);
      position += step;
    }
  };
  // The stops rise, as the reader only goes forward. The last, 2 * kBuffer + 40, lies 10 bytes
  // before the mark, so the view there may hold at most 10 bytes.
  for (const std::size_t stop : {kBuffer - 10, kBuffer - 1, kBuffer + 30, 2 * kBuffer - 64, 2 * kBuffer + 40}) {
    advanceTo(stop);
    const std::string_view seen = input->Peek(TextInput::kMaxPeek);
    const std::size_t available = std::min(TextInput::kMaxPeek, mark - position);
    ASSERT_GE(seen.size(), available) << "at " << position;
    EXPECT_EQ(seen, std::string_view(bytes).substr(position, std::min(seen.size(), mark - position)));
    EXPECT_LE(seen.size(), mark - position) << "the view runs past the end mark";
  }
  // In the file 49 bytes follow the mark, yet the text is over as soon as the mark is next.
  advanceTo(mark);
  EXPECT_TRUE(input->AtEndOfText());
  EXPECT_EQ(input->Peek(TextInput::kMaxPeek), "");
}

// Every way of reading, mixed at random over a text with many buffers, agrees with a plain model.
TEST(TextInput, MixedReadingAgreesWithTheText) {
  std::mt19937 random(20261222);
  std::string bytes;
  while (bytes.size() < 5 * kBuffer) {
    const int kind = random() % 10;
    if (kind == 0) bytes += "\r\n";
    else if (kind == 1) bytes += random() % 2 ? "\r" : "\n";
    else if (kind == 2) bytes.append(random() % 3000, 'w');
    else {
      const char b = static_cast<char>(random() % 256);
      if (b != TextInput::kEndOfText) bytes += b;
    }
  }
  const std::size_t textSize = bytes.size();
  bytes += "\x1A" "never read\r\n";
  const std::string_view text = std::string_view(bytes).substr(0, textSize);

  OpenInput input(bytes);
  std::size_t position = 0;
  for (int step = 0; position < textSize || step < 10; ++step) {
    ASSERT_EQ(input->AtEndOfText(), position == textSize) << "at " << position;
    switch (random() % 3) {
      case 0: {
        const char expected = position < textSize ? text[position] : TextInput::kEndOfText;
        ASSERT_EQ(input->NextChar(), expected) << "at " << position;
        if (position < textSize) ++position;
        break;
      }
      case 1: {
        // The model of NextLine: with no CR left, find gives npos, which min turns into the end of
        // the text. For "ab\r\nc" from 0, cr is 2, the line is "ab", and the position goes to 3
        // past the CR, then to 4 past the LF.
        const std::size_t cr = std::min(text.find('\r', position), textSize);
        ASSERT_EQ(input->NextLine(), text.substr(position, cr - position)) << "at " << position;
        position = cr == textSize ? cr : cr + 1;
        if (position < textSize && text[position] == '\n') ++position;
        break;
      }
      default: {
        const std::size_t count = 1 + random() % TextInput::kMaxPeek;
        const std::string_view seen = input->Peek(count);
        ASSERT_GE(seen.size(), std::min(count, textSize - position)) << "at " << position;
        ASSERT_EQ(seen, text.substr(position, seen.size())) << "at " << position;
        const std::size_t skip = seen.empty() ? 0 : random() % (seen.size() + 1);
        input->Skip(skip);
        position += skip;
      }
    }
  }
}

// A TextOutput on a real file; Written() closes it and returns the file's content.
class OpenOutput {
 public:
  OpenOutput() : file_(File::OpenToWrite(folder_ / "out")), output_(file_) {}
  TextOutput* operator->() { return &output_; }
  std::string Written() {
    // Whatever the output still buffers has to reach the file before the file is closed and read
    // back, so nothing may be put after this call.
    output_.Close();
    file_.Close();
    return folder_.Read("out");
  }

 private:
  TempFolder folder_;
  File file_;
  TextOutput output_;
};

TEST(TextOutput, WritesExactlyTheBytesPut) {
  OpenOutput output;
  output->PutText("");
  output->PutLine("");
  output->PutText("a");
  output->PutChar('\n');
  output->PutText("");
  output->PutLine("b\rc");
  output->PutChar('\0');
  output->PutChar('\x1A');
  EXPECT_EQ(output.Written(), std::string("\r\na\nb\rc\r\n\0\x1A", 11));
}

TEST(TextOutput, NothingPutGivesAnEmptyFile) {
  OpenOutput output;
  output->PutText("");
  EXPECT_EQ(output.Written(), "");
}

TEST(TextOutput, EveryByteIsWrittenUnchanged) {
  std::string bytes;
  for (int round = 0; round < 600; ++round)
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  OpenOutput output;
  for (char b : bytes) output->PutChar(b);
  output->PutText(bytes);
  EXPECT_EQ(output.Written(), bytes + bytes);
}

// Texts larger than the buffer, put when it is empty, part full or one byte short of full.
TEST(TextOutput, LargeTextsKeepTheirPlaceInOrder) {
  std::string expected;
  OpenOutput output;
  auto put = [&](const std::string& text) {
    output->PutText(text);
    expected += text;
  };
  put(std::string(3 * kBuffer + 5, 'A'));
  put("bc");
  put(std::string(kBuffer, 'D'));
  put(std::string(kBuffer - 1, 'e'));
  put(std::string(kBuffer - 1, 'F'));
  output->PutChar('g');
  expected += 'g';
  put(std::string(kBuffer - 2, 'h'));
  put(std::string(2 * kBuffer, 'I'));
  output->PutLine(std::string(kBuffer + 1, 'j'));
  expected += std::string(kBuffer + 1, 'j') + "\r\n";
  const std::string written = output.Written();
  // The sizes are compared first and the texts with EXPECT_TRUE, since EXPECT_EQ would print both
  // of these long texts on a failure.
  ASSERT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected);
}

TEST(TextOutput, MixedWritingAgreesWithTheConcatenation) {
  std::mt19937 random(1251866);
  std::string expected;
  OpenOutput output;
  for (int step = 0; step < 2000; ++step) {
    const char b = static_cast<char>(random() % 256);
    switch (random() % 4) {
      case 0:
        output->PutChar(b);
        expected += b;
        break;
      case 1: {
        const std::string text(random() % 200, b);
        output->PutLine(text);
        expected += text + "\r\n";
        break;
      }
      default: {
        // One text in three may be longer than the buffer, up to 2 * kBuffer - 1 bytes; the others
        // stay below 100, so that small puts pile up between the large ones.
        const std::string text(random() % 3 == 0 ? random() % (2 * kBuffer) : random() % 100, b);
        output->PutText(text);
        expected += text;
      }
    }
  }
  const std::string written = output.Written();
  ASSERT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected);
}

}  // namespace
}  // namespace kirlat
