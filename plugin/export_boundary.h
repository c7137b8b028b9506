// The boundary every export runs inside: nothing the search code does not
// catch (a platform error, exhausted memory) may cross into the host. It is
// shown to the user, and the export returns its failure value.
#pragma once

#include <exception>
#include <new>
#include <string>

#include "platform/com/com_error.h"
#include "platform/system/message_box.h"

namespace korrin::plugin {

void ShowEscapedFailure(const char* text);

template <class Result, class Work>
Result AtExportBoundary(Result failureValue, Work&& work) noexcept {
  try {
    return work();
  } catch (const ComError& error) {
    ShowEscapedFailure(error.ErrorMessage().c_str());
  } catch (const std::bad_alloc&) {
    ShowEscapedFailure(ComErrorMessage(E_OUTOFMEMORY).c_str());
  } catch (const std::exception& error) {
    ShowEscapedFailure(error.what());
  } catch (...) {
    ShowEscapedFailure(ComErrorMessage(E_UNEXPECTED).c_str());
  }
  return failureValue;
}

}  // namespace korrin::plugin
