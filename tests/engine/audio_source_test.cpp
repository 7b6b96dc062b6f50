// Audio sources keep time without a device, follow loop and stop as game code expects,
// and on a device several play at once without cutting each other off.
#include "engine/audio/audio_source.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace engine::audio {
namespace {

class AudioSources : public ::testing::Test {
 protected:
  AudioSources() {
    chime = AudioClip::LoadSound("turn_chime");
    source = &GameObject::Create("speaker").AddComponent<AudioSource>();
  }
  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.01) engine.Frame(0.01);
  }

  Engine engine;
  AudioClipPtr chime;
  AudioSource* source = nullptr;
};

TEST_F(AudioSources, PlaysForTheClipsLengthWithoutADevice) {
  ASSERT_NE(chime, nullptr);
  EXPECT_EQ(AudioClip::LoadSound("turn_chime"), chime);  // loaded once, shared
  const float length = chime->length();
  EXPECT_NEAR(length, 0.75f, 0.01f);
  source->SetClip(chime);
  EXPECT_FLOAT_EQ(source->clipLength(), length);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Run(static_cast<double>(length) - 0.05);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), length - 0.05f, 0.015f);
  Run(0.1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0);
}

TEST_F(AudioSources, LoopSetAfterPlayLoopsAndSwitchingItOffEndsThePass) {
  source->SetClip(chime);
  source->Play();
  source->SetLoop(true);  // as a pool of sources does: clip, play, then volume and loop
  Run(2.0);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_LT(source->time(), chime->length());  // 2.0 s into a 0.75 s clip: the third pass
  EXPECT_NEAR(source->time(), 2.0f - 2 * chime->length(), 0.015f);
  source->SetLoop(false);
  Run(0.1);  // the current pass is not cut short
  EXPECT_TRUE(source->isPlaying());
  Run(0.2);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSources, StopClipChangeAndDeactivationEndTheSound) {
  source->SetClip(chime);
  source->Play();
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  source->SetClip(AudioClip::LoadSound("disc_hit"));
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  source->gameObject().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  source->Play();  // an inactive object plays nothing
  EXPECT_FALSE(source->isPlaying());

  source->gameObject().SetActive(true);
  source->SetClip(nullptr);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSources, AMissingFileIsAnErrorLineAndNoClip) {
  std::vector<std::string> lines;
  log::SetSink([&](LogLevel level, std::string_view, std::string_view message) {
    if (level == LogLevel::Error) lines.emplace_back(message);
  });
  EXPECT_EQ(AudioClip::Load("/nonexistent/folder/chime.wav"), nullptr);
  log::SetSink({});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("/nonexistent/folder/chime.wav"), std::string::npos);
}

TEST_F(AudioSources, OnADeviceSoundsOverlapAndStoppingOneLeavesTheOthers) {
  // A driver that does not exist stands for a machine without a sound card: the game
  // falls back to the silent driver instead of failing.
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  const bool opened = Open(true);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(opened);
  EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
  AudioSource& other = GameObject::Create("other").AddComponent<AudioSource>();
  source->SetClip(AudioClip::LoadSound("waiting_loop"));
  source->SetLoop(true);
  other.SetClip(AudioClip::LoadSound("waiting_loop"));
  other.SetLoop(true);
  source->Play();
  other.Play();
  EXPECT_EQ(Mix_Playing(-1), 0);  // sounds start at the end of the frame
  engine.Frame(0.01);
  EXPECT_EQ(Mix_Playing(-1), 2);
  source->Stop();
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_TRUE(other.isPlaying());

  // Closing the device leaves the game silent but still timing; reopening plays again.
  Close();
  Close();  // a second close is harmless
  Run(0.1);
  EXPECT_TRUE(other.isPlaying());
  ASSERT_TRUE(Open(true));
  other.Play();
  engine.Frame(0.01);
  EXPECT_EQ(Mix_Playing(-1), 1);
  Close();
}

}  // namespace
}  // namespace engine::audio
