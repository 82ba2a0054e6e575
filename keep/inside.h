// SPDX-License-Identifier: MIT
// The keeping's inside: what its files share.
#ifndef GLOSSETS_KEEP_INSIDE_H
#define GLOSSETS_KEEP_INSIDE_H

#include <string_view>

namespace keep {

// Whether the text is UTF-8 throughout, without control characters other than the tab.
bool PlainUtf8(std::string_view text);

}  // namespace keep

#endif
