#include "gui/images/image_cache.h"

#include <utility>
#include <vector>

// `new` does not fail, which leaves uthash no reason to stop the program.
#define uthash_malloc(size) operator new(size)
#define uthash_free(block, size) operator delete(block)
#define uthash_fatal(message) __builtin_trap()
#include <uthash.h>

struct ImageCache::Entry {
  std::vector<uint8_t> key;
  kit::Bitmap bitmap;
  UT_hash_handle hh;  // uthash's macros know it by this name
};

ImageCache::~ImageCache() {
  Entry* entry = entries_;
  HASH_CLEAR(hh, entries_);
  while (entry != nullptr) delete std::exchange(entry, static_cast<Entry*>(entry->hh.next));
}

kit::Bitmap* ImageCache::Find(Key key) {
  Entry* entry = nullptr;
  HASH_FIND(hh, entries_, key.data(), key.size(), entry);
  return entry != nullptr ? &entry->bitmap : nullptr;
}

kit::Bitmap* ImageCache::Store(Key key, kit::Bitmap bitmap) {
  if (kit::Bitmap* held = Find(key)) {
    *held = std::move(bitmap);
    return held;
  }
  Entry* entry = new Entry{{key.begin(), key.end()}, std::move(bitmap), {}};
  HASH_ADD_KEYPTR(hh, entries_, entry->key.data(), entry->key.size(), entry);
  return &entry->bitmap;
}
