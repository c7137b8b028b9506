// The two ways a command fails, told apart by the exit status they lead to.
#pragma once

#include <stdexcept>
#include <string>

namespace korrin::host {

// The command line asked for something that cannot be done as written (exit 2).
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// A well-formed command that failed: a search, the store, a plug-in (exit 1).
class CommandError : public std::runtime_error {
 public:
  explicit CommandError(const std::string& message) : std::runtime_error(message) {}
};

// Another korrin holds the store for longer than we are willing to wait.
class StoreBusyError : public CommandError {
 public:
  explicit StoreBusyError(const std::string& message) : CommandError(message) {}
};

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

}  // namespace korrin::host
