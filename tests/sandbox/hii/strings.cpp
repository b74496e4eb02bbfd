/*
 * Serves the strings of package lists by language and id, and converts string tables from and to
 * their binary package form. The protocol functions look up a list by handle, then a table by
 * language, and read or change its texts. Parsing and making a package both track a running id, so
 * ids without a text are stored as skips. Each table caches its finished package, and a change has
 * to drop that cache through Changed before the next export.
 */
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/uefi/hii_string.h"
#include "sandbox/firmware/memory.h"
#include "sandbox/firmware/protocols.h"
#include "sandbox/hii/hii.h"
#include "sandbox/host/fail.h"
#include "sandbox/host/service.h"

namespace sandbox {
namespace {

enum Block : uint8_t { END = 0x00, UCS2 = 0x14, DUPLICATE = 0x20, SKIP2 = 0x21, SKIP1 = 0x22 };

// After the package header, and followed by the languages.
struct [[gnu::packed]] StringHeader {
  // Both offsets count from the start of the package, its general header included.
  uint32_t headerSize;
  uint32_t blocksOffset;
  char16_t languageWindow[16];
  EFI_STRING_ID languageName;
};
constexpr size_t LANGUAGES_AT = sizeof(EFI_HII_PACKAGE_HEADER) + sizeof(StringHeader);

EFI_HII_STRING_PROTOCOL protocol;
size_t languageQueries = 0;

// Without a semicolon find gives npos, and substr then returns the whole string.
std::string PrimaryLanguage(const StringTable& table) { return table.languages.substr(0, table.languages.find(';')); }

// "en" finds a package in "en-US".
StringTable* FindTable(PackageList& list, const char* language) {
  for (StringTable& table : list.stringTables) {
    // Compares only as many characters as were asked for, ignoring case, and the first match wins.
    // The comparison starts at the primary language, so "fr" does not find "en-US;fr".
    if (strncasecmp(table.languages.c_str(), language, std::strlen(language)) == 0) return &table;
  }
  return nullptr;
}

// The new id is the same in every language; in the others its text is empty.
EFI_STATUS NewString(EFI_HII_HANDLE handle, EFI_STRING_ID* id, const char* language, const char16_t*,
                     const char16_t* text, const void*) {
  if (!id || !language || !text || !handle) return EFI_INVALID_PARAMETER;
  PackageList* list = FindPackageList(handle);
  if (!list) return EFI_NOT_FOUND;
  // A new table starts at id 1, which the package header gives as the language name, so the first
  // id handed out in an empty list is 2.
  if (!FindTable(*list, language)) list->stringTables.push_back({language, {}, 1});
  // The list has at least one table by now, so there is a maximum to dereference.
  const EFI_STRING_ID last = std::ranges::max_element(list->stringTables, {}, &StringTable::lastId)->lastId;
  // One more would wrap to 0, which GetString and SetString reject as an id.
  if (last == UINT16_MAX) return EFI_OUT_OF_RESOURCES;
  *id = last + 1;
  // Tables that lag behind catch up: with last ids 5 and 3 both go to 6, and in the second table 4
  // and 5 stay without a text.
  for (StringTable& table : list->stringTables) Changed(table).strings[table.lastId = *id] = u"";
  // The loop has just dropped every cached package, so this change needs no further call of
  // Changed.
  FindTable(*list, language)->strings[*id] = text;
  return EFI_SUCCESS;
}

EFI_STATUS GetString(const char* language, EFI_HII_HANDLE handle, EFI_STRING_ID id, char16_t* text, size_t* size,
                     void** fontInfo) {
  // A null text is accepted with a size of 0, which lets a caller ask for the size first.
  if (!language || id == 0 || !size || !handle || (*size && !text)) return EFI_INVALID_PARAMETER;
  PackageList* list = FindPackageList(handle);
  if (!list) return EFI_NOT_FOUND;
  if (fontInfo) *fontInfo = nullptr;
  const StringTable* table = FindTable(*list, language);
  if (table && table->strings.contains(id)) return FillBuffer(Terminated(table->strings.at(id)), size, text);
  const auto hasId = [id](const StringTable& other) { return other.strings.contains(id); };
  // Tells an id that exists only in other languages from one that no table has.
  return std::ranges::any_of(list->stringTables, hasId) ? EFI_INVALID_LANGUAGE : EFI_NOT_FOUND;
}

EFI_STATUS SetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language, const char16_t* text, const void*) {
  if (!language || id == 0 || !text || !handle) return EFI_INVALID_PARAMETER;
  PackageList* list = FindPackageList(handle);
  StringTable* table = list ? FindTable(*list, language) : nullptr;
  // New ids come only from NewString, but an id in a gap below lastId is accepted and gains a
  // text.
  if (!table || id > table->lastId) return EFI_NOT_FOUND;
  Changed(*table).strings[id] = text;
  return EFI_SUCCESS;
}

EFI_STATUS GetLanguages(EFI_HII_HANDLE handle, char* buffer, size_t* size) {
  // Counted before the checks, so rejected calls count too.
  ++languageQueries;
  if (!size || !handle || (*size && !buffer)) return EFI_INVALID_PARAMETER;
  const PackageList* list = FindPackageList(handle);
  if (!list || list->stringTables.empty()) return EFI_NOT_FOUND;
  std::string languages;
  for (const StringTable& table : list->stringTables) languages += table.languages + ';';
  // The last semicolon becomes the terminator: "en-US;fr;" turns into "en-US;fr". The check for
  // empty tables ensures there is a character to replace.
  languages.back() = '\0';
  return FillBuffer(languages, size, buffer);
}

EFI_STATUS GetSecondaryLanguages(EFI_HII_HANDLE handle, const char* primary, char* buffer, size_t* size) {
  if (!size || !handle || !primary || (*size && !buffer)) return EFI_INVALID_PARAMETER;
  PackageList* list = FindPackageList(handle);
  if (!list) return EFI_NOT_FOUND;
  const StringTable* table = FindTable(*list, primary);
  // Skips the primary language and its semicolon: for "en-US;fr" start is 6. For "en-US" alone it
  // is also 6, past the size of 5, which means there are no secondary languages.
  const size_t start = table ? PrimaryLanguage(*table).size() + 1 : 0;
  if (!table || start > table->languages.size()) return EFI_INVALID_LANGUAGE;
  return FillBuffer(table->languages.substr(start) + '\0', size, buffer);
}

}  // namespace

