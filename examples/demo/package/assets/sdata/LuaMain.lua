-- The demo's main script. It is stored encoded in the package and decoded when it is loaded.
local util = require("DemoUtil")
require("DemoUi")
require("DemoCamera")
require("DemoPresentation")
require("DemoScenery")

print("demo: main script running, set-up version " .. PrefsWrap.GetString("SETUP_VER"))
print("demo: " .. util.Greeting())
print("demo: struct.size('>iHb') = " .. struct.size(">iHb") .. ", lpeg matches " ..
      tostring(lpeg.match(lpeg.P("zv"), "zvhost")))

require("DemoTimeline")

local frames = 0
UpdateBeat:Add(function(dt, unscaled)
  frames = frames + 1
  if frames == 1 or frames % 30 == 0 then print("demo: UpdateBeat frame " .. frames) end
end)

local lateSeen, fixedSeen = false, false
LateUpdateBeat:Add(function()
  if not lateSeen then lateSeen = true print("demo: LateUpdateBeat called") end
end)
FixedUpdateBeat:Add(function(step)
  if not fixedSeen then fixedSeen = true print("demo: FixedUpdateBeat called, step " .. step) end
end)

function OnApplicationQuit()
  print("demo: OnApplicationQuit after " .. frames .. " frames")
end

require("SkillDemo")

-- The network part runs when a test server is given (examples/run-demo starts one on loopback).
local port = tonumber(os.getenv("ZV_DEMO_PORT") or "")
if port then
  local module = LuaModule.GetInstance()
  local client = module:GetSocketClient()
  module:SetOnConnect(function(node, result)
    print("demo: connect " .. node .. " " .. result)
    if result == "true" then
      local pak = Yorvu.Quorlin.SocketBase.Packet.New(1001)
      pak:WriteString("hello from the demo")
      client:Send(node, pak)
      print("demo: sent a packet to " .. node)
    end
  end)
  module:SetOnReceive(function(node, pak)
    print("demo: reply from " .. node .. " type " .. pak.cmd .. ": " .. pak:ReadString())
  end)
  module:SetOnDisconnect(function(node, reason)
    print("demo: disconnect " .. node .. " " .. reason)
  end)
  client:RegisterServerNode("game", "127.0.0.1", port)
  print("demo: registered node game at 127.0.0.1:" .. port)
end
