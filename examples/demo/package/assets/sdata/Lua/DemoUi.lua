-- The demo's UI package: added by address from the asset catalog, its components listed, one of them
-- shown under the UI root, and an emoji tag turned into an image of one of its items.
ZVAssetCatalog.Init()
GuiExtend.InitGuiSetting()

local pkg = GuiExtend.AddPackageByAddr("DemoUi")
local components = {}
for _, item in ipairs(pkg:GetItems()) do
  if tostring(item.type) == "Component" then components[#components + 1] = item.name end
end
print("demo: ui package " .. pkg.name .. " (" .. pkg.id .. ") components: " .. table.concat(components, ", "))

local view = UiPackage.CreateObject(pkg.name, "MainView")
view:MakeFullScreen()
view:Center()
UiRoot.inst:AddChild(view)
local children = {}
for i = 0, view.numChildren - 1 do children[#children + 1] = view:GetChildAt(i).name end
print("demo: ui view " .. view.name .. " " .. view.width .. "x" .. view.height .. " holds " ..
      table.concat(children, ", ") .. "; still loading: " .. tostring(GuiExtend.CheckInAsyncLoad(view)))

EmojiParser.inst:addEmojiParser("star", pkg.name)
print("demo: ui emoji " .. EmojiParser.inst:Parse("well done [:star]"))
