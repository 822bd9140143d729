#include "output/channel_emitter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/word_table.h"

namespace tonkari {
namespace {

// Texts made once and appended many times. A text of at most kWide bytes is
// appended by a copy of kWide bytes, which costs less than one of its exact
// length; the bytes past it are written over by the next text or left past
// the end.
class Pieces {
 public:
  static constexpr size_t kWide = 16;

  // Where a piece lies in text_.
  struct Span {
    size_t offset;
    size_t size;
  };

  void add(std::string_view before, std::string_view text, std::string_view after) {
    spans_.push_back({text_.size(), before.size() + text.size() + after.size()});
    (text_ += before) += text;
    text_ += after;
    widest_ = std::max(widest_, std::max(spans_.back().size, kWide));
  }
  // The most bytes that one append writes.
  size_t widest() const { return widest_; }
  // Call once all are added, before any append.
  void seal() { text_.append(kWide, '\0'); }

  // The pieces as they are appended: a plain view that the pair loops keep
  // in registers.
  struct View {
    const char* text;
    const Span* spans;
    bool empty(size_t piece) const { return spans[piece].size == 0; }
    char* put(char* at, size_t piece) const {
      const auto [offset, size] = spans[piece];
      if (size <= kWide) {
        std::memcpy(at, text + offset, kWide);
      } else {
        std::memcpy(at, text + offset, size);
      }
      return at + size;
    }
  };
  View view() const { return {text_.data(), spans_.data()}; }

 private:
  std::string text_;
  std::vector<Span> spans_;
  size_t widest_ = 0;
};

// The head of each note name's pairs, by the name's index: `before`, the
// name, a comma; an empty piece for an empty name, whose pairs are left out.
Pieces NameHeads(const Channel& channel, std::string_view before) {
  Pieces heads;
  for (const std::string& name : channel.names) {
    if (name.empty()) {
      heads.add({}, {}, {});
    } else {
      heads.add(before, name, ",");
    }
  }
  heads.seal();
  return heads;
}

// The decimal text of each duration 0 to 255, then `after`.
Pieces DurationTails(std::string_view after) {
  Pieces tails;
  for (int duration = 0; duration < 256; ++duration) tails.add({}, std::to_string(duration), after);
  tails.seal();
  return tails;
}

// Writes the pairs in batches that fill the writer in place: `write(pair,
// at)` writes at most `most` bytes for one pair and gives where it ended.
template <class Write>
void WritePairs(const Channel& channel, size_t most, BlockWriter& out, Write write) {
  const size_t batch = std::max<size_t>(1, BlockWriter::kFillRoom / most);
  const ChannelPair* pair = channel.pairs.data();
  const ChannelPair* const end = pair + channel.pairs.size();
  while (pair != end) {
    const ChannelPair* const last = pair + std::min<size_t>(batch, static_cast<size_t>(end - pair));
    out.fill(batch * most, [&](char* at) {
      for (; pair != last; ++pair) at = write(*pair, at);
      return at;
    });
  }
}

}  // namespace

void EmitAsmChannel(const ChannelSource& source, BlockWriter& out) {
  out.line({";Tempo for this channel: ", source.tempo});
  out.line({"channel:"});
  const Pieces heads = NameHeads(source.channel, "\tdc.b\t");
  const Pieces tails = DurationTails("\r\n");
  const Pieces::View head = heads.view();
  const Pieces::View tail = tails.view();
  WritePairs(source.channel, heads.widest() + tails.widest(), out, [=](ChannelPair pair, char* at) {
    if (head.empty(pair.note)) return at;
    return tail.put(head.put(at, pair.note), static_cast<size_t>(pair.duration));
  });
  out.line({"\tdc.b\t255"});
}

std::string EmitAsmChannel(const ChannelSource& source) {
  return CollectText([&](BlockWriter& out) { EmitAsmChannel(source, out); });
}

void EmitCChannel(const ChannelSource& source, BlockWriter& out) {
  constexpr int kPairsPerLine = 10;
  out.line({"//Tempo for this channel: ", source.tempo});
  out.line({"unsigned char channel[] = {"});
  const Pieces heads = NameHeads(source.channel, {});
  const Pieces tails = DurationTails(",");
  const Pieces::View head = heads.view();
  const Pieces::View tail = tails.view();
  int count = 0;  // pairs on the line being written
  // A pair may also write the tab before it and the CR LF after it.
  WritePairs(source.channel, heads.widest() + tails.widest() + 3, out, [&](ChannelPair pair, char* at) {
    if (head.empty(pair.note)) return at;
    if (count == 0) *at++ = '\t';
    at = tail.put(head.put(at, pair.note), static_cast<size_t>(pair.duration));
    if (++count == kPairsPerLine) {
      *at++ = '\r';
      *at++ = '\n';
      count = 0;
    }
    return at;
  });
  if (count > 0) out.add("\r\n");
  out.line({"\t255};"});
}

std::string EmitCChannel(const ChannelSource& source) {
  return CollectText([&](BlockWriter& out) { EmitCChannel(source, out); });
}

const ChannelFormatInfo& InfoOf(ChannelFormat format) {
  return EntryWith(kChannelFormats, &ChannelFormatInfo::format, format);
}

std::optional<ChannelFormat> ChannelFormatNamed(std::string_view word) {
  const ChannelFormatInfo* info = EntryNamed(kChannelFormats, word);
  // EntryNamed gives null for an unknown word, which becomes an empty optional.
  return info ? std::optional<ChannelFormat>(info->format) : std::nullopt;
}

std::string ChannelFormatWords() { return WordsOf(kChannelFormats); }

std::string SaveFilter() {
  std::string filter;
  // An entry already holds its own caption and pattern with a bar between, so one more bar joins
  // it to the next.
  for (const ChannelFormatInfo& info : kChannelFormats) filter += std::string(info.filter) + "|";
  return filter + "All files (*.*)|*.*";
}

}  // namespace tonkari
