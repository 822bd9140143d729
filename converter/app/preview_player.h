#pragma once
// The audio preview of the main window, the same in both windows: Play
// plays the channel as the calculator will, Play original the notes of the
// chosen tracks, Stop ends either. The window calls follow() on a timer while
// a preview plays, and shows buttons() and lineMs().

#include <memory>

#include "app/audio_output.h"

namespace tonkari {

class Form1;

class PreviewPlayer {
 public:
  PreviewPlayer(Form1& form, std::unique_ptr<AudioOutput> output);
  ~PreviewPlayer();
  PreviewPlayer(const PreviewPlayer&) = delete;
  PreviewPlayer& operator=(const PreviewPlayer&) = delete;

  // Plays the channel, or with `original` the chosen tracks' notes, of the
  // window's roll (stopping what played before); tells the user through the
  // host why not when it cannot.
  void play(bool original);
  void stop();
  // Keeps up with the output: false once nothing plays (the preview ended,
  // or was stopped).
  bool follow();
  bool playing() const;

  // The preview's buttons that can be pressed now: Play and Play original
  // while no command runs and the roll holds what they play, Stop while a
  // preview plays.
  struct Buttons {
    bool play = false, playOriginal = false, stop = false;
    bool operator==(const Buttons&) const = default;
  };
  Buttons buttons() const;
  // Where the roll's position line stands (ms of the roll's clock): where
  // the preview plays; below 0 when nothing plays.
  double lineMs() const;

  AudioOutput& output() { return *output_; }

 private:
  Form1& form_;
  std::unique_ptr<AudioOutput> output_;
};

}  // namespace tonkari
