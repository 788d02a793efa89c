// Unusual and hostile input: each gives a clear error or a correct result, and nothing is lost.

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/child_process.h"
#include "tests/robust/conversions.h"
#include "tests/support/temp_folder.h"

namespace kirlat::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr uid_t kNobody = 65534;

ChildResult RunIn(const std::string& folder, const std::vector<std::string>& arguments, ChildOptions options = {}) {
  options.folder = folder;
  return RunChild(arguments, options, 60s);
}

std::string FailureOf(const ChildResult& run) {
  EXPECT_EQ(run.exitStatus, 1) << "signal " << run.signal << (run.timedOut ? ", timed out" : "");
  return run.errors;
}

// ---- Not a regular file ---------------------------------------------------------------------

TEST(HostileInput, AFolderIsRefusedAndLeftAsItIs) {
  TempFolder folder;
  fs::create_directory(folder / "chapter.tex");
  folder.Write("chapter.tex/inside.tex", "kept");
  EXPECT_EQ(FailureOf(RunIn(folder.Path(), ToSw().On("chapter.tex"))), "kirlat: chapter.tex: File access denied.\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"chapter.tex"});
  EXPECT_EQ(folder.Read("chapter.tex/inside.tex"), "kept");
}

TEST(HostileInput, AFifoIsRefusedWithoutWaitingForAWriter) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo((folder / "pipe.tex").c_str(), 0644), 0);
  const ChildResult run = RunIn(folder.Path(), FromSwMerging().On("pipe.tex"));
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(FailureOf(run), "kirlat: pipe.tex: File access denied.\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"pipe.tex"});
  EXPECT_TRUE(fs::is_fifo(folder / "pipe.tex"));
}

TEST(HostileInput, ADeviceIsRefusedAndLeftAsItIs) {
  TempFolder folder;
  // As root, a node of our own for the null device, so that a fault could not touch /dev.
  std::string device = "/dev/null";
  if (::geteuid() == 0 && ::mknod((folder / "null.tex").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
    device = folder / "null.tex";
  EXPECT_EQ(FailureOf(RunIn(folder.Path(), ToSw().On(device))), "kirlat: " + device + ": File access denied.\n");
  EXPECT_TRUE(fs::is_character_file(device));
  EXPECT_FALSE(folder.Exists("tmp.tex"));
  EXPECT_FALSE(fs::exists(fs::path(device).parent_path() / "tmp.tex"));
  EXPECT_FALSE(fs::exists(fs::path(device).parent_path() / "null.~te"));
}

// ---- Symbolic links -------------------------------------------------------------------------

// The input's link is followed for reading; the renames then move the link itself: the backup name
// holds the link, still leading to the untouched target, and the result is a file of its own.
// Converting a symbolic link in place would put a file where the link was and leave the file it
// leads to unconverted; as root, `kirlat tosw 1251 /dev/stdin` would replace the system's link.
TEST(HostileInput, ALinkAsTheDocumentIsRefusedNamingWhereItLeads) {
  for (const std::string target : {"target.tex", "sub/target.tex"}) {
    SCOPED_TRACE(target);
    TempFolder folder;
    fs::create_directory(folder / "sub");
    const std::string content = "\xC4\xE0 \\section{x}\r\n";
    folder.Write(target, content);
    fs::create_symlink(target, folder / "link.tex");
    const ChildResult run = RunIn(folder.Path(), ToSw().On("link.tex"));
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.errors.find("symbolic link to " + target), std::string::npos) << run.errors;
    EXPECT_TRUE(fs::is_symlink(folder / "link.tex"));
    EXPECT_EQ(folder.Read(target), content);
    std::vector<std::string> names = {"link.tex", "sub"};
    if (target == "target.tex") names.push_back(target);
    EXPECT_EQ(folder.Names(), names);
  }
}

// A link named tmp.tex, wherever it leads, is the user's: neither it nor what it leads to changes.
TEST(HostileInput, ALinkNamedTmpTexAndWhatItLeadsToAreLeftAlone) {
  const std::string document = "\\UNICODE{0x414}a \r\nb\r\n";
  for (const auto* conversion : {&FromSwMerging(), &FromSwPlain(), &ToSw()}) {
    for (const std::string leadsTo : {"victim.txt", "paper.tex", "missing.txt", "/etc/passwd"}) {
      SCOPED_TRACE(conversion->name + ", tmp.tex -> " + leadsTo);
      TempFolder folder;
      folder.Write("paper.tex", document);
      folder.Write("victim.txt", "precious");
      const std::string before = leadsTo.starts_with("/") ? ReadFile(leadsTo) : "";
      fs::create_symlink(leadsTo, folder / "tmp.tex");
      const ChildResult run = RunIn(folder.Path(), conversion->On("paper.tex"));
      ASSERT_TRUE(run.Succeeded()) << run.errors;
      EXPECT_EQ(folder.Read("paper.tex"), ConvertedAlone(*conversion, document));
      EXPECT_EQ(folder.Read("paper.~te"), document);
      EXPECT_EQ(folder.Read("victim.txt"), "precious");
      ASSERT_TRUE(fs::is_symlink(folder / "tmp.tex"));
      EXPECT_EQ(fs::read_symlink(folder / "tmp.tex"), leadsTo);
      EXPECT_FALSE(folder.Exists("missing.txt"));
      if (!before.empty()) {
        EXPECT_EQ(ReadFile(leadsTo), before);
      }
    }
  }
}

TEST(HostileInput, AFolderNamedTmpTexIsLeftAlone) {
  TempFolder folder;
  folder.Write("paper.tex", "\xC0\r\n");
  fs::create_directory(folder / "tmp.tex");
  folder.Write("tmp.tex/notes.txt", "keep");
  ASSERT_TRUE(RunIn(folder.Path(), ToSw().On("paper.tex")).Succeeded());
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"paper.tex", "paper.~te", "tmp.tex"}));
  EXPECT_EQ(folder.Read("paper.tex"), "\\UNICODE{0x410}\r\n");
  EXPECT_EQ(folder.Read("tmp.tex/notes.txt"), "keep");
}

