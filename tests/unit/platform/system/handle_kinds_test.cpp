// Graphs, soft images and sounds are told apart by their handles: one kind's handle given where
// another is expected names nothing.
#include <gtest/gtest.h>

#include "platform/draw.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "platform/sound_handles.h"
#include "sound_fixtures.h"

TEST(HandleKinds, TheFirstOfEachKindDifferAndAWrongKindIsInert) {
  OfflineAudio audio;
  int image = MakeARGB8ColorSoftImage(4, 4);
  int graph = MakeGraph(4, 4);
  // A short WAV tone written through the offline audio fixture gives a real sound handle.
  int sound = LoadSoundMem(
      audio.Write("tone.wav", WavBytes(44100, 1, SineWave(44100, 440, 8000, 441))).string());
  ASSERT_NE(image, -1);
  ASSERT_NE(graph, -1);
  ASSERT_NE(sound, -1);
  EXPECT_NE(image, graph);
  EXPECT_NE(graph, sound);
  EXPECT_NE(image, sound);

  int width = 0, height = 0;
  // Each call gets a handle of the wrong kind and answers -1, the deletes included, which must
  // remove nothing.
  EXPECT_EQ(GetSoftImageSize(graph, &width, &height), -1);
  EXPECT_EQ(GetGraphSize(image, &width, &height), -1);
  EXPECT_EQ(DrawGraph(0, 0, sound, 1), -1);
  EXPECT_EQ(DeleteGraph(image), -1);
  EXPECT_EQ(DeleteSoftImage(sound), -1);
  EXPECT_EQ(DeleteSoundMem(graph), -1);
  // All three objects survive those deletes: each still answers its own kind's call.
  EXPECT_EQ(GetSoftImageSize(image, &width, &height), 0);
  EXPECT_EQ(GetGraphSize(graph, &width, &height), 0);
  EXPECT_EQ(PlaySoundMem(sound, DX_PLAYTYPE_BACK), 0);
}
