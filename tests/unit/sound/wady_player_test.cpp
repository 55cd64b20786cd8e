/*
 * Drives the WADY music stream through WadyStage, which holds the given tracks as numbered music
 * entries. Play starts an entry, UpdateTo advances time in milliseconds, and Finish or FinishLeft
 * return the mix. Expected output is ReferenceDecode's samples passed through Heard at full
 * volume, so play, loops, playing once, refusals, pause and fades are checked sample for sample.
 * gBgmStreamState reads 1 while playing, 2 while paused and 0 after a refusal or a finished fade.
 */
#include "sound/wady_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../stage/report_log.h"
#include "common/routing.h"
#include "platform/audio_device.h"
#include "wady_fixtures.h"

namespace {

constexpr uint32_t kRate = 8000;
// The volume test shows the derivation: 5420 - 255 × 255 / 12 = 2, so WadyVolume gives -2.
constexpr int32_t kFullVolume = -2;  // master and music at 255

// A sawtooth of absolute codes, so every sample is known whatever the state.
std::vector<uint8_t> Sawtooth(size_t samples, uint8_t first = 0x80) {
  std::vector<uint8_t> data(samples);
  // With the default first byte, first + i % 64 stays within 0x80 to 0xBF, so every byte is an
  // absolute code.
  for (size_t i = 0; i < samples; ++i) data[i] = static_cast<uint8_t>(first + i % 64);
  return data;
}

// Steps of +2 and -2 in turn: every sample follows from the state before it.
std::vector<uint8_t> Zigzag(size_t samples) {
  std::vector<uint8_t> data(samples);
  // At scale 1, 0x01 adds 2 and 0x41 subtracts 2. In stereo the codes alternate by sample, so the
  // left side only ever steps +2 and the right side only -2.
  for (size_t i = 0; i < samples; ++i) data[i] = i % 2 ? 0x41 : 0x01;
  return data;
}

WadyHeader Header(uint16_t channels, uint32_t loop_start = 0, uint32_t loop_end = 0,
                  int16_t state = 0) {
  WadyHeader h;
  h.scale = 1;
  h.channels = channels;
  h.rate = kRate;
  h.loop_start = loop_start;
  h.loop_end = loop_end;
  h.loop_state_left = state;
  // The right state is the negation of the left, so output from a mixed-up side would differ.
  h.loop_state_right = static_cast<int16_t>(-state);
  return h;
}

// The first frames of the left side heard, against the reference.
void ExpectHeard(const std::vector<int16_t>& left, const std::vector<uint8_t>& track, size_t frames,
                 bool once = false) {
  std::vector<int16_t> expected = ReferenceDecode(track, frames, once);
  // Byte 6 of the header is the channel count, as the refusal test's edits show. Only the first
  // sample of each frame, the left side, is compared.
  const size_t channels = track[6];
  ASSERT_GE(left.size(), frames);
  for (size_t i = 0; i < frames; ++i)
    ASSERT_EQ(left[i], Heard(expected[i * channels], kFullVolume)) << "frame " << i;
}

TEST(WadyPlayer, ThreeSecondTracksPlayOnceAndAreNotRefilled) {
  for (uint16_t channels : {1, 2}) {
    SCOPED_TRACE(channels);
    std::vector<uint8_t> track = WadyTrackBytes(Header(channels), Sawtooth(3 * kRate * channels));
    WadyStage stage({track});
    stage.Play(1);
    EXPECT_EQ(gBgmStreamState, 1);
    stage.UpdateTo(10000);
    std::vector<int16_t> mix = stage.Finish();
    std::vector<int16_t> expected = ReferenceDecode(track, 3 * kRate);
    for (size_t i = 0; i < 3 * kRate; ++i) {
      // A mono track is heard on both sides, because i × channels + channels - 1 is i itself when
      // channels is 1.
      ASSERT_EQ(mix[2 * i], Heard(expected[i * channels], kFullVolume)) << i;
      ASSERT_EQ(mix[2 * i + 1], Heard(expected[i * channels + channels - 1], kFullVolume)) << i;
    }
    // After three seconds the mix stays silent, so the track did not start again.
    for (size_t i = 2 * 3 * kRate; i < mix.size(); ++i) ASSERT_EQ(mix[i], 0) << i;
  }
}

TEST(WadyPlayer, ALoopEndingOnAWholeSecondRestoresTheStoredStates) {
  // Five seconds; the loop runs from 1 s to the end with states far from the natural ones.
  std::vector<uint8_t> track = WadyTrackBytes(Header(1, kRate, 0, 10000), Zigzag(5 * kRate));
  WadyStage stage({track});
  stage.Play(1);
  stage.UpdateTo(14000);
  std::vector<int16_t> left = stage.FinishLeft();
  // Fourteen seconds pass the loop end more than once, and every frame must still match the
  // reference decode.
  ExpectHeard(left, track, 14 * kRate);
  // Frame 5 × kRate - 1 is odd, so the zigzag from state 0 is back at 0 just before the jump.
  // After the jump, the stored 10000 plus the +2 of an even frame gives 10002.
  EXPECT_EQ(left[5 * kRate - 1], Heard(0, kFullVolume));
  EXPECT_EQ(left[5 * kRate], Heard(10002, kFullVolume));
  EXPECT_EQ(gWadyLoopPassed, 1);
}

TEST(WadyPlayer, StereoLoopsShortAndEarlyWrapAsOftenAsNeeded) {
  // A loop of a quarter of a second ending at 1.5 s, inside the first fill.
  std::vector<uint8_t> data = Zigzag(2 * 5 * kRate);
  std::vector<uint8_t> track =
      WadyTrackBytes(Header(2, 2 * (kRate + kRate / 4), 2 * (kRate + kRate / 2), 300), data);
  WadyStage stage({track});
  stage.Play(1);
  stage.UpdateTo(9000);
  std::vector<int16_t> mix = stage.Finish();
  std::vector<int16_t> expected = ReferenceDecode(track, 9 * kRate);
  for (size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(mix[i], Heard(expected[i], kFullVolume)) << i;
  // Just after the jump, the right side starts from its stored -300 and takes its -2 step.
  EXPECT_EQ(mix[2 * (kRate + kRate / 2) + 1], Heard(-302, kFullVolume));  // the right state
}

TEST(WadyPlayer, PlayingOnceFallsSilentAtTheFirstJump) {
  for (uint16_t channels : {1, 2}) {
    SCOPED_TRACE(channels);
    std::vector<uint8_t> track =
        WadyTrackBytes(Header(channels, kRate, 0, 10000), Zigzag(5 * kRate * channels));
    WadyStage stage({track});
    // This is set before Play so that this start plays once.
    gSystemVariables[SysBgmOnce] = 1;
    stage.Play(1);
    stage.UpdateTo(12000);
    std::vector<int16_t> mix = stage.Finish();
    std::vector<int16_t> expected = ReferenceDecode(track, 5 * kRate);
    for (size_t i = 0; i < 5 * kRate; ++i)
      ASSERT_EQ(mix[2 * i], Heard(expected[i * channels], kFullVolume)) << i;
    // Past five seconds, which is the first jump to the loop start, the mix is silent.
    for (size_t i = 2 * 5 * kRate; i < mix.size(); ++i) ASSERT_EQ(mix[i], 0) << i;
    EXPECT_EQ(gBgmStreamState, 1);  // it plays on as silence
  }
}

TEST(WadyPlayer, RefusedHeadersAreReportedAndPlayNothing) {
  struct Bad {
    const char* why;
    std::vector<uint8_t> track;
  };
  auto with = [](auto change) {
    // Each bad track starts as a valid five-second stereo track with one header field changed.
    std::vector<uint8_t> track = WadyTrackBytes(Header(2), Sawtooth(2 * 5 * kRate));
    change(track);
    return track;
  };
  auto u32 = [](std::vector<uint8_t>& t, size_t at, uint32_t v) {
    // Writes v little-endian at offset at.
    for (int i = 0; i < 4; ++i) t[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  // The edits hit offset 3 in the magic, 6 for the channels, 8 for the rate, 12 for the data size,
  // 20 for the loop end and 24 for the loop start. The last entry writes both loop fields through
  // the comma operator.
  const std::vector<Bad> bad = {
      {"not a music stream (WADY)", with([](auto& t) { t[3] = 'E'; })},
      {"channels other than 1 or 2", with([](auto& t) { t[6] = 0; })},
      {"channels other than 1 or 2", with([](auto& t) { t[6] = 3; })},
      {"sample rate out of range", with([&](auto& t) { u32(t, 8, 0); })},
      {"sample rate out of range", with([&](auto& t) { u32(t, 8, 200000); })},
      {"data past the end of the file", with([&](auto& t) { u32(t, 12, 1u << 30); })},
      {"loop end past the data", with([&](auto& t) { u32(t, 20, 2 * 5 * kRate + 2); })},
      {"loop start at or past the loop end",
       with([&](auto& t) { u32(t, 20, 2 * kRate), u32(t, 24, 2 * kRate); })},
  };
  // Entry 1 is a valid mono track, and bad track i becomes entry i + 2.
  std::vector<std::vector<uint8_t>> tracks = {WadyTrackBytes(Header(1), Sawtooth(5 * kRate))};
  for (const Bad& b : bad) tracks.push_back(b.track);
  WadyStage stage(tracks);
  ReportLog reports;
  for (size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(bad[i].why);
    // Each round plays the valid track until half a second before the round's second ends, then
    // asks for the bad entry. The running stream must stop, its buffer must go, and exactly one
    // report line must be added.
    stage.Play(1);
    stage.UpdateTo(1000 * (i + 1) - 500);
    ASSERT_EQ(gBgmStreamState, 1);
    stage.Play(static_cast<int>(i + 2));
    EXPECT_EQ(gBgmStreamState, 0);
    EXPECT_FALSE(WadyBufferExists());
    ASSERT_EQ(reports.lines.size(), i + 1);
    EXPECT_EQ(reports.lines.back(),
              "1 BGM: " + BgmEntryName(static_cast<int>(i + 2)) + ": " + bad[i].why);
    // The rest of the second passes with nothing playing, which leaves the silence checked below.
    stage.UpdateTo(1000 * (i + 1));
  }
  // Each refusal left silence behind it.
  std::vector<int16_t> left = stage.FinishLeft();
  for (size_t i = 0; i < bad.size(); ++i)
    for (size_t f = kRate * i + kRate / 2; f < kRate * (i + 1); ++f) ASSERT_EQ(left[f], 0) << f;
}

TEST(WadyPlayer, AMissingArchivePlaysNothing) {
  WadyStage stage({WadyTrackBytes(Header(1), Sawtooth(5 * kRate))});
  ReportLog reports;
  // No archive by this name exists, so the open fails. The report carries the name and the 16
  // passed here.
  PlayWady("zt_nothing.zlk", 16);
  EXPECT_EQ(gBgmStreamState, 0);
  EXPECT_EQ(reports.lines,
            std::vector<std::string>{"1 BGM: zt_nothing.zlk at 16: the file does not open"});
}

TEST(WadyPlayer, VolumeFromTheSettingsFadeFocusAndPanic) {
  WadyStage stage({WadyTrackBytes(Header(1), Sawtooth(5 * kRate))});
  struct Case {
    int master;
    int music;
    int active;
    int overlay;
    int32_t fade;
    int32_t hundredths;
  };
  // a = 5420 - m × v / 12; a fade adds (9999 - a) × progress / 1000, silence at its end.
  for (const Case& c :
       {Case{255, 255, 1, 0, 0, -2}, Case{255, 120, 1, 0, 0, -2870}, Case{100, 100, 1, 0, 0, -4587},
        Case{0, 255, 1, 0, 0, -9999}, Case{255, 0, 1, 0, 0, -9999}, Case{300, 255, 1, 0, 0, -2},
        Case{255, 255, 0, 0, 0, -9999}, Case{255, 120, 0, 0, 0, -9999},
        Case{255, 120, 1, 7, 0, -9999}, Case{255, 120, 1, 4, 0, -2870},
        Case{255, 120, 1, 0, 20, -3012}, Case{255, 120, 1, 0, 1000, -9999},
        Case{255, 255, 1, 0, 400, -4000}, Case{0, 120, 0, 0, 500, -9999}}) {
    // Master 300 gives the same -2 as 255. Active 0 silences everything, and overlay 7 silences
    // while overlay 4 does not. With music 120, a is 2870, and a fade with progress 20 adds (9999
    // - 2870) × 20 / 1000 = 142, giving -3012. These cases expect the progress to equal the rate
    // right after SetWadyFadeRate.
    gSettings[SettingMasterVolume] = c.master;
    gSettings[SettingMusicVolume] = c.music;
    gSoundActive = c.active;
    gOverlayScreen = c.overlay;
    SetWadyFadeRate(c.fade);
    EXPECT_EQ(WadyVolume(), c.hundredths)
        << c.master << " " << c.music << " " << c.active << " " << c.overlay << " " << c.fade;
  }
}

TEST(WadyPlayer, AFadeAtRate20EndsTheStreamAtTheFiftiethUpdate) {
  WadyStage stage({WadyTrackBytes(Header(1), Sawtooth(6 * kRate))});
  stage.Play(1);
  stage.UpdateTo(500);
  SetWadyFadeRate(20);
  // Each StreamWady adds 20 to the progress. Starting at 20, 49 updates reach 1000, which is
  // silence, and the fiftieth update ends the stream.
  for (int update = 1; update < 50; ++update) {
    StreamWady();
    ASSERT_EQ(gBgmStreamState, 1) << update;
  }
  EXPECT_EQ(WadyVolume(), -9999);  // progress 1000: silence
  StreamWady();
  EXPECT_EQ(gBgmStreamState, 0);
  EXPECT_FALSE(WadyBufferExists());
}

TEST(WadyPlayer, PauseKeepsThePlaceAndResumeGoesOn) {
  std::vector<uint8_t> track = WadyTrackBytes(Header(1), Sawtooth(6 * kRate));
  WadyStage stage({track});
  stage.Play(1);
  stage.UpdateTo(1000);
  // While paused, the second until the resume is silent and the track holds at its one-second
  // point.
  PauseWadyStream();
  EXPECT_EQ(gBgmStreamState, 2);
  stage.UpdateTo(2000);
  ResumeWadyStream();
  EXPECT_EQ(gBgmStreamState, 1);
  stage.UpdateTo(3000);
  std::vector<int16_t> left = stage.FinishLeft();
  std::vector<int16_t> expected = ReferenceDecode(track, 2 * kRate);
  for (size_t i = kRate; i < 2 * kRate; ++i) ASSERT_EQ(left[i], 0) << i;
  for (size_t i = 2 * kRate; i < 3 * kRate; ++i)
    ASSERT_EQ(left[i], Heard(expected[i - kRate], kFullVolume)) << i;
}

TEST(WadyPlayer, WithoutASoundDeviceNothingStarts) {
  // After EndAudio, InitDirectSound here leaves gDirectSoundReady at 0. PlayWady must then leave
  // the stream stopped.
  EndAudio();
  InitDirectSound();
  EXPECT_EQ(gDirectSoundReady, 0);
  PlayWady("zt_bgm.zlk", 16);
  EXPECT_EQ(gBgmStreamState, 0);
}

}  // namespace
