#include "app/about.h"

#include <filesystem>

#include "core/numbers.h"
#include "platform/text.h"

namespace tonkari {
namespace {

constexpr std::size_t kValueBufferSize = 1024;
const std::string kMsinfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::string kMsinfoLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";

// Hexadecimal digits of each byte from the last to the first, capital
// letters, no leading zero per byte; read back as a "&h" number.
std::string DwordText(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
    const auto code = static_cast<unsigned char>(*it);
    if (code >= 16) hex += kDigits[code / 16];
    hex += kDigits[code % 16];
  }
  return PlainDecimal(LeadingNumber("&h" + hex));
}

}  // namespace

void frmAbout::Form_Load() {
  caption = "À propos de " + std::string(kAppTitle);
  lblVersion.caption = "Version " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
                       std::to_string(kVersionRevision);
  lblTitle.caption = kAppTitle;
  if (onChanged) onChanged();
}

void frmAbout::cmdOK_Click() {
  unloaded_ = true;
  if (onChanged) onChanged();
}

bool frmAbout::GetKeyValue(uint32_t KeyRoot, const std::string& KeyName, const std::string& SubKeyRef,
                           std::string& KeyVal) {
  const auto value = host_.registry().query(KeyRoot, KeyName, SubKeyRef, kValueBufferSize);
  // An empty value has no last character to look at: it counts as unreadable.
  if (!value || value->data.empty()) {
    KeyVal.clear();
    return false;
  }
  std::string kept = value->data;
  if (kept.back() == '\0') kept.pop_back();
  if (value->type == kRegString) KeyVal = kept;
  else if (value->type == kRegDword) KeyVal = DwordText(kept);
  return true;
}

std::string frmAbout::FindSysInfo() {
  std::string command;
  if (GetKeyValue(kHKeyLocalMachine, kMsinfoKey, "PATH", command)) return command;
  std::string folder;
  if (!GetKeyValue(kHKeyLocalMachine, kMsinfoLocationKey, "MSINFO", folder)) return {};
  const std::filesystem::path viewer = Utf8Path(folder) / "MSINFO32.EXE";
  std::error_code ec;
  return std::filesystem::is_regular_file(viewer, ec) ? viewer.string() : std::string();
}

void frmAbout::StartSysInfo() {
  const std::string command = FindSysInfo();
  // The registry text names the program as a whole: it is never split into
  // arguments, so a path with spaces starts as one program.
  if (!command.empty() && host_.startProgram(Command{command, {}}).started) return;
  host_.messageBox("Les informations système ne sont pas disponibles actuellement", Icon::None);
}

}  // namespace tonkari
