#pragma once

// Names for the rows of parameterised tests, so that the test lists read as the tables do.
// A test name takes letters, digits and underscores only: any other character of a row's
// text becomes an underscore, and the row's place in its table, put in front, keeps apart
// two rows whose texts read alike.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace rownames {

inline std::string testName(std::size_t index, const std::string &text)
{
    std::string name = std::to_string(index) + "_";
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += plain ? c : '_';
    }
    return name;
}

// The parts streamed one after the other: numbers as a stream writes them.
template <typename... Parts>
std::string text(const Parts &...parts)
{
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

// Names each row by what `describe` gives for it, anything that can be streamed.
template <typename Describe>
auto byText(Describe describe)
{
    return [describe](const auto &info) { return testName(info.index, text(describe(info.param))); };
}

// Names each row by the text the row prints as.
inline constexpr auto printed = [](const auto &info) {
    return testName(info.index, ::testing::PrintToString(info.param));
};

} // namespace rownames
