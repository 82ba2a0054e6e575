// SPDX-License-Identifier: MIT
// Frame: the client area a top-level window gets when its creator leaves the size to the system.
#ifndef GLOSSETS_PLATFORM_FRAME_H
#define GLOSSETS_PLATFORM_FRAME_H

// Room for the panes the program places (up to x 640, y 420) with a margin, on every backend; the shell lays
// its panes out for this size, and the reader view scales them from it.
constexpr int DefaultClientWidth = 660;
constexpr int DefaultClientHeight = 440;

#endif
