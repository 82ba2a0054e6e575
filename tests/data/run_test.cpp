// SPDX-License-Identifier: MIT
// The whole run: the files it writes from fixture sources, and a refused source leaving the output as it was.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "engine/indexbuild.h"
#include "fixtures.h"

using namespace datagen;
using namespace pinned;

namespace {

// Four entries, of which 㕥 is the one that no Big5 code decodes to. It shares its simplified form
// 以 with the last entry, so a test can see that its gloss is dropped and not merged into that
// line.
const char Body[] =
    "# CC-CEDICT\n#! version=1\n學生 学生 [xue2 sheng5] /student/\n電腦 电脑 [dian4 nao3] /computer/\n"
    "㕥 以 [shen1] /old variant of 呻/\n以 以 [yi3] /to use/\n";
const char Variants[] = "U+9F8D\tkSimplifiedVariant\tU+9F99\n";
// 梂 gets the one reading that needs a supplement number. 腦 (U+8166) gets the syllable that the
// fixture's Jyutping lists lack, so that 電腦 can be built from its parts.
const char Readings[] = "U+6882\tkMandarin\tqiú\nU+8166\tkCantonese\tnou5\n";
const char Symbols[] = "U+338F\t㎏\tkg\n";

std::string Contents(const std::filesystem::path& path) { return ReadWholeFile(path.string()); }

// One record of a romaji table: あ (EUC) and its romaji.
const char RomajiRecord[] = "\xA4\xA2\ta\n";

// Names in the folder that the build's staging may have left behind.
std::vector<std::string> StagingLeftovers(const ScratchFolder& folder) {
  // Looks at the scratch folder's own entries, not inside them. The iterator's order is
  // unspecified, so comparing the result with a list is sound for at most one name.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path(""))) {
    std::string name = entry.path().filename().string();
    if (name.find("stage") != std::string::npos) names.push_back(name);
  }
  return names;
}

}  // namespace

// Runs the builder once on good sources and checks the files, the figures in the returned report
// and the report's text against counts worked out by hand from the fixtures.
TEST(RunDataBuild, WritesTheFilesAndItsReport) {
  ScratchFolder folder;
  BuildInputs inputs = WriteSources(folder, Body, Variants, Readings, Symbols);
  // A folder of the user's own with the name of an old staging folder stays as it is.
  std::filesystem::create_directories(folder.Path("out.partial"));
  folder.Write("out.partial/mine.txt", "mine");
  BuildReport report = RunDataBuild(inputs, folder.Path("out").string());
  // Lines keep the source's order, lose the traditional form and end with CR LF.
  EXPECT_EQ(Contents(folder.Path("out/cdicteuc")),
            Euc("学生 [xue2 sheng5] /student/\r\n电脑 [dian4 nao3] /computer/\r\n以 [yi3] /to use/\r\n"));
  // Two bytes for each of 13973 codes.
  EXPECT_EQ(Contents(folder.Path("out/b2jtab.tbl")).size(), 27946u);
  EXPECT_EQ(Contents(folder.Path("out/suptab.tbl")).size(), 10471u);
  EXPECT_EQ(Contents(folder.Path("out/NOTICE-cedict.txt")), "CC BY-SA 4.0\n");
  EXPECT_EQ(Contents(folder.Path("out.partial/mine.txt")), "mine");
  EXPECT_EQ(StagingLeftovers(folder), std::vector<std::string>{});
  EXPECT_EQ(report.entriesRead, 4);
  EXPECT_EQ(report.dictionary.kept, 3);
  EXPECT_EQ(report.dictionary.unreachable, 1);
  EXPECT_EQ(report.tables.supplementNumbers, 1);  // {qiu2}
  int routes = 0;
  for (int count : report.tables.routeCount) routes += count;
  // Each Big5 code is counted under one route, so the counts add up to the number of table
  // entries, 27946 / 2.
  EXPECT_EQ(routes, 13973);
  std::string text = FormatReport(report);
  // 3 of 4 entries is 75%. Without the unreachable 㕥, 3 of 3 is 100%.
  EXPECT_NE(text.find("4 read, 3 kept (75.00%; 100.00% of those a Big5 text can reach)"), std::string::npos) << text;
  EXPECT_NE(text.find("1 of 1133 numbers"), std::string::npos) << text;
  // 學生 and 学生 from the word list, 電腦 and 电脑 built from 電 (the character list) and 腦 (Unihan), 㕥 and 以
  // unread.
  EXPECT_NE(text.find("Jyutping of its 6 headwords: 2 words with the word list's reading (33.33%), 0 one-character "
                      "words with the character list's or Unihan's readings, 2 built from their parts, 2 with "
                      "none\n"),
            std::string::npos)
      << text;
  // The report file holds the figures and the lists of what is missing.
  std::string file = Contents(folder.Path("out/data-report.txt"));
  // rfind with position 0 matches at the start or nowhere, so this is a prefix test. It stops
  // before "run time", whose figure is a measurement.
  EXPECT_EQ(file.rfind(text.substr(0, text.find("run time")), 0), 0u) << file;
  EXPECT_NE(file.find("no Big5 code decodes to: 1\n  㕥 以 [shen1] (㕥 U+3565)\n"), std::string::npos) << file;
  EXPECT_NE(file.find("Big5 codes given a reading: 1\n  B1FC 梂 {qiu2}\n"), std::string::npos) << file;
}

