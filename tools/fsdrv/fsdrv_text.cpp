#include "tools/fsdrv/fsdrv_text.h"

#include <unicode/unistr.h>

#include <cstdio>
#include <memory>

#include "files/control_request.h"

namespace fsdrv {

namespace {

std::unique_ptr<rio_file> OpenWritable(rio_dir& root, const std::u16string& path) {
  auto file = root.open_read_write(path.c_str());
  if (!file) throw ToolError(root.last_error, "open " + ToUtf8(path));
  return file;
}

}  // namespace

void Check(file_object& object, const std::string& what) {
  if (object.last_error != fe_none) throw ToolError(object.last_error, what);
}

uint64_t ParseNumber(const std::string& text) {
  size_t used = 0;
  uint64_t value = 0;
  try {
    value = std::stoull(text, &used, 0);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size() || text.empty()) throw UsageError("not a number: " + text);
  return value;
}

std::string ToUtf8(const std::u16string& text) {
  std::string out;
  icu::UnicodeString(text.data(), int32_t(text.size())).toUTF8String(out);
  return out;
}

std::u16string ToUtf16(const std::string& text) {
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
  return std::u16string(unicode.getBuffer(), size_t(unicode.length()));
}

std::u16string VolumePath(const std::string& path) {
  std::u16string out = ToUtf16(path);
  for (char16_t& c : out) {
    if (c == u'/') c = u'\\';
  }
  while (!out.empty() && out.front() == u'\\') out.erase(0, 1);
  while (!out.empty() && out.back() == u'\\') out.pop_back();
  return out;
}

std::u16string JoinPath(const std::u16string& directory, const std::u16string& name) {
  return directory.empty() ? name : directory + u"\\" + name;
}

std::string ReadWhole(rio_dir& root, const std::u16string& path) {
  auto file = root.open_file(path.c_str(), true);
  if (!file) throw ToolError(root.last_error, "open " + ToUtf8(path));
  std::string bytes;
  std::string buffer(1 << 20, '\0');
  for (;;) {
    uint32_t done = 0;
    file->read(buffer.data(), uint32_t(buffer.size()), done);
    bytes.append(buffer.data(), done);
    if (file->last_error == fe_end_of_data) return bytes;
    Check(*file, "read " + ToUtf8(path));
    if (done < buffer.size()) return bytes;
  }
}

int RunFileCommand(rio_dir& root, const std::vector<std::string>& w) {
  const std::string& command = w[0];
  auto need = [&](size_t count, const char* usage) {
    if (w.size() != count + 1) throw UsageError(std::string("usage: ") + usage);
  };
  if (command == "truncate") {
    need(2, "truncate FILE SIZE");
    auto file = OpenWritable(root, VolumePath(w[1]));
    file->set_size(ParseNumber(w[2]));
    Check(*file, command);
    file->flush();
    Check(*file, command);
  } else if (command == "times") {
    need(4, "times FILE WRITE CREATE ACCESS");
    auto file = OpenWritable(root, VolumePath(w[1]));
    sftm_request request(ParseNumber(w[2]), ParseNumber(w[3]), ParseNumber(w[4]));
    file->control(&request);
    Check(*file, command);
  } else if (command == "contig") {
    need(2, "contig FILE LENGTH");
    auto file = OpenWritable(root, VolumePath(w[1]));
    const uint64_t length = ParseNumber(w[2]);
    dfrg_request request(uint32_t(length), uint32_t(length >> 32));
    file->control(&request);
    Check(*file, command);
  } else if (command == "sector") {
    need(2, "sector FILE OFFSET");
    auto file = root.open_file(VolumePath(w[1]).c_str(), true);
    if (!file) throw ToolError(root.last_error, "open " + w[1]);
    auto* random = dynamic_cast<rio_file*>(file.get());
    if (!random) throw ToolError(fe_not_supported, command);
    random->seek(ParseNumber(w[2]));
    gsec_request request;
    random->control(&request);
    Check(*random, command);
    std::printf("%u\n", request.sector);
  } else {
    throw UsageError("unknown command " + command);
  }
  return 0;
}

}  // namespace fsdrv
