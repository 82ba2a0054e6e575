// SPDX-License-Identifier: MIT
// The user's files of kept words: what they hold, how two programs' changes merge, and what a failed write,
// a kill or a read-only or full folder leaves.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "keep/keep.h"
#include "lexicon/lexicon.h"
#include "platform/headless/headless.h"
#include "platform/userfiles.h"
#include "support/fixture.h"

namespace {

using entries::Entry;

// The result of the read is dropped, so a caller that needs the file to exist must check the text
// it gets back.
std::string ReadAll(const std::string& path) {
  std::string text;
  ReadUserFile(path, &text);
  return text;
}

// A plain stream in binary mode: CR LF and malformed bytes go in as given, and the write takes no
// part in the counted file steps. It makes no folder, so the folder must exist first.
void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// 乾 and 幹 are here because they share the simplified form 干, which lets a test tell a word's own
// forms from a neighbour's.
class Store : public ::testing::Test {
 protected:
  void SetUp() override {
    // Faults set by headless::FailFileStep are state of the whole process, so they are cleared
    // before each test as well as after it.
    headless::Reset();
    dir_.Write(lexicon::LexiconFileName,
               lexicon::MakeLexicon({Entry{"學生", "学生", "xue2 sheng5", {"student"}, ""},
                                     Entry{"乾", "干", "gan1", {"dry"}, ""},
                                     Entry{"幹", "干", "gan4", {"to do"}, ""},
                                     Entry{"的", "的", "de5", {"of"}, ""}}));
    std::string problem;
    ASSERT_TRUE(words_.Open(dir_.Path().string(), &problem)) << problem;
    // Only the paths are built here. The folder is not made, so tests that save first also cover a
    // user who has no folder yet.
    folder_ = (dir_.Path() / "user" / "glossets").string();
    known_ = folder_ + "/known.txt";
    saved_ = folder_ + "/saved.tsv";
  }
  // This runs even when an ASSERT ended the test early, so a fault still waiting does not reach
  // the next test.
  void TearDown() override { headless::Reset(); }

  // Declared before words_ and so destroyed after it: the folder outlives the dictionary opened
  // from it.
  fixture::DataDir dir_;
  lexicon::Lexicon words_;
  std::string folder_, known_, saved_;
  // Shared by the loads and saves of a test, so a final check that it is empty covers them
  // together.
  std::vector<std::string> problems_;
  std::string problem_;
};

TEST_F(Store, KnownWordIsKnownInAllItsFormsAndTheFileIsSortedWithAHead) {
  keep::KnownWords known;
  ASSERT_TRUE(known.Load(known_, &problems_));
  EXPECT_TRUE(known.Mark("的"));
  EXPECT_TRUE(known.Mark("學生"));
  // Mark tells whether anything changed: a word already marked gives false.
  EXPECT_FALSE(known.Mark("學生"));
  EXPECT_TRUE(known.IsKnown("学生", &words_));
  EXPECT_TRUE(known.IsKnown("學生", &words_));
  // 乾 known: 干 (its simplified form) is too, but 幹 (another word with the same simplified form) is not.
  EXPECT_TRUE(known.Mark("乾"));
  EXPECT_TRUE(known.IsKnown("干", &words_));
  EXPECT_FALSE(known.IsKnown("幹", &words_));
  ASSERT_TRUE(known.Save(&problems_, &problem_)) << problem_;
  std::string text = ReadAll(known_);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text[0], '#');
  // Marked as 的, 學生, 乾 but written in the order of their UTF-8 bytes, which is that of their code
  // points: U+4E7E, U+5B78, U+7684. The substr skips the one head line.
  EXPECT_EQ(text.substr(text.find('\n') + 1), "乾\n學生\n的\n");
  struct stat status;
  ASSERT_EQ(stat(folder_.c_str(), &status), 0);
  // The mask drops the file-type bits and leaves the permissions: the folder is open to its owner
  // alone.
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  // Unmarking the simplified form takes away the traditional one that the file holds.
  EXPECT_TRUE(known.Unmark("学生", &words_));
  EXPECT_FALSE(known.IsKnown("學生", &words_));
  ASSERT_TRUE(known.Save(&problems_, &problem_));
  EXPECT_EQ(ReadAll(known_).find("學生"), std::string::npos);
  EXPECT_TRUE(problems_.empty());
}

