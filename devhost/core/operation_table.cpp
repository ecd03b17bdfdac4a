#include "devhost/core/operation_table.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <string>
#include <tuple>
#include <type_traits>

#include "devhost/core/host_state.h"
#include "devhost/core/operations.h"
#include "devhost/core/ui/windows.h"
#include "frame/host_ordinals.h"

// Every operation reaches the plug-in through its edge, devhost_edge_<name>:
// a function of the operation's own signature and calling convention that
// calls it and lets no exception through. The plug-in's frames cannot
// unwind a C++ exception (on Windows they are another module's), so a fault
// inside the host ends as the operation's failure result, listed below with
// each edge, and is reported on stderr and in OperationFaults(). The table
// below and the Windows export table (cmake/host_exports_def.cmake) hand out
// the edges only.

namespace devhost::edge {
namespace {

#define DEVHOST_ORDINAL_CONSTANT(ordinal, name) constexpr std::uint16_t k##name = ordinal;
SHOPLINK_HOST_OPERATIONS(DEVHOST_ORDINAL_CONSTANT)
constexpr std::uint16_t kHostFeatureQuery = SHOPLINK_HOST_FEATURE_QUERY_ORDINAL;
#undef DEVHOST_ORDINAL_CONSTANT

// The parts of an operation's function type.
template <typename F>
struct Signature;
template <typename R, typename... A>
struct Signature<R(A...)> {
  using Result = R;
  template <std::size_t I>
  using Arg = std::tuple_element_t<I, std::tuple<A...>>;
  static constexpr std::size_t kArity = sizeof...(A);
  static constexpr bool kNoexcept = false;
};
// An operation that cannot throw: its edge only has the forced fault to
// give, and hands the call on without a frame of its own.
template <typename R, typename... A>
struct Signature<R(A...) noexcept> : Signature<R(A...)> {
  static constexpr bool kNoexcept = true;
};
#if defined(_WIN32) && defined(__i386__)
template <typename R, typename... A>
struct Signature<R SHOPLINK_HOSTMETHOD(A...)> : Signature<R(A...)> {};
#endif

[[gnu::cold, gnu::noinline]] void Report(std::uint16_t ordinal, const char* name, const char* what) {
  std::string fault = std::string(name) + " (" + std::to_string(ordinal) + "): " + what;
  std::fprintf(stderr, "devhost: operation %s; the plug-in gets the operation's failure result\n", fault.c_str());
  OperationFaults().push_back(std::move(fault));
}

// Reports the exception being handled. Out of line, so that an edge keeps
// only the call and its landing pad.
[[gnu::cold, gnu::noinline]] void ReportCaught(std::uint16_t ordinal, const char* name) noexcept {
  try {
    throw;
  } catch (const std::exception& exception) {
    Report(ordinal, name, exception.what());
  } catch (...) {
    Report(ordinal, name, "an exception of unknown type");
  }
}

// The run's options, once the first call of an edge has asked for them.
std::atomic<const HostOptions*> g_options{nullptr};

// True when the call runs as it stands: the options are known and force no
// fault on it. This runs on every call the plug-in makes: a load and a
// compare.
inline bool Plain(std::uint16_t ordinal) {
  const HostOptions* options = g_options.load(std::memory_order_relaxed);
  return options != nullptr && options->throwing_ordinal != ordinal;
}

template <typename R, typename Failure>
R Failed(Failure failure) {
  if constexpr (std::is_void_v<R>) {
    failure();
  } else {
    return static_cast<R>(failure());
  }
}

// A call that is not plain: the run's first, or one its options make fail
// (as if the operation threw). Out of line, so that the edges keep no frame
// for it.
template <typename R, typename Body, typename Failure>
[[gnu::cold, gnu::noinline]] R Unplain(std::uint16_t ordinal, const char* name, Body body, Failure failure) noexcept {
  const HostOptions* options = &Options();
  g_options.store(options, std::memory_order_relaxed);
  if (options->throwing_ordinal == ordinal) {
    Report(ordinal, name, "a fault forced by the run's options");
    return Failed<R>(failure);
  }
  try {
    return body();
  } catch (...) {
    ReportCaught(ordinal, name);
  }
  return Failed<R>(failure);
}

// Runs one operation; on an exception, reports it and gives `failure`.
template <typename R, bool kNoexcept, typename Body, typename Failure>
R Guard(std::uint16_t ordinal, const char* name, Body body, Failure failure) noexcept {
  if (!Plain(ordinal)) [[unlikely]]
    return Unplain<R>(ordinal, name, body, failure);
  if constexpr (kNoexcept) {
    return body();
  } else {
    try {
      return body();
    } catch (...) {
      ReportCaught(ordinal, name);
    }
    return Failed<R>(failure);
  }
}

}  // namespace
}  // namespace devhost::edge