void InstallHiiString() {
  languageQueries = 0;
  BindWithoutSelf<NewString>(protocol.NewString);
  BindWithoutSelf<GetString>(protocol.GetString);
  BindWithoutSelf<SetString>(protocol.SetString);
  BindWithoutSelf<GetLanguages>(protocol.GetLanguages);
  BindWithoutSelf<GetSecondaryLanguages>(protocol.GetSecondaryLanguages);
  Install(nullptr, protocol.GUID, &protocol);
}

size_t LanguageQueries() { return languageQueries; }

// An overrun is left to ASan.
StringTable ParseStringPackage(std::span<const uint8_t> package) {
  StringTable table{reinterpret_cast<const char*>(&package[LANGUAGES_AT])};
  const uint8_t* at = package.data() + Load<StringHeader>(&package[sizeof(EFI_HII_PACKAGE_HEADER)]).blocksOffset;
  // Reads the word at the old position and moves on by two bytes.
  const auto takeWord = [&] { return Load<uint16_t>(std::exchange(at, at + sizeof(uint16_t))); };
  for (;;) {
    switch (const uint8_t block = *at++) {
      case END: return table;
      // A skip advances the id without storing a text: after id 2, a skip of 3 makes the next text
      // id 6.
      case SKIP1: table.lastId += *at++; break;
      case SKIP2: table.lastId += takeWord(); break;
      case DUPLICATE: {
        // Copied first: giving the new id its place may move the text that it repeats.
        std::u16string text = table.strings[takeWord()];
        table.strings[++table.lastId] = std::move(text);
        break;
      }
      case UCS2:
        // Indexing creates the entry before any character is read, so an empty text still counts
        // as present.
        for (std::u16string& text = table.strings[++table.lastId]; const char16_t c = takeWord();) text += c;
        break;
      default: Fail("string blocks of type 0x%02X are not supported", block);
    }
  }
}

Bytes MakeStringPackage(const StringTable& table) { return StringPackageOf(table); }

// Every export of the list needs the package, so it is made once for each state of the table, in place: sized first,
// then written through a pointer, as a table changes between the exports of a page being built.
const Bytes& StringPackageOf(const StringTable& table) {
  // An empty package means there is none yet; a finished one holds at least its headers.
  Bytes& package = table.package;
  if (!package.empty()) return package;
  constexpr size_t GAP_SIZE = 1 + sizeof(uint16_t);
  const auto headerSize = static_cast<uint32_t>(LANGUAGES_AT + table.languages.size() + 1);
  size_t size = headerSize + 1;
  // The same in both passes, also for a package that gave a text to id 0.
  EFI_STRING_ID previous = 0;
  // Counts the ids skipped: 2 followed by 5 gives 2. For a first id of 0 it wraps to 65535, and
  // the parser's 16-bit id wraps back to 0 in the same way.
  const auto gapBefore = [&previous](EFI_STRING_ID id) -> uint16_t { return id - std::exchange(previous, id) - 1; };
  for (const auto& [id, text] : table.strings) {
    if (gapBefore(id) != 0) size += GAP_SIZE;
    size += 1 + (text.size() + 1) * sizeof(char16_t);
  }
  package.resize(size);
  // The write position lives inside the lambda, so putBlock must capture it by reference to share
  // that position.
  auto put = [at = package.data()](const void* bytes, size_t count) mutable {
    at = static_cast<uint8_t*>(std::memcpy(at, bytes, count)) + count;
  };
  const auto putBlock = [&put](uint8_t block) { put(&block, sizeof block); };
  const EFI_HII_PACKAGE_HEADER header = {static_cast<uint32_t>(size), EFI_HII_PACKAGE_STRINGS};
  put(&header, sizeof header);
  const StringHeader strings = {headerSize, headerSize, {}, 1};
  put(&strings, sizeof strings);
  put(table.languages.c_str(), table.languages.size() + 1);
  // Otherwise the first gap would be measured from the last id of the sizing pass.
  previous = 0;
  for (const auto& [id, text] : table.strings) {
    if (const uint16_t gap = gapBefore(id)) {
      putBlock(SKIP2);
      put(&gap, sizeof gap);
    }
    putBlock(UCS2);
    put(text.c_str(), (text.size() + 1) * sizeof(char16_t));
  }
  putBlock(END);
  return package;
}

// Needed again for every change, as an export in between stores a new package.
StringTable& Changed(StringTable& table) {
  table.package = Bytes();
  return table;
}

}  // namespace sandbox