// Each case starts from a good set, spoils one thing and runs the build twice: into a folder with
// an old file, then into a folder that does not exist. Both runs must throw SourceError and leave
// no trace.
TEST(RunDataBuild, RefusesABadSourceAndLeavesTheOutputAsItWas) {
  struct Case {
    const char* name;
    // Gets the inputs by reference, so a case may change one field or replace the whole set. A
    // case about content pins its new bytes with their true checksum; otherwise the checksum would
    // be refused before the content is read.
    std::function<void(const ScratchFolder&, BuildInputs&)> spoil;
    const char* message;
  } cases[] = {
      {"tarball with another checksum",
       [](const ScratchFolder&, BuildInputs& in) { in.tarball.sha256 = Sha256Hex("another tarball"); }, "sha256"},
      {"missing tarball", [](const ScratchFolder& f, BuildInputs& in) { in.tarball.file = f.Path("none.tgz").string(); },
       "cannot open"},
      {"Unihan file with another checksum",
       [](const ScratchFolder&, BuildInputs& in) { in.readings.sha256 = Sha256Hex(""); }, "sha256"},
      {"missing Unihan file",
       [](const ScratchFolder& f, BuildInputs& in) { in.variants.file = f.Path("none.bz2").string(); }, "cannot open"},
      {"Jyutping word list with another checksum",
       [](const ScratchFolder&, BuildInputs& in) { in.jyutpingWords.sha256 = Sha256Hex("another list"); }, "sha256"},
      {"missing Jyutping character list",
       [](const ScratchFolder& f, BuildInputs& in) { in.jyutpingChars.file = f.Path("none.yaml").string(); },
       "cannot open"},
      {"Jyutping word list with a line of another shape, pinned as it is",
       [](const ScratchFolder& f, BuildInputs& in) {
         std::string list = "...\n學生\thok6 saang1\n學生 hok6 saang1\n";
         in.jyutpingWords = {"rime-jyutping-words", f.Write("bad.yaml", list), Sha256Hex(list)};
       },
       "bad.yaml, line 3: not WORD<TAB>JYUTPING[<TAB>WEIGHT%]"},
      {"Jyutping character list cut before its readings, pinned as it is",
       [](const ScratchFolder& f, BuildInputs& in) {
         std::string list = "---\nname: chars\n";
         in.jyutpingChars = {"rime-jyutping-chars", f.Write("cut.yaml", list), Sha256Hex(list)};
       },
       "cut.yaml: no \"...\" line ends its header"},
      {"Jyutping character list with a weight that is no share",
       [](const ScratchFolder& f, BuildInputs& in) {
         // The weight is above 100%, and the line number counts the "..." line as well.
         std::string list = "...\n學\thok6\t120%\n";
         in.jyutpingChars = {"rime-jyutping-chars", f.Write("weight.yaml", list), Sha256Hex(list)};
       },
       "weight.yaml, line 2"},
      {"dictionary text with a backslash",
       [](const ScratchFolder& f, BuildInputs& in) { in = WriteSources(f, "中 中 [zhong1] /a\\b/\n", "", "", ""); },
       "backslash"},
      {"dictionary text with a substitution",
       [](const ScratchFolder& f, BuildInputs& in) { in = WriteSources(f, "中 中 [zhong1] /${x}/\n", "", "", ""); },
       "${"},
      {"tarball without the dictionary file",
       [](const ScratchFolder& f, BuildInputs& in) {
         std::string tgz = fixture::Gzip(fixture::MakeTar({{"package/other.js", "x"}}));
         in.tarball = {"hanzi", f.Write("other.tgz", tgz), Sha256Hex(tgz)};
       },
       "no file"},
      {"truncated tarball, pinned as it is",
       [](const ScratchFolder& f, BuildInputs& in) {
         // The checksum is taken after the cut, so it matches and the failure has to come from
         // unpacking.
         std::string tgz = Contents(in.tarball.file);
         tgz.resize(tgz.size() / 2);
         in.tarball = {"hanzi", f.Write("half.tgz", tgz), Sha256Hex(tgz)};
       },
       "gzip"},
      {"expansion table with a bad line",
       [](const ScratchFolder& f, BuildInputs& in) { in.symbols = f.Write("bad.txt", "U+338F\tkg\n"); },
       "expansion table, line 1"},
      // Refused at once, never waited on.
      {"tarball that is a FIFO",
       [](const ScratchFolder& f, BuildInputs& in) {
         // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the
         // test. A failed ASSERT leaves just this lambda, not the test around it.
         in.tarball.file = f.Path("fifo").string();
         ASSERT_EQ(mkfifo(in.tarball.file.c_str(), 0600), 0);
       },
       "fifo is not a plain file"},
      {"romaji table that is a FIFO",
       [](const ScratchFolder& f, BuildInputs& in) {
         // The romaji table is a bare path without a checksum, and WriteSources leaves it unset,
         // so each romaji case sets it here.
         in.romaji = f.Path("fifo").string();
         ASSERT_EQ(mkfifo(in.romaji.c_str(), 0600), 0);
       },
       "fifo is not a plain file"},
      {"expansion table that is a device", [](const ScratchFolder&, BuildInputs& in) { in.symbols = "/dev/zero"; },
       "/dev/zero is not a plain file"},
      {"notice that is a folder", [](const ScratchFolder& f, BuildInputs& in) { in.notice = f.Path("").string(); },
       "is not a plain file"},
      {"romaji table without a record",
       [](const ScratchFolder& f, BuildInputs& in) { in.romaji = f.Write("kanarom.cnv", "# nothing but a comment\n"); },
       "kanarom.cnv holds no romaji records"},
      {"empty romaji table", [](const ScratchFolder& f, BuildInputs& in) { in.romaji = f.Write("kanarom.cnv", ""); },
       "kanarom.cnv holds no romaji records"},
      {"romaji table of another format",
       [](const ScratchFolder& f, BuildInputs& in) {
         // A good record comes first, which shows that the whole table is checked and not just its
         // opening line.
         in.romaji = f.Write("kanarom.cnv", std::string(RomajiRecord) + "not a record at all\n");
       },
       "kanarom.cnv, line 2: not a romaji record, comment or section"},
      {"romaji table with a zero byte",
       [](const ScratchFolder& f, BuildInputs& in) {
         // The zero byte needs the count constructor: a "\0" literal would be taken as an empty C
         // string and add nothing.
         in.romaji = f.Write("kanarom.cnv", std::string(RomajiRecord) + std::string(1, '\0') + RomajiRecord);
       },
       "kanarom.cnv, line 2: not a romaji record, comment or section"},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps one case's spoiled files and FIFOs away from the next.
    ScratchFolder folder;
    BuildInputs inputs = WriteSources(folder, Body, Variants, Readings, Symbols);
    c.spoil(folder, inputs);
    std::filesystem::create_directories(folder.Path("out"));
    // The old set is this single file. A b2jtab.tbl found later could therefore have come only
    // from the refused run.
    folder.Write("out/cdicteuc", "old text");
    // Only SourceError is caught, so a refusal of an unrelated type is not taken for the expected
    // one.
    try {
      RunDataBuild(inputs, folder.Path("out").string());
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const SourceError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.name << ": " << error.what();
    }
    EXPECT_EQ(Contents(folder.Path("out/cdicteuc")), "old text") << c.name;
    EXPECT_FALSE(std::filesystem::exists(folder.Path("out/b2jtab.tbl"))) << c.name;
    EXPECT_EQ(StagingLeftovers(folder), std::vector<std::string>{}) << c.name;
    // A fresh output folder is not even created.
    EXPECT_THROW(RunDataBuild(inputs, folder.Path("fresh").string()), SourceError) << c.name;
    EXPECT_FALSE(std::filesystem::exists(folder.Path("fresh"))) << c.name;
  }
}

