/*
 * Loads FFmpeg's five libraries with dlopen on first use and fills an FfmpegApi table by looking
 * up each listed function with dlsym. LoadOnce runs Load a single time, and LoadFfmpeg and
 * FfmpegLoadFailure both read that one result, so a failed load is never retried and its message
 * stays.
 */
#include "platform/movie/ffmpeg_api.h"

#include <dlfcn.h>

#include <string>

#include "platform/backend.h"

namespace {

// The shared objects of the major versions the player was built against.
struct Library {
  const char* name;
  const char* soname;
};
// Builds the soname from the major version the headers declare: a major N gives "libavutil.so.N",
// so only that version's shared object is opened.
#define ZOLT_LIBRARY(library, major) \
  { library, "lib" library ".so." AV_STRINGIFY(major) }
constexpr Library kAvutil = ZOLT_LIBRARY("avutil", LIBAVUTIL_VERSION_MAJOR);
constexpr Library kAvcodec = ZOLT_LIBRARY("avcodec", LIBAVCODEC_VERSION_MAJOR);
constexpr Library kAvformat = ZOLT_LIBRARY("avformat", LIBAVFORMAT_VERSION_MAJOR);
constexpr Library kSwscale = ZOLT_LIBRARY("swscale", LIBSWSCALE_VERSION_MAJOR);
constexpr Library kSwresample = ZOLT_LIBRARY("swresample", LIBSWRESAMPLE_VERSION_MAJOR);
#undef ZOLT_LIBRARY

struct Libraries {
  void* avutil = nullptr;
  void* avcodec = nullptr;
  void* avformat = nullptr;
  void* swscale = nullptr;
  void* swresample = nullptr;
};

struct Loaded {
  FfmpegApi api;
  bool ok = false;
  std::string failure;
};

void* OpenLibrary(const Library& library, std::string& failure) {
  // A library the backend reports missing is not opened at all, and the message says so.
  if (CurrentBackend().LibraryMissing(library.name)) {
    failure = std::string(library.soname) + " cannot be loaded (a headless failure)";
    return nullptr;
  }
  void* handle = dlopen(library.soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) failure = std::string(library.soname) + " cannot be loaded (" + dlerror() + ")";
  return handle;
}

bool OpenLibraries(Libraries& libs, std::string& failure) {
  // Dependencies first, so each library finds the ones it was linked against already mapped.
  return (libs.avutil = OpenLibrary(kAvutil, failure)) &&
         (libs.swresample = OpenLibrary(kSwresample, failure)) &&
         (libs.swscale = OpenLibrary(kSwscale, failure)) &&
         (libs.avcodec = OpenLibrary(kAvcodec, failure)) &&
         (libs.avformat = OpenLibrary(kAvformat, failure));
}

template <typename F>
bool Resolve(void* library, const char* name, F& function, std::string& failure) {
  function = reinterpret_cast<F>(dlsym(library, name));
  // Every missing name fails the load, but only the first one is kept in the message.
  if (!function && failure.empty()) failure = std::string("FFmpeg has no ") + name;
  return function != nullptr;
}

Loaded Load() {
  Loaded loaded;
  Libraries libs;
  if (!OpenLibraries(libs, loaded.failure)) {
    // The prefix makes the message read, say, "FFmpeg's libavutil.so.N cannot be loaded (...)".
    loaded.failure = "FFmpeg's " + loaded.failure;
    return loaded;
  }
  FfmpegApi& api = loaded.api;
  bool ok = true;
#define ZOLT_FFMPEG_RESOLVE(library, name) \
  ok = Resolve(libs.library, #name, api.name, loaded.failure) && ok;
  // Each listed function is looked up even after one is missing, since ok is and-ed after the
  // call.
  ZOLT_FFMPEG_FUNCTIONS(ZOLT_FFMPEG_RESOLVE)
#undef ZOLT_FFMPEG_RESOLVE
  if (!ok) return loaded;
  // Damaged movies would otherwise fill stderr with the decoders' complaints.
  api.av_log_set_level(AV_LOG_QUIET);
  loaded.ok = true;
  return loaded;
}

// Never destroyed: a movie may still be closed while the program's statics go away.
const Loaded& LoadOnce() {
  // A function-local static, so the first caller runs Load and later or concurrent callers wait
  // for and share that result.
  static const Loaded& loaded = *new Loaded(Load());
  return loaded;
}

}  // namespace

const FfmpegApi* LoadFfmpeg() {
  return LoadOnce().ok ? &LoadOnce().api : nullptr;
}

const std::string& FfmpegLoadFailure() {
  return LoadOnce().failure;
}
