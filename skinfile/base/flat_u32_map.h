// A hash map from 32-bit keys to values, for the property map and the class accessors'
// caches: open addressing with linear probing in one flat array, at most half full, so a
// lookup is a multiply, a shift and usually one comparison. Entries are never removed
// one by one (the schema only adds, replaces, or clears everything).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <class V>
class FlatU32Map {
 public:
  FlatU32Map() { MakeEmptySlots(kMinCapacity); }

  // The value under key, or null.
  V* Find(uint32_t key) {
    return const_cast<V*>(static_cast<const FlatU32Map*>(this)->Find(key));
  }
  const V* Find(uint32_t key) const {
    if (key == 0) return hasZero_ ? &zeroValue_ : nullptr;
    for (size_t i = Home(key);; i = (i + 1) & mask_) {
      const uint32_t k = keys_[i];
      if (k == key) return &values_[i];
      if (k == 0) return nullptr;
    }
  }

  // The value under key; a new key gets a value-initialised V.
  V& FindOrInsert(uint32_t key) {
    if (key == 0) {
      if (!hasZero_) {
        hasZero_ = true;
        zeroValue_ = V();
        ++size_;
      }
      return zeroValue_;
    }
    if ((used_ + 1) * 2 > keys_.size()) Rehash(keys_.size() * 2);
    size_t i = Home(key);
    while (keys_[i] != 0 && keys_[i] != key) i = (i + 1) & mask_;
    if (keys_[i] == 0) {
      keys_[i] = key;
      values_[i] = V();
      ++used_;
      ++size_;
    }
    return values_[i];
  }

  size_t Size() const { return size_; }

  // Drops every entry and shrinks back to the smallest table.
  void Clear() {
    hasZero_ = false;
    zeroValue_ = V();
    size_ = used_ = 0;
    MakeEmptySlots(kMinCapacity);
  }

  // f(key, value) for every entry, in no particular order.
  template <class F>
  void ForEach(F&& f) const {
    if (hasZero_) f(uint32_t(0), zeroValue_);
    for (size_t i = 0; i < keys_.size(); ++i) {
      if (keys_[i] != 0) f(keys_[i], values_[i]);
    }
  }

 private:
  static constexpr size_t kMinCapacity = 256;

  // Fibonacci hashing: the multiply spreads the key's bit fields over the top bits.
  size_t Home(uint32_t key) const { return size_t((key * 0x9E3779B9u) >> shift_); }

  // Replaces the slots by `capacity` free ones (a power of two); what they held is gone.
  void MakeEmptySlots(size_t capacity) {
    keys_ = std::vector<uint32_t>(capacity, 0);
    values_ = std::vector<V>(capacity);
    mask_ = capacity - 1;
    shift_ = 32;
    for (size_t c = capacity; c > 1; c >>= 1) --shift_;
  }

  // Moves every entry into a table of `capacity` slots.
  void Rehash(size_t capacity) {
    std::vector<uint32_t> oldKeys = std::move(keys_);
    std::vector<V> oldValues = std::move(values_);
    MakeEmptySlots(capacity);
    for (size_t j = 0; j < oldKeys.size(); ++j) {
      if (oldKeys[j] == 0) continue;
      size_t i = Home(oldKeys[j]);
      while (keys_[i] != 0) i = (i + 1) & mask_;
      keys_[i] = oldKeys[j];
      values_[i] = std::move(oldValues[j]);
    }
  }

  // Key 0 marks a free slot, so an entry under key 0 is kept apart.
  std::vector<uint32_t> keys_;
  std::vector<V> values_;
  size_t mask_ = 0;
  unsigned shift_ = 32;
  size_t used_ = 0;  // occupied slots
  size_t size_ = 0;  // entries, key 0 included
  bool hasZero_ = false;
  V zeroValue_{};
};
