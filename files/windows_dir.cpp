#include "files/windows_dir.h"

#include <string_view>

#include "files/windows_path.h"

std::unique_ptr<i_dir> windows_dir::open_dir_by_id(const file_identifier& id) {
  auto* named = dynamic_cast<const the_identifier*>(&id);
  if (!named) {
    last_error = fe_cannot_open;
    return nullptr;
  }
  return open_dir(named->name());
}

std::unique_ptr<i_dir> windows_dir::open_path(const char16_t** path) {
  return OpenPathUpToLastSeparator(*this, path, u":/\\");
}

bool windows_dir::ResolveName(std::u16string& out, const char16_t* name) const {
  return NormaliseWindowsPath(path_, out, name);
}