// ---- Permissions, as an unprivileged user ---------------------------------------------------

// A folder the unprivileged user owns, inside one everybody can pass through. As root the children
// run as that user; otherwise as ourselves, whom the permissions bind just the same.
class UnprivilegedFolder {
 public:
  UnprivilegedFolder() {
    fs::permissions(base_.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::create_directory(Path());
    if (Root()) {
      EXPECT_EQ(::chown(Path().c_str(), kNobody, kNobody), 0);
    }
  }
  static bool Root() { return ::geteuid() == 0; }
  std::string Path() const { return base_ / "work"; }
  std::string operator/(const std::string& name) const { return Path() + "/" + name; }
  void Write(const std::string& name, const std::string& bytes, fs::perms mode) const {
    WriteFile(*this / name, bytes);
    if (Root()) {
      EXPECT_EQ(::chown((*this / name).c_str(), kNobody, kNobody), 0);
    }
    fs::permissions(*this / name, mode);
  }
  // As root the program runs from a copy in the base folder: the build may lie where the user
  // cannot reach it, as under /root.
  ChildResult Run(std::vector<std::string> arguments) const {
    if (Root()) {
      const std::string program = base_ / "program";
      fs::copy_file(arguments[0], program, fs::copy_options::overwrite_existing);
      fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
      arguments[0] = program;
    }
    ChildOptions options;
    options.unprivileged = true;
    return RunIn(Path(), arguments, options);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  TempFolder base_;
};

TEST(HostileInput, AnUnreadableInputIsAccessDeniedAndChangesNothing) {
  UnprivilegedFolder folder;
  folder.Write("paper.tex", "\xC0\r\n", fs::perms::owner_write);
  EXPECT_EQ(FailureOf(folder.Run(ToSw().On("paper.tex"))), "kirlat: paper.tex: File access denied.\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"paper.tex"});
  EXPECT_EQ(ReadFile(folder / "paper.tex"), "\xC0\r\n");
}

TEST(HostileInput, AFolderWithoutWritePermissionIsAccessDeniedAndChangesNothing) {
  for (const auto* conversion : {&FromSwMerging(), &ToSw()}) {
    SCOPED_TRACE(conversion->name);
    UnprivilegedFolder folder;
    folder.Write("paper.tex", "\\UNICODE{0x410}\xC0\r\n", fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(FailureOf(folder.Run(conversion->On("paper.tex"))), "kirlat: paper.tex: File access denied.\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"paper.tex"});
    EXPECT_EQ(ReadFile(folder / "paper.tex"), "\\UNICODE{0x410}\xC0\r\n");
  }
}

// Another user's file that the unprivileged user may write, in a folder it may write: the result
// would be the converter's own, and the real owner could no longer write it, so the conversion is
// refused before anything changes. The user's own file beside it converts.
TEST(HostileInput, AnotherUsersFileIsRefusedAndTheUsersOwnConverts) {
  if (!UnprivilegedFolder::Root()) GTEST_SKIP() << "needs root, to give a file to another user";
  const std::string sw = "\\UNICODE{0x410}\r\n";
  for (const auto* conversion : {&FromSwMerging(), &ToSw()}) {
    SCOPED_TRACE(conversion->name);
    UnprivilegedFolder folder;
    const fs::perms everybodyWrites = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                      fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
    folder.Write("theirs.tex", sw, everybodyWrites);
    ASSERT_EQ(::chown((folder / "theirs.tex").c_str(), 4321, 4322), 0);
    folder.Write("mine.tex", sw, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(FailureOf(folder.Run(conversion->On("theirs.tex"))),
              "kirlat: theirs.tex: The file belongs to another user or to a group you are not in, and the "
              "converted file could not be given them; nothing is changed.\n");
    EXPECT_TRUE(folder.Run(conversion->On("mine.tex")).Succeeded());
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"mine.tex", "mine.~te", "theirs.tex"}));
    EXPECT_EQ(ReadFile(folder / "theirs.tex"), sw);
    struct stat status;
    ASSERT_EQ(::stat((folder / "theirs.tex").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 4322u);
  }
}

// ---- A full disk ----------------------------------------------------------------------------

// A small tmpfs over a folder, for as long as it lives; only root may mount one.
class SmallDisk {
 public:
  SmallDisk(const std::string& folder, const char* size) : folder_(folder) {
    mounted_ = ::geteuid() == 0 && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }

 private:
  std::string folder_;
  bool mounted_;
};

const std::string kDiskFull =
    "kirlat: paper.tex: I/O error 112. The disk is full, or the file is larger than allowed.\n";

// A Russian TeX file whose SW form is about nine times larger: it fits, its result does not.
void ExpectDiskFullLosesNothing(const std::string& folder, const ChildOptions& options) {
  const std::string document = RussianTexDocument(200 << 10, 3);
  WriteFile(folder + "/paper.tex", document);
  const ChildResult run = RunIn(folder, ToSw().On("paper.tex"), options);
  EXPECT_EQ(FailureOf(run), kDiskFull);
  EXPECT_EQ(ReadFile(folder + "/paper.tex"), document);
  EXPECT_FALSE(fs::exists(folder + "/paper.~te"));
  // Nothing has appeared: a part of the result would only keep the disk full.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"paper.tex"});
}

TEST(HostileInput, AFullDiskIsError112AndKeepsTheDocument) {
  TempFolder folder;
  const SmallDisk disk(folder.Path(), "1m");
  if (!disk.Mounted()) GTEST_SKIP() << "needs root and a mountable tmpfs";
  ExpectDiskFullLosesNothing(folder.Path(), {});
}

// The disk fills while the merged result is written: the document stays, and no working file is
// left behind to keep the disk full.
TEST(HostileInput, AFullDiskDuringTheMergePassLeavesTheDocumentAndNothingElse) {
  TempFolder folder;
  const SmallDisk disk(folder.Path(), "2m");
  if (!disk.Mounted()) GTEST_SKIP() << "needs root and a mountable tmpfs";
  const std::string document = SwDocument(600 << 10, 5);
  const std::string merged = ConvertedAlone(FromSwMerging(), document);  // sizes the room left
  folder.Write("paper.tex", document);
  // Leave room for half the merged result, in whole pages as tmpfs counts: the decoded text is
  // never written on its own.
  constexpr std::size_t kPage = 4096;
  const std::size_t room = (merged.size() + kPage - 1) / kPage * kPage / 2 / kPage * kPage;
  const std::size_t free = fs::space(folder.Path()).available;
  ASSERT_GT(free, room);
  folder.Write("filler", std::string(free - room, 'f'));

  EXPECT_EQ(FailureOf(RunIn(folder.Path(), FromSwMerging().On("paper.tex"))), kDiskFull);
  EXPECT_EQ(folder.Read("paper.tex"), document);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"filler", "paper.tex"}));
}

TEST(HostileInput, AFileSizeLimitIsError112AndKeepsTheDocument) {
  TempFolder folder;
  ChildOptions options;
  options.fileSizeLimit = 1 << 20;
  ExpectDiskFullLosesNothing(folder.Path(), options);
}

// ---- Too little memory ----------------------------------------------------------------------

constexpr long long kAddressSpaceStep = 512 << 10;

// The least address space, in steps of kAddressSpaceStep, in which the program starts at all.
long long LeastAddressSpaceToStart() {
  for (long long limit = kAddressSpaceStep; limit < (256 << 20); limit += kAddressSpaceStep) {
    ChildOptions options;
    options.addressSpaceLimit = limit;
    if (RunChild({KIRLAT_PROGRAM, "--version"}, options).Succeeded()) return limit;
  }
  ADD_FAILURE() << "the program never started";
  return 0;
}

// Under any limit of address space in which the program starts, a conversion with merging succeeds,
// or ends with I/O error 8, the document as it was and beside it at most the text decoded before
// the failure; a filter's output is then the converted text before it. The limits pass through
// those in which the buffers can be had but the decoding's thread cannot have its stack (8 MiB of
// address space, the most that a conversion asks for at once).
TEST(HostileInput, TooLittleMemoryIsError8AndKeepsTheDocument) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers' run-time needs more address space than any limit here";
  const long long least = LeastAddressSpaceToStart();
  const std::string document = SwDocument(4 << 20, 4);  // long enough to be decoded beside the merge
  const std::string converted = ConvertedAlone(FromSwMerging(), document);
  const std::string decoded = ConvertedAlone(FromSwPlain(), document);
  int failed = 0, succeeded = 0;
  for (long long limit = least; limit <= least + (24 << 20); limit += kAddressSpaceStep) {
    SCOPED_TRACE("address space " + std::to_string(limit >> 10) + " KiB");
    TempFolder folder;
    folder.Write("paper.tex", document);
    ChildOptions options;
    options.addressSpaceLimit = limit;
    const ChildResult inPlace = RunIn(folder.Path(), FromSwMerging().On("paper.tex"), options);
    if (inPlace.Succeeded()) {
      ++succeeded;
      EXPECT_EQ(folder.Read("paper.tex"), converted);
      EXPECT_EQ(folder.Read("paper.~te"), document);
    } else {
      ++failed;
      EXPECT_EQ(FailureOf(inPlace), "kirlat: paper.tex: I/O error 8. Not enough memory.\n");
      EXPECT_EQ(folder.Read("paper.tex"), document);
      for (const auto& name : folder.Names()) EXPECT_TRUE(name == "paper.tex" || name == "tmp.tex") << name;
      if (folder.Exists("tmp.tex")) {
        EXPECT_TRUE(decoded.starts_with(folder.Read("tmp.tex")));
      }
    }
    options.input = document;
    const ChildResult filtered = RunIn(folder.Path(), {KIRLAT_PROGRAM, "fromsw", "1251", "-"}, options);
    if (filtered.Succeeded()) {
      EXPECT_TRUE(filtered.output == converted);
    } else {
      EXPECT_EQ(FailureOf(filtered), "kirlat: -: I/O error 8. Not enough memory.\n");
      EXPECT_TRUE(converted.starts_with(filtered.output));
    }
  }
  EXPECT_GT(failed, 0);
  EXPECT_GT(succeeded, 0);
}

