// SPDX-License-Identifier: MIT
// glossets-cli front: the program's own handling of the options, as it prints the help, the version or a usage error.
#include "frontend.h"

#include <cstdio>

namespace cli {

int UsageError(const std::string& reason) {
  fprintf(stderr, "glossets-cli: %s (see --help)\n", reason.c_str());
  return 2;
}

int ParseOptions(const std::vector<std::string>& args, Options* options) {
  std::string error;
  switch (ParseOptions(args, options, &error)) {
    case Parsed::Help:
      fputs(HelpText(), stdout);
      return 0;
    case Parsed::Version:
      printf("glossets-cli %s\n", GLOSSETS_VERSION);
      return 0;
    case Parsed::Error:
      return UsageError(error);
    case Parsed::Run:
      break;
  }
  return -1;
}

}  // namespace cli
