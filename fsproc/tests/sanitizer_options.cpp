// The engines turn a failed allocation into "Not enough memory"; under the sanitizers an
// impossible malloc or realloc must fail the same way instead of ending the test program.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
extern "C" const char* __tsan_default_options() { return "allocator_may_return_null=1"; }
