// SPDX-License-Identifier: MIT
// Desktop backend, start-up and test-facing side: the Qt application, the message loop and a reset.
#ifndef GLOSSETS_PLATFORM_DESKTOP_H
#define GLOSSETS_PLATFORM_DESKTOP_H

#include "../win32.h"

namespace desktop {

// Creates the Qt application once, with the program's arguments (Qt's own options such as -platform among
// them). The backend calls it itself, without arguments, when a window or the clipboard is needed first.
void Start(int argc, char** argv);

// Forgets every window, class, queued message, memory block and the clipboard's block, as a new process
// would start; the Qt application stays.
void Reset();

// Runs the message loop and Qt's events until both are idle; gives the quit code once the quit message is
// met, else -1.
int RunUntilIdle();

}  // namespace desktop

#endif
