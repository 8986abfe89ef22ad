#pragma once

#include "core/filesystem.h"

namespace os {

// The machine's file system, each question about a path one stat of it.
class SystemFileSystem final : public core::FileSystem {
public:
    int attributes(const std::string &path) const override;
    core::FileStamp stamp(const std::string &path) const override;
    int compareNames(const std::string &a, const std::string &b) const override;
};

// The stamp of an open file; bytes -1 when it cannot be looked at.
core::FileStamp descriptorStamp(int fd);

} // namespace os
