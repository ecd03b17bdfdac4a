#include "catalog/sections/groups_writer.h"

#include "catalog/sections/section_records.h"
#include "catalog/sections/section_texts.h"
#include "frame/host_api.h"
#include "text/escape.h"
#include "text/utf_text_writer.h"
#include "text/xml_safe.h"

namespace shoplink::catalog {
namespace {

// The group name is copied with at most this many characters.
constexpr int kGroupNameCopy = 32;

}  // namespace

void WriteGroups(host::HostFile* document) {
  host::PrepareGroupNames(-1, 0);
  text::_fprintfUTF<"<GrupaGlowna id=\"0\" nazwa=\"%s\"></GrupaGlowna>\n">(document, section_texts::kNoGroup.c_str());

  const auto* names = reinterpret_cast<const unsigned char*>(host::GetGroupNames());
  if (names == nullptr) return;
  for (int group = kFirstGroup; group <= kLastGroup; ++group) {
    const GroupNameEntry entry{names + GroupNameEntry::kSize * static_cast<std::size_t>(group)};
    if (!entry.has_group()) continue;
    const auto name = entry.name();
    char work[kGroupNameCopy + 1] = {};
    host::CopyText(work, name.c_str(), kGroupNameCopy);
    char safe[text::XmlSafeBufferSize(kGroupNameCopy)];
    text::_fprintfUTF<"<GrupaGlowna id=\"%d\" nazwa=\"%s\"></GrupaGlowna>\n">(document, group,
                                                                              text::BlankMarkupAttribute(work, safe));
  }
}

}  // namespace shoplink::catalog
