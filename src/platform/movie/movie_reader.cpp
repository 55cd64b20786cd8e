/*
 * Decodes an MPEG program stream for the player: FFmpeg reads the file through the platform's file
 * table by custom I/O callbacks, one demuxer fills a packet queue for each chosen stream, and the
 * video and audio decoders pull from their queues on demand. Open runs OpenInput then OpenStreams
 * before anything is read. ShowFrameAt then converts the picture due at a time into a surface, and
 * ReadAudio hands out 16-bit stereo frames by number; both only move forward, so the player asks
 * Reaches whether a time still lies ahead or a fresh reader is needed.
 */
#include "platform/movie/movie_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>

#include "platform/graphics/graph_store.h"
#include "platform/graphics/soft_image_store.h"
#include "platform/movie/ffmpeg_api.h"

namespace {

constexpr int kIoBufferBytes = 32768;
// What the format probe reads of a file that does not begin as a program stream.
constexpr size_t kProbeBytes = 4096;
// Packets held while the other stream is read; a stream that runs this far ahead of the other is
// treated as broken rather than held in memory.
constexpr size_t kMaxQueuedPackets = 4096;
constexpr size_t kMaxQueuedBytes = size_t{64} << 20;
constexpr AVRational kMilliseconds{1, 1000};
constexpr AVRational kAudioFrames{1, static_cast<int>(kMovieAudioRate)};
constexpr int kMaxAudioRate = 384000;

bool IsMpegVideo(AVCodecID id) {
  return id == AV_CODEC_ID_MPEG1VIDEO || id == AV_CODEC_ID_MPEG2VIDEO;
}

bool IsMpegAudio(AVCodecID id) {
  return id == AV_CODEC_ID_MP1 || id == AV_CODEC_ID_MP2 || id == AV_CODEC_ID_MP3;
}

void FreePackets(const FfmpegApi& api, std::deque<AVPacket*>& queue) {
  for (AVPacket* packet : queue) api.av_packet_free(&packet);
  queue.clear();
}

}  // namespace

std::unique_ptr<MovieReader> MovieReader::Open(const std::string& path, MovieOpenFailure* failure) {
  MovieOpenFailure ignored;
  // A caller that wants no reason, such as the player reopening on a seek, writes to a local
  // record; the reset leaves both fields empty after a success.
  MovieOpenFailure& why = failure ? *failure : ignored;
  why = {};
  const FileOpTable& ops = GetFileOpTable();
  // The file is opened before FFmpeg is loaded, so a missing file is reported as missing even
  // where FFmpeg cannot be loaded.
  uint32_t file = ops.open(path.c_str());
  if (file == 0) {
    why.missing = true;
    return nullptr;
  }
  const FfmpegApi* api = LoadFfmpeg();
  if (!api) {
    ops.close(file);
    why.reason = FfmpegLoadFailure();
    return nullptr;
  }
  // The reader owns the file from here: on any failure below, its destructor closes it and frees
  // whatever was made.
  std::unique_ptr<MovieReader> reader(new MovieReader(*api, ops, file));
  why.reason = reader->OpenInput();
  if (why.reason.empty()) why.reason = reader->OpenStreams();
  if (!why.reason.empty()) return nullptr;
  return reader;
}

MovieReader::~MovieReader() {
  api_.sws_freeContext(scaler_);
  api_.swr_free(&resampler_);
  api_.av_frame_free(&work_);
  api_.av_frame_free(&pending_);
  api_.av_frame_free(&due_);
  FreePackets(api_, video_packets_);
  FreePackets(api_, audio_packets_);
  api_.avcodec_free_context(&video_);
  api_.avcodec_free_context(&audio_);
  api_.avformat_close_input(&format_);
  // avformat_close_input leaves a custom I/O context alone, so it is freed here, its buffer taken
  // from the context, which may have replaced the one first allocated.
  if (io_) {
    api_.av_free(io_->buffer);
    api_.avio_context_free(&io_);
  }
  if (file_ != 0) ops_.close(file_);
}

int MovieReader::ReadInput(void* opaque, uint8_t* buffer, int size) {
  auto* reader = static_cast<MovieReader*>(opaque);
  size_t got = reader->ops_.read(buffer, 1, static_cast<size_t>(size), reader->file_);
  return got == 0 ? AVERROR_EOF : static_cast<int>(got);
}