TEST_F(Store, LinesItCannotReadAndLaterVersionsFieldsAreKeptAndSaidOnce) {
  // Needed before WriteAll, since a stream cannot create a file in a folder that does not exist.
  ASSERT_TRUE(MakeUserFolder(folder_, &problem_));
  WriteAll(known_, "# mine\n學生\t2031-01-01 later field\n\xFF\xFE broken\n的\r\n");
  keep::KnownWords known;
  ASSERT_TRUE(known.Load(known_, &problems_));
  ASSERT_EQ(problems_.size(), 1u);
  EXPECT_NE(problems_[0].find("line 3"), std::string::npos) << problems_[0];
  EXPECT_TRUE(known.Contains("學生"));
  // The line ends in CR LF, yet the word is found without the CR.
  EXPECT_TRUE(known.Contains("的"));
  EXPECT_TRUE(known.Mark("乾"));
  ASSERT_TRUE(known.Save(&problems_, &problem_)) << problem_;
  EXPECT_EQ(problems_.size(), 1u);  // said once, though the write read it again
  // The comment and the unreadable line come first, then the words in order, with 乾 put before 學生.
  // The later field and the CR stay on their lines, and no second head is added.
  EXPECT_EQ(ReadAll(known_), "# mine\n\xFF\xFE broken\n乾\n學生\t2031-01-01 later field\n的\r\n");

  // The first record has one field more than the known columns, under "stars". The second has the
  // usual seven fields, six of them empty, so it is not a wrong count that sets it apart but the
  // backslash before a q.
  WriteAll(saved_, std::string(keep::SavedHeader) + "\tstars\n學生\t学生\txue2 sheng5\tstudent\ts\tclipboard\t2027-01-04\t5\n"
                                                    "bad\\q\t\t\t\t\t\t\n");
  keep::SavedWords saved;
  // Emptied so that the count below is of the saved words' file alone.
  problems_.clear();
  ASSERT_TRUE(saved.Load(saved_, &problems_));
  EXPECT_EQ(problems_.size(), 1u);
  ASSERT_EQ(saved.Count(), 1u);
  EXPECT_EQ(saved.Words()[0].Later, "5");
  saved.Save(keep::SavedWord{"的", "的", "de5", "of", "我的", "a.txt", "2027-01-05", ""});
  ASSERT_TRUE(saved.Write(&problems_, &problem_)) << problem_;
  std::string text = ReadAll(saved_);
  // Unlike the known words, saved words are not sorted: the new one goes after the last line, even
  // an unreadable one. Having no later fields, it ends at its date with no tab after it.
  EXPECT_EQ(text, std::string(keep::SavedHeader) + "\tstars\n學生\t学生\txue2 sheng5\tstudent\ts\tclipboard\t2027-01-04\t5\n"
                                                   "bad\\q\t\t\t\t\t\t\n的\t的\tde5\tof\t我的\ta.txt\t2027-01-05\n");
}

TEST(SavedLine, FieldsWithTabsLineBreaksAndBackslashesComeBackWhole) {
  // The awkward ones are a backslash followed by a letter t, which must not come back as a tab,
  // and a backslash at the field's end, which must not swallow the separator after it.
  const std::string cases[] = {"plain", "a\tb", "two\nlines", "back\\slash", "\\t literally", "end\\", "\r\n", ""};
  for (const std::string& field : cases) {
    keep::SavedWord word{"學生", "学生", "xue2 sheng5", field, field, field, "2027-01-04", ""};
    std::string line = keep::SavedLine(word);
    // A raw line feed would end the record early and turn one word into two broken lines.
    EXPECT_EQ(line.find('\n'), std::string::npos) << field;
    keep::SavedWord back;
    ASSERT_TRUE(keep::ParseSavedLine(line, &back)) << field;
    EXPECT_EQ(back.English, field);
    EXPECT_EQ(back.Sentence, field);
    EXPECT_EQ(back.Source, field);
  }
}

