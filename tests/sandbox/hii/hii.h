// The HII services, and the store of package lists that they share.
#pragma once

#include <algorithm>
#include <list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/uefi/hii_database.h"
#include "sandbox/bytes.h"

namespace sandbox {

// The texts of one language by id, as a map would hold them. They lie in one array by id, and the ids that have a text
// in a sorted list beside it, so that a package is made from them in a single pass that does not step over the gaps: a
// map of every string of every language cost the benchmarks more than setup did, and so did the gaps.
class StringTexts {
 public:
  std::u16string& operator[](EFI_STRING_ID id) {
    if (id >= texts_.size()) texts_.resize(id + 1);
    if (!texts_[id]) {
      texts_[id].emplace();
      ids_.insert(std::ranges::upper_bound(ids_, id), id);
    }
    return *texts_[id];
  }
  bool contains(EFI_STRING_ID id) const { return id < texts_.size() && texts_[id]; }
  const std::u16string& at(EFI_STRING_ID id) const { return texts_.at(id).value(); }

  // Visits the ids that have a text, in order, as (id, text).
  class Iterator {
   public:
    Iterator(const StringTexts& texts, size_t index) : texts_(&texts), index_(index) {}
    std::pair<EFI_STRING_ID, const std::u16string&> operator*() const {
      const EFI_STRING_ID id = texts_->ids_[index_];
      return {id, *texts_->texts_[id]};
    }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    const StringTexts* texts_;
    size_t index_;
  };
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, ids_.size()}; }

 private:
  std::vector<std::optional<std::u16string>> texts_;
  std::vector<EFI_STRING_ID> ids_;
};

struct StringTable {
  std::string languages;     // The primary one, then any secondary ones, separated by semicolons.
  StringTexts strings = {};  // a change of a table made before must go through Changed
  EFI_STRING_ID lastId = 0;
  mutable Bytes package = {};  // as last made, until the table changes
};

struct PackageList {
  EFI_GUID guid;
  EFI_HII_HANDLE handle;
  EFI_HANDLE driver;
  std::vector<Bytes> packages = {};  // All but the strings.
  std::vector<StringTable> stringTables = {};
};

void InstallHiiDatabase();
void InstallHiiString();
void InstallHiiFontAndImage();
void InstallHiiConfigRouting();

std::list<PackageList>& PackageLists();
PackageList* FindPackageList(EFI_HII_HANDLE handle);
EFI_STATUS NewPackageList(const void* list, EFI_HANDLE driver, EFI_HII_HANDLE* handle);
EFI_STATUS RemovePackageList(EFI_HII_HANDLE handle);
EFI_STATUS UpdatePackageList(EFI_HII_HANDLE handle, const void* update);
// The next new package list gets this handle, unless a list still has it.
void ReuseHiiHandle(EFI_HII_HANDLE handle);
size_t LanguageQueries();

uint8_t PackageType(std::span<const uint8_t> package);
Bytes MakePackage(uint8_t type, std::span<const uint8_t> body);
Bytes MakePackageList(const EFI_GUID& guid, const std::vector<Bytes>& packages);
StringTable ParseStringPackage(std::span<const uint8_t> package);
Bytes MakeStringPackage(const StringTable& table);
// The same, kept in the table until it changes.
const Bytes& StringPackageOf(const StringTable& table);
StringTable& Changed(StringTable& table);

}  // namespace sandbox
