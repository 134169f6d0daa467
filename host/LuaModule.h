// The script service module: owns the game's socket client, hands its network events to three script
// functions on the main thread (at most seven a frame, oldest first), and offers scripts and the start-up
// the file, directory, zip and text-loading helpers.
//
// The client raises its events on socket threads; the handlers only queue them. Each frame, after the
// client's main-thread actions, the drain takes one event at a time under the queue lock and calls the
// script function with the lock released, so a script that blocks (a send into a full send queue) never
// holds up socket threads that are queueing. An event queued during the drain, by a socket thread or by
// a script calling OnConnect / OnReceive / OnDisconnect, is delivered in the same drain while budget
// remains. A script error ends that frame's drain; the events after it wait for the next frame.
//
// What waits in the queue is bounded by the setting keys::kNetQueueBytes (host/SettingsKeys.h; each event
// counts its packet's bytes and its own records): once the queue holds that much, the module's clients
// stop reading from their sockets (TCP flow control then holds up the servers), and they read on when
// the drain has brought it down to half. Nothing is dropped and the order is kept.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "net/AsyncBinarySocketClient.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/script/Ref.h"

namespace host {

class LuaModule : public engine::ScriptComponent {
 public:
  using Client = Yorvu::Quorlin::Client::AsyncBinarySocketClient;
  using PacketPtr = Yorvu::Quorlin::SocketBase::PacketPtr;

  // One network event.
  struct NetMsg {
    int32_t msgType = 0;  // 1 connect result, 2 received message, 3 disconnect
    std::string connId;   // the server node's name
    std::variant<std::string, PacketPtr> param1;  // result or reason text; the packet
  };

  // Events delivered per frame.
  static constexpr int kBudget = 7;

  LuaModule();
  ~LuaModule() override;

  static LuaModule* instance;
  // Only scripts read and write it.
  static std::string lockReadZip;
  static LuaModule* GetInstance() { return instance; }

  // Creation: records the instance and keeps the module's object across scene loads.
  void Awake() override;
  // The client's main-thread actions, then the drain. Nothing before InitSocket or after quit.
  void Update() override;
  // Stops the client (every connection closes); the module has no client afterwards.
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // Adds an engine-log listener to the socket trace and creates and wires a new client (8192, 65536,
  // 5000, 5000). A second call adds a second listener and a second client wired to the same queue; the
  // first keeps running.
  void InitSocket();
  std::shared_ptr<Client> GetSocketClient() const { return client; }
  // The socket payload key.
  void InitKB(const std::string& val);

  void SetOnConnect(script::Function lua) { luaOnConnect = std::move(lua); }
  void SetOnDisconnect(script::Function lua) { luaOnDisconnect = std::move(lua); }
  void SetOnReceive(script::Function lua) { luaOnReceive = std::move(lua); }

  // The client's event handlers (any thread); scripts may call them to inject an event.
  void OnConnect(const std::string& connId, const std::string& result);
  void OnDisconnect(const std::string& connId, const std::string& info);
  void OnReceive(const std::string& connId, PacketPtr pak);

  // Events waiting for the drain, and what they count against the bound.
  size_t QueuedCount() const;
  size_t QueuedBytes() const;

  // File and zip helpers (main thread); failures are thrown, except UnpackUseZipFile's (logged, false).
  static bool IsDirExist(const std::string& file);
  static std::vector<std::string> GetFiles(const std::string& path, const std::string& searchPattern);
  static void CreateDirectory(const std::string& path);
  static void DeleteFile(const std::string& path, bool isDir = false);
  static void PackFiles(const std::string& filename, const std::string& directory);
  static bool UnpackFiles(const std::string& file, const std::string& dir, const std::string& include_path,
                          const std::string& exclude_path);
  static bool UnpackUseZipFile(const std::string& file, const std::string& dir, const std::string& include_path,
                               const std::string& exclude_path);

  // A routine that loads `path` (a URI, see engine::WebRequest) and passes its text to onComplete; an HTTP
  // or network error goes to the engine error log and onComplete is not called. The caller starts it.
  // A text longer than `maxBytes` is such an error too, found before more of it is read; -1 stands for
  // the setting keys::kTextMaxBytes. A stalled http(s) load ends after the web request's read time-out
  // (engine::keys::kWebReadTimeoutMs).
  static engine::Routine LoadTextFile(std::string path, std::function<void(const std::string&)> onComplete,
                                      int64_t maxBytes = -1);

  std::shared_ptr<Client> client;
  script::Function luaOnConnect;
  script::Function luaOnDisconnect;
  script::Function luaOnReceive;

 private:
  struct Queued {
    NetMsg msg;
    size_t bytes;  // counted when queued
  };
  struct Queue {
    explicit Queue(size_t bound) : maxBytes(bound) {}
    const size_t maxBytes;
    mutable std::mutex netMsgQueueLocker;  // guards netMsgQueue, bytes, held and clients
    std::deque<Queued> netMsgQueue;
    size_t bytes = 0;
    bool held = false;  // the clients were told to stop reading
    std::vector<Client*> clients;  // the module's clients; each is taken out before it is let go
  };

  // Any thread.
  static void Enqueue(Queue& q, NetMsg msg);
  static void QueueConnect(Queue& q, const std::string& connId, const std::string& result);
  // The oldest event, taken under the lock (main thread).
  bool TakeOne(NetMsg& out);
  void Dispatch(NetMsg& msg);
  void StopClients();

  // Shared with the client's event handlers, which may still run on a socket thread while the module
  // goes away.
  std::shared_ptr<Queue> queue_;
  // Clients made by earlier InitSocket calls: still running and wired until quit.
  std::vector<std::shared_ptr<Client>> earlier_clients_;
};

}  // namespace host
