// SPDX-License-Identifier: MIT
// Standard output of the tools: whether what they printed reached its destination.
#ifndef GLOSSETS_TOOLS_COMMON_OUTPUT_H
#define GLOSSETS_TOOLS_COMMON_OUTPUT_H

// Flushes and closes standard output; when anything written to it was lost, says so on standard error as
// "PROGRAM: cannot write the output: REASON" and gives 1, else the status the program was to end with.
int FinishOutput(const char* program, int status);

#endif
