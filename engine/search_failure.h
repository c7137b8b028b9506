// The two kinds of failure that travel inside the search code.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/com/hresult.h"

// A message for the user; the driver or the options load shows it and ends
// that work.
class TextFailure : public std::runtime_error {
 public:
  explicit TextFailure(const std::string& text) : std::runtime_error(text) {}
};

// A failing platform status; around the page parse it becomes the text
// failure "Search Page parsing error!".
class StatusFailure : public std::runtime_error {
 public:
  explicit StatusFailure(HRESULT code) : std::runtime_error("platform status failure"), code_(code) {}
  HRESULT Code() const { return code_; }

 private:
  HRESULT code_;
};
