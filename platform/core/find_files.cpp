// Folder listing: FindFirstFile, FindNextFile, FindClose.
#include <dirent.h>

#include <algorithm>
#include <utility>

#include "platform/core/device_paths.h"
#include "platform/core/errors.h"
#include "platform/core/file_attributes.h"
#include "platform/core/file_replacement.h"
#include "platform/core/files.h"
#include "platform/core/handles.h"
#include "platform/core/text.h"

namespace platform {

namespace {

struct FindObject : HandleObject {
  std::vector<FindData> entries;
  size_t next = 0;
};

// Wildcard match of folded names: '*' any run of characters, '?' one character.
bool Matches(std::u16string_view pattern, std::u16string_view name) {
  if (pattern == u"*.*") return true;  // the handheld's "every name"
  size_t p = 0, n = 0, star = std::u16string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      resume = n;
    } else if (star != std::u16string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

bool HasWildcards(std::u16string_view name) { return name.find_first_of(u"*?") != std::u16string_view::npos; }

// Lists the entries of a resolved folder that match the pattern. The folder is read through
// a descriptor opened from the one it was resolved in, so a folder swapped for a link
// meanwhile is not listed; a link inside it is described by its target when it stays inside
// the root (resolved as any path is), and left out otherwise.
void ListMatches(const Mount& mount, const std::vector<std::u16string>& folderNames, const ResolvedPath& folder,
                 std::u16string_view pattern, std::vector<FindData>* out) {
  const FolderListing listing = OpenFolderListing(folder.folder->fd, folder.entry.c_str());
  if (!listing) return;
  const std::u16string key = FoldCase(pattern);
  std::vector<std::pair<std::u16string, FindData>> found;  // each entry with its folded name
  std::vector<std::u16string> names = folderNames;
  while (const dirent* item = ::readdir(listing.get())) {
    const std::string_view hostName = item->d_name;
    if (hostName == "." || hostName == "..") continue;
    FindData entry;
    entry.name = Utf8ToUtf16(hostName);
    if (IsPartialFileName(entry.name)) continue;  // a replacement in progress, or left by a killed writer
    std::u16string folded = FoldCase(entry.name);
    if (!Matches(key, folded)) continue;
    bool described =
        DescribeEntryAt(::dirfd(listing.get()), item->d_name, folder.isRoot && mount.IsCard(entry.name), &entry);
    if (!described) {  // a link, or gone meanwhile
      names.push_back(entry.name);
      ResolvedPath target;
      described = ResolveNames(mount, names, &target) && target.exists && DescribeEntry(target, target.isCard, &entry);
      names.pop_back();
    }
    if (described) found.emplace_back(std::move(folded), std::move(entry));
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second.name < b.second.name;
  });
  for (auto& match : found) out->push_back(std::move(match.second));
}

}  // namespace

HANDLE FindFirstFile(std::u16string_view pattern, FindData* data) {
  const auto mount = CurrentMount();
  if (!mount) return INVALID_HANDLE_VALUE;
  std::vector<std::u16string> names;
  if (!SplitDevicePath(pattern, &names, true)) return INVALID_HANDLE_VALUE;
  if (pattern.empty() || pattern.back() == u'\\' || pattern.back() == u'/') names.push_back(u"*");
  const std::u16string last = names.back();
  names.pop_back();
  ResolvedPath folder;
  if (!ResolveNames(*mount, names, &folder)) return INVALID_HANDLE_VALUE;
  if (!folder.exists || !folder.isDirectory) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }

  auto find = std::make_shared<FindObject>();
  if (HasWildcards(last)) {
    ListMatches(*mount, names, folder, last, &find->entries);
  } else {
    names.push_back(last);
    ResolvedPath exact;
    FindData entry;
    if (ResolveNames(*mount, names, &exact) && exact.exists && DescribeEntry(exact, exact.isCard, &entry)) {
      entry.name = exact.name;
      find->entries.push_back(std::move(entry));
    }
  }
  if (find->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  if (data) *data = find->entries[0];
  find->next = 1;
  SetLastError(ERROR_SUCCESS);
  return AddHandle(std::move(find));
}

bool FindNextFile(HANDLE find, FindData* data) {
  const auto object = FindHandle<FindObject>(find);
  if (!object) return false;
  if (object->next >= object->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return false;
  }
  if (data) *data = object->entries[object->next];
  ++object->next;
  return true;
}

bool FindClose(HANDLE find) {
  if (!FindHandle<FindObject>(find)) return false;
  return RemoveHandle(find) != nullptr;
}

}  // namespace platform
