/*
 * Turns a result code into text by searching a table first and formatting the number only when the
 * table has no entry.
 */
#include "platform/com/com_error.h"

#include <cstdio>

namespace {

struct SystemText {
  HRESULT code;
  const char* text;
};

// The system message table's texts for the result codes this platform raises.
constexpr SystemText kSystemTexts[] = {
    {E_NOTIMPL, "Not implemented"},
    {E_NOINTERFACE, "No such interface supported"},
    {E_POINTER, "Invalid pointer"},
    {E_ABORT, "Operation aborted"},
    {E_FAIL, "Unspecified error"},
    {E_UNEXPECTED, "Catastrophic failure"},
    {E_ACCESSDENIED, "Access is denied."},
    {E_HANDLE, "The handle is invalid."},
    {E_OUTOFMEMORY, "Not enough memory resources are available to complete this operation."},
    {E_INVALIDARG, "The parameter is incorrect."},
    {CO_E_NOTINITIALIZED, "CoInitialize has not been called."},
    {REGDB_E_CLASSNOTREG, "Class not registered"},
    {CLASS_E_NOAGGREGATION, "Class does not support aggregation (or class object is remote)"},
    {DISP_E_MEMBERNOTFOUND, "Member not found."},
    {DISP_E_PARAMNOTFOUND, "Parameter not found."},
    {DISP_E_TYPEMISMATCH, "Type mismatch."},
};

}  // namespace

std::string ComErrorMessage(HRESULT code) {
  for (const auto& entry : kSystemTexts)
    if (entry.code == code) return entry.text;

  char buffer[64];
  // The step through 32 bits matters where unsigned long has 64: a negative code would otherwise
  // be sign-extended and miss the range below.
  const auto value = static_cast<unsigned long>(static_cast<std::uint32_t>(code));
  // The lower bound is exclusive: 0x80040201 gives "IDispatch error #1", while 0x80040200 falls
  // through to the hexadecimal form.
  if (value > 0x80040200UL && value <= 0x8004FFFFUL)
    std::snprintf(buffer, sizeof buffer, "IDispatch error #%d", static_cast<int>(value - 0x80040200UL));
  else
    std::snprintf(buffer, sizeof buffer, "Unknown error 0x%0lX", value);
  return buffer;
}