int64_t MovieReader::SeekInput(void* opaque, int64_t offset, int whence) {
  auto* reader = static_cast<MovieReader*>(opaque);
  if (whence & AVSEEK_SIZE) return reader->file_size_;
  int origin;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
      origin = 0;
      break;
    case SEEK_CUR:
      origin = 1;
      break;
    case SEEK_END:
      origin = 2;
      break;
    default:
      return -1;
  }
  if (reader->ops_.seek(reader->file_, offset, origin) != 0) return -1;
  return reader->ops_.tell(reader->file_);
}

std::string MovieReader::OpenInput() {
  if (ops_.seek(file_, 0, 2) != 0) return "it cannot be read";
  file_size_ = ops_.tell(file_);
  if (file_size_ <= 0 || ops_.seek(file_, 0, 0) != 0) return "it is empty";
  std::string refusal = FormatRefusal();
  if (!refusal.empty()) return refusal;

  auto* buffer = static_cast<unsigned char*>(api_.av_malloc(kIoBufferBytes));
  if (!buffer) return "out of memory";
  io_ = api_.avio_alloc_context(buffer, kIoBufferBytes, 0, this, ReadInput, nullptr, SeekInput);
  if (!io_) {
    api_.av_free(buffer);
    return "out of memory";
  }
  format_ = api_.avformat_alloc_context();
  if (!format_) return "out of memory";
  format_->pb = io_;
  format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  AVDictionary* options = nullptr;
  api_.av_dict_set(&options, "format_whitelist", "mpeg", 0);
  api_.av_dict_set(&options, "codec_whitelist",
                   "mpeg1video,mpeg2video,mp1,mp1float,mp2,mp2float,mp3,mp3float", 0);
  // On failure the context is freed and the pointer cleared.
  int result = api_.avformat_open_input(&format_, "", api_.av_find_input_format("mpeg"), &options);
  api_.av_dict_free(&options);
  if (result != 0 || api_.avformat_find_stream_info(format_, nullptr) < 0)
    return "damaged: its streams cannot be read";
  return {};
}

// Only program streams are read. One begins with a pack header; another kind of file is named,
// as FFmpeg's probe knows it, for its author.
std::string MovieReader::FormatRefusal() {
  std::vector<uint8_t> head(kProbeBytes + AVPROBE_PADDING_SIZE, 0);
  size_t got = ops_.read(head.data(), 1, kProbeBytes, file_);
  if (ops_.seek(file_, 0, 0) != 0) return "it cannot be read";
  constexpr uint8_t kPackHeader[] = {0x00, 0x00, 0x01, 0xBA};
  if (got >= 4 && std::equal(kPackHeader, kPackHeader + 4, head.begin())) return {};
  AVProbeData probe{};
  probe.filename = "";
  probe.buf = head.data();
  probe.buf_size = static_cast<int>(got);
  // A probe that finds mpeg accepts a file that lacks a leading pack header; any other result is
  // refused, naming the format the probe found, if any.
  const AVInputFormat* format = api_.av_probe_input_format(&probe, 1);
  if (format && std::string_view(format->name) == "mpeg") return {};
  std::string refusal = "not an MPEG program stream";
  if (format)
    refusal += std::string(" but ") + (format->long_name ? format->long_name : format->name);
  return refusal;
}

AVCodecContext* MovieReader::OpenDecoder(int stream) {
  const AVCodecParameters* parameters = format_->streams[stream]->codecpar;
  const AVCodec* codec = api_.avcodec_find_decoder(parameters->codec_id);
  if (!codec) return nullptr;
  AVCodecContext* context = api_.avcodec_alloc_context3(codec);
  if (!context) return nullptr;
  context->thread_count = 1;
  if (api_.avcodec_parameters_to_context(context, parameters) < 0 ||
      api_.avcodec_open2(context, codec, nullptr) < 0) {
    api_.avcodec_free_context(&context);
  }
  return context;
}

