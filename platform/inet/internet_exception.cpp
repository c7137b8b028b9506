#include <algorithm>
#include <cstring>

#include "platform/inet/internet.h"

BOOL CInternetException::GetErrorMessage(char* buffer, UINT max) const {
  if (buffer == nullptr || max == 0) return FALSE;
  const char* text = what();
  std::size_t length = std::min<std::size_t>(std::strlen(text), max - 1);
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
  return TRUE;
}
