#pragma once

#include <compare>
#include <cstdint>

namespace imaging {

// Which view asks. A view's picture boxes and its decoding box share one, so
// that reading ahead for the view uses the sizes it shows pictures at. The
// default one stands for no view.
class ReadAheadContext {
public:
    ReadAheadContext() = default;
    static ReadAheadContext make();   // unlike every other made before it

    bool isNone() const { return m_id == 0; }
    auto operator<=>(const ReadAheadContext &) const = default;

private:
    explicit ReadAheadContext(std::uint64_t id) : m_id(id) {}
    std::uint64_t m_id = 0;
};

} // namespace imaging
