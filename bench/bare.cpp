// SPDX-License-Identifier: MIT
// bare: the smallest C++ program with iostream, the yardstick for a process start.
#include <iostream>

int main() {
  std::cout << "ok\n";
  return 0;
}
