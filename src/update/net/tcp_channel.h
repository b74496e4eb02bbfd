// The TCP connection beneath the HTTP client.
#pragma once

#include <optional>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/tcp4.h"
#include "update/net/net_support.h"

class Tcp4pack {
 public:
  Tcp4pack(EFI_IPv4_ADDRESS station, EFI_IPv4_ADDRESS subnetMask) : station_(station), subnetMask_(subnetMask) {}
  ~Tcp4pack() { Tcp4Close(); }

  EFI_STATUS Connect(EFI_HANDLE device, const EFI_IP4_IPCONFIG_DATA* config, EFI_IPv4_ADDRESS server);
  // To the server of the last Connect, by the same routes, after the connection has been closed.
  EFI_STATUS Reconnect();
  bool IsOpen() const { return static_cast<bool>(tcp_); }
  // Queues the request and does not wait: receiving the response drives it out.
  EFI_STATUS HttpTransmit(std::string request);
  // Waits for the next piece of the stream, which lasts until the following call.
  EFI_STATUS Receive(ByteSpan& fragment);
  // Closes in good order; nothing to do when it is closed already.
  EFI_STATUS Disconnect();
  // Drops the connection at once, and with it every pending token.
  EFI_STATUS Tcp4Close();

 private:
  static constexpr uint32_t FRAGMENT_SIZE = 4096;

  EFI_STATUS InitializeInstanceData();
  EFI_STATUS Tcp4ConfigureSession(EFI_IPv4_ADDRESS server);
  // Waits for a token that was queued with the status `queued`, and gives the token's own.
  EFI_STATUS Await(EFI_STATUS queued, const FlagEvent& done, const EFI_TCP4_COMPLETION_TOKEN& token);

  EFI_IPv4_ADDRESS station_;
  EFI_IPv4_ADDRESS subnetMask_;
  // Of the last Connect. The routes are copied, since the caller's may not outlive the connection.
  EFI_HANDLE device_ = nullptr;
  EFI_IPv4_ADDRESS server_ = {};
  std::optional<EFI_IP4_IPCONFIG_DATA> config_;
  std::vector<EFI_IP4_ROUTE_TABLE> routes_;
  ServiceChild<EFI_TCP4_PROTOCOL> tcp_;
  FlagEvent connected_, transmitted_, received_, closed_;
  EFI_TCP4_CONNECTION_TOKEN connectionToken_ = {};
  EFI_TCP4_IO_TOKEN transmitToken_ = {};
  EFI_TCP4_IO_TOKEN receiveToken_ = {};
  EFI_TCP4_CLOSE_TOKEN closeToken_ = {};
  EFI_TCP4_TRANSMIT_DATA txData_ = {};
  EFI_TCP4_RECEIVE_DATA rxData_ = {};
  std::string request_;
  uint8_t receiveBuffer_[FRAGMENT_SIZE] = {};
};
