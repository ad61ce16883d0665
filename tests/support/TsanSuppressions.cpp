// Linked into every test executable of a ThreadSanitizer build.
//
// The HTTP server library is Debian's prebuilt shared library, built without ThreadSanitizer, so the
// synchronisation between its own worker threads is invisible to the sanitizer. Only races with a frame in
// that library are set aside; everything of ours stays checked.
extern "C" const char* __tsan_default_suppressions() { return "race:libcpp-httplib.so\n"; }