// A bad output is reported as WriteError, where a bad source gives SourceError. The file in the
// output's place must keep its content.
TEST(RunDataBuild, RefusesAnOutputThatIsAFile) {
  ScratchFolder folder;
  BuildInputs inputs = WriteSources(folder, Body, Variants, Readings, Symbols);
  folder.Write("out", "a file");
  try {
    RunDataBuild(inputs, folder.Path("out").string());
    ADD_FAILURE() << "accepted";
  } catch (const WriteError& error) {
    EXPECT_NE(std::string(error.what()).find("out is not a folder; no data files replaced"), std::string::npos)
        << error.what();
  }
  EXPECT_EQ(Contents(folder.Path("out")), "a file");
  EXPECT_EQ(StagingLeftovers(folder), std::vector<std::string>{});
}

// Tries outputs that exist but are not folders, the root folder, and a path inside a staging
// folder. After all the refusals, each object must still be there with its type unchanged.
TEST(RunDataBuild, RefusesAnOutputThatIsNoFolderOrHoldsItsStaging) {
  ScratchFolder folder;
  BuildInputs inputs = WriteSources(folder, Body, Variants, Readings, Symbols);
  ASSERT_EQ(mkfifo(folder.Path("fifo").c_str(), 0600), 0);
  // The link leads to a device, so the refusal has to look at what the path resolves to. The later
  // is_symlink check does not follow links and shows that the link itself was not replaced.
  std::filesystem::create_symlink("/dev/null", folder.Path("device"));
  int unixSocket = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::string socketPath = folder.Path("socket").string();
  // sun_path is a fixed array and strcpy also writes the closing NUL, so the path must be strictly
  // shorter than the array.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  // Binding is what creates the socket's file in the folder.
  ASSERT_EQ(bind(unixSocket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Named like a staging folder for "out", and used as the parent of the last case's output. It
  // must stay, empty, and be the one name that StagingLeftovers finds at the end.
  std::filesystem::create_directories(folder.Path(".out.stage-1-abc"));
  const struct {
    std::string Out;
    std::string Says;
  } cases[] = {
      {folder.Path("fifo").string(), "fifo is not a folder; no data files replaced"},
      {folder.Path("device").string(), "device is not a folder; no data files replaced"},
      {socketPath, "socket is not a folder; no data files replaced"},
      {"/", "/ has no folder beside it to make the new set in; no data files replaced"},
      {folder.Path(".out.stage-1-abc/out").string(), "lies inside the staging folder"},
  };
  for (const auto& c : cases) {
    try {
      RunDataBuild(inputs, c.Out);
      ADD_FAILURE() << c.Out << ": accepted";
    } catch (const WriteError& error) {
      EXPECT_NE(std::string(error.what()).find(c.Says), std::string::npos) << c.Out << ": " << error.what();
    }
  }
  // Closing the descriptor does not unlink the socket's file, so the is_socket check below still
  // finds it.
  close(unixSocket);
  EXPECT_TRUE(std::filesystem::is_fifo(folder.Path("fifo")));
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("device")));
  EXPECT_TRUE(std::filesystem::is_socket(folder.Path("socket")));
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path(".out.stage-1-abc")));
  EXPECT_EQ(StagingLeftovers(folder), std::vector<std::string>{".out.stage-1-abc"});
}

