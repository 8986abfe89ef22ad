/*
 * Wraps errno values as std::error_code in the generic category.
 */
#include "system/syserror.h"

#include <cerrno>

namespace os {

std::error_code errorOf(int code)
{
    return std::error_code(code, std::generic_category());
}

std::error_code lastError()
{
    return errorOf(errno);
}

} // namespace os
