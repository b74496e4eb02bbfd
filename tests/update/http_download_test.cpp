// The HTTP client over a TCP driver whose server is scripted: how it keeps, loses and opens connections, and when a
// transfer ends.
#include <gtest/gtest.h>

#include <deque>

#include "platform/firmware.h"
#include "platform/uefi/tcp4.h"
#include "sandbox/machine.h"
#include "update/net/http_client.h"
#include "update/net/net_support.h"
#include "update/verify_image.h"

namespace {

using sandbox::Bytes;

// A poll is what moves the sandbox clock on while the client waits, 10 ms at a time.
constexpr uint64_t POLL_MICROSECONDS = 10'000;
const std::string INDEX = "<version> 2502\r\n<release-date> 15/08/2019\r\n<path> \\pub\\NEW.CAP\r\n";

// The length is taken from the body, so the two agree. `fields` must end each of its lines with a
// line break, because the blank line that closes the header follows at once.
std::string Response(std::string_view body, std::string_view fields = "") {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + std::string(fields) + "\r\n" +
         std::string(body);
}

struct Chunk {
  std::string bytes;
  uint64_t afterMs;  // after the one before
};

// What the server does with a request on a connection: what it sends, and whether it closes the connection after.
struct Answer {
  std::vector<Chunk> chunks;
  bool closes = false;
  // Closed wholly before the request came, so that the stack refuses to receive on it, as it does on a closed instance.
  bool refused = false;
};

// One connection each time a TCP instance is made. The server answers each request with `answer`, which sees how many
// requests the connection has carried before.
class ScriptedServer {
 public:
  ScriptedServer() {
    // The TCP callbacks are plain functions and reach the server through this pointer, so the
    // server made last is the one that answers.
    current = this;
    controller = machine.Install(EFI_TCP4_PROTOCOL::SERVICE_BINDING_GUID, &binding);
  }

  std::function<Answer(size_t requestsBefore)> answer;
  size_t connections = 0;
  std::vector<std::string> requests;
  sandbox::Machine machine;
  EFI_HANDLE controller = nullptr;

  // Makes a record and connects it, as the front end does.
  HttpRecord* Connect() {
    KoltHttpProtocol* http = InstallNetClientProtocols(UpdateImageCheck()).kolthttp;
    HttpRecord* record = nullptr;
    EXPECT_EQ(http->HTTPInit(http, &record, {10, 0, 0, 5}, {255, 0, 0, 0}), EFI_SUCCESS);
    EXPECT_EQ(http->HTTPConnect(http, controller, nullptr, record), EFI_SUCCESS);
    return record;
  }

  EFI_STATUS GetIndex(HttpRecord* record) {
    KoltHttpProtocol* http = InstallNetClientProtocols(UpdateImageCheck()).kolthttp;
    return http->GET_Idx(http, record, "h.example.com", "/a.idx");
  }

 private:
  struct Connection {
    // Must stay the first member, as Of() turns a pointer to the protocol into one to the
    // connection by a cast alone.
    EFI_TCP4_PROTOCOL protocol = {nullptr,  Configure, Routes, Connect, nullptr,
                                  Transmit, Receive,   Close,  nullptr, Poll};
    size_t requests = 0;
    std::deque<Chunk> queued;
    bool closes = false;
    bool refuses = false;
    uint64_t nextDueMs = 0;
    EFI_TCP4_IO_TOKEN* receive = nullptr;
  };

  static Connection& Of(EFI_TCP4_PROTOCOL* self) { return *reinterpret_cast<Connection*>(self); }
  static uint64_t NowMs() { return sandbox::TheClock().Milliseconds(); }
  static EFI_STATUS Complete(EFI_TCP4_COMPLETION_TOKEN& token, EFI_STATUS status) {
    // The status goes in before the signal, since whoever is woken by the event reads it.
    token.Status = status;
    return BootServices()->SignalEvent(token.Event);
  }

