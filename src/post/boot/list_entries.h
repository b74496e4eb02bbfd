// What both front ends need to turn a question that stands for a list into its entries, and to act on one.
#pragma once

#include <optional>
#include <string_view>

#include "engine/setup_data/records.h"
#include "platform/byte_writer.h"

// Tells the list's driver, when it asks for that, that its entries are about to be read.
void AnnounceListing(const QuestionRecord& listQuestion, const SpecialControl& control);
uint16_t CountListEntries(uint32_t listVariable);
// What the entries of a list of this kind are made from besides their count, as the owners of the list hold it now: the
// same bytes make the same entries. Texts that an entry reads again whenever it is shown are left out.
void WriteListSources(ByteWriter& sources, SpecialKind kind);

// An entry of the list of other drivers' forms, which names the form and whose callback it leads to.
struct FormListEntry {
  EFI_HII_HANDLE hiiHandle;
  uint16_t promptId;
  uint16_t helpId;
};
// Nothing beyond the end of the list.
std::optional<FormListEntry> ReadFormListEntry(uint16_t index);
// A copy with its own IFR, options included, whose condition compares with `key`.
std::optional<QuestionRecord> CopyForListEntry(const QuestionRecord& source, uint16_t key);
// Gives a one-of entry the choices of its kind of list.
void BuildListEntryOptions(QuestionRecord& question, SpecialKind kind, uint16_t index);

// The action of the kinds that neither boot nor leave setup. May give the question a new target page.
void RunListEntryAction(QuestionRecord& question, SpecialKind kind, uint16_t key);
// Tries the '|'-separated paths on every volume until one starts.
EFI_STATUS BootFirstFilePath(std::u16string_view paths);
