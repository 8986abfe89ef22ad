#pragma once

#include <string>
#include <vector>

namespace os {

// The one order of file names, shared by the file list and the image list:
// letter case ignored, runs of digits compared by value (img2 before img10),
// other characters by Unicode code point. Names equal under that order fall
// back to plain byte order, so two different names never compare equal.
// Returns < 0, 0 or > 0.
int compareNames(const std::string &a, const std::string &b);

// Strict weak order for sorting and binary search.
struct NameLess {
    bool operator()(const std::string &a, const std::string &b) const
    {
        return compareNames(a, b) < 0;
    }
};

// Sorts into compareNames order, each name's sort key made once: a big
// folder's names are sorted at the speed of plain byte comparisons.
void sortNames(std::vector<std::string> &names);

} // namespace os
