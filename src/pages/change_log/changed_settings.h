// Which settings differ from what they were when setup was entered, and their values as text.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/setup_data/records.h"

// Copies the variable cache as the values to compare with. Advanced Mode calls it once the cache is loaded.
void TakeEntryValueCache();

// A line "prompt [old]->[new]" for each, in page order.
std::vector<std::u16string> CollectChangedSettings();

// The prompts of the settings kept in these variables whose cached values differ from the stored ones, in page order.
std::vector<std::u16string> UnstoredSettingPrompts(std::span<const uint32_t> variables);

// A line "prompt [value]" for each setting that the user can change now, in page order.
std::vector<std::u16string> CollectSettingLines();

// The questions other than links that are neither hidden nor greyed now, in page order.
std::vector<QuestionRecord*> CollectChangeableQuestions();

// The pages from which all the board's settings can be reached.
std::vector<const PageRecord*> SettingsStartPages();

// Without the spaces around it.
std::u16string SettingPromptText(const QuestionRecord& question);
// The question's value in `variable`, such as CachedValue(question.variableIndex), without colour escapes. Nothing
// unless it is a string, a number, a one-of or a checkbox.
std::optional<std::u16string> ControlValueText(const QuestionRecord& question, ByteSpan variable);
