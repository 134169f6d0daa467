-- The scenery part of the demo: a quality tier switch and a pooled one-shot sound.
local Q = QualityCtrl.QualityType

local tree = GameObject.New("demo tree")
local ctrl = tree:AddComponent("QualityCtrl")
ctrl.NeedQuality = Q.VERYHIGH  -- takes effect at the next switch of the tier
for _, tier in ipairs({ Q.MIDDLE, Q.VERYHIGH, Q.HIGHT }) do
  QualityCtrl.GlobalQuality = tier
  print("demo: quality " .. tostring(QualityCtrl.GlobalQuality) .. ", tree shown " .. tostring(tree.activeSelf))
end

ZVAssetCatalog.Init()
local clip = ZVAssetCatalog.LoadAssetSync("sfx/chime")
local template = GameObject.New("demo sound")
template:AddComponent("AudioSource")
template:SetActive(false)
ParticleSound.audioSource = template.transform
ParticleSound.globalVolRate = 0.5

local first = ParticleSound.PlaySoundAtPoint(clip, { x = 1, y = 2, z = 3 }, 0.8)
print(string.format("demo: sound %s playing %s at volume %.1f, at x %d", clip.name, tostring(first.isPlaying),
                    first.volume, first.transform.position.x))

-- The clip lasts 0.25 s; once it is over its object is back in the pool for the next play.
local waited = 0
local replay
replay = function(dt)
  waited = waited + dt
  if waited < 0.5 then return end
  UpdateBeat:Remove(replay)
  local second = ParticleSound.PlaySoundAtPoint(clip, { x = 0, y = 0, z = 0 }, 1)
  print("demo: second sound reuses the pooled object " .. tostring(second == first))
end
UpdateBeat:Add(replay)
