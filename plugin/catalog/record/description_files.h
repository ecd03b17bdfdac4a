// Product description files: "<KatalogOpisow><symbol>.txt", host text or,
// for some installations, UTF-8 or Windows-1250 text. Every reader stops at
// the capacity of the description buffer (kDescriptionTextSize with its NUL);
// none shows a message when the file is missing.
#pragma once

#include <cstddef>
#include <span>

namespace shoplink::catalog {

// The path of a product's description file: the directory setting followed
// directly by `stem` and ".txt".
void DescriptionFilePath(const char* directory, const char* stem, std::span<char> path);

// The file's first line, trimmed, into `description` (one read of at most
// its capacity). False, with `description` empty, when the file cannot be
// opened or the line is empty.
bool ReadFirstLine(const char* path, std::span<char> description);

// The whole file, trimmed, into `description`; a file longer than the buffer
// stops at its capacity. False, with `description` empty, when the file
// cannot be opened.
bool ReadWholeFile(const char* path, std::span<char> description);

// How the lines of a joined description file are encoded.
enum class LineEncoding { kUtf8, kWindows1250 };

// The file's lines, each trimmed, converted to host text, escaped for an
// attribute and followed by the escaped break tag "<br />" and five spaces,
// joined into `description`; under a status box naming the file, closed
// before this returns. Lines longer than 255 bytes are read in pieces of 255,
// each piece a line of its own. When the file cannot be opened
// `description` is left as it was. Returns true when the file was read.
bool ReadJoinedLines(const char* path, LineEncoding encoding, std::span<char> description);

// Appends an escaped text to the NUL-terminated text in `buffer`, stopping
// at the capacity; a cut falls before an entity, never inside one. False
// when not all of `escaped` fitted.
bool AppendEscaped(std::span<char> buffer, const char* escaped);

}  // namespace shoplink::catalog