// Both names lead to the same folder: "." from inside out, and ".." from inside out/inner. The
// files and folders already there must survive both runs.
TEST(RunDataBuild, AnOutputNamedDotOrDotDotIsMadeBesideItself) {
  ScratchFolder folder;
  BuildInputs inputs = WriteSources(folder, Body, Variants, Readings, Symbols);
  std::filesystem::create_directories(folder.Path("out/inner"));
  folder.Write("out/mine.txt", "mine");
  // The working folder belongs to the whole process, so it is put back after each run, before the
  // checks and before the scratch folder is removed.
  std::filesystem::path start = std::filesystem::current_path();
  for (const char* out : {".", ".."}) {
    std::filesystem::current_path(folder.Path(std::string(out) == "." ? "out" : "out/inner"));
    RunDataBuild(inputs, out);
    std::filesystem::current_path(start);
    EXPECT_EQ(Contents(folder.Path("out/mine.txt")), "mine") << out;
    EXPECT_TRUE(std::filesystem::exists(folder.Path("out/cdicteuc"))) << out;
    EXPECT_TRUE(std::filesystem::exists(folder.Path("out/inner"))) << out;
    EXPECT_EQ(StagingLeftovers(folder), std::vector<std::string>{}) << out;
    // StagingLeftovers sees the scratch folder's top level only, so this looks through everything
    // below out. It searches full paths, so the scratch folder's own path must not contain "stage"
    // either.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path("out")))
      EXPECT_EQ(entry.path().string().find("stage"), std::string::npos) << out << ": " << entry.path();
  }
}

