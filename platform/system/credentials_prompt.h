// The credentials prompt behind an HTTP 401: on a terminal it asks for a user
// name and a password (not echoed); without a terminal it gives none; a GUI
// host or a test installs its own. Credentials serve one request and are
// never logged or stored.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace korrin::platform {

struct Credentials {
  std::string user;
  std::string password;
};

struct CredentialsRequest {
  std::string title;    // the current module's application name
  std::string server;   // host the request went to
  std::string address;  // the address requested
};

using CredentialsPrompt = std::function<std::optional<Credentials>(const CredentialsRequest&)>;

// Installs a prompt and returns the one it replaces; empty restores the default.
CredentialsPrompt SetCredentialsPrompt(CredentialsPrompt prompt);
std::optional<Credentials> PromptForCredentials(const CredentialsRequest& request);

}  // namespace korrin::platform
