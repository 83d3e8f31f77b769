#include "files/log_file.h"

#include <vector>

#include "core/byte_order.h"
#include "core/log.h"
#include "core/string.h"
#include "files/file_object.h"

namespace Processor {

void LogToFile(o_file& file, int32_t level, uint16_t module, uint16_t number,
               const char16_t* text) {
  String line;
  FormatLogLine(line, level, module, number, text, true);
  std::vector<uint8_t> bytes(2 * size_t(line.length()));
  for (int32_t i = 0; i < line.length(); ++i)
    StoreLe<uint16_t>(&bytes[2 * size_t(i)], line.charAt(i));
  uint32_t done = 0;
  file.write(bytes.data(), uint32_t(bytes.size()), done);
  if (file.last_error == fe_none && done < bytes.size()) file.last_error = fe_disk_full;
}

}  // namespace Processor
