/*
 * Keeps the UEFI variables in one list, which the firmware reaches through the runtime services
 * and the test through Nvram. SetVariable logs each write that it accepts for processing, applies
 * a failure that the test has ordered, and otherwise leaves the rules to Store. Nvram::Set and
 * Delete change the list directly, so they are neither logged nor checked and work on protected
 * names too. The list outlasts a session; InitVariables starts a new session and drops the
 * volatile variables.
 */
#include "sandbox/nvram.h"

#include <algorithm>

#include "sandbox/firmware/memory.h"
#include "sandbox/firmware/runtime.h"
#include "sandbox/host/scheduler.h"
#include "sandbox/host/service.h"

namespace sandbox {
namespace {

constexpr size_t MAX_VARIABLE_SIZE = 0x8400;
constexpr size_t STORE_SIZE = 256 << 10;

struct Faults {
  // 0 matches no write, as a write is logged before its number is compared.
  size_t failingWrite = 0;  // Counted like the list of writes, from 1.
  std::u16string failingName;
  EFI_STATUS status = EFI_SUCCESS;
  size_t lastWrite = 0;
};

struct Session {
  std::vector<Variable> writes, reads;
  size_t readCalls = 0;
  // Views are enough here, since the names come from the string literals in AddStockVariables.
  std::vector<std::u16string_view> protectedGlobals;
  Faults faults;
} session;

std::vector<Variable> variables;

auto Locate(std::vector<Variable>& list, std::u16string_view name, const EFI_GUID& guid) {
  return std::ranges::find_if(list, [&](const Variable& entry) { return entry.guid == guid && entry.name == name; });
}

EFI_STATUS GetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes, size_t* size, void* data) {
  if (!name || !guid || !size) return EFI_INVALID_PARAMETER;
  ++session.readCalls;
  // One entry for each variable asked for, even if it does not exist or is read again; readCalls
  // counts the repeats.
  if (Locate(session.reads, name, *guid) == session.reads.end()) session.reads.push_back({name, *guid, 0, {}});
  const auto variable = Locate(variables, name, *guid);
  if (variable == variables.end()) return EFI_NOT_FOUND;
  if (attributes) *attributes = variable->attributes;
  return FillBuffer(variable->data, size, data);
}

EFI_STATUS GetNextVariableName(size_t* size, char16_t* name, EFI_GUID* guid) {
  if (!size || !name || !guid) return EFI_INVALID_PARAMETER;
  auto next = variables.begin();
  if (*name) {
    next = Locate(variables, name, *guid);
    if (next++ == variables.end()) return EFI_INVALID_PARAMETER;
  }
  if (next == variables.end()) return EFI_NOT_FOUND;
  // The GUID is changed only on success. After a buffer that was too small, the caller's name and
  // GUID still denote the previous variable, and the call can be repeated with more room.
  const EFI_STATUS status = FillBuffer(Terminated(next->name), size, name);
  if (status == EFI_SUCCESS) *guid = next->guid;
  return status;
}

EFI_STATUS Store(Variable update) {
  const bool append = update.attributes & EFI_VARIABLE_APPEND_WRITE;
  // Appending is an instruction for this one write, so the bit must be gone before the attributes
  // are compared or stored.
  update.attributes &= ~EFI_VARIABLE_APPEND_WRITE;
  if (update.attributes && !(update.attributes & EFI_VARIABLE_BOOTSERVICE_ACCESS)) return EFI_INVALID_PARAMETER;
  if (update.data.size() + update.name.size() * 2 > MAX_VARIABLE_SIZE) return EFI_INVALID_PARAMETER;
  if (update.guid == EFI_GLOBAL_VARIABLE && std::ranges::count(session.protectedGlobals, update.name)) {
    return EFI_WRITE_PROTECTED;
  }

  // An append of no bytes is not a deletion: with valid attributes it succeeds, leaves an existing
  // variable alone and creates none. Zero attributes pass the comparison further down, so a
  // deletion need not repeat those of the variable.
  const bool erase = update.attributes == 0 || (update.data.empty() && !append);
  const auto existing = Locate(variables, update.name, update.guid);
  if (existing == variables.end()) {
    if (erase) return EFI_NOT_FOUND;
    if (!update.data.empty()) variables.push_back(std::move(update));
  } else if (update.attributes && update.attributes != existing->attributes) {
    return EFI_INVALID_PARAMETER;
  } else if (erase) {
    variables.erase(existing);
  } else if (append) {
    Append(existing->data, update.data);
  } else {
    existing->data = std::move(update.data);
  }
  return EFI_SUCCESS;
}

EFI_STATUS SetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t size, const void* data) {
  if (!name || !*name || !guid || (size && !data)) return EFI_INVALID_PARAMETER;
  if (StopReason() == Stop::POWER_CUT) return EFI_DEVICE_ERROR;
  const auto bytes = BytesAt(data, size);
  session.writes.push_back({name, *guid, attributes, {bytes.begin(), bytes.end()}});
  const Faults& faults = session.faults;
  const bool fail = session.writes.size() == faults.failingWrite || faults.failingName == name;
  // Store takes its argument by value, so moving the data into the list leaves the logged write
  // whole.
  const EFI_STATUS status = fail ? faults.status : Store(session.writes.back());
  // The last write has taken effect by now, but a task does not see its status, since StopMachine
  // does not return on a fibre.
  if (session.writes.size() == faults.lastWrite) StopMachine(Stop::POWER_CUT);
  return status;
}

