/*
 * Carries socket events from any thread to script functions on the main thread, and forwards file
 * and zip requests to their helpers. Enqueue is the one way into the queue and TakeOne the one way
 * out; both keep the byte count and the held flag in step under the same mutex. Update does
 * nothing until InitSocket has made a client, then drains through Dispatch. StopClients is the
 * shared teardown for quit, destroy and the destructor. Text loading runs as a separate coroutine
 * that uses no module state.
 */
#include "host/LuaModule.h"

#include "files/FileTools.h"
#include "files/ZipTools.h"
#include "host/SettingsKeys.h"
#include "net/Trace.h"
#include "net/XXTEAHelp.h"
#include "platform/engine/Log.h"
#include "platform/engine/Utf8.h"
#include "platform/engine/WebRequest.h"
#include "platform/script/Convert.h"

namespace host {

LuaModule* LuaModule::instance = nullptr;
std::string LuaModule::lockReadZip;

namespace {

using Yorvu::Quorlin::SocketBase::Log::EngineLogListener;
using Yorvu::Quorlin::SocketBase::Log::Trace;

// The load behind LoadTextFile; `path` and the callback live in the coroutine frame.
engine::Routine LoadText(std::string path, std::function<void(const std::string&)> onComplete, int64_t maxBytes) {
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(path);
  request->SetMaxBytes(maxBytes);
  request->Send();
  while (!request->isDone()) co_await engine::NextFrame();
  if (request->result() != engine::WebRequest::Result::Success) {
    std::string error = request->error();
    request->DisposeData();
    engine::Log::Error(error);
    co_return;
  }
  // The text is copied into its own string first, so the request can be disposed and released
  // before the callback runs, however long that takes.
  std::string text = engine::Utf8Sanitize(request->text());
  request->DisposeData();
  request.reset();
  if (onComplete) onComplete(text);
}

// What one queued event keeps in memory: its record, the packet with its bytes, the texts, and the
// allocations' own bookkeeping.
size_t Footprint(const LuaModule::NetMsg& m) {
  // An estimate, not an exact measure. A connect event with connId "gate" and result "true" counts
  // sizeof(NetMsg) + 4 + 64 + 4 bytes. The fixed part means that even events with empty texts move
  // the queue towards its bound.
  constexpr size_t kBookkeeping = 64;
  size_t n = sizeof(LuaModule::NetMsg) + m.connId.size() + kBookkeeping;
  if (const auto* pak = std::get_if<LuaModule::PacketPtr>(&m.param1)) {
    if (*pak) {
      n += sizeof(Yorvu::Quorlin::SocketBase::Packet) + kBookkeeping;
      if ((*pak)->Payload) n += (*pak)->Payload->size();
      if ((*pak)->data) n += (*pak)->data->size();
    }
  } else {
    n += std::get<std::string>(m.param1).size();
  }
  return n;
}

size_t QueueBound() {
  // Read once, when the module is constructed; the queue keeps that bound for its whole life.
  return static_cast<size_t>(engine::Settings::Get(keys::kNetQueueBytes));
}

}  // namespace

LuaModule::LuaModule() : queue_(std::make_shared<Queue>(QueueBound())) {}

LuaModule::~LuaModule() {
  StopClients();
  // A newer module may have taken over the static in its Awake, so it is cleared only while it
  // still points here.
  if (instance == this) instance = nullptr;
}

void LuaModule::Awake() {
  // Entry names are always read as UTF-8 by the zip helpers, so there is no code page to choose here.
  instance = this;
  engine::Object::DontDestroyOnLoad(this);
}

// The clients are held and resumed under the queue lock, so a hold and a resume never cross.
void LuaModule::Enqueue(Queue& q, NetMsg msg) {
  // Measured before the message is moved into the queue, since a moved-from message would no
  // longer show its sizes. The figure is stored with the entry so that TakeOne subtracts exactly
  // what was added.
  const size_t bytes = Footprint(msg);
  std::lock_guard lock(q.netMsgQueueLocker);
  q.netMsgQueue.push_back(Queued{std::move(msg), bytes});
  q.bytes += bytes;
  // The event is queued before the bound is tested, so the total can pass maxBytes by the last
  // event. With a bound of 100, 90 queued and 30 arriving, the total becomes 120 and the clients
  // are held; later arrivals are still queued but do not repeat the hold.
  if (!q.held && q.bytes >= q.maxBytes) {
    q.held = true;
    for (Client* c : q.clients) c->HoldReceiving();
  }
}

void LuaModule::QueueConnect(Queue& q, const std::string& connId, const std::string& result) {
  engine::Log::Info("OnConnect:" + connId + " " + result);
  Enqueue(q, NetMsg{1, connId, result});
}

void LuaModule::OnConnect(const std::string& connId, const std::string& result) {
  QueueConnect(*queue_, connId, result);
}

void LuaModule::OnDisconnect(const std::string& connId, const std::string& info) {
  Enqueue(*queue_, NetMsg{3, connId, info});
}

void LuaModule::OnReceive(const std::string& connId, PacketPtr pak) {
  Enqueue(*queue_, NetMsg{2, connId, std::move(pak)});
}

size_t LuaModule::QueuedCount() const {
  std::lock_guard lock(queue_->netMsgQueueLocker);
  return queue_->netMsgQueue.size();
}

size_t LuaModule::QueuedBytes() const {
  std::lock_guard lock(queue_->netMsgQueueLocker);
  return queue_->bytes;
}

void LuaModule::InitSocket() {
  Trace::AddListener(std::make_shared<EngineLogListener>());
  auto c = std::make_shared<Client>(8192, 65536, 5000, 5000);
  // The handlers hold the queue, not the module: a socket thread may still be raising an event while
  // the module is destroyed.
  std::shared_ptr<Queue> q = queue_;
  c->OnConnect.Add(this, [q](const std::string& connId, const std::string& result) {
    QueueConnect(*q, connId, result);
  });
  c->OnDisconnect.Add(this, [q](const std::string& connId, const std::string& info) {
    Enqueue(*q, NetMsg{3, connId, info});
  });
  c->OnReceive.Add(this, [q](const std::string& connId, const PacketPtr& pak) { Enqueue(*q, NetMsg{2, connId, pak}); });
  {
    std::lock_guard lock(q->netMsgQueueLocker);
    q->clients.push_back(c.get());
    // A client that joins while the queue is full has to be held here: Enqueue tells clients to
    // hold only when the flag changes, so this one would otherwise go on reading.
    if (q->held) c->HoldReceiving();
  }
  // The queue keeps plain pointers to its clients, so the replaced client must stay owned until
  // StopClients has cleared that list.
  if (client) earlier_clients_.push_back(client);
  client = std::move(c);
}

void LuaModule::InitKB(const std::string& val) { Yorvu::Quorlin::SocketBase::XXTEAHelp::initKeyBuffer(val); }

bool LuaModule::TakeOne(NetMsg& out) {
  Queue& q = *queue_;
  std::lock_guard lock(q.netMsgQueueLocker);
  if (q.netMsgQueue.empty()) return false;
  out = std::move(q.netMsgQueue.front().msg);
  // The stored size is read from the front entry, so this must come before pop_front.
  q.bytes -= q.netMsgQueue.front().bytes;
  q.netMsgQueue.pop_front();
  // Resuming at half rather than just below the bound keeps the clients from switching on and off
  // with each event. With a bound of 100, a hold set at 100 lasts until 50 or less is left.
  if (q.held && q.bytes <= q.maxBytes / 2) {
    q.held = false;
    for (Client* c : q.clients) c->ResumeReceiving();
  }
  return true;
}

void LuaModule::Update() {
  std::shared_ptr<Client> c = client;  // the drain may run a script that ends the module's client
  if (!c) return;
  c->Update();
  NetMsg msg;
  // The budget is tested before TakeOne, so an event is not removed from the queue unless it will
  // be dispatched in this frame.
  for (int budget = kBudget; budget > 0 && TakeOne(msg); --budget) Dispatch(msg);
}

void LuaModule::Dispatch(NetMsg& msg) {
  switch (msg.msgType) {
    case 1: {
      const std::string& result = std::get<std::string>(msg.param1);
      luaOnConnect.Call(msg.connId, result);
      // The script hears of the failure first, then the node is unregistered. The member client is
      // tested again because the script call may have stopped it.
      if (result == "false") {
        if (client) client->UnRegisterServerNode(msg.connId);
        engine::Log::Info("Connect Failed & Unregister" + msg.connId);
      }
      break;
    }
    case 2:
      luaOnReceive.Call(msg.connId, std::get<PacketPtr>(msg.param1));
      break;
    case 3:
      luaOnDisconnect.Call(msg.connId, std::get<std::string>(msg.param1));
      if (client) client->UnRegisterServerNode(msg.connId);
      engine::Log::Info("Disconnect & Unregister" + msg.connId);
      break;
    default:
      break;
  }
}

// May run several times: with no clients left, the loop has nothing to do. The current client
// joins the earlier ones so that a single loop stops them all.
void LuaModule::StopClients() {
  if (client) earlier_clients_.push_back(std::move(client));
  client = nullptr;
  {
    // The plain pointers go first, under the lock, so that no later hold or resume can reach a
    // client released below.
    std::lock_guard lock(queue_->netMsgQueueLocker);
    queue_->clients.clear();
  }
  for (auto& c : earlier_clients_) {
    c->OnConnect.Remove(this);
    c->OnDisconnect.Remove(this);
    c->OnReceive.Remove(this);
    c->Stop();
  }
  earlier_clients_.clear();
}

void LuaModule::OnApplicationQuit() { StopClients(); }

void LuaModule::OnDestroy() { StopClients(); }

bool LuaModule::IsDirExist(const std::string& file) { return files::FileTools::IsDirExist(file); }

std::vector<std::string> LuaModule::GetFiles(const std::string& path, const std::string& searchPattern) {
  return files::FileTools::GetFiles(path, searchPattern);
}

void LuaModule::CreateDirectory(const std::string& path) { files::FileTools::CreateDirectory(path); }

void LuaModule::DeleteFile(const std::string& path, bool isDir) { files::FileTools::DeleteFile(path, isDir); }

void LuaModule::PackFiles(const std::string& filename, const std::string& directory) {
  files::ZipTools::PackFiles(filename, directory);
}

bool LuaModule::UnpackFiles(const std::string& file, const std::string& dir, const std::string& include_path,
                            const std::string& exclude_path) {
  return files::ZipTools::UnpackFiles(file, dir, include_path, exclude_path);
}

bool LuaModule::UnpackUseZipFile(const std::string& file, const std::string& dir, const std::string& include_path,
                                 const std::string& exclude_path) {
  return files::ZipTools::UnpackUseZipFile(file, dir, include_path, exclude_path);
}

engine::Routine LuaModule::LoadTextFile(std::string path, std::function<void(const std::string&)> onComplete,
                                        int64_t maxBytes) {
  // Any negative value selects the setting, not just -1; 0 is passed on as it is.
  if (maxBytes < 0)
    maxBytes = engine::Settings::Get(keys::kTextMaxBytes);
  // The path is copied, not moved, because the routine's name on the next line still needs it.
  engine::Routine r = LoadText(path, std::move(onComplete), maxBytes);
  r.SetName("LoadTextFile " + path);
  return r;
}

}  // namespace host
