// How the host and the plug-in call each other.
//
// Every export and every host operation uses the C calling convention. On the
// 32-bit Windows build a few host operations are methods of host objects and
// take that object in ECX (thiscall); elsewhere there is one convention and
// both macros are empty.
#pragma once

#if defined(_WIN32) && defined(__i386__)
// GCC applies thiscall to plain function types too, but with -Wpedantic it
// warns that the type is not a class method; here that is the point.
#pragma GCC diagnostic ignored "-Wattributes"
#define SHOPLINK_HOSTCALL __attribute__((cdecl))
#define SHOPLINK_HOSTMETHOD __attribute__((thiscall))
#else
#define SHOPLINK_HOSTCALL
#define SHOPLINK_HOSTMETHOD
#endif

// Marks the four functions the module exports. On Windows the export table
// comes from shoplink.def (ordinals, no names); on Linux the symbols are the
// only ones the library leaves visible.
#if defined(_WIN32)
#define SHOPLINK_EXPORT extern "C"
#else
#define SHOPLINK_EXPORT extern "C" __attribute__((visibility("default")))
#endif
