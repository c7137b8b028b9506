// korrin-demo-site: stands in for the auction sites the Korrin plug-ins search,
// as an HTTP proxy on 127.0.0.1, until SIGINT or SIGTERM.
#include <pthread.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdint>
#include <cstdio>

#include "demo/catalogue.h"
#include "demo/demo_server.h"
#include "demo/demo_site.h"

int main(int argc, char** argv) {
  using namespace korrin::demo;

  CLI::App app{"Serves the auction sites' pages from a generated catalogue, as an HTTP proxy on 127.0.0.1."};
  std::uint32_t seed = 1;
  int port = 0;
  long long advance = 0;
  app.add_option("--seed", seed, "Seed of the generated catalogues")->capture_default_str();
  app.add_option("--port", port, "Port to listen on; 0 picks a free one")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  app.add_option("--advance", advance, "Minutes the demo clock starts at")
      ->check(CLI::Range(0LL, kMaxClockMinutes))
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  // The signals wait for the main thread alone; the server's threads inherit the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  DemoSite site(seed, advance);
  DemoServer server(site);
  const std::optional<int> boundPort = server.Start(port);
  if (!boundPort) {
    std::fprintf(stderr, "korrin-demo-site: cannot listen on 127.0.0.1:%d!\n", port);
    return 1;
  }
  std::printf("korrin-demo-site listening on 127.0.0.1:%d\n", *boundPort);
  std::fflush(stdout);

  int signal = 0;
  sigwait(&stopSignals, &signal);
  server.Stop();
  return 0;
}