// The faults injected at the one step that switches the new set into place.
enum class Fault { None, KillBefore, KillAfter, CrossDevice, NoSpace, NoExchange, Interrupt, Terminate, HangUp };
// Set in the forked child alone, so it stays None in the test's own process.
Fault Injected = Fault::None;

// Takes the place of the SwitchFolders hook. It reports failure as a system call does, with -1 and
// errno, or raises a signal at the moment of the switch; with no fault it passes the call on.
int FaultySwitch(const char* staged, const char* out, bool exchange) {
  auto fail = [](int error) {
    errno = error;
    return -1;
  };
  switch (Injected) {
    case Fault::KillBefore: raise(SIGKILL); break;
    case Fault::KillAfter:
      // The real switch is made first, so the new set is in place, but the process dies before any
      // clean-up and a staging folder remains.
      SwitchIntoPlace(staged, out, exchange);
      raise(SIGKILL);
      break;
    case Fault::CrossDevice: return fail(EXDEV);
    case Fault::NoSpace: return fail(ENOSPC);
    // EINVAL is the error that the builder must report as "cannot exchange two folders".
    case Fault::NoExchange: return fail(EINVAL);
    case Fault::Interrupt: raise(SIGINT); break;
    case Fault::Terminate: raise(SIGTERM); break;
    case Fault::HangUp: raise(SIGHUP); break;
    case Fault::None: break;
  }
  return SwitchIntoPlace(staged, out, exchange);
}

