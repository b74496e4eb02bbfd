// Turns the opcodes of one form into question records.
#pragma once

#include <vector>

#include "engine/forms/varstores.h"

// A form whose page has no index yet.
struct ParsedForm {
  PageRecord page;
  std::vector<QuestionRecord> questions;
};

// `parsed.page` has its handle and flags. `formSetCondition` is the outermost condition around the form, if any.
void ParseFormOpcodes(const IfrOp* form, const IfrOp* formSetCondition, const FormSetRecord& formSet,
                      VarStoreMap& varStores, ParsedForm& parsed);