// Parameter lists a0..aN of an operation's own types, and the call's
// arguments.
#define DEVHOST_PARAMS_0(T)
#define DEVHOST_PARAMS_1(T) T<0> a0
#define DEVHOST_PARAMS_2(T) DEVHOST_PARAMS_1(T), T<1> a1
#define DEVHOST_PARAMS_3(T) DEVHOST_PARAMS_2(T), T<2> a2
#define DEVHOST_PARAMS_4(T) DEVHOST_PARAMS_3(T), T<3> a3
#define DEVHOST_PARAMS_5(T) DEVHOST_PARAMS_4(T), T<4> a4
#define DEVHOST_PARAMS_6(T) DEVHOST_PARAMS_5(T), T<5> a5
#define DEVHOST_PARAMS_7(T) DEVHOST_PARAMS_6(T), T<6> a6
#define DEVHOST_PARAMS_8(T) DEVHOST_PARAMS_7(T), T<7> a7
#define DEVHOST_PARAMS_9(T) DEVHOST_PARAMS_8(T), T<8> a8
#define DEVHOST_ARGS_0
#define DEVHOST_ARGS_1 a0
#define DEVHOST_ARGS_2 DEVHOST_ARGS_1, a1
#define DEVHOST_ARGS_3 DEVHOST_ARGS_2, a2
#define DEVHOST_ARGS_4 DEVHOST_ARGS_3, a3
#define DEVHOST_ARGS_5 DEVHOST_ARGS_4, a4
#define DEVHOST_ARGS_6 DEVHOST_ARGS_5, a5
#define DEVHOST_ARGS_7 DEVHOST_ARGS_6, a6
#define DEVHOST_ARGS_8 DEVHOST_ARGS_7, a7
#define DEVHOST_ARGS_9 DEVHOST_ARGS_8, a8

