#pragma once

#include <memory>
#include <optional>

namespace korrin::demo {

class DemoSite;

// The demo site on an HTTP socket of 127.0.0.1. Proxy requests name the site in
// their target ("GET http://search.ebay.com/... HTTP/1.1"), so one server
// stands in for every host.
class DemoServer {
 public:
  explicit DemoServer(DemoSite& site);
  ~DemoServer();
  DemoServer(const DemoServer&) = delete;
  DemoServer& operator=(const DemoServer&) = delete;

  // Binds 127.0.0.1:port (0 picks a free port) and serves on a thread of its
  // own; answers the port, or nothing when it cannot listen.
  std::optional<int> Start(int port);
  // Stops serving and waits for the server's threads; safe to call twice.
  void Stop();

 private:
  struct Server;
  std::unique_ptr<Server> server_;
};

}  // namespace korrin::demo
