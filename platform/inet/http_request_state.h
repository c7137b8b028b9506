// What one request object holds: where it goes, the credentials for its next
// send, and the last answer.
#pragma once

#include <cstddef>
#include <string>

#include "platform/inet/internet.h"

// Overwrites the text's characters before the memory is given back.
void WipeText(std::string& text);

struct CHttpFile::State {
  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() { ForgetCredentials(); }

  void ForgetCredentials() {
    WipeText(user);
    WipeText(password);
    hasCredentials = false;
  }

  std::string agent;
  std::string server;
  INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
  std::string object;
  bool secure = false;
  bool reload = false;

  bool hasCredentials = false;
  std::string user;
  std::string password;

  bool answered = false;
  DWORD status = 0;
  std::string rawHeaders;
  std::string body;
  std::size_t bodyReadOffset = 0;
};