std::string MovieReader::OpenStreams() {
  AVCodecID other_video = AV_CODEC_ID_NONE;
  for (unsigned i = 0; i < format_->nb_streams; ++i) {
    AVStream* stream = format_->streams[i];
    AVCodecID id = stream->codecpar->codec_id;
    int index = static_cast<int>(i);
    // The first MPEG video and the first MPEG audio stream are used; every other stream is
    // discarded so the demuxer drops its packets.
    if (video_stream_ < 0 && stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && IsMpegVideo(id))
      video_stream_ = index;
    else if (audio_stream_ < 0 && stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO &&
             IsMpegAudio(id))
      audio_stream_ = index;
    else
      stream->discard = AVDISCARD_ALL;
    // The first video stream of any codec is remembered, so a movie without MPEG video is refused
    // naming its codec.
    if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && other_video == AV_CODEC_ID_NONE)
      other_video = id;
  }
  if (video_stream_ < 0 && other_video != AV_CODEC_ID_NONE)
    return std::string("its video is ") + api_.avcodec_get_name(other_video) +
           ", not MPEG-1 or MPEG-2";
  if (video_stream_ < 0) return "it holds no video";
  const AVStream* video = format_->streams[video_stream_];
  width_ = video->codecpar->width;
  height_ = video->codecpar->height;
  if (!IsAcceptedImageSize(width_, height_))
    return "damaged: pictures of " + std::to_string(width_) + " x " + std::to_string(height_);
  // Frame duration from the rate: 25/1 gives 1000 * 1 / 25 = 40 ms and 30000/1001 gives 33;
  // without a usable rate frame_ms_ keeps its default.
  AVRational rate = video->avg_frame_rate.num > 0 ? video->avg_frame_rate : video->r_frame_rate;
  if (rate.num > 0 && rate.den > 0)
    frame_ms_ = std::clamp<int64_t>(int64_t{1000} * rate.den / rate.num, 1, 1000);
  // Subtracted from every timestamp so movie time starts at 0: with a start of 500 ms, a picture
  // stamped 540 ms is due at 40.
  if (format_->start_time != AV_NOPTS_VALUE)
    start_ms_ = api_.av_rescale_q(format_->start_time, AVRational{1, AV_TIME_BASE}, kMilliseconds);
  video_ = OpenDecoder(video_stream_);
  if (audio_stream_ >= 0) audio_ = OpenDecoder(audio_stream_);
  // Audio that is absent or cannot be decoded leaves the movie silent rather than refused.
  audio_done_ = audio_ == nullptr;
  work_ = api_.av_frame_alloc();
  pending_ = api_.av_frame_alloc();
  due_ = api_.av_frame_alloc();
  if (!video_) return "damaged: its video cannot be decoded";
  if (!work_ || !pending_ || !due_) return "out of memory";
  return {};
}

void MovieReader::DemuxOne() {
  AVPacket* packet = api_.av_packet_alloc();
  if (!packet || api_.av_read_frame(format_, packet) < 0) {
    api_.av_packet_free(&packet);
    demux_done_ = true;
    return;
  }
  std::deque<AVPacket*>* queue = packet->stream_index == video_stream_   ? &video_packets_
                                 : packet->stream_index == audio_stream_ ? &audio_packets_
                                                                         : nullptr;
  // Packets of unchosen streams are freed; once either queue passes the limits, demuxing ends for
  // both streams, though packets already queued still decode.
  if (!queue) {
    api_.av_packet_free(&packet);
  } else if (queue->size() >= kMaxQueuedPackets ||
             queued_bytes_ + static_cast<size_t>(packet->size) > kMaxQueuedBytes) {
    api_.av_packet_free(&packet);
    demux_done_ = true;
  } else {
    queued_bytes_ += static_cast<size_t>(packet->size);
    queue->push_back(packet);
  }
}

// Demuxes until this queue holds a packet, queuing the other stream's packets meanwhile; nullptr
// at the end, and the caller frees what it gets.
AVPacket* MovieReader::NextPacket(std::deque<AVPacket*>& queue) {
  while (queue.empty() && !demux_done_) DemuxOne();
  if (queue.empty()) return nullptr;
  AVPacket* packet = queue.front();
  queue.pop_front();
  queued_bytes_ -= static_cast<size_t>(packet->size);
  return packet;
}

// The decoder's next frame into out; false at the end of its stream or where it breaks.
bool MovieReader::Decode(AVCodecContext* decoder, std::deque<AVPacket*>& queue, bool& drained,
                         bool& done, AVFrame* out) {
  // A receive comes first; when the decoder needs input it gets the next packet, or a null one
  // once none remain, which makes it drain the frames it still holds. After draining, or on any
  // other error, the stream is done for good.
  while (!done) {
    int result = api_.avcodec_receive_frame(decoder, out);
    if (result == 0) return true;
    if (result != AVERROR(EAGAIN) || drained) {
      done = true;
      break;
    }
    AVPacket* packet = NextPacket(queue);
    drained = packet == nullptr;
    result = api_.avcodec_send_packet(decoder, packet);
    api_.av_packet_free(&packet);
    if (result < 0) done = true;
  }
  return false;
}

