/*
 * Answers questions about a path and reads it, whether it is a loose file or lies inside an
 * archive. Each public call first runs Locate, whose Place says which side to ask: std::filesystem
 * and SDL for loose files, PhysFS for packed ones. Locate mounts an archive the first time a path
 * runs into it, and the mount stays for later calls. A failure to mount travels in Place::problem,
 * which the readers report and the other calls turn into a plain no or an empty list.
 */
#include "platform/host/InstalledFiles.h"

#include <SDL.h>
#include <physfs.h>

#include <algorithm>
#include <mutex>
#include <system_error>

namespace ravelmoor {
namespace {

// Where a path leads: a loose file (or nothing), or a file inside an archive, by the name the
// archive's mount gives it.
struct Place {
  bool inArchive = false;
  std::string archivePath;  // the mount's path of the file, "/archive/.../ravelmoor.zip/assets/..."
  std::string problem;      // why the archive cannot be read
};

std::string PhysfsError() { return PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()); }

// Mounts an archive once for the process; its name in the mount is its own absolute path.
bool MountArchive(const std::filesystem::path& archive, std::string& mountPoint, std::string& problem) {
  // PhysFS keeps one table of mounts for the process; it is set up once and lives until exit.
  static std::once_flag started;
  // PhysFS refuses a second init, so one done elsewhere in the process is kept.
  std::call_once(started, [] {
    if (!PHYSFS_isInit()) PHYSFS_init(nullptr);
  });
  // PhysFS finds a mount by the exact string, so "x.zip" and "a/../x.zip" must become the same
  // absolute name or the archive would be mounted twice.
  const std::string native = std::filesystem::absolute(archive).lexically_normal().string();
  if (const char* mounted = PHYSFS_getMountPoint(native.c_str())) {
    mountPoint = mounted;
    return true;
  }
  std::string name = "/archive" + std::filesystem::path(native).generic_string();
  // PhysFS refuses a colon in its paths, as in a drive letter.
  std::replace(name.begin(), name.end(), ':', '_');
  if (!PHYSFS_mount(native.c_str(), name.c_str(), 1)) {
    problem = "cannot open the archive " + archive.string() + " (" + PhysfsError() + ")";
    return false;
  }
  mountPoint = PHYSFS_getMountPoint(native.c_str());
  return true;
}

// Walks the path part by part. For "data/ravelmoor.zip/assets/a.png", "data" is a folder and
// "data/ravelmoor.zip" a regular file, so the archive is mounted and `inner` becomes
// "/assets/a.png". A path that exists as it stands is loose, and so is the archive's own name.
Place Locate(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::exists(path, error)) return {};
  // The longest folder that exists on the way; a regular file there is an archive to go into.
  std::filesystem::path prefix;
  for (auto part = path.begin(); part != path.end(); ++part) {
    prefix /= *part;
    if (std::filesystem::is_directory(prefix, error)) continue;
    if (!std::filesystem::is_regular_file(prefix, error)) return {};
    std::string inner;
    for (auto rest = std::next(part); rest != path.end(); ++rest) {
      // The last part of "ravelmoor.zip/" is empty; skipped, it leaves the mount's top folder.
      if (*rest == "." || rest->empty()) continue;
      if (*rest == "..") return {true, {}, "the path " + path.string() + " leaves its archive"};
      inner += "/" + rest->string();
    }
    std::string mountPoint, problem;
    if (!MountArchive(prefix, mountPoint, problem)) return {true, {}, problem};
    if (!mountPoint.empty() && mountPoint.back() == '/') mountPoint.pop_back();
    return {true, mountPoint + inner, {}};
  }
  return {};
}

// OTHER also stands for a missing name and for an archive that could not be opened, so IsFile and
// IsFolder are both false for them.
PHYSFS_FileType ArchiveFileType(const Place& place) {
  PHYSFS_Stat stat;
  if (place.archivePath.empty() || !PHYSFS_stat(place.archivePath.c_str(), &stat)) return PHYSFS_FILETYPE_OTHER;
  return stat.filetype;
}

