// SPDX-License-Identifier: MIT
// Contract checks: a failing one stops the checking builds with where and what; elsewhere they cost nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/check.h"

#ifdef GLOSSETS_CHECKS

namespace {

TEST(Check, FailingCheckAbortsWithItsPlaceAndCondition) {
  int block = 12;
  int evaluated = 0;
  GLOSSETS_CHECK(++evaluated == 1 && block > 0);
  EXPECT_EQ(evaluated, 1) << "a check that holds goes on, its condition evaluated once";
  const std::string where = "check_test\\.cpp:" + std::to_string(__LINE__ + 1);
  EXPECT_DEATH(GLOSSETS_CHECK(block < 12), where + ": check failed: block < 12");
}

}  // namespace

#else

// Off, a check compiles to nothing: its condition is never evaluated, so a function with one stays a constant
// expression even when the condition could not be evaluated at compile time (nor linked: this has no body).
bool NeverCalled();
constexpr int EvaluatedWhenOff() {
  int evaluated = 0;
  GLOSSETS_CHECK(++evaluated == 1 && NeverCalled());
  return evaluated;
}
static_assert(EvaluatedWhenOff() == 0, "a check off evaluates nothing");

#endif
