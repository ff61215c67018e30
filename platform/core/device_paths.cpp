#include "platform/core/device_paths.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/host_errors.h"
#include "platform/core/text.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsValidName(std::u16string_view name, bool allowWildcards) {
  for (char16_t c : name) {
    if (c < 0x20) return false;
    switch (c) {
      case u'<':
      case u'>':
      case u':':
      case u'"':
      case u'|': return false;
      case u'*':
      case u'?':
        if (!allowWildcards) return false;
        break;
      default: break;
    }
  }
  return true;
}

}  // namespace

bool IsValidFileName(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name) {
    if (IsSeparator(c)) return false;
  }
  return IsValidName(name, false);
}

bool SplitDevicePath(std::u16string_view path, std::vector<std::u16string>* names, bool allowWildcards) {
  names->clear();
  // Only separators follow the last name.
  const size_t lastCharacter = path.find_last_not_of(u"\\/");
  size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && IsSeparator(path[i])) ++i;
    size_t end = i;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (end == i) break;
    const std::u16string_view name = path.substr(i, end - i);
    const bool last = end > lastCharacter;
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

bool IsInsideRoot(const fs::path& root, const fs::path& canonical) {
  const std::string& r = root.native();
  const std::string& p = canonical.native();
  return p.compare(0, r.size(), r) == 0 && (p.size() == r.size() || p[r.size()] == '/');
}

HostFolder::~HostFolder() {
  if (fd >= 0) ::close(fd);
}

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The entry of an open folder whose name matches `name` without regard to case: the exact
// spelling when present, else the first match in name order; empty when none. `st`
// receives the entry's own status (a link's, not its target's). `exactMissing`: the caller
// already knows the exact spelling is absent (its open failed with ENOENT), so it is not
// looked up again.
std::string FindEntryNoCaseAt(int folder, std::u16string_view name, struct stat* st, bool exactMissing = false) {
  std::string exact = Utf16ToUtf8(name);
  if (!exactMissing && ::fstatat(folder, exact.c_str(), st, AT_SYMLINK_NOFOLLOW) == 0) return exact;
  const FolderListing listing = OpenFolderListing(folder, ".");
  if (!listing) return {};
  const std::u16string key = FoldCase(name);
  std::string best;
  while (const dirent* item = ::readdir(listing.get())) {
    const std::string entry = item->d_name;
    if (entry == "." || entry == "..") continue;
    if (FoldCase(Utf8ToUtf16(entry)) == key && (best.empty() || entry < best)) best = entry;
  }
  if (!best.empty() && ::fstatat(folder, best.c_str(), st, AT_SYMLINK_NOFOLLOW) != 0) best.clear();
  return best;
}

// Where a link inside the root leads: the folder holding its target, opened from the root
// name by name without following links, and the target's name in it.
bool OpenLinkTarget(const HostFolder& root, const fs::path& rootPath, const fs::path& target,
                    std::shared_ptr<const HostFolder>* folder, std::string* entry) {
  const fs::path relative = target.lexically_relative(rootPath);
  std::shared_ptr<const HostFolder> current = OpenHostFolder(root.fd, ".");
  std::string name = ".";
  for (const fs::path& part : relative) {
    if (part == ".") continue;
    if (name != ".") {
      current = OpenHostFolder(current->fd, name.c_str());
      if (!current) return false;
    }
    name = part.string();
  }
  *folder = std::move(current);
  *entry = name;
  return *folder != nullptr;
}

}  // namespace

std::shared_ptr<const HostFolder> OpenHostFolder(int at, const char* name) {
  const int fd = ::openat(at, name, kFolderFlags);
  return fd < 0 ? nullptr : std::make_shared<const HostFolder>(fd);
}

FolderListing OpenFolderListing(int at, const char* name) {
  const int fd = ::openat(at, name, kFolderFlags);
  if (fd < 0) return nullptr;
  FolderListing listing(::fdopendir(fd));
  if (!listing) ::close(fd);
  return listing;
}

bool ResolveNames(const Mount& mount, const std::vector<std::u16string>& names, ResolvedPath* out, bool makeFolders) {
  *out = ResolvedPath{};
  const std::shared_ptr<const HostFolder>& root = mount.rootFolder;
  std::shared_ptr<const HostFolder> folder = root;
  std::string current = mount.root.native();  // the host path of `folder`, grown in place
  if (names.empty()) {
    out->host = mount.root;
    out->folder = root;
    out->entry.assign(1, '.');
    out->exists = out->isDirectory = out->isRoot = true;
    return true;
  }
  for (size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    bool exactMissing = false;  // nothing at all is spelt exactly so: no link, no file
    if (!last) {
      // A folder on the way spelt exactly is opened at once: opening it without following a
      // link already tells it is a folder, so it needs no look-up first.
      std::string exact = Utf16ToUtf8(names[i]);
      if (std::shared_ptr<const HostFolder> next = OpenHostFolder(folder->fd, exact.c_str())) {
        current += '/';
        current += exact;
        if (i == 0 && mount.IsCard(names[0])) out->onCard = true;
        folder = std::move(next);
        continue;
      }
      exactMissing = errno == ENOENT;
    }
    struct stat st;
    std::string entry = FindEntryNoCaseAt(folder->fd, names[i], &st, exactMissing);
    if (entry.empty() && makeFolders) {
      entry = Utf16ToUtf8(names[i]);
      if (::mkdirat(folder->fd, entry.c_str(), 0777) != 0 && errno != EEXIST) return FailWithErrno();
      if (::fstatat(folder->fd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) entry.clear();
    }
    const bool exists = !entry.empty();
    std::shared_ptr<const HostFolder> holder = folder;  // the folder holding what was found
    std::string name = exists ? entry : Utf16ToUtf8(names[i]);
    // The host path grows in place: a copy per name would make deep paths cost the square.
    current += '/';
    current += name;
    bool isDirectory = exists && S_ISDIR(st.st_mode);
    if (exists && S_ISLNK(st.st_mode)) {
      std::error_code ec;
      const fs::path target = fs::canonical(fs::path(current), ec);
      if (ec || !IsInsideRoot(mount.root, target) || !OpenLinkTarget(*root, mount.root, target, &holder, &name)) {
        // A link out of the image (or a dangling one) is neither followed nor replaced.
        SetLastError(last ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
        return false;
      }
      current = target.native();
      isDirectory = ::fstatat(holder->fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    }
    if (!last) {
      std::shared_ptr<const HostFolder> next = isDirectory ? OpenHostFolder(holder->fd, name.c_str()) : nullptr;
      if (!next) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
      }
      folder = std::move(next);
    } else {
      out->exists = exists;
      out->isDirectory = isDirectory;
      out->name = exists ? Utf8ToUtf16(entry) : names[i];
      out->folder = std::move(holder);
      out->entry = std::move(name);
    }
    if (i == 0 && isDirectory && mount.IsCard(names[0])) {
      out->onCard = true;
      out->isCard = last;
    }
  }
  out->host = std::move(current);
  return true;
}

bool ResolveDevicePath(const Mount& mount, std::u16string_view path, ResolvedPath* out) {
  std::vector<std::u16string> names;
  return SplitDevicePath(path, &names) && ResolveNames(mount, names, out);
}

}  // namespace platform
