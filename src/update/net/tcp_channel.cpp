#include "update/net/tcp_channel.h"

#include <algorithm>

namespace {

constexpr uint16_t HTTP_PORT = 80;
// Longer than the time that the TCP driver itself allows for connecting.
constexpr unsigned WAIT_SECONDS = 20;

constexpr EFI_TCP4_OPTION CONTROL_OPTIONS = {
    .ReceiveBufferSize = 65535,
    .SendBufferSize = 65535,
    .MaxSynBackLog = 5,
    .ConnectionTimeout = 15,
    .DataRetries = 12,
    .FinTimeout = 2,
    .TimeWaitTimeout = 1,
    .KeepAliveProbes = 6,
    .KeepAliveTime = 7200,
    .KeepAliveInterval = 30,
    .EnableNagle = true,
};

}  // namespace

EFI_STATUS Tcp4pack::Connect(EFI_HANDLE device, const EFI_IP4_IPCONFIG_DATA* config, EFI_IPv4_ADDRESS server) {
  device_ = device;
  server_ = server;
  config_.reset();
  routes_.clear();
  if (config) {
    routes_.assign(config->RouteTable, config->RouteTable + config->RouteTableSize);
    config_ = *config;
  }
  return Reconnect();
}

EFI_STATUS Tcp4pack::Reconnect() {
  if (!device_) return EFI_NOT_STARTED;
  if (config_) config_->RouteTable = routes_.data();
  const EFI_IP4_IPCONFIG_DATA* config = config_ ? &*config_ : nullptr;
  EFI_STATUS status = LogFailure("Open Tcp4 Protocol Fail = %r\n", tcp_.Open(device_));
  if (!IsError(status)) status = InitializeInstanceData();
  if (!IsError(status)) status = LogFailure("TCP Configure Fail = %r\n", Tcp4ConfigureSession(server_));
  if (!IsError(status)) status = LogFailure("HTTP add route table fail = %r\n", AddGatewayRoutes(tcp_.get(), config));
  if (!IsError(status)) {
    connectionToken_ = {{connected_.Arm(), EFI_NOT_READY}};
    const EFI_STATUS queued = LogFailure("Connect to Server Fail = %r\n", tcp_->Connect(tcp_.get(), &connectionToken_));
    status = LogFailure("Connect to Flag Fail=%r\n", Await(queued, connected_, connectionToken_.CompletionToken));
  }
  if (IsError(status)) Tcp4Close();
  return status;
}

EFI_STATUS Tcp4pack::InitializeInstanceData() {
  for (FlagEvent* event : {&connected_, &transmitted_, &received_, &closed_}) {
    if (const EFI_STATUS status = event->Create(); IsError(status)) return status;
  }
  transmitToken_ = {};
  return EFI_SUCCESS;
}

EFI_STATUS Tcp4pack::Tcp4ConfigureSession(EFI_IPv4_ADDRESS server) {
  EFI_TCP4_OPTION options = CONTROL_OPTIONS;
  EFI_TCP4_CONFIG_DATA config = {
      .TimeToLive = 128,
      .AccessPoint = {.StationAddress = station_,
                      .SubnetMask = subnetMask_,
                      .RemoteAddress = server,
                      .RemotePort = HTTP_PORT,
                      .ActiveFlag = true},
      .ControlOption = &options,
  };
  return tcp_->Configure(tcp_.get(), &config);
}

EFI_STATUS Tcp4pack::Await(EFI_STATUS queued, const FlagEvent& done, const EFI_TCP4_COMPLETION_TOKEN& token) {
  if (IsError(queued)) return queued;
  const EFI_STATUS status = PollUntil([&] { return done.IsSet(); }, [&] { tcp_->Poll(tcp_.get()); }, WAIT_SECONDS);
  if (!IsError(status)) return token.Status;
  // Not every TCP driver can cancel a single token.
  Tcp4Close();
  return status;
}

EFI_STATUS Tcp4pack::HttpTransmit(std::string request) {
  if (!tcp_) return EFI_NOT_STARTED;
  // A server can answer before it has taken the request, whose token and text the TCP driver then still holds.
  const EFI_TCP4_COMPLETION_TOKEN& token = transmitToken_.CompletionToken;
  if (token.Status == EFI_NOT_READY) {
    if (const EFI_STATUS status = Await(EFI_SUCCESS, transmitted_, token); IsError(status)) return status;
  }
  request_ = std::move(request);
  const auto size = static_cast<uint32_t>(request_.size());
  txData_ = {.Push = true, .DataLength = size, .FragmentCount = 1, .FragmentTable = {{size, request_.data()}}};
  transmitToken_ = {{transmitted_.Arm(), EFI_NOT_READY}, {.TxData = &txData_}};
  const EFI_STATUS status = tcp_->Transmit(tcp_.get(), &transmitToken_);
  if (IsError(status)) transmitToken_ = {};
  return !IsError(status) && transmitted_.IsSet() ? token.Status : status;
}

EFI_STATUS Tcp4pack::Receive(ByteSpan& fragment) {
  if (!tcp_) return EFI_NOT_STARTED;
  rxData_ = {.DataLength = FRAGMENT_SIZE, .FragmentCount = 1, .FragmentTable = {{FRAGMENT_SIZE, receiveBuffer_}}};
  receiveToken_ = {{received_.Arm(), EFI_NOT_READY}, {.RxData = &rxData_}};
  const EFI_STATUS status = Await(tcp_->Receive(tcp_.get(), &receiveToken_), received_, receiveToken_.CompletionToken);
  if (!IsError(status)) fragment = {receiveBuffer_, std::min(rxData_.FragmentTable[0].FragmentLength, FRAGMENT_SIZE)};
  return status;
}

EFI_STATUS Tcp4pack::Disconnect() {
  // The server may have closed it already.
  if (!tcp_) return EFI_SUCCESS;
  closeToken_ = {.CompletionToken = {closed_.Arm(), EFI_NOT_READY}, .AbortOnClose = false};
  const EFI_STATUS status = Await(tcp_->Close(tcp_.get(), &closeToken_), closed_, closeToken_.CompletionToken);
  return IsError(status) ? status : Tcp4Close();
}

EFI_STATUS Tcp4pack::Tcp4Close() {
  if (tcp_) tcp_->Configure(tcp_.get(), nullptr);
  return tcp_.Close();
}
