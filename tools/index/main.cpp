// SPDX-License-Identifier: MIT
// glossets-index: writes the index of a dictionary text, or checks that an index is in the search's order.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/indexbuild.h"
#include "tools/common/output.h"

namespace {

const char UsageText[] =
    "usage: glossets-index TEXTFILE INDEXFILE\n"
    "       glossets-index --check TEXTFILE INDEXFILE\n";

int Usage() {
  fputs(UsageText, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
    fputs(UsageText, stdout);
    return FinishOutput("glossets-index", 0);
  }
  if (argc == 4 && strcmp(argv[1], "--check") == 0) {
    std::string report;
    int result = CheckIndexFile(argv[2], argv[3], &report);
    // Only result 2 is reported as an error, on stderr under the program's name; any other result
    // puts the bare report on stdout.
    fprintf(result == 2 ? stderr : stdout, "%s%s\n", result == 2 ? "glossets-index: " : "", report.c_str());
    return FinishOutput("glossets-index", result);
  }
  // The count is tested first, so argv[1] exists when its first character is read. The dash test
  // stops "--check TEXTFILE" with its last argument forgotten from building an index into
  // TEXTFILE; a text whose name starts with a dash must be given as "./-name".
  if (argc != 3 || argv[1][0] == '-') return Usage();
  std::string error;
  if (!BuildIndexFile(argv[1], argv[2], &error)) {
    fprintf(stderr, "glossets-index: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
