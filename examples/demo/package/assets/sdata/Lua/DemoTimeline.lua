-- A short timeline from the demo's asset catalog: an event clip that a listener hands to this script,
-- and an activation track that shows a curtain object while its clip runs and hides it at the end.
ZVAssetCatalog.Init()
local cutscene = ZVAssetCatalog.LoadAssetSync("demo/cutscene")

local director = GameObject.New("cutscene"):AddComponent("PlayableDirector")
director.playableAsset = cutscene
local listener = GameObject.New("dialogue"):AddComponent("ZVTimelineLinstener")
listener.linstener = ZVTimelineLinstener.VoidDelegate(function(self, ev, args)
  print("demo: timeline event " .. tostring(ev) .. " " .. args .. " (" .. self.name .. ")")
end, { name = "dialogue box" })
director:SetReferenceValue("listener", listener)
local curtain = GameObject.New("curtain")
curtain:SetActive(false)
director:SetGenericBinding(cutscene:GetOutputTracks()[2], curtain)
director:Play()
print("demo: timeline playing, " .. director.duration .. " s")

local shown, done = false, false
LateUpdateBeat:Add(function()
  if done then return end
  if curtain.activeSelf ~= shown then
    shown = curtain.activeSelf
    print("demo: timeline curtain " .. (shown and "shown" or "hidden"))
  end
  if director.time >= director.duration then
    done = true
    director:Stop()
    print("demo: timeline done, curtain active " .. tostring(curtain.activeSelf))
  end
end)
