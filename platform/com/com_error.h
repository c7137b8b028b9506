// ComError: a failing result code raised as an exception where the plug-in code
// expects the COM error to be raised, with the system's text for the code.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/com/hresult.h"

// The system's description of a result code, without its final line break:
// the system text for the common codes, "IDispatch error #%d" for codes above
// 0x80040200 up to 0x8004FFFF, otherwise "Unknown error 0x%0lX".
std::string ComErrorMessage(HRESULT code);

class ComError : public std::runtime_error {
 public:
  explicit ComError(HRESULT code) : std::runtime_error(ComErrorMessage(code)), code_(code) {}
  HRESULT Error() const { return code_; }
  std::string ErrorMessage() const { return what(); }

 private:
  HRESULT code_;
};

// Raises ComError for a failing code; passes any success code through.
inline HRESULT CheckHr(HRESULT hr) {
  if (FAILED(hr)) throw ComError(hr);
  return hr;
}
