// Making criteria values safe to put into a query string: whatever a user
// typed ("&", "#", "%", "=", bytes outside ASCII) must stay one value and not
// change the address around it.
#pragma once

#include <string>
#include <string_view>

// Percent-encodes ("%26", upper-case hex) every byte of `value` outside the
// unreserved characters A-Z a-z 0-9 - . _ ~, except the space, which is kept
// so that a site's keyword rule can still replace it ("+", "%2c").
std::string PercentEncodeQueryValue(std::string_view value);

// Sends each space that no site rule replaced as "%20".
std::string EncodeRemainingSpaces(std::string value);
