// korrin-demo-site as a child process of korrin demo: started on a free
// loopback port, its clock moved on by request, stopped when the object ends.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>

namespace korrin::host {

class DemoSiteProcess {
 public:
  // Starts the program and waits (a few seconds at most) for the line that
  // names its port. Throws CommandError when it does not come up.
  DemoSiteProcess(const std::filesystem::path& program, std::uint32_t seed);
  ~DemoSiteProcess();
  DemoSiteProcess(const DemoSiteProcess&) = delete;
  DemoSiteProcess& operator=(const DemoSiteProcess&) = delete;

  std::uint16_t Port() const { return port_; }
  // Moves the site's clock on; throws CommandError when the site refuses.
  void AdvanceClock(int minutes) const;

 private:
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
};

// The demo site's program: KORRIN_DEMO_SITE, else beside the korrin executable.
std::filesystem::path DemoSiteProgram();

}  // namespace korrin::host
