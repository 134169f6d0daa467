// A fixed-length byte array held by reference: copies of a ByteArray name the same bytes, the way buffers
// adopt a caller's array and share it with the buffers made over it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

namespace Velmora::Serialization {

class ByteArray {
 public:
  // The one shared empty array; it has no bytes to change.
  ByteArray() noexcept : data_(EmptyStorage()), size_(0) {}
  ByteArray(const ByteArray&) = default;
  ByteArray& operator=(const ByteArray&) = default;
  // A moved-from array is the shared empty one, never a view of storage it no longer owns.
  ByteArray(ByteArray&& other) noexcept
      : owner_(std::move(other.owner_)),
        data_(std::exchange(other.data_, EmptyStorage())),
        size_(std::exchange(other.size_, 0)) {}
  ByteArray& operator=(ByteArray&& other) noexcept {
    ByteArray taken(std::move(other));
    std::swap(owner_, taken.owner_);
    std::swap(data_, taken.data_);
    std::swap(size_, taken.size_);
    return *this;
  }

  // A new zero-filled array; the shared empty array for a length of 0 or less.
  static ByteArray Allocate(int32_t length);
  // A new array holding a copy of the bytes (the shared empty array when there are none).
  static ByteArray CopyOf(std::span<const uint8_t> bytes);
  static ByteArray CopyOf(std::string_view bytes) {
    return CopyOf(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  }

  uint8_t* data() const noexcept { return data_; }
  int32_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  std::span<uint8_t> span() const noexcept { return {data_, static_cast<size_t>(size_)}; }
  std::string_view view() const noexcept {
    return {reinterpret_cast<const char*>(data_), static_cast<size_t>(size_)};
  }

  // True when both name the same array (not merely equal contents).
  bool SameArray(const ByteArray& other) const noexcept { return data_ == other.data_; }
  bool IsSharedEmpty() const noexcept { return data_ == EmptyStorage(); }

 private:
  ByteArray(std::shared_ptr<uint8_t[]> owner, int32_t size) noexcept
      : owner_(std::move(owner)), data_(owner_.get()), size_(size) {}
  static uint8_t* EmptyStorage() noexcept {
    static uint8_t storage[1] = {0};
    return storage;
  }

  std::shared_ptr<uint8_t[]> owner_;  // none for the shared empty array
  uint8_t* data_;
  int32_t size_;
};

}  // namespace Velmora::Serialization
