#include "kit/stream.h"

#include <algorithm>
#include <utility>

namespace kit {

std::span<const uint8_t> Stream::Contents() {
  if (contents_.empty() && Size() != 0) {
    PoolBuffer bytes = PoolBuffer::Zeroed(Size());
    if (!bytes.empty() && Rewind() && Read({bytes.data(), bytes.size()})) contents_ = std::move(bytes);
  }
  return {contents_.data(), contents_.size()};
}

MemoryStream::MemoryStream(PoolBuffer bytes) : owned_(std::move(bytes)), bytes_(owned_.data(), owned_.size()) {}

bool MemoryStream::Read(std::span<uint8_t> buffer) {
  const size_t start = position_;
  if (!Skip(buffer.size())) return false;
  std::ranges::copy(bytes_.subspan(start, buffer.size()), buffer.begin());
  return true;
}

bool MemoryStream::Skip(size_t count) {
  if (count > bytes_.size() - position_) return false;
  position_ += count;
  return true;
}

bool MemoryStream::Rewind() {
  position_ = 0;
  return true;
}

}  // namespace kit
