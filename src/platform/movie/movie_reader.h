#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_ops.h"
#include "platform/movie.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct FfmpegApi;
struct PixelSurface;
struct SwrContext;
struct SwsContext;

// The sound of a movie as the reader gives it: 16-bit stereo at this rate.
inline constexpr uint32_t kMovieAudioRate = 44100;

// An MPEG program stream (and nothing else: no probing) read through the file-operation table:
// its first MPEG-1/2 video stream as pictures by their display time, its first MPEG audio stream
// as PCM. Times count from the movie's start. A damaged stream ends where it breaks.
class MovieReader {
 public:
  // nullptr when the file is missing, is no such stream, has no MPEG video, or has pictures of
  // a size the platform refuses; also when FFmpeg cannot be loaded. Then *failure says which.
  static std::unique_ptr<MovieReader> Open(const std::string& path,
                                           MovieOpenFailure* failure = nullptr);
  ~MovieReader();
  MovieReader(const MovieReader&) = delete;
  MovieReader& operator=(const MovieReader&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Writes into surface (Width × Height) the last frame due at ms, unless that frame is there
  // already; before any frame is due, the first. Frames passed over are decoded, and converted
  // only where the frame rate took one for the last due. False when the surface was left as it
  // was.
  bool ShowFrameAt(int64_t ms, PixelSurface& surface);
  // Once the pictures are read to their end: when the last one's time is over; else -1.
  int64_t EndMs() const;
  // Whether the picture due at ms and the sound from audio_frame on still lie ahead of what was
  // read, so that reading on gives what a fresh reader would.
  bool Reaches(int64_t ms, uint64_t audio_frame) const;

  // Audio frames [from, from + count) into out (interleaved stereo); silence where the movie has
  // no sound. from never goes back between calls.
  void ReadAudio(uint64_t from, size_t count, int16_t* out);

 private:
  MovieReader(const FfmpegApi& api, const FileOpTable& ops, uint32_t file)
      : api_(api), ops_(ops), file_(file) {}
  // The reason the movie cannot be played; empty when it can.
  std::string OpenInput();
  std::string FormatRefusal();
  std::string OpenStreams();
  AVCodecContext* OpenDecoder(int stream);
  void DemuxOne();
  AVPacket* NextPacket(std::deque<AVPacket*>& queue);
  bool Decode(AVCodecContext* decoder, std::deque<AVPacket*>& queue, bool& drained, bool& done,
              AVFrame* out);
  int64_t FrameMs(const AVFrame* frame);
  bool Convert(const AVFrame* frame, PixelSurface& surface);
  // Converts the picture due into the surface and lets it go.
  bool ShowDue(PixelSurface& surface);
  bool DecodeAudio();
  bool ConvertAudio(const AVFrame* frame);

  static int ReadInput(void* opaque, uint8_t* buffer, int size);
  static int64_t SeekInput(void* opaque, int64_t offset, int whence);

  const FfmpegApi& api_;
  FileOpTable ops_{};
  uint32_t file_ = 0;
  int64_t file_size_ = 0;
  AVIOContext* io_ = nullptr;
  AVFormatContext* format_ = nullptr;
  int video_stream_ = -1;
  int audio_stream_ = -1;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  SwsContext* scaler_ = nullptr;
  SwrContext* resampler_ = nullptr;
  AVFrame* work_ = nullptr;
  AVFrame* pending_ = nullptr;  // decoded, not yet due
  AVFrame* due_ = nullptr;      // the picture due, until it is in the surface
  std::deque<AVPacket*> video_packets_;
  std::deque<AVPacket*> audio_packets_;
  size_t queued_bytes_ = 0;
  int width_ = 0;
  int height_ = 0;
  int64_t start_ms_ = 0;
  int64_t frame_ms_ = 40;  // one picture's time
  bool demux_done_ = false;
  bool video_drained_ = false;
  bool video_done_ = false;
  bool audio_drained_ = false;
  bool audio_done_ = false;
  bool has_pending_ = false;
  int64_t taken_ = 0;     // pictures taken as due, shown or passed over
  int64_t shown_ms_ = 0;  // the time of the last of them
  int64_t pending_ms_ = 0;
  int64_t last_ms_ = -1;  // the last decoded picture's time
  // The input format the resampler was made for; a change breaks the sound there.
  int audio_in_rate_ = 0;
  int audio_in_format_ = -1;
  int audio_in_channels_ = 0;
  bool audio_started_ = false;
  uint64_t audio_start_ = 0;    // the audio frame of pcm_[0]
  uint64_t audio_read_to_ = 0;  // the end of the last ReadAudio
  std::vector<int16_t> pcm_;    // decoded sound not yet read, interleaved stereo
};
