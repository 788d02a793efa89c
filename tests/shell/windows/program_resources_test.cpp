// What Windows reads of kirlat.com and kirlat.exe without running them: their version information
// as Explorer's properties show it, their icon at each size Windows asks for, and the manifest it
// reads before either starts.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/windows/utf16.h"

namespace kirlat::testing {
namespace {

// The path is where the built program lies; the file name serves as the trace label and as the
// OriginalFilename expected in its version information.
struct Program {
  const char* path;
  const char* file;
};
const Program kPrograms[] = {{KIRLAT_PROGRAM, "kirlat.com"}, {KIRLAT_WINDOWED_PROGRAM, "kirlat.exe"}};

// A resource type, a number that windows.h names only as the ANSI functions take it here.
LPCWSTR Type(LPSTR number) { return reinterpret_cast<LPCWSTR>(number); }

// Returns an empty vector on any failure, which callers must check before querying. VerQueryValueW
// hands out pointers into this block, so it has to outlive them.
std::vector<char> VersionInformation(const char* program) {
  const std::wstring path = Utf16Of(program);
  // The size is 0 when the file has no version information or can't be read, which leaves the
  // block empty.
  std::vector<char> block(::GetFileVersionInfoSizeW(path.c_str(), nullptr));
  if (block.empty() || !::GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data()))
    return {};
  return block;
}

std::string Value(const std::vector<char>& block, const std::wstring& name) {
  void* value = nullptr;
  UINT length = 0;
  if (!::VerQueryValueW(block.data(), (L"\\StringFileInfo\\041904E3\\" + name).c_str(), &value, &length)) return "<none>";
  // The length counts the closing null: "Kirlat" has 7, of which 6 are kept. A length of 0 must
  // not be reduced, as it would wrap round.
  return Utf8Of(std::wstring(static_cast<const wchar_t*>(value), length > 0 ? length - 1 : 0));
}

TEST(ProgramResources, TheVersionInformationInRussianOfCodePage1251) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.file);
    const std::vector<char> block = VersionInformation(program.path);
    ASSERT_FALSE(block.empty());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x10002u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x0000Cu);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x10002u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileType, DWORD{VFT_APP});
    WORD* translation = nullptr;
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                                 &length));
    // Four bytes are one pair of 16-bit numbers, language and code page, so exactly one
    // translation is declared. It has to match the table name that Value uses.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0419);
    EXPECT_EQ(translation[1], 1251);
    EXPECT_EQ(Value(block, L"ProductName"), "Kirlat");
    EXPECT_EQ(Value(block, L"FileVersion"), "1.2.0.12");
    EXPECT_EQ(Value(block, L"ProductVersion"), "1.2.0.0");
    EXPECT_EQ(Value(block, L"LegalCopyright"), "© 2026 the Kirlat authors");
    EXPECT_EQ(Value(block, L"OriginalFilename"), program.file);
  }
}

// The program opened as Explorer opens it to read its icon: as resources, not to run.
class Resources {
 public:
  // A failed load leaves a null handle rather than throwing; the caller has to check Get().
  explicit Resources(const char* program)
      : module_(::LoadLibraryExW(Utf16Of(program).c_str(), nullptr,
                                 LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE)) {}
  // Two copies would free the same module twice.
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;
  ~Resources() {
    if (module_) ::FreeLibrary(module_);
  }
  HMODULE Get() const { return module_; }

 private:
  HMODULE module_;
};

// Each size drawn is there as itself, so that Windows scales none of them: the taskbar at 150 %
// takes the 24-pixel one, Explorer's large icons the 48-, 64- or 256-pixel ones.
TEST(ProgramResources, TheIconAtEachSizeItWasDrawn) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.file);
    const Resources resources(program.path);
    ASSERT_NE(resources.Get(), nullptr);
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
      SCOPED_TRACE(size);
      // The group is only a directory of the pictures, with the size and number of each; the
      // pictures themselves are separate RT_ICON resources.
      const HRSRC group = ::FindResourceW(resources.Get(), L"IDI_ICON1", Type(RT_GROUP_ICON));
      ASSERT_NE(group, nullptr);
      const auto* directory = static_cast<const BYTE*>(::LockResource(::LoadResource(resources.Get(), group)));
      // Picks the closest picture when the exact size isn't there, so a number coming back proves
      // nothing yet: without a 24-pixel picture, asking for 24 would still find another. The
      // bitmap's measurements below decide.
      const int id = ::LookupIconIdFromDirectoryEx(const_cast<BYTE*>(directory), TRUE, size, size, LR_DEFAULTCOLOR);
      const HRSRC picture = ::FindResourceW(resources.Get(), MAKEINTRESOURCEW(id), Type(RT_ICON));
      ASSERT_NE(picture, nullptr);
      // With 0 for width and height and no LR_DEFAULTSIZE the icon keeps the picture's own size.
      // Passing the wanted size here would scale it and make the check below pass for any picture.
      const HICON icon = ::CreateIconFromResourceEx(
          static_cast<BYTE*>(::LockResource(::LoadResource(resources.Get(), picture))),
          ::SizeofResource(resources.Get(), picture), TRUE, 0x00030000, 0, 0, LR_DEFAULTCOLOR);
      ASSERT_NE(icon, nullptr);
      ICONINFO information{};
      // GetIconInfo makes new bitmaps for the colours and the mask, which the caller has to delete
      // along with the icon.
      ASSERT_TRUE(::GetIconInfo(icon, &information));
      BITMAP colours{};
      ::GetObjectW(information.hbmColor, sizeof colours, &colours);
      EXPECT_EQ(colours.bmWidth, size);
      EXPECT_EQ(colours.bmHeight, size);
      ::DeleteObject(information.hbmColor);
      ::DeleteObject(information.hbmMask);
      ::DestroyIcon(icon);
    }
  }
}

TEST(ProgramResources, TheManifest) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.file);
    const Resources resources(program.path);
    // Number 1 is the one under which Windows looks for a program's manifest when it starts it.
    const HRSRC found = ::FindResourceW(resources.Get(), MAKEINTRESOURCEW(1), Type(RT_MANIFEST));
    ASSERT_NE(found, nullptr);
    // The resource has no closing null, so its length has to come from SizeofResource.
    const std::string manifest(static_cast<const char*>(::LockResource(::LoadResource(resources.Get(), found))),
                               ::SizeofResource(resources.Get(), found));
    // The parts are looked for as plain text, so even a harmless change of spacing or attribute
    // order in the manifest fails here. Those starting with ">" check an element's value whatever
    // attributes it has.
    for (const char* part : {
             R"(<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>)",  // Windows 10 and 11
             R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")",
             ">PerMonitorV2</dpiAwareness>",
             ">true</longPathAware>",
             R"(<requestedExecutionLevel level="asInvoker")",
         })
      EXPECT_NE(manifest.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace kirlat::testing
