// SPDX-License-Identifier: MIT
// Test helper: where to click a word, or a card's control, in a page pane.
#ifndef GLOSSETS_TESTS_READER_PAGE_POINTS_H
#define GLOSSETS_TESTS_READER_PAGE_POINTS_H

#include "page/pane.h"

// The middle of the first box of a run with this word number in the pane, in client pixels; -1, -1 for none.
inline POINT At(HWND pane, int word) {
  const page::Layout* layout = page::LayoutOf(pane);
  for (const page::Box& box : layout->Boxes)
    if (box.Word == word) {
      const page::Line& line = layout->Lines[box.Line];
      return POINT{box.X + box.Width / 2 + page::PaneMargin, line.Baseline - 2 + page::PaneMargin - page::ScrollOf(pane)};
    }
  return POINT{-1, -1};
}

#endif
