#include "core/thread_message_format.h"

#include <unicode/locid.h>

#include <memory>
#include <string>

#include "core/message_format.h"

namespace Processor {
namespace {

struct KeptFormatter {
  std::unique_ptr<MessageFormat> format;
  // The default locale's name when the formatter was made: its number and date formats follow it.
  std::string locale;
  bool busy = false;
};

class BusyScope {
 public:
  explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
  ~BusyScope() { busy_ = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& busy_;
};

}  // namespace

int32_t FormatWithThreadFormatter(String& out, const String& pattern,
                                  const FormatArgument* arguments, int32_t count) {
  thread_local KeptFormatter kept;
  if (kept.busy) return CreateMessageFormat()->Format(out, pattern, arguments, count);
  const char* locale = icu::Locale::getDefault().getName();
  if (!kept.format || kept.locale != locale) {
    kept.format = CreateMessageFormat();
    kept.locale = locale;
  }
  const BusyScope busy(kept.busy);
  return kept.format->Format(out, pattern, arguments, count);
}

}  // namespace Processor
