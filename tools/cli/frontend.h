// SPDX-License-Identifier: MIT
// glossets-cli front: its options, line cutting and line glossing, for the program, the tests and fuzz targets.
#ifndef GLOSSETS_TOOLS_CLI_FRONTEND_H
#define GLOSSETS_TOOLS_CLI_FRONTEND_H

#include <string>
#include <vector>

#include "gloss.h"
#include "options.h"
#include "text.h"

namespace cli {

// Prints a usage error on one line of standard error; gives the exit status 2.
int UsageError(const std::string& reason);
// Reads the arguments after the program's name as the program does, printing the help, the version or the
// usage error: -1 means go on, anything else is the exit status.
int ParseOptions(const std::vector<std::string>& args, Options* options);

}  // namespace cli

#endif
