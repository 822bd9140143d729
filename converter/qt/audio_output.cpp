#include "audio_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <span>

#include "engine/audio.h"

namespace {

// The samples of a preview, made a block at a time as the sink pulls them.
class AudioSource : public QIODevice {
 public:
  explicit AudioSource(std::shared_ptr<const tonkari::Audio> audio) : audio_(std::move(audio)), reader_(*audio_) {
    open(QIODevice::ReadOnly);
  }
  bool isSequential() const override { return true; }
  bool atEnd() const override { return reader_.position() >= audio_->length(); }

 protected:
  qint64 readData(char* data, qint64 size) override {
    const size_t samples = static_cast<size_t>(size) / sizeof(int16_t);
    return static_cast<qint64>(reader_.read(std::span(reinterpret_cast<int16_t*>(data), samples)) * sizeof(int16_t));
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  std::shared_ptr<const tonkari::Audio> audio_;
  tonkari::AudioReader reader_;
};

class SinkOutput : public tonkari::AudioOutput {
 public:
  bool play(std::shared_ptr<const tonkari::Audio> audio) override {
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return false;
    QAudioFormat format;
    format.setSampleRate(tonkari::Audio::kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) return false;
    source_ = std::make_unique<AudioSource>(std::move(audio));
    sink_ = std::make_unique<QAudioSink>(device, format);
    sink_->start(source_.get());
    return sink_->error() == QAudio::NoError;
  }
  void stop() override {
    if (sink_) sink_->stop();
    sink_.reset();
    source_.reset();
  }
  bool playing() const override {
    return sink_ && source_ && !(source_->atEnd() && sink_->state() == QAudio::IdleState) &&
           sink_->state() != QAudio::StoppedState;
  }
  double positionMs() const override { return sink_ ? sink_->processedUSecs() / 1000.0 : 0; }

 private:
  std::unique_ptr<AudioSource> source_;
  std::unique_ptr<QAudioSink> sink_;
};

}  // namespace

std::unique_ptr<tonkari::AudioOutput> MakeSystemAudioOutput() { return std::make_unique<SinkOutput>(); }
