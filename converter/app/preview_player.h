#pragma once
// The audio preview of the main window, the same in both windows: Play
// plays the channel as the calculator will, Play original the notes of the
// chosen tracks, Stop ends either; both start where a click on the roll
// chose. The window calls follow() on a timer while a preview plays, and
// shows buttons() and lineMs().

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "app/audio_output.h"

namespace tonkari {

class Form1;

// What the preview's buttons do, as their tooltips say it.
struct PreviewTips {
  static constexpr const char* kPlay =
      "Plays the channel as the calculator will: a square wave per note, from where you clicked on the roll.";
  static constexpr const char* kPlayOriginal =
      "Plays the notes of the chosen tracks, to compare, from where you clicked on the roll.";
  static constexpr const char* kStop = "Stops playing.";
  static constexpr const char* kZoomOut = "Shows more of the song (Ctrl + wheel).";
  static constexpr const char* kZoomIn = "Shows the notes larger (Ctrl + wheel).";
};

class PreviewPlayer {
 public:
  PreviewPlayer(Form1& form, std::unique_ptr<AudioOutput> output);
  ~PreviewPlayer();
  PreviewPlayer(const PreviewPlayer&) = delete;
  PreviewPlayer& operator=(const PreviewPlayer&) = delete;

  // Plays the channel, or with `original` the chosen tracks' notes, of the
  // window's roll (stopping what played before), from the chosen start, or
  // from the beginning when the start lies past its end; tells the user
  // through the host why not when it cannot.
  void play(bool original);
  void stop();
  // Keeps up with the output: false once nothing plays, that is after Stop,
  // once the output has played the last sample, or when it has not moved
  // for kStalled (a lost device).
  bool follow();
  bool playing() const { return audio_ != nullptr; }

  // Where Play starts: ms of the roll's clock (a click on the roll), from 0.
  // It holds for the roll it was chosen on; another roll starts at 0.
  void setStart(double ms);
  std::optional<double> start() const;

  // The preview's buttons that can be pressed now: Play and Play original
  // while no command runs and the roll holds what they play, Stop while a
  // preview plays.
  struct Buttons {
    bool play = false, playOriginal = false, stop = false;
    bool operator==(const Buttons&) const = default;
  };
  Buttons buttons() const;
  // Where the roll's position line stands (ms of the roll's clock): where
  // the preview plays, else the chosen start; below 0 for none.
  double lineMs() const;

  AudioOutput& output() const { return *output_; }

  static constexpr std::chrono::seconds kStalled{2};
  // The clock that times a stalled output (a test's own).
  std::function<std::chrono::steady_clock::time_point()> clock = [] { return std::chrono::steady_clock::now(); };

 private:
  Form1& form_;
  std::unique_ptr<AudioOutput> output_;
  std::shared_ptr<const Audio> audio_;  // what plays; null when nothing does
  int64_t lastPlayed_ = 0;
  std::chrono::steady_clock::time_point lastMoved_;
  double startMs_ = 0;
  int startRevision_ = -1;  // the roll revision the start was chosen on
};

}  // namespace tonkari
