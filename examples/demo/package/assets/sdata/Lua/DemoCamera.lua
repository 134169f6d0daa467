-- Camera control run by the host program: a rig panned by drags and placed (at once and by a tween),
-- with a noise shake on a child that settles back at the rig's origin.
local rig = GameObject.New("demo camera rig")
rig.transform.localPosition = { x = 100, y = 100, z = 0 }
local move = rig:AddComponent("ZVCameraMove")
local shaker = GameObject.New("demo camera shaker")
shaker.transform:SetParent(rig.transform, false)
local shake = shaker:AddComponent("ZVCameraShake")

-- Two decimals, without a "-0.00" for what is all but zero.
local function num(v)
  if math.abs(v) < 0.005 then v = 0 end
  return string.format("%.2f", v)
end
local function pos(t)
  local p = t.localPosition
  return "(" .. num(p.x) .. ", " .. num(p.y) .. ", " .. num(p.z) .. ")"
end

local edge = move:MoveDelta(-100, 0)
print("demo: camera after MoveDelta(-100, 0) " .. pos(rig.transform) .. " edge " .. tostring(edge))
edge = move:MoveDelta(-1e6, 0)
print("demo: camera after MoveDelta(-1e6, 0) " .. pos(rig.transform) .. " edge " .. tostring(edge))
move:SetPosition(500, 0)
print("demo: camera after SetPosition(500, 0) " .. pos(rig.transform))
move:SetPosition(100, 120, 0.3)
shake:Add(0.5, 4, 0.3, ZVCameraShake.CameraShakeTarget.Position)

-- Frame times are real time here, so the ends are reported when they are reached, not at a set frame.
local frame, peak, placed, settled = 0, 0, false, false
UpdateBeat:Add(function()
  frame = frame + 1
  local r, p = rig.transform.localPosition, shaker.transform.localPosition
  local offset = math.sqrt(p.x * p.x + p.y * p.y + p.z * p.z)
  peak = math.max(peak, offset)
  if frame <= 24 and frame % 4 == 0 then
    print("demo: camera frame " .. frame .. " rig " .. pos(rig.transform) .. " shake " .. pos(shaker.transform))
  end
  if not placed and math.abs(r.x - 100) < 0.005 and math.abs(r.y - 120) < 0.005 then
    placed = true
    print("demo: camera tween done " .. pos(rig.transform))
  end
  if not settled and peak > 0 and offset < 0.0005 then
    settled = true
    print("demo: camera shake moved the shaker and settled at " .. pos(shaker.transform))
  end
end)
