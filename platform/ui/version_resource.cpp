// Reading the version resource back from an executable's ".kalimo_version" ELF section
// with libelf.
#include "platform/ui/version_resource.h"

#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/core/device_image.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace platform::ui {

namespace {

// The reader matches this section name exactly. The layout puts the "KVRS" magic and the u32 total
// size in the first 8 bytes and the 52-byte fixed part right after, so the string count starts at
// 8 + 52 = 60.
constexpr char kSection[] = ".kalimo_version";
constexpr size_t kHeader = 8;
constexpr size_t kFixedAt = kHeader;
constexpr size_t kStringsAt = kFixedAt + sizeof(VS_FIXEDFILEINFO);

// A leading backslash marks a handheld path, which is mapped through HostPathOf. Anything else is
// taken as a host path once converted to UTF-8.
std::filesystem::path HostPath(std::u16string_view path) {
  if (!path.empty() && path.front() == u'\\') return HostPathOf(path);
  return std::filesystem::path(Utf16ToUtf8(path));
}

// The bytes of the section, checked for the magic and a consistent size.
bool ReadSection(std::u16string_view path, std::vector<uint8_t>* out) {
  std::filesystem::path host = HostPath(path);
  if (host.empty()) return false;
  // libelf must be told the version before any other call; EV_NONE means it cannot work with the
  // current one.
  if (elf_version(EV_CURRENT) == EV_NONE) return false;
  int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool found = false;
  if (Elf* elf = elf_begin(fd, ELF_C_READ, nullptr)) {
    size_t names = 0;
    // Only ELF files with a section-name table are searched. The first section with the name that
    // has real file contents ends the loop, since SHT_NOBITS sections have no bytes.
    if (elf_kind(elf) == ELF_K_ELF && elf_getshdrstrndx(elf, &names) == 0) {
      for (Elf_Scn* scn = elf_nextscn(elf, nullptr); scn && !found; scn = elf_nextscn(elf, scn)) {
        GElf_Shdr shdr;
        if (!gelf_getshdr(scn, &shdr)) continue;
        const char* name = elf_strptr(elf, names, shdr.sh_name);
        if (!name || std::strcmp(name, kSection) != 0 || shdr.sh_type == SHT_NOBITS) continue;
        Elf_Data* data = elf_getdata(scn, nullptr);
        if (!data || !data->d_buf) continue;
        const auto* bytes = static_cast<const uint8_t*>(data->d_buf);
        out->assign(bytes, bytes + data->d_size);
        found = true;
      }
    }
    elf_end(elf);
  }
  ::close(fd);
  // The minimum is 60 bytes of header and fixed part plus the 4-byte string count, 64 in all. The
  // stored size must lie between 64 and the section length, and the resize drops any section bytes
  // past it.
  if (!found || out->size() < kStringsAt + 4 || std::memcmp(out->data(), "KVRS", 4) != 0) return false;
  uint32_t size = 0;
  std::memcpy(&size, out->data() + 4, 4);
  if (size < kStringsAt + 4 || size > out->size()) return false;
  out->resize(size);
  return true;
}

// Reads a little-endian u16, the byte order BuildResource writes.
uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

}  // namespace

// The size reported is the trimmed stored size, which GetFileVersionInfo needs as its buffer size.
uint32_t GetFileVersionInfoSize(std::u16string_view path) {
  std::vector<uint8_t> bytes;
  return ReadSection(path, &bytes) ? uint32_t(bytes.size()) : 0;
}

// Fails when the caller's buffer is smaller than the trimmed resource.
bool GetFileVersionInfo(std::u16string_view path, uint32_t size, void* data) {
  std::vector<uint8_t> bytes;
  if (!ReadSection(path, &bytes) || bytes.size() > size) return false;
  std::memcpy(data, bytes.data(), bytes.size());
  return true;
}

// The size at offset 4 only bounds the string walk; "\" is answered without reading it.
bool VerQueryValue(const void* data, std::u16string_view subBlock, const void** value, uint32_t* length) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint32_t size = 0;
  std::memcpy(&size, bytes + 4, 4);
  if (subBlock == u"\\") {
    *value = bytes + kFixedAt;
    *length = sizeof(VS_FIXEDFILEINFO);
    return true;
  }
  uint32_t count = 0;
  std::memcpy(&count, bytes + kStringsAt, 4);
  size_t at = kStringsAt + 4;
  // Each record holds two u16 lengths and then the UTF-16 name and value, each length counting its
  // zero. For example, name "\A" (3) with value "x" (2) takes 4 + 6 + 4 = 14 bytes. A record
  // running past the size, or one with nameLen 0, ends the search with false.
  for (uint32_t i = 0; i < count && at + 4 <= size; ++i) {
    size_t nameLen = Read16(bytes + at), valueLen = Read16(bytes + at + 2);
    size_t nameAt = at + 4, valueAt = nameAt + 2 * nameLen, next = valueAt + 2 * valueLen;
    if (next > size || nameLen == 0) return false;
    // The name leaves out its terminating zero so it can be compared with subBlock, ignoring case.
    // The returned length is in characters and includes the zero.
    std::u16string name(nameLen - 1, u'\0');
    for (size_t k = 0; k + 1 < nameLen; ++k) name[k] = char16_t(Read16(bytes + nameAt + 2 * k));
    if (EqualsNoCase(name, subBlock)) {
      *value = bytes + valueAt;
      *length = uint32_t(valueLen);
      return true;
    }
    at = next;
  }
  return false;
}

// When GetModuleFileName gives nothing, the target of /proc/self/exe is used; a failed read gives
// an empty path.
std::u16string GetOwnExecutablePath() {
  std::u16string module = GetModuleFileName();
  if (!module.empty()) return module;
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::u16string() : Utf8ToUtf16(self.string());
}

uint64_t FileVersion(std::u16string_view path) {
  std::vector<uint8_t> bytes;
  if (!ReadSection(path, &bytes)) return 0;
  VS_FIXEDFILEINFO fixed;
  // ReadSection has already checked for at least 64 bytes, so the 52 bytes at offset 8 are there.
  std::memcpy(&fixed, bytes.data() + kFixedAt, sizeof fixed);
  return uint64_t(fixed.dwFileVersionMS) << 32 | fixed.dwFileVersionLS;
}

std::string FileVersionNumber(std::u16string_view path) {
  const uint64_t version = FileVersion(path);
  if (version == 0) return {};
  std::string number;
  for (int shift = 48; shift >= 0; shift -= 16)
    number += std::to_string((version >> shift) & 0xFFFF) + (shift ? "." : "");
  return number;
}

int PrintOwnVersion(const char* program) {
  const std::string number = FileVersionNumber(GetOwnExecutablePath());
  if (number.empty()) {
    std::fprintf(stderr, "%s: no version resource in the program's file\n", program);
    return 1;
  }
  std::printf("%s %s\n", program, number.c_str());
  return 0;
}

}  // namespace platform::ui
