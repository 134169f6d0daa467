// Fuzz target: every packet reader, ReadPacket and DeCompress over arbitrary payloads. The first byte
// picks the reader sequence; the rest is the payload. Readers must never read outside the payload
// (the sanitizers catch that) and the cursor must stay within it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/Errors.h"
#include "net/Packet.h"
#include "platform/engine/Settings.h"

using namespace Yorvu::Quorlin::SocketBase;

namespace {

void Check(const Packet& p) {
  if (p.rpos < 0 || static_cast<size_t>(p.rpos) > p.Payload->size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool init = [] {
    engine::Settings::Set("net.max_inflate", int64_t{1} << 20);
    return true;
  }();
  (void)init;
  if (size == 0) return 0;
  uint8_t seed = data[0];
  Packet p(Bytes(data + 1, data + size));
  for (int step = 0; step < 64 && static_cast<size_t>(p.rpos) <= p.Payload->size(); ++step) {
    uint8_t op = static_cast<uint8_t>((seed + step * 7 + (p.rpos < static_cast<int>(p.Payload->size()) ? (*p.Payload)[p.rpos] : 0)) % 16);
    try {
      switch (op) {
        case 0: p.ReadBool(); break;
        case 1: p.ReadSByte(); break;
        case 2: p.ReadByte(); break;
        case 3: p.ReadUShort(); break;
        case 4: p.ReadShort(); break;
        case 5: p.ReadUInt(); break;
        case 6: p.ReadInt(); break;
        case 7: p.ReadULong(); break;
        case 8: p.ReadLong(); break;
        case 9: p.ReadFLoat(); break;
        case 10: p.ReadFloat(); break;
        case 11: p.ReadDouble(); break;
        case 12: p.ReadString(); break;
        case 13: {
          PacketPtr nested = p.ReadPacket();
          Check(*nested);
          nested->ReadString();
          break;
        }
        case 14: {
          Packet copy(*p.Payload);
          copy.DeCompress();
          Check(copy);
          break;
        }
        default: p.rpos = 0; break;
      }
    } catch (const NetException&) {
      // Malformed nested packets and headers are reported as errors; that is fine.
    }
    Check(p);
    if (op == 15) break;
  }
  // A compressed packet built from the same bytes always expands back.
  Packet w(1);
  w.data = Bytes(data + 1, data + size);
  if (!w.Compress()) std::abort();
  Packet r(*w.Payload);
  if (!r.DeCompress() || *r.Payload != Bytes(data + 1, data + size)) std::abort();
  return 0;
}
