/*
 * Reads and writes whole host files as raw bytes, returning false with a message that names the
 * path when something fails.
 */
#include "tools/kalimo-content/host_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

bool ReadHostFile(const std::filesystem::path& path, std::string* bytes, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (in) bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Reading to the end sets both eof and failbit, so only a failure without eof counts as an
  // error; a stream that never opened fails that way. An empty file gives true with empty bytes.
  if (!in && !in.eof()) {
    *error = path.string() + ": cannot be read";
    return false;
  }
  return true;
}

bool WriteHostFile(const std::filesystem::path& path, const std::string& bytes, std::string* error) {
  std::error_code code;
  // Errors from creating folders are kept in code and ignored; such a failure then shows up when
  // the stream cannot be written.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), code);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing before the check makes a failed final flush count as a write error too.
  out.close();
  if (!out) {
    *error = path.string() + ": cannot be written";
    return false;
  }
  return true;
}
