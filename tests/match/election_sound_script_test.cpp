// The party songs: a song on every turn after the first of a streak (the match controller's
// turn-ended event names the next shooter), none outside the election mode, each party's
// songs drawn as from a shuffle bag, and the streak restarted from the room's turn holder.
#include "match/election_sound_script.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "engine/audio/audio_source.h"
#include "match_test_support.h"
#include "online/player_object.h"

namespace match::testing {
namespace {

using engine::audio::AudioClip;
using engine::audio::AudioClipPtr;

class ElectionSoundTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    songs = &engine::GameObject::Create("ElectionSound")
                 .AddComponent<ElectionSoundScript>(
                     ElectionSoundScript::Links{&carrom(), &root(), &server()});
    for (const char* name : {"pti_a", "pti_b", "pti_c"}) songs->PTISongs.push_back(Clip(name));
    songs->PMLSongs.push_back(Clip("pml_a"));
    engine.Frame(0.02);  // Start: the bags empty, the turn-ended event followed
    root().IsElectionMode = true;
  }

  static AudioClipPtr Clip(const std::string& name) {
    return std::make_shared<AudioClip>("/songs/" + name + ".wav", 6.0, 44100, 1);
  }

  std::shared_ptr<online::PlayerObject> Voter(const std::string& id, const std::string& party) {
    auto player = std::make_shared<online::PlayerObject>();
    player->id = id;
    player->SetParty(party);
    return player;
  }

  // The controller names the next shooter; true when a song started.
  bool TurnEnded(const online::PlayerObject& next) {
    songs->isPlaying = false;
    carrom().OnTurnEndedEvent.Raise(next);
    return songs->isPlaying;
  }

  ElectionSoundScript* songs = nullptr;
};

TEST_F(ElectionSoundTest,
       ASongPlaysFromTheSecondTurnInARowOfOnePlayerAndAChangeOfShooterEndsTheStreak) {
  auto a = Voter("a", "PTI-Insaaf"), b = Voter("b", "PML");
  struct Step {
    const online::PlayerObject* next;
    bool song;
    int streak;
  };
  const Step steps[] = {{a.get(), false, 0}, {a.get(), true, 1},  {a.get(), true, 2},
                        {b.get(), false, 0}, {a.get(), false, 0}, {a.get(), true, 1}};
  int i = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::Message() << "turn " << ++i << " of " << step.next->id);
    EXPECT_EQ(TurnEnded(*step.next), step.song);
    EXPECT_EQ(songs->streak, step.streak);
    if (step.song) {
      ASSERT_NE(songs->ElectionAudioSource->clip(), nullptr);
      EXPECT_EQ(songs->ElectionAudioSource->clip()->name().substr(0, 4), "pti_")
          << "the song of the shooter's party, by the first three letters of its name";
      EXPECT_EQ(songs->ElectionAudioSource->volume(), 0.0f) << "a song fades in";
    }
  }
}

TEST_F(ElectionSoundTest, OutsideTheElectionModeNoSongPlaysWhateverTheStreak) {
  root().IsElectionMode = false;
  auto a = Voter("a", "PTI");
  for (int turn = 0; turn < 5; ++turn) EXPECT_FALSE(TurnEnded(*a)) << turn;
  EXPECT_EQ(songs->streak, 4);
  EXPECT_EQ(songs->ElectionAudioSource->clip(), nullptr);
}

TEST_F(ElectionSoundTest, APartyWithThreeSongsPlaysAllThreeBeforeAnyRepeats) {
  auto a = Voter("a", "PTI");
  TurnEnded(*a);  // the first turn of the streak plays nothing
  std::map<std::string, int> played;
  for (int round = 1; round <= 3; ++round) {
    std::set<std::string> inRound;
    for (int k = 0; k < 3; ++k) {
      ASSERT_TRUE(TurnEnded(*a));
      const std::string name = songs->ElectionAudioSource->clip()->name();
      EXPECT_TRUE(inRound.insert(name).second) << name << " again in round " << round;
      ++played[name];
    }
  }
  EXPECT_EQ(played, (std::map<std::string, int>{{"pti_a", 3}, {"pti_b", 3}, {"pti_c", 3}}));
  // The other parties' bags are their own: a single song plays again and again.
  auto b = Voter("b", "PML");
  TurnEnded(*b);
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(TurnEnded(*b));
    EXPECT_EQ(songs->ElectionAudioSource->clip()->name(), "pml_a");
  }
}

TEST_F(ElectionSoundTest, AResetStartsTheStreakFromTheRoomsTurnHolder) {
  StartOffline(2);
  const online::RoomObject& room = server().Room();
  ASSERT_FALSE(room.turnIndices.empty());
  const auto holder =
      room.playersDictionary.Find(room.turnIndices[static_cast<std::size_t>(room.turnIndex)]);
  ASSERT_NE(holder, nullptr);
  songs->streak = 3;
  songs->prevPlayerId = "somebody else";
  songs->Reset();
  EXPECT_EQ(songs->streak, 0);
  EXPECT_EQ(songs->prevPlayerId, holder->id);
  EXPECT_TRUE(TurnEnded(*holder)) << "the holder keeps the turn: his streak goes on";

  server().Room().turnIndex = static_cast<int>(room.turnIndices.size());  // no player there
  songs->Reset();
  EXPECT_EQ(songs->prevPlayerId, "");
}

}  // namespace
}  // namespace match::testing
