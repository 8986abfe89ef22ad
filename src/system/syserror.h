#pragma once

#include <string>
#include <system_error>

// The system layer's errors: the last failed call's, and the program's own refusals,
// each kind with a category that words its codes.

namespace os {

std::error_code errorOf(int code);
std::error_code lastError();   // errno's

// A category of refusals: its name, and a message for each code.
class RefusalCategory : public std::error_category {
public:
    using Message = const char *(*)(int code);
    RefusalCategory(const char *name, Message message) : m_name(name), m_message(message) {}
    const char *name() const noexcept override { return m_name; }
    std::string message(int code) const override { return m_message(code); }

private:
    const char *m_name;
    Message m_message;
};

} // namespace os
