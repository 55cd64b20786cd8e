#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/movie/movie_reader.h"

struct MixStream;
struct PixelSurface;

// A movie played to a graph: a play clock in platform milliseconds (the virtual clock when
// headless), the picture due at that clock, and the sound on a mixer stream kept ahead of it.
// Everything runs on the caller's thread, so what is shown depends on the clock alone.
class MoviePlayer {
 public:
  MoviePlayer(std::string path, std::unique_ptr<MovieReader> reader);
  ~MoviePlayer();
  MoviePlayer(const MoviePlayer&) = delete;
  MoviePlayer& operator=(const MoviePlayer&) = delete;

  // Brings the graph's picture to the frame due at the play clock, and the sound ahead of it; a
  // movie whose pictures are over stops there.
  void Refresh(PixelSurface& surface);
  void Play();
  void Pause();
  // Goes to ms, reading on where that lies ahead of what was read and else again from the start;
  // false when the movie can no longer be read (it then stays stopped on its picture).
  bool Seek(int ms);
  bool Playing() const { return playing_; }
  // 0..10000, heard as a streaming buffer's volume of v - 10000 hundredths of a decibel.
  void SetVolume(int volume);
  // Keeps the sound ahead of the play clock (each present, so it does not run dry while the
  // movie's graph is not drawn).
  void FeedSound();

 private:
  int64_t ClockMs() const;
  void StartSound();
  void StopSound();
  void WriteRing(uint64_t from, uint64_t to, bool silence);

  std::string path_;
  std::unique_ptr<MovieReader> reader_;
  bool playing_ = false;
  int64_t position_ms_ = 0;  // the clock when play last started or stopped
  uint64_t started_at_ = 0;  // platform milliseconds at that start
  uint32_t gain_;
  // The sound: ring frame i holds movie audio frame origin_ + i (mod the ring's size); frames
  // [0, written_) are written, and [written_, cleared_) silent, counted since the start.
  std::unique_ptr<MixStream> stream_;
  uint64_t origin_ = 0;
  uint64_t written_ = 0;
  uint64_t cleared_ = 0;
  std::vector<int16_t> scratch_;
};

// Every live player's sound fed (called by the present).
void FeedMovieSounds();
