// The filters, from one descriptor to another: the same bytes as the in-place conversions, for
// streams longer than a pipe holds, and after a failure the converted text before it.

#include <fcntl.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include <csignal>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>

#include <kirlat/convert.h>

#include "convert/text/line_counting.h"

#include "tests/support/documents.h"
#include "tests/support/temp_folder.h"

namespace kirlat {
namespace {

using testing::TempFolder;

std::string SwText(std::size_t size) { return testing::SwDocument(size, 3); }

// What the in-place conversion makes of `input`.
std::string ConvertedInPlace(const std::function<void(const std::string&)>& convert, const std::string& input) {
  TempFolder folder;
  folder.Write("paper.tex", input);
  convert(folder / "paper.tex");
  return folder.Read("paper.tex");
}

struct Filtered {
  std::string output;
  std::string message;  // empty when the filter succeeded
};

// While it lives, a write into a pipe that nobody reads fails with EPIPE instead of ending the
// process, as in the program, which ignores the signal. Windows has no such signal: the write fails.
class BrokenPipesFail {
#if !defined(_WIN32)
 public:
  BrokenPipesFail() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~BrokenPipesFail() { ::sigaction(SIGPIPE, &previous_, nullptr); }

 private:
  struct sigaction previous_ {};
#endif
};

// A pipe of the C run-time's descriptors, as the filters take them; binary on Windows, whose
// run-time would otherwise translate line ends.
bool MakePipe(int ends[2]) {
#if defined(_WIN32)
  return ::_pipe(ends, 1 << 16, _O_BINARY) == 0;
#else
  return ::pipe(ends) == 0;
#endif
}

// Feeds `input` through a pipe, as a shell does, and collects what the filter writes to another.
Filtered RunFilter(const std::function<void(int, int)>& filter, const std::string& input) {
  const BrokenPipesFail brokenPipesFail;
  int in[2], out[2];
  EXPECT_TRUE(MakePipe(in));
  EXPECT_TRUE(MakePipe(out));
  std::thread feeder([&] {
    for (std::size_t done = 0; done < input.size();) {
      const auto n = ::write(in[1], input.data() + done, static_cast<unsigned>(input.size() - done));
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(in[1]);
  });
  Filtered result;
  std::thread collector([&] {
    char buffer[65536];
    for (int n; (n = static_cast<int>(::read(out[0], buffer, sizeof buffer))) > 0;)
      result.output.append(buffer, static_cast<std::size_t>(n));
  });
  try {
    filter(in[0], out[1]);
  } catch (const std::exception& error) {
    result.message = error.what();
  }
  ::close(out[1]);
  ::close(in[0]);  // what a failed filter left unread
  feeder.join();
  collector.join();
  ::close(out[0]);
  return result;
}

TEST(Filters, GiveWhatTheConversionsInPlaceGive) {
  const std::string sw = SwText(1 << 20);  // many times what a pipe holds
  const std::string tex = ConvertedInPlace([](const std::string& p) { ConvertFromSW(1251, false, p); }, sw);
  const std::string utf8 = ConvertedInPlace([](const std::string& p) { ConvertFromSW(kUtf8CodePage, false, p); }, sw);
  struct Case {
    const char* name;
    std::function<void(int, int)> filter;
    std::string input;
    std::function<void(const std::string&)> inPlace;
  };
  const Case cases[] = {
      {"fromsw merging", [](int i, int o) { FilterFromSW(1251, true, i, o); }, sw,
       [](const std::string& p) { ConvertFromSW(1251, true, p); }},
      {"fromsw", [](int i, int o) { FilterFromSW(866, false, i, o); }, sw,
       [](const std::string& p) { ConvertFromSW(866, false, p); }},
      {"tosw", [](int i, int o) { FilterToSW(1251, i, o); }, tex,
       [](const std::string& p) { ConvertToSW(1251, p); }},
      {"fromsw 65001 merging", [](int i, int o) { FilterFromSW(kUtf8CodePage, true, i, o); }, sw,
       [](const std::string& p) { ConvertFromSW(kUtf8CodePage, true, p); }},
      {"fromsw 65001", [](int i, int o) { FilterFromSW(kUtf8CodePage, false, i, o); }, sw,
       [](const std::string& p) { ConvertFromSW(kUtf8CodePage, false, p); }},
      {"tosw 65001", [](int i, int o) { FilterToSW(kUtf8CodePage, i, o); }, utf8,
       [](const std::string& p) { ConvertToSW(kUtf8CodePage, p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Filtered filtered = RunFilter(c.filter, c.input);
    EXPECT_EQ(filtered.message, "");
    EXPECT_TRUE(filtered.output == ConvertedInPlace(c.inPlace, c.input)) << filtered.output.size() << " bytes";
  }
}

// The text before a failure may be decoded on the merge's own thread, or, for a longer one, beside
// it; the failure's line is counted either way, though a stream cannot be read again.
const std::size_t kTextsBefore[] = {300 << 10, 3 << 20};

TEST(Filters, AFailureLeavesTheConvertedTextBeforeIt) {
  for (const std::size_t size : kTextsBefore) {
    const std::string before = SwText(size);
    const std::string input = before + "x\\UNICODE{0x4g0} and more\r\n" + SwText(300 << 10);
    for (const bool merge : {false, true}) {
      SCOPED_TRACE(std::string(merge ? "merging" : "not merging") + " after " + std::to_string(size) + " bytes");
      const Filtered filtered = RunFilter([&](int i, int o) { FilterFromSW(1251, merge, i, o); }, input);
      LineCounter lines;
      lines.Pass(before);
      EXPECT_EQ(filtered.message,
                "Line " + std::to_string(lines.CurrentLine()) + ": '$4g0' is not a valid integer value");
      const std::string expected =
          ConvertedInPlace([&](const std::string& p) { ConvertFromSW(1251, merge, p); }, before + "x");
      // Merging, the last line before the failure may still have been joined with what followed.
      const std::string stable = merge ? expected.substr(0, expected.rfind("\r\n", expected.size() - 3)) : expected;
      EXPECT_TRUE(filtered.output.starts_with(stable)) << filtered.output.size() << " bytes";
      EXPECT_LE(filtered.output.size(), expected.size() + 2);
    }
  }
}

TEST(Filters, AnEscapeOfNoCharacterNamesItsLine) {
  for (const std::size_t size : kTextsBefore) {
    const std::string before = SwText(size);
    const std::size_t lines = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::string input = before + "x\\UNICODE{0xD800} and more\r\n" + SwText(300 << 10);
    for (const bool merge : {false, true}) {
      SCOPED_TRACE(std::string(merge ? "merging" : "not merging") + " after " + std::to_string(size) + " bytes");
      const Filtered filtered = RunFilter([&](int i, int o) { FilterFromSW(kUtf8CodePage, merge, i, o); }, input);
      EXPECT_EQ(filtered.message, "Line " + std::to_string(lines + 1) + ": \\UNICODE{0xD800} names no character");
    }
  }
}

// Text that is not UTF-8 is found at its offset in the whole stream, after the text before it.
TEST(Filters, TextThatIsNotUtf8NamesItsOffset) {
  const std::string before(300 << 10, 'a');
  const Filtered filtered = RunFilter([](int i, int o) { FilterToSW(kUtf8CodePage, i, o); }, before + "\xFF more");
  EXPECT_EQ(filtered.message, "Byte " + std::to_string(before.size()) + " is not valid UTF-8");
  EXPECT_TRUE(filtered.output == before) << filtered.output.size() << " bytes";
}

// A stream cannot be held back until it is known to be UTF-8: it is converted as asked, and then the
// filter fails with the same message as the conversion in place.
TEST(Filters, Utf8TextForAnOldCodePageFailsAfterTheWholeStream) {
  std::string utf8, expected;
  while (utf8.size() < (300 << 10)) {
    utf8 += "\xD0\x94\xD0\xB0 \r\n";  // "Да" in UTF-8, and as code page 1251: "Р”Р°"
    expected += "\\UNICODE{0x420}\\UNICODE{0x201D}\\UNICODE{0x420}\\UNICODE{0xB0} \r\n";
  }
  const Filtered filtered = RunFilter([](int i, int o) { FilterToSW(1251, i, o); }, utf8);
  EXPECT_EQ(filtered.message, "The file is UTF-8 text; convert it with code page 65001");
  EXPECT_TRUE(filtered.output == expected) << filtered.output.size() << " bytes";
}

TEST(Filters, AClosedOutputIsAFailedWriteAndEndsBothPasses) {
  int in[2], out[2];
  ASSERT_TRUE(MakePipe(in));
  ASSERT_TRUE(MakePipe(out));
  ::close(out[0]);
  const BrokenPipesFail brokenPipesFail;
  std::thread feeder([&] {
    const std::string input = SwText(1 << 20);
    [[maybe_unused]] const auto written = ::write(in[1], input.data(), static_cast<unsigned>(input.size()));
    ::close(in[1]);
  });
  EXPECT_THROW(FilterFromSW(1251, true, in[0], out[1]), IoError);
  ::close(in[0]);  // the feeder's write ends
  feeder.join();
  ::close(out[1]);
}

}  // namespace
}  // namespace kirlat
