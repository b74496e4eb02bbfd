// Defaults that are picked by default store, or computed by an expression.
#pragma once

#include <vector>

#include "engine/setup_data/records.h"
#include "engine/variables/variable_cache.h"

// Writes one store's defaults into the cache, for every question on the page of `resetButton`.
EFI_STATUS SetPageDefaultsById(const QuestionRecord& resetButton, uint16_t storeId);

// The value as the question stores it; empty when there is no such expression or it fails.
std::vector<uint8_t> EvaluateDefaultExpression(const QuestionRecord& question);

enum class DefaultsKind { Standard, Manufacturing };
// Fills `values` from the store, then applies the defaults of the questions that other drivers store.
EFI_STATUS LoadConfigDefaults(ValueArray& values, DefaultsKind kind);
