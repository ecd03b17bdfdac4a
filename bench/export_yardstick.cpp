// The export of an installation, measured in its parts: the store's loading
// (time and the development host's memory for it) and the export action
// (time and the plug-in's own peak of host memory). Run by
// bench/yardsticks.py, which sets the installation up and compares with the
// copy of the document and the Python exporter.
//
// The action runs twice, as in a host that has exported once already. The
// first export of a process also pays for what comes in once per process
// (the code of the plug-in and of libcurl paged in and warmed, the first
// connection's set-up): it is reported apart, and the second is the
// measured one.
//
//   export_yardstick ROOT PROFILE RESULT_FILE
//
// The installation's FTP account must refuse at once (the driver points it
// at a closed loopback port), so that the action ends after its document.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "catalog/actions/actions.h"
#include "devhost/core/host_memory.h"
#include "devhost/core/host_state.h"
#include "devhost/core/installation.h"
#include "devhost/core/network/network.h"
#include "devhost/core/store/store.h"
#include "frame/installation_profile.h"

namespace {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.compare(0, prefix.size(), prefix) == 0) return std::atol(line.c_str() + prefix.size());
  }
  return 0;
}

// A moment on the system's monotonic clock (what `perf record -k
// CLOCK_MONOTONIC` stamps its samples with), so that a profile can be cut to
// the action.
double Monotonic(std::chrono::steady_clock::time_point moment) {
  return std::chrono::duration<double>(moment.time_since_epoch()).count();
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: export_yardstick ROOT PROFILE RESULT_FILE\n");
    return 2;
  }
  devhost::Options().pause_scale = 0;
  // As the development host does when it starts: the refused connection at
  // the end of the action then costs what a connection costs.
  devhost::network::InitializeNetwork();
  std::string error;
  if (!devhost::EnterInstallation(argv[1], &error)) {
    std::fprintf(stderr, "export_yardstick: %s\n", error.c_str());
    return 1;
  }
  shoplink::frame::SetInstallationProfileForTesting(std::atoi(argv[2]));

  const long rss_before = StatusKb("VmRSS");
  const auto load_start = std::chrono::steady_clock::now();
  if (!devhost::store::LoadActiveStore(devhost::store::kStoreDirectoryName, &error)) {
    std::fprintf(stderr, "export_yardstick: %s\n", error.c_str());
    return 1;
  }
  const double load_seconds = Seconds(load_start);
  const long store_peak_kb = StatusKb("VmHWM") - rss_before;

  const auto first_start = std::chrono::steady_clock::now();
  shoplink::catalog::ExportToWeb();
  const double first_export_seconds = Seconds(first_start);

  devhost::ResetHostMemoryPeak();
  const std::size_t host_bytes_before = devhost::LiveBlockBytes();
  const auto export_start = std::chrono::steady_clock::now();
  shoplink::catalog::ExportToWeb();
  const auto export_end = std::chrono::steady_clock::now();
  const double export_seconds = std::chrono::duration<double>(export_end - export_start).count();
  const std::size_t plugin_peak = devhost::PeakBlockBytes() - host_bytes_before;

  std::FILE* result = std::fopen(argv[3], "w");
  if (result == nullptr) return 1;
  std::fprintf(
      result,
      "{\"load_seconds\": %.6f, \"first_export_seconds\": %.6f, \"export_seconds\": %.6f, \"store_peak_kb\": %ld, "
      "\"plugin_peak_bytes\": %zu, \"process_peak_kb\": %ld, \"export_from\": %.6f, \"export_to\": %.6f}\n",
      load_seconds, first_export_seconds, export_seconds, store_peak_kb, plugin_peak, StatusKb("VmHWM"),
      Monotonic(export_start), Monotonic(export_end));
  std::fclose(result);
  devhost::store::SetActiveStore(nullptr);
  return 0;
}