// ---- A 200 MB line --------------------------------------------------------------------------

constexpr std::size_t kLineSize = 200 << 20;

// Writes `piece` over and over, to at least kLineSize bytes; returns how many times.
std::size_t WriteRepeated(const std::string& path, const std::string& piece) {
  std::ofstream out(path, std::ios::binary);
  std::string block;
  while (block.size() < (1 << 20)) block += piece;
  std::size_t written = 0;
  for (; written < kLineSize; written += block.size()) out.write(block.data(), block.size());
  EXPECT_TRUE(out.good());
  return written / piece.size();
}

// Checks that a file holds `converted` `times` over, then `ending`, without holding it in memory.
void ExpectRepeated(const std::string& path, const std::string& converted, std::size_t times, const std::string& ending) {
  std::ifstream in(path, std::ios::binary);
  std::string piece(converted.size(), '\0');
  for (std::size_t i = 0; i < times; ++i) {
    in.read(piece.data(), piece.size());
    ASSERT_EQ(piece, converted) << "at piece " << i;
  }
  std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(rest, ending);
}

struct LongLineCase {
  const Conversion& conversion;
  std::string piece;
  std::string converted;  // what each piece becomes
  std::string ending;     // what the conversion adds at the end
};

TEST(HostileInput, A200MegabyteLineIsConvertedInBoundedMemory) {
  const std::string sw = "\\UNICODE{0x414}\\UNICODE{0x430} \\UNICODE{0x2116}5 and \\UNICODE{0xAB}x\\UNICODE{0xBB}";
  const std::string tex = "\xC4\xE0 \xB9" "5 and \xAB" "x\xBB";
  const std::string plain(48, 'y');
  const std::string swPiece = sw + plain;
  const std::string texPiece = tex + plain;
  const std::vector<LongLineCase> cases = {
      {ToSw(), texPiece, swPiece, ""},
      {FromSwPlain(), swPiece, texPiece, ""},
      {FromSwMerging(), swPiece, texPiece, "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.conversion.name);
    TempFolder folder;
    const std::size_t pieces = WriteRepeated(folder / "line.tex", c.piece);
    const ChildResult run = RunIn(folder.Path(), c.conversion.On("line.tex"));
    ASSERT_TRUE(run.Succeeded()) << run.errors;
    if (!kSanitized) {
      EXPECT_LT(run.maxResidentKiB, 32 << 10);
    }
    std::cout << "[ figures  ] " << c.conversion.name << ", 200 MB line: " << run.maxResidentKiB / 1024 << " MB resident\n";
    ExpectRepeated(folder / "line.tex", c.converted, pieces, c.ending);
    EXPECT_EQ(fs::file_size(folder / "line.~te"), pieces * c.piece.size());
  }
}

// ---- Every byte value -----------------------------------------------------------------------

TEST(HostileInput, EveryByteValueComesBackThroughBothDirections) {
  // Every byte but the end mark, in three orders, so that each meets many neighbours.
  std::string bytes;
  for (const int step : {1, 255, 7})
    for (int i = 0; i < 256; ++i)
      if (const int b = i * step % 256; b != 0x1A) bytes += static_cast<char>(b);
  for (const char* codePage : {"866", "1251"}) {
    SCOPED_TRACE(codePage);
    TempFolder folder;
    folder.Write("bytes.tex", bytes);
    const ChildResult there = RunIn(folder.Path(), {KIRLAT_PROGRAM, "tosw", codePage, "bytes.tex"});
    ASSERT_TRUE(there.Succeeded()) << there.errors;
    const std::string sw = folder.Read("bytes.tex");
    EXPECT_TRUE(std::all_of(sw.begin(), sw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    const ChildResult back = RunIn(folder.Path(), {KIRLAT_DRIVER, "fromsw-plain", codePage, "bytes.tex"});
    ASSERT_TRUE(back.Succeeded()) << back.errors;
    EXPECT_EQ(folder.Read("bytes.tex"), bytes);
  }
}

TEST(HostileInput, TheEndMarkEndsTheTextButTheBackupKeepsEverything) {
  const std::string text = "\\UNICODE{0x410}" + std::string("\xC0\x00\r\n", 4);
  const std::string bytes = text + "\x1A" + "\xC1 after the mark";
  for (const auto* conversion : {&FromSwMerging(), &FromSwPlain(), &ToSw()}) {
    SCOPED_TRACE(conversion->name);
    TempFolder folder;
    folder.Write("paper.tex", bytes);
    ASSERT_TRUE(RunIn(folder.Path(), conversion->On("paper.tex")).Succeeded());
    EXPECT_EQ(folder.Read("paper.tex"), ConvertedAlone(*conversion, text));
    EXPECT_EQ(folder.Read("paper.~te"), bytes);
  }
}

// ---- Unusual names --------------------------------------------------------------------------

TEST(HostileInput, NamesWithBlanksCyrillicADashAQuoteAndANewlineAreConverted) {
  struct Name {
    std::string file;
    std::string backup;
  };
  const std::vector<Name> names = {
      {"my paper.tex", "my paper.~te"},
      {"\xD1\x81\xD1\x82\xD0\xB0\xD1\x82\xD1\x8C\xD1\x8F.tex", "\xD1\x81\xD1\x82\xD0\xB0\xD1\x82\xD1\x8C\xD1\x8F.~te"},
      {"-x.tex", "-x.~te"},
      {"--help", "--help.~te"},
      {"it's \"quoted\".tex", "it's \"quoted\".~te"},
      {"two\nlines.tex", "two\nlines.~te"},
  };
  const std::string document = "\\UNICODE{0x414}a\r\n";
  for (const auto* conversion : {&FromSwMerging(), &ToSw()}) {
    for (const auto& name : names) {
      for (const bool fullPath : {false, true}) {
        SCOPED_TRACE(conversion->name + ": " + name.file + (fullPath ? " (full path)" : ""));
        TempFolder folder;
        folder.Write(name.file, document);
        // "--" before the file, as a script that converts any name must write it.
        std::vector<std::string> arguments = conversion->command;
        arguments.push_back("--");
        arguments.push_back(fullPath ? folder / name.file : name.file);
        const ChildResult run = RunIn(folder.Path(), arguments);
        ASSERT_TRUE(run.Succeeded()) << run.errors;
        EXPECT_EQ(folder.Read(name.file), ConvertedAlone(*conversion, document));
        EXPECT_EQ(folder.Read(name.backup), document);
        EXPECT_EQ(folder.Names().size(), 2u);
      }
    }
  }
}

}  // namespace
}  // namespace kirlat::testing
