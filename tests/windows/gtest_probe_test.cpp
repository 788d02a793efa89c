// What the port leans on from the C++ run-time on Windows, cross-built and run under Wine: the
// posix thread model's std::thread, exceptions through a run-time linked in statically, and wide
// (Cyrillic) paths through std::filesystem and the streams.
#include <gtest/gtest.h>

#include <process.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

TEST(RunTime, ThreadsMeetThroughAMutexAndACondition) {
  std::mutex mutex;
  std::condition_variable turned;
  int done = 0;
  std::vector<std::jthread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&] {
      std::lock_guard lock(mutex);
      ++done;
      turned.notify_all();
    });
  std::unique_lock lock(mutex);
  EXPECT_TRUE(turned.wait_for(lock, std::chrono::minutes(1), [&] { return done == 8; }));
}

TEST(RunTime, AnExceptionThrownInOneThreadIsCaughtInIt) {
  std::string caught;
  std::thread([&] {
    try {
      throw std::runtime_error("ошибка");
    } catch (const std::exception& error) {
      caught = error.what();
    }
  }).join();
  EXPECT_EQ(caught, "ошибка");
}

class WidePaths : public testing::TestWithParam<const char8_t*> {
 protected:
  void SetUp() override {
    // ctest runs the cases at once, each in a process of its own.
    folder_ = fs::temp_directory_path() / (u8"кирлат-проба-" + fs::path(std::to_string(_getpid())).u8string());
    fs::remove_all(folder_);
    ASSERT_TRUE(fs::create_directories(folder_ / u8"Папка"));
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

// Each name is written through an ofstream, listed by a directory_iterator and read back.
TEST_P(WidePaths, AFileOfThatNameIsWrittenListedAndRead) {
  const fs::path file = folder_ / u8"Папка" / GetParam();
  const std::string text = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n";  // "Привет\n"
  {
    std::ofstream out(file, std::ios::binary);
    ASSERT_TRUE(out << text);
  }
  std::vector<fs::path> names;
  for (const auto& entry : fs::directory_iterator(folder_ / u8"Папка")) names.push_back(entry.path().filename());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].u8string(), std::u8string(GetParam()));
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
}

INSTANTIATE_TEST_SUITE_P(Names, WidePaths,
                         testing::Values(u8"файл.tex", u8"Ёлка и ёж.tex", u8"смесь-mixed ЖЩЪ.tex", u8"𝔘nicode-Ω.tex"));
