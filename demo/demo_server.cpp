#include "demo/demo_server.h"

#include <httplib.h>

#include <chrono>
#include <exception>
#include <thread>

#include "demo/demo_site.h"

namespace korrin::demo {

namespace {

constexpr std::size_t kMostRequestBodyBytes = 64 * 1024;
constexpr auto kStartWaitStep = std::chrono::milliseconds(1);
constexpr int kStartWaitSteps = 5000;

}  // namespace

struct DemoServer::Server {
  DemoSite& site;
  httplib::Server http;
  std::thread listener;
};

DemoServer::DemoServer(DemoSite& site) : server_(new Server{site, {}, {}}) {
  auto answer = [this](const httplib::Request& request, httplib::Response& response) {
    try {
      PageResponse page = server_->site.Respond(request.method, request.target, request.get_header_value("Host"));
      response.status = page.status;
      response.set_content(page.body, page.contentType);
    } catch (const std::exception&) {
      response.status = 500;
      response.set_content("The demo site could not answer!\n", "text/plain; charset=us-ascii");
    }
  };
  // httplib refuses a POST that states no length before any handler runs, yet
  // "POST /clock/advance" has nothing to send: answer those before the body read.
  server_->http.set_pre_routing_handler([answer](const httplib::Request& request, httplib::Response& response) {
    if (request.method != "POST" || request.has_header("Content-Length") || request.has_header("Transfer-Encoding")) {
      return httplib::Server::HandlerResponse::Unhandled;
    }
    answer(request, response);
    return httplib::Server::HandlerResponse::Handled;
  });
  // httplib routes on the path, which for a proxy request is the whole address;
  // one catch-all per method hands everything to the site's own routing.
  server_->http.Get(".*", answer);
  server_->http.Post(".*", answer);
  server_->http.set_payload_max_length(kMostRequestBodyBytes);
  // httplib's default SO_REUSEPORT would let a second demo site bind the same
  // port and take half of the requests; a busy port must fail to bind instead.
  server_->http.set_socket_options([](socket_t socketHandle) {
    int yes = 1;
    setsockopt(socketHandle, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
}

DemoServer::~DemoServer() { Stop(); }

std::optional<int> DemoServer::Start(int port) {
  if (server_->listener.joinable()) return std::nullopt;
  int boundPort = port;
  if (port == 0) {
    boundPort = server_->http.bind_to_any_port("127.0.0.1");
    if (boundPort <= 0) return std::nullopt;
  } else if (!server_->http.bind_to_port("127.0.0.1", port)) {
    return std::nullopt;
  }
  server_->listener = std::thread([this] { server_->http.listen_after_bind(); });
  // A stop that comes before the listener runs would be lost, so wait for it.
  for (int step = 0; step < kStartWaitSteps && !server_->http.is_running(); ++step) {
    std::this_thread::sleep_for(kStartWaitStep);
  }
  return boundPort;
}

void DemoServer::Stop() {
  if (!server_->listener.joinable()) return;
  server_->http.stop();
  server_->listener.join();
}

}  // namespace korrin::demo