int64_t MovieReader::FrameMs(const AVFrame* frame) {
  int64_t pts = frame->best_effort_timestamp;
  // A picture without a timestamp is placed one frame after the last, or at 0 when it is the
  // first.
  if (pts == AV_NOPTS_VALUE) return last_ms_ < 0 ? 0 : last_ms_ + frame_ms_;
  AVRational base = format_->streams[video_stream_]->time_base;
  return api_.av_rescale_q(pts, base, kMilliseconds) - start_ms_;
}

bool MovieReader::ShowFrameAt(int64_t ms, PixelSurface& surface) {
  bool shown = false;
  bool held = false;  // a picture taken as due, not yet in the surface
  while (true) {
    if (!has_pending_) {
      if (!Decode(video_, video_packets_, video_drained_, video_done_, pending_)) break;
      has_pending_ = true;
      pending_ms_ = FrameMs(pending_);
      last_ms_ = pending_ms_;
    }
    // The first picture is taken even when it is due after ms, so a fresh movie shows its opening
    // picture; pending_ keeps one decoded picture between calls.
    if (taken_ > 0 && pending_ms_ > ms) break;
    api_.av_frame_unref(due_);
    api_.av_frame_move_ref(due_, pending_);
    has_pending_ = false;
    shown_ms_ = pending_ms_;
    ++taken_;
    held = true;
    // The last picture due by the frame rate goes into the surface before the next is decoded,
    // so the decoder never holds it beside the pictures it needs.
    if (shown_ms_ + frame_ms_ > ms) {
      // E.g. with 40 ms frames and ms at 100, pictures at 0, 40 and 80 are taken in turn and only
      // the one at 80 is converted, since 80 + 40 passes 100.
      shown = ShowDue(surface) || shown;
      held = false;
    }
  }
  if (held) shown = ShowDue(surface) || shown;
  return shown;
}

bool MovieReader::ShowDue(PixelSurface& surface) {
  bool shown = Convert(due_, surface);
  api_.av_frame_unref(due_);
  return shown;
}

bool MovieReader::Reaches(int64_t ms, uint64_t audio_frame) const {
  // Until a second picture is taken any time counts as ahead; after that, a time before the shown
  // picture does not, nor an audio frame ReadAudio already passed. With the picture at 2000 ms
  // shown, a seek to 1500 gives false and the player opens a new reader.
  return (taken_ <= 1 || ms >= shown_ms_) && audio_frame >= audio_read_to_;
}

int64_t MovieReader::EndMs() const {
  // While pictures may still come the end is unknown; afterwards it is the last picture's time
  // plus one frame: the last at 9960 with 40 ms frames ends at 10000.
  if (!video_done_ || has_pending_) return -1;
  return std::max<int64_t>(last_ms_, 0) + frame_ms_;
}

bool MovieReader::Convert(const AVFrame* frame, PixelSurface& surface) {
  if (frame->width != width_ || frame->height != height_ || surface.width != width_ ||
      surface.height != height_) {
    video_done_ = true;  // a stream whose pictures change size is taken as broken there
    return false;
  }
  if (!scaler_) {
    scaler_ =
        api_.sws_getContext(width_, height_, static_cast<AVPixelFormat>(frame->format), width_,
                            height_, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_) {
      video_done_ = true;
      return false;
    }
  }
  uint8_t* target[4] = {reinterpret_cast<uint8_t*>(surface.pixels.data()), nullptr, nullptr,
                        nullptr};
  int pitch[4] = {width_ * 4, 0, 0, 0};
  api_.sws_scale(scaler_, frame->data, frame->linesize, 0, height_, target, pitch);
  // Every pixel is made opaque, whatever the scaler wrote to alpha.
  for (uint32_t& pixel : surface.pixels) pixel |= 0xFF000000u;
  return true;
}

