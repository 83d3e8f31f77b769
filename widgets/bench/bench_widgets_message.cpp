// formatMessage against calling the core formatter directly with the same cells: the difference
// is the handle copies and the string conversions at either end.

#include <benchmark/benchmark.h>

#include "core/message_format.h"
#include "widgets/dialogs/message_arg.h"

namespace {

const char16_t kPattern[] = u"{0} of {1} bytes copied to {2}, {3,number} percent";

void BM_FormatMessage(benchmark::State& state) {
  const FXUnicodeString pattern = FXUnicodeString::fromUtf16(kPattern);
  const MessageArg arguments[] = {MessageArg(1234567l), MessageArg(5000000000ul),
                                  MessageArg(u"backup.img"), MessageArg(42.5)};
  for (auto _ : state) benchmark::DoNotOptimize(formatMessage(pattern, arguments, 4));
}
BENCHMARK(BM_FormatMessage);

// The reference: the caller fills the formatter's own cells and asks a formatter directly.
void BM_CoreFormatter(benchmark::State& state) {
  const Processor::String pattern(kPattern);
  for (auto _ : state) {
    Processor::FormatArgument cells[] = {
        Processor::FormatArgument::Int64(1234567), Processor::FormatArgument::Int64(5000000000),
        Processor::FormatArgument::Text(Processor::String(u"backup.img")),
        Processor::FormatArgument::Real(42.5)};
    Processor::String output;
    auto formatter = Processor::CreateMessageFormat();
    formatter->Format(output, pattern, cells, 4);
    benchmark::DoNotOptimize(output);
  }
}
BENCHMARK(BM_CoreFormatter);

}  // namespace

BENCHMARK_MAIN();
