#include "platform/core/device_paths.h"

#include <sys/stat.h>

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsValidName(std::u16string_view name, bool allowWildcards) {
  for (char16_t c : name) {
    if (c < 0x20) return false;
    switch (c) {
      case u'<': case u'>': case u':': case u'"': case u'|': return false;
      case u'*': case u'?': if (!allowWildcards) return false; break;
      default: break;
    }
  }
  return true;
}

}  // namespace

bool SplitDevicePath(std::u16string_view path, std::vector<std::u16string>* names, bool allowWildcards) {
  names->clear();
  size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && IsSeparator(path[i])) ++i;
    size_t end = i;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (end == i) break;
    const std::u16string_view name = path.substr(i, end - i);
    const bool last = end == path.size() || path.find_first_not_of(u"\\/", end) == std::u16string_view::npos;
    i = end;
    if (name == u".") continue;
    if (name == u"..") {
      if (names->empty()) {  // would climb above "\"
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
      }
      names->pop_back();
      continue;
    }
    if (!IsValidName(name, allowWildcards && last)) {
      SetLastError(ERROR_INVALID_NAME);
      return false;
    }
    names->emplace_back(name);
  }
  return true;
}

std::string FindEntryNoCase(const fs::path& folder, std::u16string_view name) {
  const std::string exact = Utf16ToUtf8(name);
  struct stat st;
  if (::lstat((folder / exact).c_str(), &st) == 0) return exact;
  const std::u16string key = FoldCase(name);
  std::string best;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (FoldCase(Utf8ToUtf16(entry)) == key && (best.empty() || entry < best)) best = entry;
  }
  return best;
}

bool IsInsideRoot(const fs::path& root, const fs::path& canonical) {
  const std::string& r = root.native();
  const std::string& p = canonical.native();
  return p.compare(0, r.size(), r) == 0 && (p.size() == r.size() || p[r.size()] == '/');
}

bool ResolveNames(const Mount& mount, const std::vector<std::u16string>& names, ResolvedPath* out) {
  *out = ResolvedPath{};
  fs::path current = mount.root;
  if (names.empty()) {
    out->host = current;
    out->exists = out->isDirectory = out->isRoot = true;
    return true;
  }
  for (size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    const std::string entry = FindEntryNoCase(current, names[i]);
    fs::path found;
    std::error_code ec;
    if (!entry.empty()) {
      found = current / entry;
      if (fs::is_symlink(fs::symlink_status(found, ec))) {
        const fs::path target = fs::canonical(found, ec);
        if (ec || !IsInsideRoot(mount.root, target)) {
          // A link out of the image (or a dangling one) is neither followed nor replaced.
          SetLastError(last ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
          return false;
        }
        found = target;
      }
    }
    const bool isDirectory = !found.empty() && fs::is_directory(found, ec);
    if (!last) {
      if (!isDirectory) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
      }
      current = found;
    } else {
      out->exists = !found.empty();
      out->isDirectory = isDirectory;
      out->name = out->exists ? Utf8ToUtf16(entry) : names[i];
      out->host = out->exists ? found : current / Utf16ToUtf8(names[i]);
    }
    if (i == 0 && isDirectory && mount.IsCard(names[0])) {
      out->onCard = true;
      out->isCard = last;
    }
  }
  return true;
}

bool ResolveDevicePath(const Mount& mount, std::u16string_view path, ResolvedPath* out) {
  std::vector<std::u16string> names;
  return SplitDevicePath(path, &names) && ResolveNames(mount, names, out);
}

}  // namespace platform
