#include "audio_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <algorithm>
#include <cstring>
#include <span>

#include "engine/audio.h"

namespace {

using tonkari::Audio;

// The silence played after a preview. The sink counts the samples it handed
// to the system, which plays them some 150 ms later: the last sample counts
// as heard once the silence after it has been handed on too.
constexpr int64_t kTailSamples = Audio::kSampleRate / 2;

// The samples of a preview from a chosen one, made a block at a time as the
// sink pulls them, then the silence after them.
class AudioSource : public QIODevice {
 public:
  AudioSource(std::shared_ptr<const Audio> audio, int64_t from) : audio_(std::move(audio)), reader_(*audio_) {
    reader_.seek(from);
    open(QIODevice::ReadOnly);
  }
  bool isSequential() const override { return true; }
  bool atEnd() const override { return reader_.position() >= audio_->length() && tail_ >= kTailSamples; }

 protected:
  qint64 readData(char* data, qint64 size) override {
    const std::span out(reinterpret_cast<int16_t*>(data), static_cast<size_t>(size) / sizeof(int16_t));
    size_t samples = reader_.read(out);
    const auto silence = static_cast<size_t>(std::min<int64_t>(kTailSamples - tail_, int64_t(out.size() - samples)));
    std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(samples), silence, int16_t{0});
    tail_ += static_cast<int64_t>(silence);
    samples += silence;
    return static_cast<qint64>(samples * sizeof(int16_t));
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  std::shared_ptr<const Audio> audio_;
  tonkari::AudioReader reader_;
  int64_t tail_ = 0;  // samples of silence made
};

class SinkOutput : public tonkari::AudioOutput {
 public:
  bool play(std::shared_ptr<const Audio> audio, int64_t from) override {
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return false;
    QAudioFormat format;
    format.setSampleRate(Audio::kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) return false;
    from_ = std::clamp<int64_t>(from, 0, audio->length());
    length_ = audio->length();
    source_ = std::make_unique<AudioSource>(std::move(audio), from_);
    sink_ = std::make_unique<QAudioSink>(device, format);
    sink_->start(source_.get());
    return sink_->error() == QAudio::NoError;
  }
  void stop() override {
    if (sink_) sink_->stop();
    sink_.reset();
    source_.reset();
  }
  int64_t playedSamples() const override {
    if (!sink_) return 0;
    const int64_t handed = from_ + sink_->processedUSecs() * Audio::kSampleRate / 1'000'000;
    if (handed >= length_ + kTailSamples) return length_;
    return std::max<int64_t>(0, std::min(handed, length_ - 1));
  }

 private:
  std::unique_ptr<AudioSource> source_;
  std::unique_ptr<QAudioSink> sink_;
  int64_t from_ = 0, length_ = 0;
};

}  // namespace

std::unique_ptr<tonkari::AudioOutput> MakeSystemAudioOutput() { return std::make_unique<SinkOutput>(); }
