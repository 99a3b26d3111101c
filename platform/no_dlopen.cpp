// Linked into the static program only, in place of dlopen (-Wl,--wrap=dlopen).
// A statically linked Xlib asks dlopen for libXcursor when it builds a cursor;
// that would load the shared Xlib and a second C library into the process, and
// memory taken from one allocator would be freed by the other. Refusing every
// dynamic load makes Xlib use its built-in cursors instead.
extern "C" void* __wrap_dlopen(const char*, int) { return nullptr; }
