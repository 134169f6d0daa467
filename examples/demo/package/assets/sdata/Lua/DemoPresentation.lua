-- Presentation from a script: components added by name, values of engine types that scripts never name
-- read back (a renderer's shadow mode, an enumeration; a virtual camera's lens, a record), and a float
-- tweened over frames, each value handed to a script function.
local go = GameObject.New("demo camera")
local vcam = go:AddComponent("VirtualCamera")
local renderer = go:AddComponent("MeshRenderer")
vcam:ChangeFieldOfView(55)
local lens = vcam.Lens
print("demo: added " .. tostring(vcam) .. " and " .. tostring(renderer))
print("demo: lens field of view " .. lens.FieldOfView .. ", orthographic size " .. lens.OrthographicSize)
print("demo: shadow mode " .. tostring(renderer.shadowCastingMode))
print("demo: lens as text " .. ZVMethodExtension.ToString2({ x = lens.FieldOfView * 100, y = lens.NearClipPlane }))

local steps = 0
ZVMethodExtension.TweenToFloat(function(v)
  steps = steps + 1
  print(string.format("demo: tween step %d value %.3f", steps, v))
end, 0, 100, 0.25):OnComplete(function()
  print("demo: tween complete after " .. steps .. " steps")
end)
