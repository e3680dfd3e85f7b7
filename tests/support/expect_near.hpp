#pragma once
// Vector comparison with a tolerance, reporting which vector was off.
#include <gtest/gtest.h>

#include <string>

#include "runtime/math.hpp"

namespace testing_support {

inline void expect_near(platform::Vec3 got, platform::Vec3 want, const std::string& what, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

}  // namespace testing_support
