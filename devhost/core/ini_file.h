// INI files of an installation, read and written the way Windows profile
// files are: sections and keys compared without regard to ASCII case, the
// first occurrence of a section or key wins, lines starting with ';' are
// comments, blanks around names and values are dropped. Bytes are kept as
// they are (the host code page); nothing is converted. As editors on Windows
// write them: a UTF-8 byte order mark in front is no part of the first line,
// and CR LF, LF and a lone CR each end a line.
#pragma once

#include <optional>
#include <string>

namespace devhost {

// The longest value a text read hands over; longer values are cut to this
// many bytes. The plug-in gives no buffer size, so the host keeps one limit.
inline constexpr std::size_t kIniTextMaximum = 4095;

// The value of `key` in `section` of the file at `path`, or nothing when the
// file, the section or the key is missing, or the file cannot be read (it is
// a directory, for one). A key present with an empty value
// is an empty text. `missing`, when given, tells whether there was no such
// file at all.
std::optional<std::string> ReadIniValue(const std::string& path, const std::string& section, const std::string& key,
                                        bool* missing = nullptr);

// Sets `key` in `section` of the file at `path` to `value`: an existing key
// keeps its place and spelling; a new key goes at the end of its section; a
// new section at the end of the file; a missing file is created. Every other
// line is kept byte for byte, the byte order mark too. New lines end as the
// file's first line does (CR LF, LF or CR); CR LF in a new file. False when
// the file cannot be written, or is there but cannot be read (a directory:
// it is left as it is).
bool WriteIniValue(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value);

}  // namespace devhost
