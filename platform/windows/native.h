// SPDX-License-Identifier: MIT
// Windows backend, start-up and test-facing side: the pane font and the key table as the
// system takes them.
#ifndef GLOSSETS_PLATFORM_WINDOWS_NATIVE_H
#define GLOSSETS_PLATFORM_WINDOWS_NATIVE_H

#include <string>
#include <vector>

#include "api.h"

namespace native {

// The face name of the panes' font: the first installed of Microsoft YaHei and SimSun, else the first font
// with Chinese characters that the system has; empty when there is none.
std::wstring PaneFontName();

// The key table as accelerators: the keys that post a command, in the table's order.
std::vector<ACCEL> CommandAccelerators();
// The pane text's zoom step of a top-level window (0 at start); ZoomPanes takes it one step up or down
// (change 1 or -1, within the bounds) or back to 0 (change 0).
int ZoomStep(HWND window);
void ZoomPanes(HWND window, int change);

}  // namespace native

#endif
