#include "platform/movie/movie_player.h"

#include <algorithm>

#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/graphics/graph_store.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound_gain.h"

namespace {

constexpr uint64_t kRingFrames = 2 * kMovieAudioRate;
// How far the sound is written ahead of the clock: more than an audio device takes at once.
constexpr uint64_t kLeadFrames = kMovieAudioRate / 2;

// Never destroyed: graphs (and the players in them) may still go away after it at exit.
std::vector<MoviePlayer*>& LivePlayers() {
  static auto& players = *new std::vector<MoviePlayer*>;
  return players;
}

uint64_t AudioFrameAt(int64_t ms) {
  return static_cast<uint64_t>(std::max<int64_t>(ms, 0)) * kMovieAudioRate / 1000;
}

}  // namespace

MoviePlayer::MoviePlayer(std::string path, std::unique_ptr<MovieReader> reader)
    : path_(std::move(path)), reader_(std::move(reader)), gain_(kUnityGain) {
  LivePlayers().push_back(this);
}

MoviePlayer::~MoviePlayer() {
  StopSound();
  std::erase(LivePlayers(), this);
}

int64_t MoviePlayer::ClockMs() const {
  if (!playing_) return position_ms_;
  return position_ms_ + static_cast<int64_t>(PlatformClockMillis() - started_at_);
}

void MoviePlayer::Refresh(PixelSurface& surface) {
  if (!reader_) return;
  int64_t now = ClockMs();
  reader_->ShowFrameAt(now, surface);
  int64_t end = reader_->EndMs();
  if (playing_ && end >= 0 && now >= end) {
    position_ms_ = end;
    playing_ = false;
    StopSound();
    return;
  }
  FeedSound();
}

void MoviePlayer::Play() {
  if (playing_ || !reader_) return;
  started_at_ = PlatformClockMillis();
  playing_ = true;
  StartSound();
}

void MoviePlayer::Pause() {
  if (!playing_) return;
  position_ms_ = ClockMs();
  playing_ = false;
  StopSound();
}

bool MoviePlayer::Seek(int ms) {
  const int64_t to = std::max(ms, 0);
  StopSound();
  if (!reader_ || !reader_->Reaches(to, AudioFrameAt(to))) {
    // The old reader goes first: the two at once would hold two decoders' pictures.
    reader_.reset();
    reader_ = MovieReader::Open(path_);
  }
  position_ms_ = to;
  started_at_ = PlatformClockMillis();
  if (!reader_) {
    playing_ = false;
    return false;
  }
  if (playing_) StartSound();
  return true;
}

void MoviePlayer::SetVolume(int volume) {
  gain_ = DecibelGain(std::clamp(volume, 0, 10000) - 10000);
  if (!stream_) return;
  SyncAudio();
  LockedMixer locked = LockMixer();
  stream_->gain = gain_;
}

void MoviePlayer::StartSound() {
  if (!AudioRunning()) return;
  auto stream = std::make_unique<MixStream>();
  stream->rate = kMovieAudioRate;
  stream->channels = 2;
  stream->ring.assign(kRingFrames * 2, 0);
  stream->gain = gain_;
  stream->looping = true;
  origin_ = AudioFrameAt(ClockMs());
  written_ = 0;
  cleared_ = kRingFrames - kLeadFrames;  // the new ring is silent throughout
  SyncAudio();
  LockMixer().mixer.AddStream(stream.get());
  stream_ = std::move(stream);
  FeedSound();
  LockedMixer locked = LockMixer();
  stream_->playing = true;
}

void MoviePlayer::StopSound() {
  if (!stream_) return;
  SyncAudio();  // what it played up to now is still heard
  LockMixer().mixer.RemoveStream(stream_.get());
  stream_.reset();
}

void MoviePlayer::WriteRing(uint64_t from, uint64_t to, bool silence) {
  size_t count = static_cast<size_t>(to - from);
  scratch_.assign(count * 2, 0);
  if (!silence) reader_->ReadAudio(origin_ + from, count, scratch_.data());
  LockedMixer locked = LockMixer();
  for (size_t i = 0; i < count; ++i) {
    size_t at = static_cast<size_t>((from + i) % kRingFrames) * 2;
    stream_->ring[at] = scratch_[2 * i];
    stream_->ring[at + 1] = scratch_[2 * i + 1];
  }
}

void MoviePlayer::FeedSound() {
  if (!stream_ || !playing_) return;
  SyncAudio();
  const uint64_t consumed = AudioFrameAt(ClockMs()) - origin_;
  // A sound that ran dry (nothing fed it for a while) goes on from the clock: what was missed
  // stays missed.
  written_ = std::max(written_, consumed);
  const uint64_t target = consumed + kLeadFrames;
  if (target > written_) {
    WriteRing(written_, target, false);
    written_ = target;
  }
  // What lies beyond is cleared, so a ring that runs dry plays silence, not old sound.
  cleared_ = std::max(cleared_, written_);
  const uint64_t clear_to = consumed + kRingFrames - kLeadFrames;
  if (clear_to > cleared_) {
    WriteRing(cleared_, clear_to, true);
    cleared_ = clear_to;
  }
}

void FeedMovieSounds() {
  for (MoviePlayer* player : LivePlayers()) player->FeedSound();
}
