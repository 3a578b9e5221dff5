#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// Names each test of a table of parameterised cases after its case's `name`, so that ctest
// and GoogleTest show "Suite/Test/CaseName" rather than a number:
//   INSTANTIATE_TEST_SUITE_P(Cases, Table, testing::ValuesIn(kCases), testsupport::CaseName());
// Give the case type a PrintTo that prints its name, or GoogleTest prints it as raw bytes.
struct CaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};

} // namespace testsupport
