#include "platform/movie/ffmpeg_api.h"

#include <dlfcn.h>

#include <string>

namespace {

// The shared objects of the major versions the player was built against.
#define ZOLT_SONAME(library, major) "lib" library ".so." AV_STRINGIFY(major)
constexpr const char* kAvutil = ZOLT_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR);
constexpr const char* kAvcodec = ZOLT_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kAvformat = ZOLT_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* kSwscale = ZOLT_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR);
constexpr const char* kSwresample = ZOLT_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR);
#undef ZOLT_SONAME

struct Libraries {
  void* avutil = nullptr;
  void* avcodec = nullptr;
  void* avformat = nullptr;
  void* swscale = nullptr;
  void* swresample = nullptr;
};

bool OpenLibraries(Libraries& libs) {
  // Dependencies first, so each library finds the ones it was linked against already mapped.
  libs.avutil = dlopen(kAvutil, RTLD_NOW | RTLD_LOCAL);
  libs.swresample = dlopen(kSwresample, RTLD_NOW | RTLD_LOCAL);
  libs.swscale = dlopen(kSwscale, RTLD_NOW | RTLD_LOCAL);
  libs.avcodec = dlopen(kAvcodec, RTLD_NOW | RTLD_LOCAL);
  libs.avformat = dlopen(kAvformat, RTLD_NOW | RTLD_LOCAL);
  return libs.avutil && libs.swresample && libs.swscale && libs.avcodec && libs.avformat;
}

template <typename F>
bool Resolve(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

const FfmpegApi* Load() {
  static FfmpegApi api;
  Libraries libs;
  if (!OpenLibraries(libs)) return nullptr;
  bool ok = true;
#define ZOLT_FFMPEG_RESOLVE(library, name) ok = Resolve(libs.library, #name, api.name) && ok;
  ZOLT_FFMPEG_FUNCTIONS(ZOLT_FFMPEG_RESOLVE)
#undef ZOLT_FFMPEG_RESOLVE
  if (!ok) return nullptr;
  // Damaged movies would otherwise fill stderr with the decoders' complaints.
  api.av_log_set_level(AV_LOG_QUIET);
  return &api;
}

}  // namespace

const FfmpegApi* LoadFfmpeg() {
  static const FfmpegApi* api = Load();
  return api;
}
