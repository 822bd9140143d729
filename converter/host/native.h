// The pieces of the host layer that differ between operating systems. Each
// is defined once in a *_posix.cpp file and once in a *_windows.cpp file;
// the logic around them is shared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace tonkari::native {

// --- programs (command_*.cpp, which also define ProgramFileName) ---
// Whether the name holds a folder part, so that it is a path, not a name
// to look up.
bool HasFolderPart(const std::string& name);
// Whether `path` is a file this user can start.
bool IsProgramFile(const std::filesystem::path& path);
// The folders of the PATH variable, in order.
std::vector<std::filesystem::path> SearchFolders();

// --- unnamed files (error_capture_*.cpp) ---
// An open file: a descriptor, or a HANDLE; kNoFile when none.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;
// A file in `folder` that has no name (or loses it when closed), so that
// nothing is left behind; not passed on to started programs unless the
// host hands it to them. kNoFile when it cannot be made.
FileHandle UnnamedFile(const std::string& folder);
void CloseFile(FileHandle file);
// Its size, or -1.
std::int64_t FileSize(FileHandle file);
// Up to `length` bytes from `offset`, leaving the file's position alone.
std::string ReadAt(FileHandle file, std::int64_t offset, std::size_t length);

// --- reading (file_access_*.cpp) ---
// Why this user cannot open `file` for reading: the system's reason, in
// words ("Permission denied", "it is in use by another program"); empty
// when it opens.
std::string ReadProblem(const std::filesystem::path& file);

// --- folders (work_folder_*.cpp) ---
// Whether this user can make and remove files in `folder`, which exists;
// true too when the reason is not a lack of rights.
bool MayWriteIn(const std::filesystem::path& folder);
// The user's folder for files a program may rebuild, or empty.
std::filesystem::path UserCacheFolder();
// The user's documents folder (or home folder when there is none), or empty.
std::filesystem::path UserDocumentsFolder();
// Makes `folder`, and each folder from `top` down to it, a real folder of
// this user's own that no one else may write: made when missing, put in
// place of a link or file that holds its name, closed to others when open
// to them. Empty when done, else why not (one folder belongs to another
// user, say).
std::string MakeOwnFolder(const std::filesystem::path& top, const std::filesystem::path& folder);
// Makes `target` stand for the file `source`: a link off Windows, a copy on
// Windows (links need privileges there). Anything else under that name, a
// file of the same name included, is replaced.
bool PlaceTool(const std::filesystem::path& source, const std::filesystem::path& target, std::error_code& error);

}  // namespace tonkari::native
