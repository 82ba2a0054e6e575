// SPDX-License-Identifier: MIT
// Archive fixtures: a tar archive, gzip and bzip2 made in memory, for the pinned reader's and the data builder's tests.
#ifndef GLOSSETS_TESTS_SUPPORT_ARCHIVES_H
#define GLOSSETS_TESTS_SUPPORT_ARCHIVES_H

#include <string>
#include <utility>
#include <vector>

namespace fixture {

// A ustar archive of regular files.
std::string MakeTar(const std::vector<std::pair<std::string, std::string>>& files);
std::string Gzip(const std::string& bytes);
std::string Bzip2(const std::string& bytes);

}  // namespace fixture

#endif
