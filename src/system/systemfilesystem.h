#pragma once

#include "core/filesystem.h"

namespace os {

// The machine's file system, each question one stat of the path.
class SystemFileSystem final : public core::FileSystem {
public:
    int attributes(const std::string &path) const override;
    core::FileStamp stamp(const std::string &path) const override;
};

} // namespace os
