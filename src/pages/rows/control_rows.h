// The rows of a form: a group for each question, holding its prompt and its value.
#pragma once

#include "engine/setup_data/records.h"
#include "pages/menu/menu_node.h"

// What the nodes of one row share. It lives as long as any of their handlers may still run.
struct ControlRow : RefCounted {
  explicit ControlRow(QuestionRecord& source) : source(source) {}

  std::u16string Prompt() const;
  std::u16string Help() const;

  // The engine's record; for an entry of a list, the question that stands for the whole list.
  QuestionRecord& source;
  // An entry of a list has a question of its own, a position and, often, texts that no form holds.
  std::optional<QuestionRecord> entry;
  uint16_t entryIndex = 0;
  std::function<std::u16string()> entryPrompt;
  std::function<std::u16string()> entryHelp;

  QuestionRecord& Question() { return entry ? *entry : source; }
  const QuestionRecord& Question() const { return entry ? *entry : source; }
};

// Appends the question's row or, when it stands for a list, a row for each entry.
void AppendQuestionRows(MenuNode& list, QuestionRecord& question);
void BuildControlRowNodes(MenuNode& list, const Ref<ControlRow>& row);

// Marks those nodes of the row whose state or value is no longer what they show.
void UpdateNodeCondition(MenuNode& row);
void UpdateChildConditions(MenuNode& list);
