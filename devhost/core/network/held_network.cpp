/*
 * Stands in for uploads and script calls by recording each one in a process-wide list and
 * answering locally. The lists grow in call order, and the accessors return references to them, so
 * later calls show up there too.
 */
#include "devhost/core/network/held_network.h"

#include <filesystem>
#include <fstream>

namespace devhost::network {
namespace {

std::vector<HeldFile>& Uploads() {
  static std::vector<HeldFile> uploads;
  return uploads;
}

std::vector<std::string>& ScriptCalls() {
  static std::vector<std::string> calls;
  return calls;
}

}  // namespace

Outcome HeldUpload(const std::string& local_path, const std::string& remote_name) {
  std::error_code error;
  const bool exists = std::filesystem::is_regular_file(local_path, error);
  // Recorded before the check fails, so the report also shows uploads whose local file is missing.
  Uploads().push_back({local_path, remote_name, exists});
  if (!exists) return Outcome::Failure("cannot read the local file " + local_path);
  return Outcome::Success();
}

Outcome HeldFetch(const std::string& masked_url, const std::string& file_path) {
  ScriptCalls().push_back(masked_url);
  std::ofstream answer(file_path, std::ios::binary | std::ios::trunc);
  answer << kHeldScriptAnswer << "\n";
  // Flushing here brings a failed open or write to light while it can still be returned.
  if (!answer.flush()) return Outcome::Failure("cannot write the answer file " + file_path);
  return Outcome::Success();
}

const std::vector<HeldFile>& HeldUploads() { return Uploads(); }

const std::vector<std::string>& HeldScriptCalls() { return ScriptCalls(); }

}  // namespace devhost::network
