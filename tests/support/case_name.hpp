#pragma once
// Parameterised test names made of a case's description.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace testing_support {

// gtest accepts only letters, digits and '_' in a test name; every other character becomes '_'.
template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.what;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

}  // namespace testing_support
