// SPDX-License-Identifier: MIT
// settings.ini written: a change made in the file's own lines, everything else kept, and two programs' changes
// merged.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "keep/keep.h"
#include "platform/settings.h"
#include "platform/userfiles.h"
#include "support/fixture.h"

namespace {

// Expected is the whole file, so a stray change to another line, a blank or a line end fails the
// case. Names match without regard to case: zoom in view replaces "Zoom=1 " under [View], whose
// own heading stays as written.
TEST(SetInSettings, AChangeTouchesOnlyItsKeysLine) {
  const struct {
    const char* Name;
    std::string Text, Section, Key, Value;
    bool Remove;
    std::string Expected;
  } cases[] = {
      {"a new file", "", "view", "zoom", "2", false, "[view]\nzoom = 2\n"},
      {"the key's line replaced, comments kept", "; mine\n[View]\nZoom=1 \n# note\nstyle = marks\n", "view", "zoom",
       "3", false, "; mine\n[View]\nzoom = 3\n# note\nstyle = marks\n"},
      {"the last of two lines", "[view]\nzoom = 1\nzoom = 2\n", "view", "zoom", "4", false,
       "[view]\nzoom = 1\nzoom = 4\n"},
      {"a key added at its section's end, before the blank", "[view]\nstyle = marks\n\n[colours]\ntone1 = #f00\n",
       "view", "zoom", "2", false, "[view]\nstyle = marks\nzoom = 2\n\n[colours]\ntone1 = #f00\n"},
      {"a new section at the end", "[view]\nzoom = 1", "split", "lower", "40", false,
       "[view]\nzoom = 1\n\n[split]\nlower = 40\n"},
      {"a line it cannot read stays", "[view\nzoom = 1\n=x\n", "view", "zoom", "2", false,
       "[view\nzoom = 1\n=x\n\n[view]\nzoom = 2\n"},
      {"removed, every line of it", "[view]\nzoom = 1\nstyle = x\nZOOM = 2\n", "view", "zoom", "", true,
       "[view]\nstyle = x\n"},
      {"a line break in a value is no new line", "", "view", "zoom", "1\n[x]", false, "[view]\nzoom = 1 [x]\n"},
      {"a byte-order mark stays first", "\xEF\xBB\xBF[view]\nzoom = 1\r\n", "", "version", "2", false,
       "\xEF\xBB\xBFversion = 2\n[view]\nzoom = 1\r\n"},
  };
  for (const auto& c : cases) {
    std::string out = keep::SetInSettings(c.Text, c.Section, c.Key, c.Value, c.Remove);
    EXPECT_EQ(out, c.Expected) << c.Name;
    // What was written must also be found by the program's own reader; after a removal there is
    // nothing to find.
    if (!c.Remove) {
      const Setting* found = ParseSettings(out).Find(c.Section, c.Key);
      ASSERT_NE(found, nullptr) << c.Name;
    }
  }
}

// Both copies load before either saves, so neither has seen the other's keys when it sets its own.
TEST(SettingsFile, EachProgramWritesOnlyTheKeysItChanged) {
  fixture::DataDir dir;
  std::string path = (dir.Path() / "user" / "settings.ini").string();
  keep::SettingsFile first, second;
  ASSERT_TRUE(first.Load(path));
  ASSERT_TRUE(second.Load(path));
  first.Set("view", "zoom", "2");
  first.Set("view", "style", "zhuyin");
  std::string problem;
  ASSERT_TRUE(first.Save(&problem)) << problem;
  // The second read the file before; its change goes in beside the first's.
  second.Set("split", "lower", "40");
  // Both copies set zoom, first to 2 and then to 3. The merge is by key, so the later save wins
  // for zoom and leaves style alone.
  second.Set("view", "zoom", "3");
  ASSERT_TRUE(second.Save(&problem)) << problem;
  Settings read = ReadSettings(path);
  ASSERT_NE(read.Find("view", "style"), nullptr);
  // The second copy never set or loaded style; had it written out its own memory, this line would
  // be gone.
  EXPECT_EQ(read.Find("view", "style")->Value, "zhuyin");
  EXPECT_EQ(read.Find("view", "zoom")->Value, "3");
  EXPECT_EQ(read.Find("split", "lower")->Value, "40");
  EXPECT_TRUE(read.Problems.empty());
  // Saving also brings the merged file back into memory, so the second copy now knows the first's
  // key.
  EXPECT_EQ(*second.Find("view", "style"), "zhuyin");
}

}  // namespace
