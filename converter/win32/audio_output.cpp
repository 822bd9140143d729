#include "audio_output.h"

#include <windows.h>
#include <mmsystem.h>

#include <array>
#include <algorithm>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "engine/audio.h"

namespace tonkari::win32 {
namespace {

// Four blocks of about 190 ms each: the output never waits for the program,
// and Stop is heard at once.
constexpr size_t kBlockSamples = 8192;
constexpr size_t kBlocks = 4;

// The samples are made a block at a time, on a thread of their own, as the
// output hands the blocks back; a long song never sits whole in memory.
class WaveOutput : public AudioOutput {
 public:
  ~WaveOutput() override { stop(); }

  bool play(std::shared_ptr<const Audio> audio, int64_t from) override {
    stop();
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = Audio::kSampleRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = Audio::kSampleRate * 2;
    blockDone_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!blockDone_) return false;
    if (waveOutOpen(&device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(blockDone_), 0, CALLBACK_EVENT) !=
        MMSYSERR_NOERROR) {
      device_ = nullptr;
      CloseHandle(blockDone_);
      blockDone_ = nullptr;
      return false;
    }
    audio_ = std::move(audio);
    reader_ = std::make_unique<AudioReader>(*audio_);
    reader_->seek(from);
    from_ = reader_->position();
    stopping_ = false;
    for (Block& block : blocks_) {
      block.header = WAVEHDR{};
      block.header.lpData = reinterpret_cast<LPSTR>(block.samples.data());
      block.header.dwBufferLength = static_cast<DWORD>(block.samples.size() * sizeof(int16_t));
      waveOutPrepareHeader(device_, &block.header, sizeof(WAVEHDR));
      block.written = false;
    }
    feeder_ = std::thread([this] { feed(); });
    return true;
  }

  void stop() override {
    if (!device_) return;
    {
      std::lock_guard<std::mutex> lock(writing_);
      stopping_ = true;
      waveOutReset(device_);
    }
    SetEvent(blockDone_);
    feeder_.join();
    for (Block& block : blocks_) waveOutUnprepareHeader(device_, &block.header, sizeof(WAVEHDR));
    waveOutClose(device_);
    CloseHandle(blockDone_);
    device_ = nullptr;
    blockDone_ = nullptr;
    reader_.reset();
    audio_.reset();
  }

  // The output's position is the sample the speaker plays now.
  int64_t playedSamples() const override {
    if (!device_) return 0;
    MMTIME time{};
    time.wType = TIME_SAMPLES;
    if (waveOutGetPosition(device_, &time, sizeof(time)) != MMSYSERR_NOERROR || time.wType != TIME_SAMPLES) {
      return from_;
    }
    return std::min(audio_->length(), from_ + static_cast<int64_t>(time.u.sample));
  }

 private:
  struct Block {
    std::array<int16_t, kBlockSamples> samples{};
    WAVEHDR header{};
    bool written = false;
  };

  // Whether the output still holds a block (the driver sets WHDR_DONE from its thread).
  static bool Queued(const Block& block) {
    return block.written && !(reinterpret_cast<const volatile DWORD&>(block.header.dwFlags) & WHDR_DONE);
  }

  // Fills every block the output handed back, until the song ends and every
  // block has played, or until stop.
  void feed() {
    for (;;) {
      bool queued = false;
      for (Block& block : blocks_) {
        if (Queued(block)) {
          queued = true;
          continue;
        }
        std::lock_guard<std::mutex> lock(writing_);
        if (stopping_) continue;
        const size_t samples = reader_->read(std::span(block.samples));
        if (samples == 0) continue;
        block.header.dwBufferLength = static_cast<DWORD>(samples * sizeof(int16_t));
        block.header.dwFlags &= ~WHDR_DONE;
        block.written = waveOutWrite(device_, &block.header, sizeof(WAVEHDR)) == MMSYSERR_NOERROR;
        queued = queued || block.written;
      }
      if (!queued) break;
      WaitForSingleObject(blockDone_, 200);
    }
  }

  HWAVEOUT device_ = nullptr;
  HANDLE blockDone_ = nullptr;  // set by the output each time a block has played
  std::shared_ptr<const Audio> audio_;
  std::unique_ptr<AudioReader> reader_;
  std::array<Block, kBlocks> blocks_;
  std::thread feeder_;
  std::mutex writing_;  // Stop never meets a block being handed to the output
  bool stopping_ = false;
  int64_t from_ = 0;  // the sample playing started at
};

}  // namespace

std::unique_ptr<AudioOutput> MakeSystemAudioOutput() { return std::make_unique<WaveOutput>(); }

}  // namespace tonkari::win32
