-- The NPC function dialog's texts. Each page from the server calls Set_NpcFun_UI once, then
-- Set_NpcFun_Text once per option; Set_MessageBox runs before an OK is sent and may hold that OK
-- back once to ask the player again (NPCFUN.HaveMessageBox), or let OK close the dialog without
-- sending (NPCFUN.EndMessage).

-- What each function is called, which parts of the window it uses, and the options' words.
local Functions = {
  [1] = { title = "物品兑换", items = true, amounts = true },
  [2] = { title = "生活技能", items = false, amounts = false },
}
local Options = {
  [1] = "了解详情",
  [2] = "学习技能",
  [7] = "用材料兑换",
  [8] = "离开",
  [9] = "用金钱兑换",
}
-- Options whose OK asks first, and the one that ends the dialog.
local Confirmed = { [9] = "再次点击确定完成兑换。" }
local Leave = 8

local function Part(name)
  return UIAPI.GetElement(name)
end

local function Show(name, shown)
  local part = Part(name)
  if part ~= nil then part:Visible(shown) end
end

function Set_NpcFun_UI(fun, count)
  local window = Part("FirstWin")
  if window == nil then return end
  local info = Functions[fun] or { title = "功能", items = false, amounts = false }
  local title = Part("FunTitle")
  if title ~= nil then title:SetText(info.title) end
  local hint = Part("FunHint")
  if hint ~= nil then hint:SetText("") end
  for i = 1, 12 do
    local box = UIAPI.GetElement(800000 + i)
    if box ~= nil then
      box:SetText("")
      box:Visible(false)
    end
  end
  for i = 0, 3 do
    Show("FunItem" .. i, info.items)
    Show("FunMarker" .. i, info.items)
  end
  for _, name in ipairs({ "BijouEditBox", "MoneyEditBox", "NumEditBox", "BijouLabel", "MoneyLabel", "NumLabel" }) do
    Show(name, info.amounts)
  end
  window:Visible(true)
  window:Top()
end

function Set_NpcFun_Text(fun, count, index, value)
  local box = UIAPI.GetElement(800000 + index)
  if box == nil then return end
  box:SetText(Options[value] or ("选项" .. value))
  box:Visible(true)
end

function Set_MessageBox(fun, count, last, value)
  if value == Leave then
    NPCFUN.EndMessage(true)
    return
  end
  local question = Confirmed[value]
  if question ~= nil then
    NPCFUN.HaveMessageBox(true)
    local hint = Part("FunHint")
    if hint ~= nil then hint:SetText(question) end
  end
end