// What the output folder holds: "old" or "new" when every file of the set is that set's, else "mixed".
std::string SetIn(const std::filesystem::path& out, const std::filesystem::path& reference) {
  // Goes by the names in the reference set, so a file of the user's own does not count. With 6
  // files, 4 new and 2 old, neither count reaches 6 and the answer is "mixed".
  int old = 0, fresh = 0, files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(reference)) {
    std::string name = entry.path().filename().string();
    files++;
    // A missing file reads as empty text, which matches no "old NAME" marker.
    std::string now = std::filesystem::exists(out / name) ? Contents(out / name) : "";
    old += now == "old " + name;
    // The report is left out of the byte comparison because its run time differs between runs; the
    // next line accepts it by its opening words.
    fresh += now == Contents(entry.path()) && name != "data-report.txt";
    fresh += name == "data-report.txt" && now.rfind("CC-CEDICT entries", 0) == 0;
  }
  return old == files ? "old" : fresh == files ? "new" : "mixed";
}

// Each case runs the build in a child process with one fault, then looks at the output from the
// parent. The output must hold one whole set, old or new, whatever happened at the switch.
TEST(RunDataBuild, SwitchesTheWholeSetIntoPlaceInOneStep) {
  ScratchFolder folder;
  BuildInputs inputs = WriteSources(folder, Body, Variants, Readings, Symbols);
  inputs.romaji = folder.Write("kanarom.cnv", "romaji table\n");
  // Built from the same inputs, this set supplies the file names and the bytes that SetIn takes
  // for "new".
  RunDataBuild(inputs, folder.Path("reference").string());
  const struct {
    const char* Name;
    Fault Injected;
    std::string Holds;
    bool Refused;     // a WriteError, with this in its text
    const char* Says;
    int Signal;       // the signal that ended the run, 0 for none
    bool LeavesStaging;
  } cases[] = {
      {"no fault", Fault::None, "new", false, "", 0, false},
      {"killed before the switch", Fault::KillBefore, "old", false, "", SIGKILL, true},
      {"killed after the switch", Fault::KillAfter, "new", false, "", SIGKILL, true},
      {"another device", Fault::CrossDevice, "old", true, "Invalid cross-device link); no data files replaced", 0, false},
      {"no space", Fault::NoSpace, "old", true, "No space left on device); no data files replaced", 0, false},
      {"no exchange", Fault::NoExchange, "old", true, "cannot exchange two folders; no data files replaced", 0, false},
      {"interrupted", Fault::Interrupt, "old", false, "", SIGINT, false},
      {"terminated", Fault::Terminate, "old", false, "", SIGTERM, false},
      {"hung up", Fault::HangUp, "old", false, "", SIGHUP, false},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(folder.Path("out"));
    std::filesystem::create_directories(folder.Path("out"));
    // Every file of the old set holds "old " and its own name, the marker that SetIn looks for.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path("reference")))
      folder.Write("out/" + entry.path().filename().string(), "old " + entry.path().filename().string());
    // Not part of the set, so it must be carried over when the folders are switched.
    folder.Write("out/mine.txt", "mine");
    int status = 0;
    // A signal then ends the child and not the test run, and the hook replaced below stays
    // unchanged in the parent, whose next run uses the real switch.
    pid_t child = fork();
    if (child == 0) {
      Injected = c.Injected;
      SwitchFolders = FaultySwitch;
      int code = 0;
      try {
        RunDataBuild(inputs, folder.Path("out").string());
      } catch (const WriteError& error) {
        // Exit code 3 means the expected message and 4 another one. Cases without a refusal have
        // an empty text, which is found in any message, so an unexpected WriteError gives 3 where
        // 0 is required.
        code = std::string(error.what()).find(c.Says) != std::string::npos ? 3 : 4;
      }
      // _exit runs no destructors, so the child does not delete the scratch folder that the parent
      // still needs, nor go on with the loop.
      _exit(code);
    }
    ASSERT_EQ(waitpid(child, &status, 0), child) << c.Name;
    if (c.Signal != 0) {
      // The process must end by the signal itself; a handler that tidied up and then exited with a
      // code would fail here.
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.Signal) << c.Name << ": " << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == (c.Refused ? 3 : 0)) << c.Name << ": " << status;
    }
    EXPECT_EQ(SetIn(folder.Path("out"), folder.Path("reference")), c.Holds) << c.Name;
    EXPECT_EQ(Contents(folder.Path("out/mine.txt")), "mine") << c.Name;
    // SIGKILL cannot be caught, so the two killed runs leave their staging folder; the others must
    // remove theirs, even when interrupted.
    EXPECT_EQ(StagingLeftovers(folder).size(), c.LeavesStaging ? 1u : 0u) << c.Name;
    // The next run removes what a killed one left, and switches the new set in.
    RunDataBuild(inputs, folder.Path("out").string());
    EXPECT_EQ(SetIn(folder.Path("out"), folder.Path("reference")), "new") << c.Name;
    EXPECT_EQ(StagingLeftovers(folder), std::vector<std::string>{}) << c.Name;
  }
}

