// build/kirlat asked for its window where none can open: it loads the window library and Qt, which
// finds no platform, and ends with a message and exit status 3.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace kirlat::testing {
namespace {

TEST(Window, APlatformThatCannotOpenEndsWithStatus3AndTouchesNothing) {
  // No display at all, and one that nothing serves (far above the numbers xvfb-run picks).
  const char* const environments[] = {"QT_QPA_PLATFORM=xcb", "DISPLAY=:64999"};
  for (const char* environment : environments) {
    SCOPED_TRACE(environment);
    TempFolder folder;
    folder.Write("paper.tex", "\\UNICODE{0x414}\r\n");
    ChildOptions options;
    options.folder = folder.Path();
    options.environment = {environment, "LD_DEBUG=files"};
    const ChildResult run = RunChild({KIRLAT_PROGRAM}, options, std::chrono::seconds(60));
    EXPECT_EQ(run.exitStatus, 3);
    EXPECT_NE(run.errors.find("kirlat: cannot open the window"), std::string::npos) << run.errors;
    // What the headless tests look for to show that no window was even loaded.
    EXPECT_NE(run.errors.find("/libkirlat-window.so"), std::string::npos);
    EXPECT_NE(run.errors.find("/libQt6Gui.so"), std::string::npos);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"paper.tex"});
  }
}

}  // namespace
}  // namespace kirlat::testing
