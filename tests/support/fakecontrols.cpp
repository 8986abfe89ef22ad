#include "support/fakecontrols.h"

#include "system/namecompare.h"

namespace fakes {

void FakeImageList::addItem(const std::string &name)
{
    auto at = std::upper_bound(m_items.begin(), m_items.end(), name,
                               [](const std::string &a, const std::string &b) {
                                   return os::compareNames(a, b) < 0;
                               });
    m_items.insert(at, name);
}

} // namespace fakes
