// Wide (UTF-16) Windows-style names as host file paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::dmusic {

// UTF-8 with "\" as "/"; a lone surrogate becomes U+FFFD.
std::string HostPath(std::u16string_view wide);

// The text before the terminator within the first `capacity` characters; empty optional when
// there is no terminator there.
std::optional<std::u16string_view> TerminatedText(const char16_t* text, std::size_t capacity);

} // namespace platform::dmusic
