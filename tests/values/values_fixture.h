// Shared pieces of the DVal and RVal tests: the exact internal-error text of a call,
// and a fixture that counts value beeps and kills the values a test made.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "values/dval.h"
#include "values/internal_error.h"

namespace qv4::testing {

// Expects fn to raise InternalError with exactly text.
inline void ExpectRaises(const std::function<void()>& fn, const std::string& text) {
  try {
    fn();
    ADD_FAILURE() << "no InternalError, expected: " << text;
  } catch (const InternalError& e) {
    EXPECT_EQ(e.text(), text);
  }
}

// Value beeps since the test began.
inline int beeps = 0;
inline void CountBeep() { ++beeps; }

// Counts beeps and kills the values passed through Keep that are still live at the end.
template <class Handle, bool (*IsLive)(Handle), void (*Kill)(Handle&)>
class ValueTest : public ::testing::Test {
protected:
  void SetUp() override {
    beeps = 0;
    SetValueBeepHook(CountBeep);
  }
  void TearDown() override {
    for (Handle& h : made_) {
      if (IsLive(h)) Kill(h);
    }
    SetValueBeepHook(nullptr);
  }
  Handle Keep(Handle h) {
    made_.push_back(h);
    return h;
  }

private:
  std::vector<Handle> made_;
};

}  // namespace qv4::testing