// The edge of torlen_<name>, taking `arity` arguments and giving `failure`
// (an expression of the arguments a0..) when the operation throws.
#define DEVHOST_EDGE_WITH(convention, name, arity, failure)                                                           \
  using Signature_##name = devhost::edge::Signature<decltype(torlen_##name)>;                                         \
  static_assert(Signature_##name::kArity == arity);                                                                   \
  extern "C" convention Signature_##name::Result devhost_edge_##name(                                                 \
      DEVHOST_PARAMS_##arity(Signature_##name::Arg)) noexcept(Signature_##name::kNoexcept) {                          \
    return devhost::edge::Guard<Signature_##name::Result, Signature_##name::kNoexcept>(                               \
        devhost::edge::k##name, #name, [=] { return torlen_##name(DEVHOST_ARGS_##arity); }, [=] { return failure; }); \
  }                                                                                                                   \
  static_assert(std::is_same_v<decltype(&devhost_edge_##name), decltype(&torlen_##name)>);
#define DEVHOST_EDGE(name, arity, failure) DEVHOST_EDGE_WITH(SHOPLINK_HOSTCALL, name, arity, failure)
#define DEVHOST_METHOD_EDGE(name, arity, failure) DEVHOST_EDGE_WITH(SHOPLINK_HOSTMETHOD, name, arity, failure)

// The edge of a variadic operation calls its va_list form, torlen_<name>V.
#define DEVHOST_VARIADIC_EDGE(result, name, last, failure, ...)                                                   \
  extern "C" SHOPLINK_HOSTCALL result devhost_edge_##name(__VA_ARGS__, ...) {                                     \
    std::va_list arguments;                                                                                       \
    va_start(arguments, last);                                                                                    \
    result value = devhost::edge::Guard<result, false>(                                                           \
        devhost::edge::k##name, #name, [&] { return torlen_##name##V(DEVHOST_VARIADIC_ARGS_##name, arguments); }, \
        [] { return failure; });                                                                                  \
    va_end(arguments);                                                                                            \
    return value;                                                                                                 \
  }                                                                                                               \
  static_assert(std::is_same_v<decltype(&devhost_edge_##name), decltype(&torlen_##name)>);

// What each operation answers when it fails: its own failure result where it
// has one; a text or buffer it returns is handed back as given; a question
// counts as answered no.
DEVHOST_EDGE(HostFeatureQuery, 2, ~0u)  // a host that cannot answer lacks every feature
DEVHOST_EDGE(CheckPluginModule, 3, 1)   // the module is refused
DEVHOST_EDGE(GetInterfaceVersion, 0, 0)
DEVHOST_EDGE(GetArgCountRef, 0, nullptr)
DEVHOST_EDGE(MatchSwitch, 2, 0)
DEVHOST_EDGE(NoteSwitch, 1, 0)
DEVHOST_EDGE(HookHostEvent, 2, nullptr)
DEVHOST_EDGE(UnhookHostEvent, 1, 0)
DEVHOST_EDGE(AddMenu, 1, -1)
DEVHOST_EDGE(RemoveMenu, 1, -1)
DEVHOST_EDGE(GetSilentFlag, 0, nullptr)
DEVHOST_EDGE(ShowPluginNotice, 4, 0)
DEVHOST_EDGE(GetHostText, 1, "")
DEVHOST_EDGE(GetHostOptionRef, 0, nullptr)

DEVHOST_EDGE(ShowMessage, 1, 0)
#define DEVHOST_VARIADIC_ARGS_ShowFormattedMessage kind, title, format, flags, colours
DEVHOST_VARIADIC_EDGE(i32, ShowFormattedMessage, colours, 0, i32 kind, const char* title, const char* format, i32 flags,
                      i32 colours)
DEVHOST_EDGE(MessageBox, 3, devhost::ui::kKeyEscape)
#define DEVHOST_VARIADIC_ARGS_MessageBoxFormatted zero, title, format, style
DEVHOST_VARIADIC_EDGE(i32, MessageBoxFormatted, style, devhost::ui::kKeyEscape, i32 zero, const char* title,
                      const char* format, i32 style)
DEVHOST_EDGE(CloseMessageBox, 0, 0)
DEVHOST_EDGE(ViewTextFile, 1, -1)
DEVHOST_EDGE(OpenHostList, 1, 0)
DEVHOST_EDGE(FatalError, 1, void())

DEVHOST_EDGE(MemAlloc, 2, nullptr)
DEVHOST_EDGE(MemRealloc, 2, nullptr)  // the old block is kept
DEVHOST_EDGE(MemFree, 1, void())

DEVHOST_EDGE(CopyText, 3, a0)
DEVHOST_EDGE(TrimText, 1, a0)
DEVHOST_EDGE(TrimBlanks, 1, a0)
DEVHOST_EDGE(ToLowerChar, 1, a0)
DEVHOST_EDGE(ConvertCodePage, 6, -1)
DEVHOST_EDGE(ConvertTextInPlace, 4, -1)

DEVHOST_EDGE(GetDictionaryText, 4, "")
DEVHOST_EDGE(GetCurrentDate, 1, a0)
DEVHOST_EDGE(DateToText, 2, a0)
DEVHOST_EDGE(SplitDate, 5, 0)
DEVHOST_EDGE(CompareDates, 2, 0)

#define DEVHOST_VARIADIC_ARGS_IniValue file, mode, section, key, format
DEVHOST_VARIADIC_EDGE(i32, IniValue, format, 1, const char* file, i32 mode, const char* section, const char* key,
                      const char* format)

DEVHOST_EDGE(FileOpen, 9, nullptr)
DEVHOST_EDGE(FileClose, 1, EOF)
#define DEVHOST_VARIADIC_ARGS_FilePrintf file, format
DEVHOST_VARIADIC_EDGE(i32, FilePrintf, format, -1, devhost::HostFile* file, const char* format)
DEVHOST_EDGE(FilePuts, 2, EOF)
DEVHOST_EDGE(FileGets, 3, nullptr)
DEVHOST_EDGE(FileSeek, 3, -1)
DEVHOST_EDGE(FileTell, 1, -1)
DEVHOST_EDGE(FileRewind, 1, 0)
DEVHOST_EDGE(FileRead, 4, 0)
DEVHOST_EDGE(FileAppendLine, 2, -1)
DEVHOST_EDGE(FileAppendText, 2, -1)
DEVHOST_METHOD_EDGE(InitFileHolder, 2, void())
DEVHOST_METHOD_EDGE(ReleaseFile, 1, nullptr)
DEVHOST_METHOD_EDGE(DestroyFileHolder, 1, void())
DEVHOST_METHOD_EDGE(InitHostFileName, 3, void())
DEVHOST_METHOD_EDGE(GetHostFilePath, 1, "")
DEVHOST_METHOD_EDGE(DestroyHostFileName, 1, void())
DEVHOST_EDGE(GetFileNameModeRef, 0, nullptr)
DEVHOST_EDGE(GetLocalDirectory, 0, "")
DEVHOST_EDGE(AppendFileName, 2, a0)
DEVHOST_EDGE(GetWorkFileDirectory, 1, "")
DEVHOST_EDGE(CheckFileAccess, 1, -1)

DEVHOST_EDGE(GetTable, 1, nullptr)
DEVHOST_EDGE(SetTableMode, 2, 0)
DEVHOST_EDGE(InitIndexKey, 4, 0)
DEVHOST_EDGE(InitDictionaryIndexKey, 5, 0)
DEVHOST_EDGE(OpenCursor, 6, 0)  // not started
DEVHOST_EDGE(CursorNext, 1, 0)  // the end
DEVHOST_EDGE(CursorClose, 1, 0)
DEVHOST_EDGE(DestroyCursor, 1, 0)
DEVHOST_EDGE(GetRecordNumberRef, 0, nullptr)
DEVHOST_EDGE(GetRecordSubNumberRef, 0, nullptr)
DEVHOST_EDGE(LoadRecord, 2, 0)
DEVHOST_EDGE(GetExtraField, 7, -1)
DEVHOST_EDGE(PrepareGroupNames, 2, 0)
DEVHOST_EDGE(GetGroupNames, 0, nullptr)
DEVHOST_EDGE(CompareCategories, 2, 0)
DEVHOST_EDGE(ReadCustomerByNumber, 4, 0)

DEVHOST_EDGE(InitCardFileName, 7, 0)
DEVHOST_EDGE(OpenCardFile, 8, nullptr)
DEVHOST_EDGE(LoadCardEntries, 8, nullptr)
DEVHOST_EDGE(ReadCardEntry, 5, 0)
DEVHOST_EDGE(CloseCardEntries, 4, 0)
DEVHOST_EDGE(CloseCardFile, 1, 0)
DEVHOST_EDGE(CardFileCallback, 2, 0)

DEVHOST_EDGE(FtpReset, 2, 0)
DEVHOST_EDGE(FtpConnect, 2, 1)
DEVHOST_EDGE(FtpChangeDir, 2, 1)
DEVHOST_EDGE(FtpPutFile, 5, 1)
DEVHOST_EDGE(FtpDisconnect, 0, 0)
DEVHOST_EDGE(HttpGetToFile, 6, 0)  // no answer arrived
DEVHOST_EDGE(RunProgram, 5, -1)

DEVHOST_EDGE(SaveImportDefinition, 2, -1)
DEVHOST_EDGE(RunUniversalImport, 7, -1)

#define DEVHOST_UNUSED_EDGE(ordinal) DEVHOST_EDGE(HostOperation##ordinal, 0, 0)
DEVHOST_UNUSED_OPERATIONS(DEVHOST_UNUSED_EDGE)
#undef DEVHOST_UNUSED_EDGE

namespace devhost {
namespace {

#define DEVHOST_OPERATION_ENTRY(ordinal, name) {ordinal, #name, reinterpret_cast<Proc>(&devhost_edge_##name)},
// Initialised statically (address constants), so it is complete before any
// constructor runs: the plug-in may bind while the program starts.
const Operation kOperations[] = {
    SHOPLINK_HOST_OPERATIONS(DEVHOST_OPERATION_ENTRY){SHOPLINK_HOST_FEATURE_QUERY_ORDINAL, "HostFeatureQuery",
                                                      reinterpret_cast<Proc>(&devhost_edge_HostFeatureQuery)},
};
#undef DEVHOST_OPERATION_ENTRY

constexpr std::size_t kOperationCount = sizeof kOperations / sizeof kOperations[0];
static_assert(kOperationCount == 125);

const Operation* Find(std::uint16_t ordinal) {
  for (const Operation& operation : kOperations) {
    if (operation.ordinal == ordinal) return &operation;
  }
  return nullptr;
}

}  // namespace

const Operation* Operations(std::size_t* count) {
  *count = kOperationCount;
  return kOperations;
}

Proc FindOperation(std::uint16_t ordinal) {
  if (Options().omitted_ordinals.count(ordinal) != 0) return nullptr;
  const Operation* operation = Find(ordinal);
  return operation ? operation->proc : nullptr;
}

const char* OperationName(std::uint16_t ordinal) {
  const Operation* operation = Find(ordinal);
  return operation ? operation->name : nullptr;
}

}  // namespace devhost