template <class Bytes>
bool ReadLoose(const std::filesystem::path& path, Bytes& bytes, std::string& error) {
  std::error_code status;
  // Tested before opening, since opening a pipe could wait forever.
  if (!std::filesystem::is_regular_file(path, status)) {
    error = "cannot open " + path.string() + (std::filesystem::exists(path, status) ? " (not a file)" : "");
    return false;
  }
  SDL_RWops* file = SDL_RWFromFile(path.string().c_str(), "rb");
  if (!file) {
    error = "cannot open " + path.string() + " (" + SDL_GetError() + ")";
    return false;
  }
  const Sint64 size = SDL_RWsize(file);
  // Checked before the resize, so a huge file costs no memory. Exactly 256 MiB still passes.
  if (size < 0 || static_cast<std::uintmax_t>(size) > InstalledFiles::kMaxFileBytes) {
    SDL_RWclose(file);
    error = path.string() + (size < 0 ? " has no size" : " is larger than an installed file may be");
    return false;
  }
  bytes.resize(static_cast<std::size_t>(size));
  // An empty file is a success: nothing is read and 0 equals its size.
  const std::size_t read = bytes.empty() ? 0 : SDL_RWread(file, bytes.data(), 1, bytes.size());
  SDL_RWclose(file);
  if (read != bytes.size()) {
    error = "cannot read " + path.string();
    return false;
  }
  return true;
}

template <class Bytes>
bool ReadInArchive(const std::filesystem::path& path, const Place& place, Bytes& bytes, std::string& error) {
  if (!place.problem.empty()) {
    error = place.problem;
    return false;
  }
  if (ArchiveFileType(place) != PHYSFS_FILETYPE_REGULAR) {
    error = "cannot open " + path.string() + " (not in the archive)";
    return false;
  }
  PHYSFS_File* file = PHYSFS_openRead(place.archivePath.c_str());
  if (!file) {
    error = "cannot open " + path.string() + " (" + PhysfsError() + ")";
    return false;
  }
  const PHYSFS_sint64 size = PHYSFS_fileLength(file);
  if (size < 0 || static_cast<std::uintmax_t>(size) > InstalledFiles::kMaxFileBytes) {
    PHYSFS_close(file);
    error = path.string() + (size < 0 ? " has no size" : " is larger than an installed file may be");
    return false;
  }
  bytes.resize(static_cast<std::size_t>(size));
  const PHYSFS_sint64 read = bytes.empty() ? 0 : PHYSFS_readBytes(file, bytes.data(), bytes.size());
  PHYSFS_close(file);
  // A failed read gives -1 and a short one fewer bytes; neither matches the size.
  if (read != size) {
    error = "cannot read " + path.string() + " (" + PhysfsError() + ")";
    return false;
  }
  return true;
}

template <class Bytes>
bool ReadAny(const std::filesystem::path& path, Bytes& bytes, std::string& error) {
  const Place place = Locate(path);
  return place.inArchive ? ReadInArchive(path, place, bytes, error) : ReadLoose(path, bytes, error);
}

// Goes down folder by folder, pairing the mount's name of each entry with the caller's spelling of
// it, so the paths collected can be given back to Read.
void AddArchiveFiles(const std::string& archiveFolder, const std::filesystem::path& folder,
                     std::vector<std::filesystem::path>& files) {
  char** names = PHYSFS_enumerateFiles(archiveFolder.c_str());
  if (!names) return;
  for (char** name = names; *name; ++name) {
    const Place entry{true, archiveFolder + "/" + *name, {}};
    const PHYSFS_FileType type = ArchiveFileType(entry);
    if (type == PHYSFS_FILETYPE_REGULAR) {
      files.push_back(folder / *name);
    } else if (type == PHYSFS_FILETYPE_DIRECTORY) {
      AddArchiveFiles(entry.archivePath, folder / *name, files);
    }
  }
  PHYSFS_freeList(names);
}

}  // namespace

bool InstalledFiles::IsFile(const std::filesystem::path& path) {
  const Place place = Locate(path);
  std::error_code error;
  return place.inArchive ? ArchiveFileType(place) == PHYSFS_FILETYPE_REGULAR
                         : std::filesystem::is_regular_file(path, error);
}

bool InstalledFiles::IsFolder(const std::filesystem::path& path) {
  const Place place = Locate(path);
  std::error_code error;
  return place.inArchive ? ArchiveFileType(place) == PHYSFS_FILETYPE_DIRECTORY
                         : std::filesystem::is_directory(path, error);
}

bool InstalledFiles::Read(const std::filesystem::path& path, std::vector<unsigned char>& bytes, std::string& error) {
  return ReadAny(path, bytes, error);
}

bool InstalledFiles::Read(const std::filesystem::path& path, std::string& text, std::string& error) {
  return ReadAny(path, text, error);
}

std::vector<std::filesystem::path> InstalledFiles::FilesUnder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  const Place place = Locate(folder);
  if (place.inArchive) {
    if (ArchiveFileType(place) == PHYSFS_FILETYPE_DIRECTORY) AddArchiveFiles(place.archivePath, folder, files);
  } else {
    std::error_code error;
    // An error ends the walk with the files found so far; a missing folder gives an empty list.
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
      if (it->is_regular_file(error)) files.push_back(it->path());
    }
  }
  // Directory iteration has no set order; sorting gives the same one for loose and packed files.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace ravelmoor
