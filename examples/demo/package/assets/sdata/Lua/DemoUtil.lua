-- Found through the search folder <unpacked content>/sdata/Lua.
local M = {}

function M.Greeting()
  return "DemoUtil loaded through the script search folders"
end

return M