TEST_F(Store, EachCopyWritesOnlyItsOwnChangesIntoTheFileAsItIsNow) {
  keep::KnownWords first, second;
  ASSERT_TRUE(first.Load(known_, &problems_));
  ASSERT_TRUE(second.Load(known_, &problems_));
  first.Mark("學生");
  first.Mark("的");
  ASSERT_TRUE(first.Save(&problems_, &problem_));
  // The second copy read the file before those words were there; it removes one and adds another.
  second.Mark("乾");
  ASSERT_TRUE(second.Save(&problems_, &problem_));
  // The file now holds 乾, 學生 and 的. This copy takes 的 out again after the second copy has saved a
  // file with 的 in it.
  first.Unmark("的", &words_);
  ASSERT_TRUE(first.Save(&problems_, &problem_));
  // When the second copy last saved, 的 was in the file. Its next save may add 幹 but must not bring
  // 的 back, as writing out its whole list would.
  second.Mark("幹");
  ASSERT_TRUE(second.Save(&problems_, &problem_));
  keep::KnownWords after;
  ASSERT_TRUE(after.Load(known_, &problems_));
  EXPECT_EQ(after.Words(), (std::vector<std::string>{"乾", "學生", "幹"}));
  // A save leaves the copy's memory equal to the file, the other copy's words and removals
  // included.
  EXPECT_EQ(second.Words(), after.Words());
}

