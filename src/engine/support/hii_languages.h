// The languages of each HII package list, kept between string reads: a screen reads hundreds of strings, and each read
// wants the list's languages and the best of them for the language asked. They are kept only while the database
// reports every change of a string package to us, and all are dropped at each change, as another driver may add,
// update or remove a package list at any time and the handle of a removed list may be given to a new one.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uefi/hii_database.h"

class PackageLanguages {
 public:
  explicit PackageLanguages(std::string list);

  const std::string& List() const { return list_; }  // ';'-separated, as the database gives it
  const std::vector<std::string>& Codes() const { return codes_; }
  // LibGetBestLanguage over the list, remembered for each set of candidates; null when none serves. Valid until the
  // next call.
  const std::string* Best(std::initializer_list<std::string_view> candidates);

 private:
  struct Choice {
    std::vector<std::string> candidates;
    std::optional<std::string> best;
  };

  std::string list_;
  std::vector<std::string> codes_;
  std::vector<Choice> choices_;
};

// From a success on, answers are kept; until then, and after the stop, each call asks the database again. The stop
// must come before the image goes, as the database then holds a function of ours.
EFI_STATUS WatchStringPackages();
void StopWatchingStringPackages();

// A package list's languages, for as long as this lives; none when the list has no strings or no longer exists. An
// event that interrupts a read and reads strings itself is given answers of its own, so that it changes nothing that
// the read holds.
class PackageLanguagesOf {
 public:
  explicit PackageLanguagesOf(EFI_HII_HANDLE handle);
  ~PackageLanguagesOf();
  PackageLanguagesOf(const PackageLanguagesOf&) = delete;
  PackageLanguagesOf& operator=(const PackageLanguagesOf&) = delete;

  explicit operator bool() const { return languages_ != nullptr; }
  PackageLanguages* operator->() const { return languages_; }

 private:
  bool holdsKept_ = false;
  std::optional<PackageLanguages> own_;
  PackageLanguages* languages_ = nullptr;
};
