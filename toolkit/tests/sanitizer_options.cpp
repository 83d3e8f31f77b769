// The memory helpers' tests ask for more than any allocator grants: the sanitizers' allocators
// must then return null, as the C library's does, instead of stopping the program.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
extern "C" const char* __tsan_default_options() { return "allocator_may_return_null=1"; }