// Runs `child` in a process of its own; gives its exit status (-1 when it was killed).
int InChild(const std::function<int()>& child) {
  pid_t pid = fork();
  if (pid == 0) {
    int code = child();
    // With _exit the child neither returns into the test runner nor runs the fixture's
    // destructors, which belong to the parent.
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Store, TwoProgramsSavingAtOnceLoseNoneOfEachOthersWords) {
  auto saver = [this](const char* prefix) {
    // The prefix is captured by value because the outer lambda's parameter is gone by the time the
    // inner one runs.
    return [this, prefix] {
      keep::SavedWords saved;
      std::vector<std::string> problems;
      std::string problem;
      if (!saved.Load(saved_, &problems)) return 3;
      // Writing after each word, not once at the end, gives the two programs 500 chances each to
      // overlap between reading the file and replacing it.
      for (int i = 0; i < 500; i++) {
        std::string word = prefix + std::to_string(i);
        saved.Save(keep::SavedWord{word, word, "", "", "", "clipboard", "2027-01-04", ""});
        if (!saved.Write(&problems, &problem)) return 4;
      }
      return 0;
    };
  };
  pid_t a = fork();
  if (a == 0) _exit(saver("甲")());
  // The second child is started before the first is waited for; otherwise the two would run one
  // after the other and never meet.
  pid_t b = fork();
  if (b == 0) _exit(saver("乙")());
  int statusA = 0, statusB = 0;
  waitpid(a, &statusA, 0);
  waitpid(b, &statusB, 0);
  EXPECT_EQ(statusA, 0);
  EXPECT_EQ(statusB, 0);
  keep::SavedWords after;
  ASSERT_TRUE(after.Load(saved_, &problems_));
  // 500 words from each child, kept apart by their prefixes. A write built on an outdated read
  // would drop some and bring the count below 1000.
  EXPECT_EQ(after.Count(), 1000u);
  EXPECT_TRUE(problems_.empty());
}

TEST_F(Store, WordsRemovedByOneProgramStayRemovedWhileTheOtherAdds) {
  keep::KnownWords start;
  ASSERT_TRUE(start.Load(known_, &problems_));
  for (int i = 0; i < 300; i++) start.Mark("舊" + std::to_string(i));
  // Saved before the forks, so the old words are in the file before either child loads it.
  ASSERT_TRUE(start.Save(&problems_, &problem_));
  pid_t remover = fork();
  if (remover == 0) {
    keep::KnownWords known;
    std::vector<std::string> problems;
    std::string problem;
    known.Load(known_, &problems);
    for (int i = 0; i < 300; i++) {
      // Without a dictionary only the word as written is taken out, which is enough for these
      // made-up words.
      known.Unmark("舊" + std::to_string(i), nullptr);
      if (!known.Save(&problems, &problem)) _exit(4);
    }
    _exit(0);
  }
  pid_t adder = fork();
  if (adder == 0) {
    keep::KnownWords known;
    std::vector<std::string> problems;
    std::string problem;
    known.Load(known_, &problems);
    for (int i = 0; i < 300; i++) {
      // This child may have loaded old words that the other has since removed. Its saves must
      // carry only its own additions, or those words would return.
      known.Mark("新" + std::to_string(i));
      if (!known.Save(&problems, &problem)) _exit(4);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(remover, &status, 0);
  EXPECT_EQ(status, 0);
  // The order of the two waits does not matter: a child that has ended keeps its status until it
  // is collected.
  waitpid(adder, &status, 0);
  EXPECT_EQ(status, 0);
  keep::KnownWords after;
  ASSERT_TRUE(after.Load(known_, &problems_));
  // 300 old words less the 300 removed, plus 300 new ones. The count alone would not tell old from
  // new, so the prefix is checked as well.
  EXPECT_EQ(after.Count(), 300u);
  for (const std::string& word : after.Words()) EXPECT_EQ(word.rfind("新", 0), 0u) << word;
}

// The steps of one write: the new file written, flushed, renamed over.
constexpr int WriteSteps = 3;

TEST_F(Store, AFailedStepLeavesTheOldFileWholeAndKeepsTheChangeForTheNextTry) {
  keep::KnownWords known;
  ASSERT_TRUE(known.Load(known_, &problems_));
  known.Mark("的");
  ASSERT_TRUE(known.Save(&problems_, &problem_));
  std::string before = ReadAll(known_);
  size_t steps = headless::FileSteps();
  known.Mark("學生");
  ASSERT_TRUE(known.Save(&problems_, &problem_));
  // Ties the constant to the real number of steps. If a write gains a step, this fails, where the
  // loop below would quietly leave the new step untried.
  EXPECT_EQ(headless::FileSteps() - steps, static_cast<size_t>(WriteSteps));
  std::string after = ReadAll(known_);
  for (int step = 1; step <= WriteSteps; step++) {
    SCOPED_TRACE(step);
    // Puts the old content back, so each round starts from the same file and should end with the
    // same bytes as `after`.
    WriteAll(known_, before);
    keep::KnownWords again;
    ASSERT_TRUE(again.Load(known_, &problems_));
    again.Mark("學生");
    // Set after the load and just before the save. The count starts from this call, so 1, 2 and 3
    // hit each step of this one write in turn.
    headless::FailFileStep(step);
    problem_.clear();
    EXPECT_FALSE(again.Save(&problems_, &problem_));
    EXPECT_NE(problem_.find("cannot write " + known_), std::string::npos) << problem_;
    EXPECT_EQ(ReadAll(known_), before);
    // The half-made new file is cleared away as well, whichever step failed.
    EXPECT_FALSE(std::filesystem::exists(known_ + UserFileNewSuffix));
    EXPECT_TRUE(again.Pending());
    EXPECT_TRUE(again.Contains("學生"));
    // The fault strikes once, so the same object can try again without being told the change a
    // second time.
    ASSERT_TRUE(again.Save(&problems_, &problem_)) << problem_;
    EXPECT_EQ(ReadAll(known_), after);
  }
}

TEST_F(Store, AKillAtAnyStepLeavesTheOldFileOrTheNewOneWhole) {
  keep::SavedWords saved;
  ASSERT_TRUE(saved.Load(saved_, &problems_));
  // Many words make the file long, so that a partly written one would differ clearly from a whole
  // one.
  for (int i = 0; i < 2000; i++) saved.Save(keep::SavedWord{"字" + std::to_string(i), "", "", "", "", "", "", ""});
  ASSERT_TRUE(saved.Write(&problems_, &problem_));
  std::string before = ReadAll(saved_);
  saved.Save(keep::SavedWord{"新", "", "", "", "", "", "", ""});
  // Taken from memory without writing: the bytes the child's finished write should produce.
  std::string after = saved.Text();
  // The round past the last step is the control: its kill never comes due, so the child finishes
  // and the new file must be there.
  for (int step = 1; step <= WriteSteps + 1; step++) {
    SCOPED_TRACE(step);
    WriteAll(saved_, before);
    int status = InChild([&] {
      keep::SavedWords copy;
      std::vector<std::string> problems;
      std::string problem;
      copy.Load(saved_, &problems);
      copy.Save(keep::SavedWord{"新", "", "", "", "", "", "", ""});
      // Set inside the child, whose memory is its own after the fork, so the parent's later write
      // is not hit.
      headless::FailFileStep(step, headless::FileFault::Kill);
      return copy.Write(&problems, &problem) ? 0 : 1;
    });
    std::string found = ReadAll(saved_);
    if (step <= WriteSteps) {
      // A killed child has no exit status, which InChild gives as -1. Even at the rename the kill
      // comes before the step takes effect, so the old file is still in place.
      EXPECT_EQ(status, -1);
      // Compared inside EXPECT_TRUE so that a failure does not print two files of 2000 lines.
      EXPECT_TRUE(found == before) << "the old file is not whole";
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_TRUE(found == after) << "the new file is not whole";
    }
    // A later write over the new file that the kill left behind goes through.
    keep::SavedWords next;
    ASSERT_TRUE(next.Load(saved_, &problems_));
    next.Save(keep::SavedWord{"後", "", "", "", "", "", "", ""});
    EXPECT_TRUE(next.Write(&problems_, &problem_)) << problem_;
  }
}

// Runs `check` in a child with a mount namespace of its own, where `folder` is a fresh tmpfs mounted with
// `options`; false when the system refuses the namespace or the mount (the test then skips).
bool InMountedChild(const std::string& folder, const char* options, const std::function<int()>& check, int* code) {
  // Made before the fork as a mount point. The tmpfs over it is seen only in the child's
  // namespace.
  std::filesystem::create_directories(folder);
  // The pipe tells whether the mount worked, apart from the exit status. Otherwise a refused
  // mount, which exits with 0, would look like a check that passed.
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  pid_t pid = fork();
  if (pid == 0) {
    close(pipeEnds[0]);
    char ready = 'n';
    // The order matters: first a namespace of its own, then the whole tree made private so that
    // mounts do not spread back to the system, and only then the tmpfs.
    if (unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        mount("tmpfs", folder.c_str(), "tmpfs", 0, options) == 0)
      ready = 'y';
    if (write(pipeEnds[1], &ready, 1) != 1 || ready != 'y') _exit(0);
    _exit(check());
  }
  // While the parent kept its own writing end open, the read below would wait forever if the child
  // died before sending its byte.
  close(pipeEnds[1]);
  char ready = 'n';
  bool got = read(pipeEnds[0], &ready, 1) == 1;
  close(pipeEnds[0]);
  int status = 0;
  // Waited for on refusal too, so no ended child is left uncollected.
  waitpid(pid, &status, 0);
  *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return got && ready == 'y';
}

TEST_F(Store, AReadOnlyOrFullFolderIsSaidAndTheChangeStaysInMemory) {
  struct Case {
    const char* Options;
    const char* Why;
  } cases[] = {{"size=64k,mode=0700", "No space left on device"}, {"ro,mode=0700", "Read-only file system"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Options);
    int code = 0;
    // The first two letters of the options, "si" and "ro", give each case a mount point of its
    // own.
    std::string folder = folder_ + "-" + std::string(c.Options).substr(0, 2);
    // The check runs in the child, where a failed EXPECT would not reach the parent's results. It
    // returns a different number for each failure instead, and the parent compares that with 0.
    bool ran = InMountedChild(folder, c.Options, [&] {
      std::string path = folder + "/known.txt";
      keep::KnownWords known;
      std::vector<std::string> problems;
      std::string problem;
      if (!known.Load(path, &problems)) return 10;
      // Enough words to fill 64 KiB.
      for (int i = 0; i < 20000; i++) known.Mark("字" + std::to_string(i));
      // The 20000 lines take 168,890 bytes, well over the 65,536 of the full case, so this save
      // has to fail there. In the read-only case it fails whatever the size.
      if (known.Save(&problems, &problem)) return 11;
      if (problem.find(c.Why) == std::string::npos) {
        fprintf(stderr, "%s\n", problem.c_str());
        return 12;
      }
      if (!known.Pending() || !known.Contains("字1")) return 13;
      // Nothing half-written is left: the folder holds no file of the words.
      if (std::filesystem::exists(path) || std::filesystem::exists(path + UserFileNewSuffix)) return 14;
      return 0;
    }, &code);
    // A refused namespace is a matter of the system's rights, not of the code under test, so the
    // whole test is skipped.
    if (!ran) GTEST_SKIP() << "skipped: this system refuses a mount namespace of the test's own (unshare -m)";
    EXPECT_EQ(code, 0);
  }
}

}  // namespace
