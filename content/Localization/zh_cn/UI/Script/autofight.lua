-- Automatic fighting's window. The options follow the boxes: once the layout has loaded and each
-- time a box changes, so that what the player sees ticked is what the fighting does. The button
-- starts and stops the fighting where the player stands.

local function Checked(name)
    local box = UIAPI.GetElement(name)
    return box ~= nil and UIAPI.IsChecked(box) == true
end

function AutoFight_SetOptions()
    AutoFightAPI.AutoSkillSwitch(Checked("checkboxuseskill"))
    AutoFightAPI.AutoAttackSwitch(Checked("checkboxautofight"))
    AutoFightAPI.RedLeaveSwitch(Checked("checkboxred"))
    AutoFightAPI.BlueLeaveSwitch(Checked("checkboxblue"))
end

function AutoFight_Switch()
    AutoFight_SetOptions()
    local running = AutoFightAPI.IsRunAutoFight() == true
    AutoFightAPI.AutoRunSwitch(not running)
    local button = UIAPI.GetElement("StartBtn")
    if button ~= nil then
        if running then button:SetText("开始") else button:SetText("停止") end
    end
end

-- The skill bar's button: shows the window, or hides it when it is shown.
function AutoFight_Show()
    local window = UIAPI.GetElement("AutoFightWindow")
    if window ~= nil then window:Visible(not window:IsVisible()) end
end
