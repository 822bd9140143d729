#include "app/preview_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio.h"
#include "testing/model_fixture.h"

namespace tonkari::testing {
namespace {

// An output like a sound card's: it takes samples into its buffer when it
// wants them, and the speaker plays them later.
class BufferedOutput : public AudioOutput {
 public:
  bool play(std::shared_ptr<const Audio> audio, int64_t from) override {
    audio_ = std::move(audio);
    reader_ = std::make_unique<AudioReader>(*audio_);
    reader_->seek(from);
    from_ = played_ = from;
    buffered_ = 0;
    return true;
  }
  void stop() override {
    reader_.reset();
    audio_.reset();
  }
  int64_t playedSamples() const override { return played_; }

  bool playing() const { return audio_ != nullptr; }
  int64_t from() const { return from_; }
  // The card takes up to `samples` more of the preview into its buffer.
  void take(size_t samples) {
    std::vector<int16_t> block(samples);
    buffered_ += static_cast<int64_t>(reader_->read(block));
  }
  bool everySampleTaken() const { return reader_->position() == audio_->length(); }
  // The speaker plays `samples` of the buffer.
  void sound(int64_t samples) {
    const int64_t played = std::min(samples, buffered_);
    played_ += played;
    buffered_ -= played;
  }
  int64_t buffered() const { return buffered_; }

 private:
  std::shared_ptr<const Audio> audio_;
  std::unique_ptr<AudioReader> reader_;
  int64_t from_ = 0, played_ = 0, buffered_ = 0;
};

class PreviewPlayerTest : public ModelTest {
 protected:
  PreviewPlayerTest() {
    auto owned = std::make_unique<BufferedOutput>();
    output = owned.get();
    player = std::make_unique<PreviewPlayer>(*form, std::move(owned));
    // A channel of a4 for 90 ms, c5 for 30 ms; a note under each.
    Channel channel;
    channel.add("_a4", 30);
    channel.add("_c5", 10);
    form->roll.channel = RunsOfChannel(channel, 3);
    form->roll.notes = {{0, 90, 69, 0, true}, {90, 120, 72, 0, true}};
    ++form->rollRevision;
  }

  BufferedOutput* output;
  std::unique_ptr<PreviewPlayer> player;
};

TEST_F(PreviewPlayerTest, StopsOnlyOnceTheOutputHasPlayedEverySample) {
  player->play(false);
  ASSERT_TRUE(output->playing());
  const int64_t length = SampleAt(120);
  // The card took the whole preview, and the speaker has yet to play what it holds.
  output->take(100'000);
  ASSERT_TRUE(output->everySampleTaken());
  ASSERT_EQ(output->buffered(), length);
  EXPECT_TRUE(player->follow());
  EXPECT_TRUE(player->buttons().stop);
  output->sound(length - 1);
  EXPECT_TRUE(player->follow());
  EXPECT_TRUE(player->playing());
  EXPECT_NEAR(player->lineMs(), 120, 0.1);
  output->sound(1);
  EXPECT_FALSE(player->follow());
  EXPECT_FALSE(player->playing() || player->buttons().stop || output->playing());
  EXPECT_EQ(player->lineMs(), -1);
}

TEST_F(PreviewPlayerTest, PlaysFromTheChosenStart) {
  struct Case {
    const char* what;
    double start;  // below 0: none chosen
    bool original;
    int64_t from;
  };
  for (const Case& c : {Case{"none chosen", -1, false, 0}, Case{"the channel", 40, false, SampleAt(40)},
                        Case{"the notes", 100, true, SampleAt(100)}, Case{"past the end", 500, false, 0}}) {
    SCOPED_TRACE(c.what);
    if (c.start >= 0) player->setStart(c.start);
    player->play(c.original);
    EXPECT_EQ(output->from(), c.from);
    EXPECT_NEAR(player->lineMs(), c.from * 1000.0 / Audio::kSampleRate, 1e-9);
    player->stop();
    // Stopped, the line shows where Play starts.
    EXPECT_EQ(player->lineMs(), c.start);
  }
  // A click before the start is the start; another roll starts at 0 again.
  player->setStart(-30);
  EXPECT_EQ(player->start(), 0.0);
  player->setStart(40);
  ++form->rollRevision;
  EXPECT_FALSE(player->start().has_value());
  EXPECT_EQ(player->lineMs(), -1);
  player->play(false);
  EXPECT_EQ(output->from(), 0);
}

TEST_F(PreviewPlayerTest, AnOutputThatStopsMovingEnds) {
  auto now = std::chrono::steady_clock::time_point{};
  player->clock = [&now] { return now; };
  player->play(false);
  output->take(1000);
  output->sound(500);
  now += std::chrono::seconds(1);
  EXPECT_TRUE(player->follow());
  now += PreviewPlayer::kStalled - std::chrono::milliseconds(1);
  EXPECT_TRUE(player->follow());  // it moved a second ago
  now += std::chrono::milliseconds(1);
  EXPECT_FALSE(player->follow());
  EXPECT_FALSE(output->playing());
}

TEST_F(PreviewPlayerTest, ButtonsFollowTheRollAndTheCommands) {
  EXPECT_EQ(player->buttons(), (PreviewPlayer::Buttons{true, true, false}));
  form->mnu_file.enabled = false;  // a command runs
  EXPECT_EQ(player->buttons(), (PreviewPlayer::Buttons{false, false, false}));
  form->mnu_file.enabled = true;
  form->roll.channel = {};
  EXPECT_EQ(player->buttons(), (PreviewPlayer::Buttons{false, true, false}));
  player->play(true);
  EXPECT_EQ(player->buttons(), (PreviewPlayer::Buttons{false, true, true}));
}

}  // namespace
}  // namespace tonkari::testing
