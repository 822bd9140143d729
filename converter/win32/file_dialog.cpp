/*
 * Turns a host's file dialog request into an OPENFILENAMEW and the dialog's result back into
 * UTF-8. RunFileDialog first converts the request's texts to UTF-16 and keeps them in locals,
 * because the structure holds bare pointers that must stay valid until the dialog returns.
 * DialogFilter builds the list of file types it passes along.
 */
#include "file_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "window_text.h"

namespace tonkari::win32 {
namespace {

// Room for a long path: the dialog fails rather than cut one.
constexpr size_t kPathRoom = 32768;

std::wstring WindowsFolder(std::string_view folder) {
  std::wstring wide = Utf16(folder);
  std::replace(wide.begin(), wide.end(), L'/', L'\\');
  return wide;
}

}  // namespace

// Splits at every bar, then takes the parts in pairs: "A|*.a|B" gives three parts, of which the
// first two are written and B is dropped.
std::wstring DialogFilter(std::string_view filter) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t bar = filter.find('|', start);
    parts.push_back(filter.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  std::wstring list;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    list += Utf16(parts[i]) + L'\0' + Utf16(parts[i + 1]) + L'\0';
  }
  list += L'\0';
  return list;
}

std::optional<FileChoice> RunFileDialog(HWND owner, const FileDialogRequest& request, FileDialogKind kind) {
  const std::wstring filter = DialogFilter(request.filter);
  const std::wstring title = Utf16(request.title);
  const std::wstring folder = WindowsFolder(request.initialFolder);
  const std::wstring defaultExt = Utf16(request.defaultExt);
  std::wstring file = Utf16(request.fileName);
  // The buffer serves both ways: the suggested name stays at its front, ended by the padding, and
  // the dialog writes the chosen path over it.
  file.resize(kPathRoom, L'\0');

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  // An empty list is just its closing NUL, size 1, and is passed as null.
  dialog.lpstrFilter = filter.size() > 1 ? filter.c_str() : nullptr;
  // The dialog counts filters from 1, so zero or a negative index becomes the first.
  dialog.nFilterIndex = static_cast<DWORD>(std::max(1, request.filterIndex));
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
  dialog.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
  dialog.Flags |= kind == FileDialogKind::Open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT;

  const BOOL chosen = kind == FileDialogKind::Open ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
  if (!chosen) return std::nullopt;
  const std::wstring path(file.c_str());
  // nFileOffset is where the name starts: 5 in C:\a\b.mid, giving b.mid. The limit keeps substr
  // from throwing on an offset past the end.
  return FileChoice{Utf8(path), Utf8(std::wstring_view(path).substr(std::min<size_t>(dialog.nFileOffset, path.size())))};
}

}  // namespace tonkari::win32
