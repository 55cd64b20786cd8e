#pragma once

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// The FFmpeg functions the movie player calls. They are loaded from the shared objects at the
// first movie, so a run without movies never maps the libraries (about a hundred shared objects
// with their dependencies) nor pays for their start.
#define ZOLT_FFMPEG_FUNCTIONS(X)            \
  X(avutil, av_log_set_level)               \
  X(avutil, av_malloc)                      \
  X(avutil, av_free)                        \
  X(avutil, av_frame_alloc)                 \
  X(avutil, av_frame_free)                  \
  X(avutil, av_frame_unref)                 \
  X(avutil, av_frame_move_ref)              \
  X(avutil, av_rescale_q)                   \
  X(avutil, av_channel_layout_default)      \
  X(avutil, av_channel_layout_uninit)       \
  X(avutil, av_dict_set)                    \
  X(avutil, av_dict_free)                   \
  X(avcodec, avcodec_find_decoder)          \
  X(avcodec, avcodec_get_name)              \
  X(avcodec, avcodec_alloc_context3)        \
  X(avcodec, avcodec_free_context)          \
  X(avcodec, avcodec_parameters_to_context) \
  X(avcodec, avcodec_open2)                 \
  X(avcodec, avcodec_send_packet)           \
  X(avcodec, avcodec_receive_frame)         \
  X(avcodec, av_packet_alloc)               \
  X(avcodec, av_packet_free)                \
  X(avformat, av_find_input_format)         \
  X(avformat, av_probe_input_format)        \
  X(avformat, avformat_alloc_context)       \
  X(avformat, avformat_open_input)          \
  X(avformat, avformat_find_stream_info)    \
  X(avformat, avformat_close_input)         \
  X(avformat, av_read_frame)                \
  X(avformat, avio_alloc_context)           \
  X(avformat, avio_context_free)            \
  X(swscale, sws_getContext)                \
  X(swscale, sws_scale)                     \
  X(swscale, sws_freeContext)               \
  X(swresample, swr_alloc_set_opts2)        \
  X(swresample, swr_init)                   \
  X(swresample, swr_convert)                \
  X(swresample, swr_get_delay)              \
  X(swresample, swr_free)

struct FfmpegApi {
#define ZOLT_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
  ZOLT_FFMPEG_FUNCTIONS(ZOLT_FFMPEG_POINTER)
#undef ZOLT_FFMPEG_POINTER
};

// The loaded functions, or nullptr when a library or a function is missing (then no movie
// opens). Loads once; later calls return the same table.
const FfmpegApi* LoadFfmpeg();
// Why LoadFfmpeg gives nullptr, naming the library or function missing; empty when it loaded.
const std::string& FfmpegLoadFailure();