bool MovieReader::ConvertAudio(const AVFrame* frame) {
  if (frame->sample_rate <= 0 || frame->sample_rate > kMaxAudioRate || frame->nb_samples <= 0)
    return false;
  // The first frame fixes the resampler's input rate, format and channel count; a later frame
  // differing in any of them returns false, which DecodeAudio takes as the end of the sound.
  if (!resampler_) {
    // Mono stays mono (and is copied to both sides below): a down-mix to stereo would lower it.
    audio_in_channels_ = frame->ch_layout.nb_channels;
    AVChannelLayout out;
    api_.av_channel_layout_default(&out, audio_in_channels_ == 1 ? 1 : 2);
    int made = api_.swr_alloc_set_opts2(&resampler_, &out, AV_SAMPLE_FMT_S16, kMovieAudioRate,
                                        const_cast<AVChannelLayout*>(&frame->ch_layout),
                                        static_cast<AVSampleFormat>(frame->format),
                                        frame->sample_rate, 0, nullptr);
    api_.av_channel_layout_uninit(&out);
    if (made < 0 || api_.swr_init(resampler_) < 0) return false;
    audio_in_rate_ = frame->sample_rate;
    audio_in_format_ = frame->format;
  } else if (frame->sample_rate != audio_in_rate_ || frame->format != audio_in_format_ ||
             frame->ch_layout.nb_channels != audio_in_channels_) {
    return false;
  }
  // Frames still held in the resampler plus the new samples at the output rate, with 32 spare: at
  // equal rates, 1152 samples and no delay give 1184 frames.
  int64_t room = api_.swr_get_delay(resampler_, kMovieAudioRate) +
                 int64_t{frame->nb_samples} * kMovieAudioRate / frame->sample_rate + 32;
  size_t old = pcm_.size();
  pcm_.resize(old + static_cast<size_t>(room) * 2);
  uint8_t* out[1] = {reinterpret_cast<uint8_t*>(pcm_.data() + old)};
  int got = api_.swr_convert(resampler_, out, static_cast<int>(room),
                             const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
  size_t frames = static_cast<size_t>(std::max(got, 0));
  if (audio_in_channels_ == 1) {
    int16_t* samples = pcm_.data() + old;
    // Runs from the last frame back so each mono sample is read before it is overwritten: a, b, c
    // becomes a, a, b, b, c, c.
    for (size_t i = frames; i-- > 0;) samples[2 * i] = samples[2 * i + 1] = samples[i];
  }
  pcm_.resize(old + frames * 2);
  return got >= 0;
}

// Decodes one more audio frame onto the end of pcm_; false at the end of the sound.
bool MovieReader::DecodeAudio() {
  if (!Decode(audio_, audio_packets_, audio_drained_, audio_done_, work_)) return false;
  // The first frame's timestamp fixes the output frame number, counted from the movie's start, at
  // which pcm_ begins; later frames are appended after it, so every position in pcm_ follows from
  // that first time.
  if (!audio_started_) {
    audio_started_ = true;
    int64_t pts = work_->best_effort_timestamp;
    if (pts != AV_NOPTS_VALUE) {
      AVRational base = format_->streams[audio_stream_]->time_base;
      int64_t at = api_.av_rescale_q(pts, base, kAudioFrames) -
                   api_.av_rescale_q(start_ms_, kMilliseconds, kAudioFrames);
      audio_start_ = static_cast<uint64_t>(std::max<int64_t>(at, 0));
    }
  }
  bool ok = ConvertAudio(work_);
  api_.av_frame_unref(work_);
  if (!ok) audio_done_ = true;
  return ok;
}

void MovieReader::ReadAudio(uint64_t from, size_t count, int16_t* out) {
  const uint64_t end = from + count;
  audio_read_to_ = end;
  auto drop_before = [this](uint64_t frame) {
    if (frame <= audio_start_) return;
    size_t drop = std::min<size_t>(pcm_.size() / 2, frame - audio_start_);
    pcm_.erase(pcm_.begin(), pcm_.begin() + static_cast<std::ptrdiff_t>(drop * 2));
    audio_start_ += drop;
  };
  // Decodes until the held sound reaches end, dropping what lies before from as it goes, so only
  // the asked range onward is kept.
  while (!audio_done_ && (!audio_started_ || audio_start_ + pcm_.size() / 2 < end)) {
    if (!DecodeAudio()) break;
    drop_before(from);
  }
  for (size_t i = 0; i < count; ++i) {
    uint64_t frame = from + i;
    // Frames outside the held sound are silent: a sound starting at frame 100 gives zeros for
    // frames 0 to 99.
    bool held = audio_started_ && frame >= audio_start_ && frame < audio_start_ + pcm_.size() / 2;
    size_t at = held ? static_cast<size_t>(frame - audio_start_) * 2 : 0;
    out[2 * i] = held ? pcm_[at] : 0;
    out[2 * i + 1] = held ? pcm_[at + 1] : 0;
  }
  // The player reads on from end, so nothing before it is kept.
  drop_before(end);
}
