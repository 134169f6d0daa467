-- A packet built field by field through the registered type, read back, and checked against the wire bytes.
local P = Yorvu.Quorlin.SocketBase.Packet

local function hex(s)
  return (s:gsub('.', function(c) return string.format('%02X', c:byte()) end))
end

local w = P.New(7)
assert(w.data == '' and w.Payload == nil, 'a write packet has a stream and no payload')
w:WriteBool(true)
w:WriteByte(255)
w:WriteUShort(0x1234)
w:WriteShort(-2)
w:WriteUInt(0x100000001ULL)
w:WriteInt(-1)
w:WriteULong(0xFFFFFFFFFFFFFFFFULL)
w:WriteLong(-5LL)
w:WriteFloat(1.0)
w:WriteDouble(1.0)
w:WriteString('h\195\169')
w:WritePacket(P.New(0x12345, '\1\2\3'))
assert(w.Payload == nil, 'writers never touch Payload')

local expected = '01' .. 'FF' .. '1234' .. 'FFFE' .. '00000001' .. 'FFFFFFFF' .. 'FFFFFFFFFFFFFFFF' ..
  'FFFFFFFFFFFFFFFB' .. '3F800000' .. '000000000000F03F' .. '000368C3A9' .. '00000005' .. '2345' .. '010203'
assert(hex(w.data) == expected, 'wire bytes: ' .. hex(w.data))

local r = P.New(w.data)
assert(r:ReadBool() == true)
assert(r:ReadByte() == 255)
assert(r:ReadUShort() == 0x1234)
assert(r:ReadShort() == -2)
assert(r:ReadUInt() == 1 and type(r.cmd) == 'number')
assert(r:ReadInt() == -1)
local ul = r:ReadULong()
assert(type(ul) == 'cdata' and ul == 0xFFFFFFFFFFFFFFFFULL, 'ReadULong gives a uint64')
assert(r:ReadLong() == -5LL)
assert(r:ReadFloat() ~= 1.0, 'floats are written big-endian and read little-endian')
assert(r:ReadDouble() == 1.0)
assert(r:ReadString() == 'h\195\169')
local nested = r:ReadPacket()
assert(nested.cmd == 0x2345 and nested.Payload == '\1\2\3' and nested.data == nil)
assert(r:ReadByte() == 0, 'reading past the end gives 0')

-- The short-field and string rules.
local s = P.New('\0\5abc')
assert(s:ReadString() == '')
assert(s:ReadByte() == string.byte('a'), 'the cursor stayed after the length')
assert(P.New('\255'):ReadSByte() == -1)
assert(P.New('\1\2\3'):ReadInt() == 0)

-- Compression, both ways.
local c = P.New(1)
for i = 0, 9 do c:WriteByte(i) end
assert(c:Compress() == true)
assert(c.Payload == c.data and c.Payload:sub(1, 4) == '\0\0\0\10')
local d = P.New(c.Payload)
assert(d:DeCompress() == true)
assert(d.Payload == '\0\1\2\3\4\5\6\7\8\9')
assert(P.UnGZip(P.CompressGZip('abc'), 16) == 'abc')
assert(P.UnGZip(P.CompressGZip('abc'), 0) == '')
assert(P.New('\0\0\0\9garbage!'):DeCompress() == false)

-- Fields.
local f = P.New(3, nil)
assert(f.Payload == nil and f.cmd == 3)
f.cmd = 9
f.Payload = 'xy'
assert(f.cmd == 9 and f:ReadByte() == string.byte('x'))
f.data = 'q'
f:WriteByte(1)
assert(f.data == 'q\1')
f.Tag = { k = 1 }
assert(f.Tag.k == 1)
f.Tag = nil
assert(f.Tag == nil)
assert(math.abs(f.BeginTime - os.time()) < 5, 'BeginTime in seconds since 1970')
assert(f:IsSent() == false and P.New(1, ''):IsSent() == true)
