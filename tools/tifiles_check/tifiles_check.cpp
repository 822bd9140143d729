// Test helper: reads a .89y/.9xy file with the calculator link software's file
// library, an independent reader, and prints what it found, one item a line:
//   model <name>
//   entries <count>
//   folder <text> / name <text> / type <hex> / attribute <number> / size <number>
//   data <hex bytes>            (these six lines once per variable)
//   checksum ok|bad
// Exit code 0 when the file was read and its checksum matches, 1 otherwise.
// The library's C headers use the C keyword restrict.
#define restrict __restrict
#include <tifiles.h>
#undef restrict

#include <cstdio>

namespace {

void PrintEntry(const VarEntry& entry) {
  std::printf("folder %s\nname %s\ntype %02X\nattribute %u\nsize %u\ndata ",
              entry.folder, entry.name, entry.type, entry.attr, entry.size);
  for (uint32_t i = 0; i < entry.size; ++i) std::printf("%02X", entry.data[i]);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tifiles_check FILE\n");
    return 2;
  }
  tifiles_library_init();
  // The library picks the calculator model from the file name's extension.
  const CalcModel model = tifiles_file_get_model(argv[1]);
  FileContent* content = tifiles_content_create_regular(model);
  if (!content || tifiles_file_read_regular(argv[1], content) != 0) {
    // The content is not deleted here: the library crashes deleting it after
    // a failed read, and the process ends anyway.
    std::fprintf(stderr, "tifiles_check: cannot read %s\n", argv[1]);
    return 1;
  }
  std::printf("model %s\nentries %u\n", tifiles_model_to_string(content->model), content->num_entries);
  for (unsigned i = 0; i < content->num_entries; ++i) PrintEntry(*content->entries[i]);
  // The library only warns about a bad checksum; compare it here.
  const bool checksum_ok = content->checksum == content->stored_checksum;
  std::printf("checksum %s\n", checksum_ok ? "ok" : "bad");
  tifiles_content_delete_regular(content);
  tifiles_library_exit();
  return checksum_ok ? 0 : 1;
}