EFI_STATUS QueryVariableInfo(uint32_t, uint64_t* storageSize, uint64_t* remainingSize, uint64_t* variableSize) {
  *storageSize = *remainingSize = STORE_SIZE;
  // The minimum keeps the unsigned remainder from wrapping below 0. Names are not counted.
  for (const Variable& variable : variables) *remainingSize -= std::min(*remainingSize, variable.data.size());
  *variableSize = MAX_VARIABLE_SIZE;
  return EFI_SUCCESS;
}

}  // namespace

void InitVariables(EFI_RUNTIME_SERVICES& services) {
  // This also empties the list of protected names, so AddStockVariables has to run after it.
  session = {};
  std::erase_if(variables, [](const Variable& variable) { return !(variable.attributes & EFI_VARIABLE_NON_VOLATILE); });
  Bind<GetVariable>(services.GetVariable);
  Bind<GetNextVariableName>(services.GetNextVariableName);
  Bind<SetVariable>(services.SetVariable);
  Bind<QueryVariableInfo>(services.QueryVariableInfo);
}

void EraseVariables() {
  variables.clear();
  session.writes.clear();
  session.reads.clear();
}

void AddStockVariables() {
  const HostMemory host;
  Nvram nvram;
  const auto publishProtected = [&](std::u16string_view name, const auto& value) {
    // Goes through Nvram, because the firmware's own path would refuse a name that is already
    // protected.
    nvram.SetValue(name, EFI_GLOBAL_VARIABLE, value, VARIABLE_BS_RT);
    session.protectedGlobals.push_back(name);
  };
  publishProtected(u"PlatformLangCodes", "en;fr;en-US;fr-FR");
  publishProtected(u"OsIndicationsSupported", uint64_t{0x41});
  publishProtected(u"BootOptionSupport", uint32_t{0x313});
  // A language that is already stored is kept, so a choice made before a restart holds.
  if (!nvram.Find(u"PlatformLang", EFI_GLOBAL_VARIABLE)) nvram.SetValue(u"PlatformLang", EFI_GLOBAL_VARIABLE, "en");
}

// The pointer leads into the vector and may dangle once a variable is added or removed; Get gives
// a copy instead.
const Variable* Nvram::Find(std::u16string_view name, const EFI_GUID& guid) const {
  const auto variable = Locate(variables, name, guid);
  return variable == variables.end() ? nullptr : &*variable;
}

std::optional<Bytes> Nvram::Get(std::u16string_view name, const EFI_GUID& guid) const {
  const HostMemory host;
  const Variable* variable = Find(name, guid);
  return variable ? std::optional(variable->data) : std::nullopt;
}

void Nvram::Set(std::u16string_view name, const EFI_GUID& guid, const Bytes& data, uint32_t attributes) {
  const HostMemory host;
  Variable variable{std::u16string(name), guid, attributes, data};
  // An existing variable is replaced where it stands, so the order of enumeration stays. Unlike in
  // Store, its attributes may change.
  const auto existing = Locate(variables, name, guid);
  (existing == variables.end() ? variables.emplace_back() : *existing) = std::move(variable);
}

void Nvram::Delete(std::u16string_view name, const EFI_GUID& guid) {
  const auto variable = Locate(variables, name, guid);
  if (variable != variables.end()) variables.erase(variable);
}

const std::vector<Variable>& Nvram::All() const { return variables; }

const std::vector<Variable>& Nvram::Writes() const { return session.writes; }

const std::vector<Variable>& Nvram::Reads() const { return session.reads; }

size_t Nvram::ReadCalls() const { return session.readCalls; }

void Nvram::ForgetAccesses() {
  const HostMemory host;
  session.writes = {};
  session.reads = {};
  session.readCalls = 0;
}

void Nvram::FailNthWrite(size_t n, EFI_STATUS status) {
  // Counts from the next write: with three logged, n = 1 gives 4.
  session.faults.failingWrite = session.writes.size() + n;
  session.faults.status = status;
}

void Nvram::FailWritesOf(std::u16string_view name, EFI_STATUS status) {
  const HostMemory host;
  session.faults.failingName = name;
  // There is one status for both kinds of failure, so the later call decides it for both.
  session.faults.status = status;
}

void Nvram::CutPowerAfterNthWrite(size_t n) { session.faults.lastWrite = session.writes.size() + n; }

void Nvram::StopFailing() { session.faults = {}; }

}  // namespace sandbox
