-- The skill part of the demo: a caster with three target proxies (the template "skill/hero") plays the
-- timeline "skill/demo_skill" on two targets, and prints the muted tracks and the events it receives.
-- Both come from the packaged content.
ZVAssetCatalog.Init()
local asset = ZVAssetCatalog.LoadAssetSync("skill/demo_skill")

local hero = ZVAssetCatalog.Instantiate("skill/hero")
local ctrl = hero.transform:Find("model"):GetComponent("SkillCtrl")

local player = GameObject.New("skill_01")
player.transform:SetParent(hero.transform)
local director = player:AddComponent("PlayableDirector")
director.playableAsset = asset
local binding = player:AddComponent("DirectorBinding")

local listener = GameObject.New("listener"):AddComponent("ZVTimelineLinstener")
listener.linstener = function(ev, args)
  print("skill demo: event " .. tostring(ev) .. " " .. args)
  if args == "hit target 2" then
    local p = ctrl.myTars[2].transform.position
    print("skill demo: proxy 2 stands at " .. p.x .. ", " .. p.z .. " with its target")
  end
end
binding:SetClipData("events", "cast", "director", listener)

local targets = {}
for i = 1, 2 do
  local enemy = GameObject.New("enemy" .. i)
  enemy.transform.position = { x = 2 * i, y = 0, z = 5 }
  local spine = GameObject.New("spine")
  spine.transform:SetParent(enemy.transform)
  targets[i] = enemy:AddComponent("PlayerBone")
  targets[i].spine = spine.transform
  binding:SetTimeLineBind("fx" .. i, enemy)
end

ctrl:SetTargets(targets)
ctrl:RefreshTimelineMute(director)
local muted = {}
for _, track in ipairs(asset:GetOutputTracks()) do
  if track.muted then muted[#muted + 1] = track.name end
end
print("skill demo: " .. ctrl.targetNum .. " targets over " .. #ctrl.myTars .. " proxies, muted tracks: " ..
      table.concat(muted, ","))
print("skill demo: " .. #binding:GetClips("hit1", "hit") .. " hit clip on hit1, none on a track 'nothing': " ..
      tostring(binding:GetClips("nothing", "hit")))
director:Play()
