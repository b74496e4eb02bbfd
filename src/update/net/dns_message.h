// DNS on the wire: one question for a host's IPv4 address, and the reply to it.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/network.h"

// Empty when the name cannot be put into a query.
std::vector<uint8_t> BuildDnsQuery(uint16_t transactionId, std::string_view host);

// The first address in a reply to the query, which is one from BuildDnsQuery. The log says why a reply is refused.
std::optional<EFI_IPv4_ADDRESS> DnsCheckAnswer(ByteSpan query, ByteSpan reply);