  static EFI_STATUS EFIAPI Configure(EFI_TCP4_PROTOCOL*, EFI_TCP4_CONFIG_DATA*) { return EFI_SUCCESS; }
  static EFI_STATUS EFIAPI Routes(EFI_TCP4_PROTOCOL*, BOOLEAN, EFI_IPv4_ADDRESS*, EFI_IPv4_ADDRESS*,
                                  EFI_IPv4_ADDRESS*) {
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Connect(EFI_TCP4_PROTOCOL*, EFI_TCP4_CONNECTION_TOKEN* token) {
    return Complete(token->CompletionToken, EFI_SUCCESS);
  }
  static EFI_STATUS EFIAPI Transmit(EFI_TCP4_PROTOCOL* self, EFI_TCP4_IO_TOKEN* token) {
    Connection& connection = Of(self);
    // Only the first fragment is recorded, so a request has to be sent in one piece to be seen
    // whole.
    const NetFragment& fragment = token->Packet.TxData->FragmentTable[0];
    current->requests.emplace_back(static_cast<const char*>(fragment.FragmentBuffer), fragment.FragmentLength);
    // A connection that is closing still accepts the request, as a real stack would, but the
    // server is not asked for an answer. The client learns of the close only from its next
    // receive.
    if (connection.closes) return Complete(token->CompletionToken, EFI_SUCCESS);
    // The count is passed before it is raised, so the first request on a connection sees 0.
    Answer answer = current->answer(connection.requests++);
    connection.queued.assign(answer.chunks.begin(), answer.chunks.end());
    connection.closes = answer.closes;
    connection.refuses = answer.refused;
    connection.nextDueMs = NowMs();
    return Complete(token->CompletionToken, EFI_SUCCESS);
  }
  static EFI_STATUS EFIAPI Receive(EFI_TCP4_PROTOCOL* self, EFI_TCP4_IO_TOKEN* token) {
    // Refused at once, with no token kept: unlike a close, this is reported by the call itself and
    // not through the event.
    if (Of(self).refuses) return EFI_ACCESS_DENIED;
    // Only remembered here. Poll completes it, so a client that does not poll gets no data.
    Of(self).receive = token;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Close(EFI_TCP4_PROTOCOL*, EFI_TCP4_CLOSE_TOKEN* token) {
    return Complete(token->CompletionToken, EFI_SUCCESS);
  }
  static EFI_STATUS EFIAPI Poll(EFI_TCP4_PROTOCOL* self) {
    BootServices()->Stall(POLL_MICROSECONDS);
    Connection& connection = Of(self);
    // Data waits in the queue until a receive is pending, and one poll completes at most one
    // receive.
    if (!connection.receive) return EFI_SUCCESS;
    // The close is reported only after the queue is empty, so an answer that closes the connection
    // still arrives whole. With nothing queued and no close, the receive stays pending.
    if (connection.queued.empty()) {
      if (connection.closes) Complete(std::exchange(connection.receive, nullptr)->CompletionToken, EFI_CONNECTION_FIN);
      return EFI_SUCCESS;
    }
    Chunk& chunk = connection.queued.front();
    // With `nextDueMs` at 5000 and `afterMs` at 1000, the chunk is held back until the clock reads
    // 6000.
    if (NowMs() < connection.nextDueMs + chunk.afterMs) return EFI_SUCCESS;
    NetFragment& fragment = connection.receive->Packet.RxData->FragmentTable[0];
    const size_t size = std::min<size_t>(fragment.FragmentLength, chunk.bytes.size());
    std::copy_n(chunk.bytes.data(), size, static_cast<char*>(fragment.FragmentBuffer));
    // The length goes in as the room in the buffer and comes out as the bytes delivered. What did
    // not fit stays at the front of the queue, already due, for the next receive.
    fragment.FragmentLength = static_cast<uint32_t>(size);
    chunk.bytes.erase(0, size);
    if (chunk.bytes.empty()) {
      connection.queued.pop_front();
      // The wait for the next chunk starts when this one has been taken in full, not when it was
      // due, so a slow reader does not get a burst.
      connection.nextDueMs = NowMs();
    }
    // The pending token is cleared before its event is signalled, so a new receive posted from the
    // event's handler is not wiped out.
    return Complete(std::exchange(connection.receive, nullptr)->CompletionToken, EFI_SUCCESS);
  }

  static EFI_STATUS EFIAPI CreateChild(EFI_SERVICE_BINDING_PROTOCOL*, EFI_HANDLE* child) {
    current->connections++;
    // Each connection has its own allocation, because the installed protocol lies inside it and
    // must not move when the vector grows.
    current->open.push_back(std::make_unique<Connection>());
    return InstallProtocol(*child, &current->open.back()->protocol);
  }
  static EFI_STATUS EFIAPI DestroyChild(EFI_SERVICE_BINDING_PROTOCOL*, EFI_HANDLE child) {
    EFI_TCP4_PROTOCOL* protocol = HandleProtocol<EFI_TCP4_PROTOCOL>(child);
    // Uninstalled before the erase, which frees the memory that the protocol lies in.
    const EFI_STATUS status = UninstallProtocol(child, protocol);
    std::erase_if(current->open, [&](const auto& connection) { return &connection->protocol == protocol; });
    return status;
  }

  static inline ScriptedServer* current = nullptr;
  EFI_SERVICE_BINDING_PROTOCOL binding = {CreateChild, DestroyChild};
  std::vector<std::unique_ptr<Connection>> open;
};

Answer Whole(std::string text, bool closes = false) { return {{{std::move(text), 0}}, closes}; }

TEST(HttpDownload, AServerThatClosesIsConnectedToAgainForTheNextRequest) {
  // Each server gets two requests, and `connections` is how many TCP instances they should take
  // together. The count of earlier requests starts at 0 on a new connection, so a server that
  // fails the second request on the old one answers it on the new one. The older protocol is made
  // by swapping the 8 characters of "HTTP/1.1".
  const struct {
    const char* name;
    std::function<Answer(size_t)> answer;
    size_t connections;
  } servers[] = {
      {"keeps the connection", [](size_t) { return Whole(Response(INDEX)); }, 1},
      // As busybox httpd does.
      {"says it closes", [](size_t) { return Whole(Response(INDEX, "Connection: close\r\n"), true); }, 2},
      {"closes unannounced", [](size_t) { return Whole(Response(INDEX), true); }, 2},
      {"speaks the older protocol", [](size_t) { return Whole("HTTP/1.0" + Response(INDEX).substr(8)); }, 2},
      // As a server does whose time for keeping an idle connection has run out.
      {"closes when asked again",
       [](size_t before) {
         return before == 0 ? Whole(Response(INDEX)) : Answer{{}, true};
       },
       2},
      // The same, once the stack has seen the connection closed wholly: a busy board reads the next request late.
      {"was closed before it was asked again",
       [](size_t before) { return before == 0 ? Whole(Response(INDEX)) : Answer{.refused = true}; }, 2},
  };
  for (const auto& server : servers) {
    ScriptedServer scripted;
    scripted.answer = server.answer;
    HttpRecord* record = scripted.Connect();
    // Both requests must succeed, so a lost connection has to be replaced without the caller
    // noticing.
    EXPECT_EQ(scripted.GetIndex(record), EFI_SUCCESS) << server.name;
    EXPECT_EQ(scripted.GetIndex(record), EFI_SUCCESS) << server.name;
    EXPECT_EQ(record->index.entries[0].Version, 2502u) << server.name;
    EXPECT_EQ(scripted.connections, server.connections) << server.name;
  }
}

TEST(HttpDownload, AConnectionThatEndsForEveryRequestIsNotTriedForEver) {
  ScriptedServer scripted;
  scripted.answer = [](size_t before) { return before == 0 ? Whole(Response(INDEX)) : Answer{{}, true}; };
  HttpRecord* record = scripted.Connect();
  ASSERT_EQ(scripted.GetIndex(record), EFI_SUCCESS);
  // The new connection closes too, before it has answered.
  scripted.answer = [](size_t) { return Answer{{}, true}; };
  // The second request first meets the close on the old connection, which earns it one new
  // connection. When that closes as well the error is passed on, so the count ends at 2 and not
  // higher.
  EXPECT_EQ(scripted.GetIndex(record), EFI_CONNECTION_FIN);
  EXPECT_EQ(scripted.connections, 2u);
}

TEST(HttpDownload, OnlyAnIndexThatCanBeReadCounts) {
  // All three arrive as complete 200 responses, so it is their content or encoding that must make
  // the request fail: a sign-in page, an empty body, and a compressed one.
  const std::string answers[] = {
      Response("<html><body>Please sign in to use this network.</body></html>"),
      Response(""),
      Response("\x1f\x8b\x08\x00", "Content-Encoding: gzip\r\n"),
  };
  for (const std::string& answer : answers) {
    ScriptedServer scripted;
    scripted.answer = [&](size_t) { return Whole(answer); };
    EXPECT_TRUE(IsError(scripted.GetIndex(scripted.Connect()))) << answer;
  }
}

std::vector<Chunk> Trickle(const std::string& text, size_t size, uint64_t everyMs) {
  std::vector<Chunk> chunks;
  // The last piece is as short as what is left. The first one waits too, counted from the moment
  // the request was sent.
  for (size_t start = 0; start < text.size(); start += size) chunks.push_back({text.substr(start, size), everyMs});
  return chunks;
}

TEST(HttpDownload, ATransferEndsWhenItStallsButASlowSteadyOneFinishes) {
  // 200 KB at 4 KB a second: longer than any stretch, and each stretch brings plenty.
  {
    // The spaces only add bulk after the index. The response is 200,107 bytes, so it comes in 49
    // pieces a second apart, and the transfer must outlast the 45 seconds checked below.
    const std::string large = INDEX + std::string(200'000, ' ');
    ScriptedServer steady;
    steady.answer = [&](size_t) { return Answer{Trickle(Response(large), 4096, 1000)}; };
    const uint64_t start = sandbox::TheClock().Milliseconds();
    EXPECT_EQ(steady.GetIndex(steady.Connect()), EFI_SUCCESS);
    EXPECT_GT(sandbox::TheClock().Milliseconds() - start, 45'000u);
  }
  // A byte a second never goes silent, but never gets anywhere either.
  ScriptedServer trickling;
  // The whole response is 103 bytes and would need about 103 seconds, so success is impossible
  // within the 40 seconds allowed.
  trickling.answer = [](size_t) { return Answer{Trickle(Response(INDEX), 1, 1000)}; };
  const uint64_t begun = sandbox::TheClock().Milliseconds();
  EXPECT_EQ(trickling.GetIndex(trickling.Connect()), EFI_TIMEOUT);
  EXPECT_LT(sandbox::TheClock().Milliseconds() - begun, 40'000u);
}

TEST(HttpDownload, TheUserCanEndAWait) {
  ScriptedServer silent;
  // An answer with no chunks and no close leaves the receive pending, so only the client can end
  // this wait.
  silent.answer = [](size_t) { return Answer{}; };
  HttpRecord* record = silent.Connect();
  const uint64_t start = sandbox::TheClock().Milliseconds();
  {
    // The condition stays true once two seconds have passed, so the object must go out of scope
    // before the next request, which would otherwise be cancelled too.
    const CancellableNetWaits waits([&] { return sandbox::TheClock().Milliseconds() > start + 2000; });
    EXPECT_EQ(silent.GetIndex(record), EFI_ABORTED);
    EXPECT_TRUE(waits.WasCancelled());
    // The request must notice the cancellation within a second of it.
    EXPECT_LT(sandbox::TheClock().Milliseconds() - start, 3000u);
  }
  // Then the link may be used again, on a new connection.
  silent.answer = [](size_t) { return Whole(Response(INDEX)); };
  EXPECT_EQ(silent.GetIndex(record), EFI_SUCCESS);
  // The aborted connection may still have an answer on its way, so it is not used for the next
  // request.
  EXPECT_EQ(silent.connections, 2u);
}

}  // namespace