TEST(RunDataBuild, MakesTheIndexAndCarriesTheRomajiTable) {
  ScratchFolder folder;
  BuildInputs inputs = WriteSources(folder, Body, Variants, Readings, Symbols);
  // A comment, a section and one record: the kinds of line that the table may hold. The copy must
  // match byte for byte.
  inputs.romaji = folder.Write("kanarom.cnv", std::string("# romaji table\n$hiragana\n") + RomajiRecord);
  RunDataBuild(inputs, folder.Path("out").string());
  EXPECT_EQ(Contents(folder.Path("out/kanarom.cnv")), std::string("# romaji table\n$hiragana\n") + RomajiRecord);
  std::string report;
  EXPECT_EQ(CheckIndexFile(folder.Path("out/cdicteuc").string(), folder.Path("out/cdicteuc.xjdx").string(), &report), 0)
      << report;
  // Each of the three lines gives 4 entries: its start and three ASCII runs, such as xue2, sheng5
  // and student, or yi3, to and use.
  EXPECT_NE(report.find(" 12 entries, in order"), std::string::npos) << report;  // line starts and ASCII runs
}

// Judged by the exit status, as both output streams are discarded: 0 for a request for help, 2 for
// missing or unknown arguments.
TEST(DataTool, HelpGoesToStandardOutputAndExitsZero) {
  const struct {
    const char* Arguments;
    int Exit;
  } cases[] = {{"--help", 0}, {"-h", 0}, {"", 2}, {"--nonsense", 2}};
  for (const auto& c : cases) {
    // system returns a wait status, so WIFEXITED has to hold before WEXITSTATUS means anything.
    int status = std::system((std::string(GLOSSETS_DATA_TOOL) + " " + c.Arguments + " >/dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.Arguments;
    EXPECT_EQ(WEXITSTATUS(status), c.Exit) << c.Arguments;
  }
}

TEST(DataTool, FailsWhenItsReportCannotBeWritten) {
  ScratchFolder folder;
  BuildInputs in = WriteSources(folder, Body, Variants, Readings, Symbols);
  // One line for each pinned source: the word "source", then name, path and checksum, separated by
  // spaces.
  std::string list;
  for (const PinnedSource& source : {in.tarball, in.variants, in.readings, in.dictionaryLike, in.wordCounts, in.essay,
                                     in.jyutpingWords, in.jyutpingChars})
    list += "source " + source.name + " " + source.file + " " + source.sha256 + "\n";
  std::string sources = folder.Write("sources.txt", list);
  // The shell splits this command and the paths are not quoted, so the scratch folder's path must
  // be free of spaces and shell characters.
  std::string command = std::string(GLOSSETS_DATA_TOOL) + " --sources " + sources + " --tarball " + in.tarball.file +
                        " --symbols " + in.symbols + " --out " + folder.Path("out").string();
  const struct {
    const char* Output;
    // /dev/full fails every write with "no space". The run into /dev/null comes first and shows
    // that the sources are good, so the 1 that follows comes from the output stream.
    int Exit;
  } cases[] = {{">/dev/null", 0}, {">/dev/full", 1}};
  for (const auto& c : cases) {
    int status = std::system((command + " " + c.Output + " 2>/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.Output;
    EXPECT_EQ(WEXITSTATUS(status), c.Exit) << c.Output;
  }
}
