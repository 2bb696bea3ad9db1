-- Automatic fighting's window. The options follow the boxes: once the layout has loaded and each
-- time a box changes, so that what the player sees ticked is what the fighting does. The button
-- starts and stops the fighting where the player stands; the window names on it what a press
-- does, as it hears of every start and stop, a click in the world's among them. While it fights,
-- a ticked threshold box drinks a remedy whenever the player's HP (or MP) share, in percent, is
-- below its edit box's number: percent, as the player's own gauges show the share, so one number
-- serves every level.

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
    AutoFightAPI.AutoRunSwitch(AutoFightAPI.IsRunAutoFight() ~= true)
end

-- The skill bar's button: shows the window, or hides it when it is shown.
function AutoFight_Show()
    local window = UIAPI.GetElement("AutoFightWindow")
    if window ~= nil then window:Visible(not window:IsVisible()) end
end

-- The edit box's number when its box is ticked, else nil.
local function Threshold(check, edit)
    if not Checked(check) then return nil end
    local box = UIAPI.GetElement(edit)
    if box == nil then return nil end
    return tonumber(box:GetText())
end

-- The share at which each remedy was last drunk: one remedy per change of the share, so that a
-- remedy on its way to the server, cooling down or locked for its second is not asked for again
-- every frame.
local drunkAt = {}

local function DrinkBelow(remedy, share, threshold)
    if threshold == nil or share >= threshold then
        drunkAt[remedy] = nil
        return
    end
    if drunkAt[remedy] == share then return end
    drunkAt[remedy] = share
    AutoFightAPI.UseRemedy(remedy)
end

-- Every frame, from the layout's watcher: a healing remedy (1) below the HP threshold, a mana
-- remedy (2) below the MP threshold.
function AutoFight_Drink()
    if AutoFightAPI.IsRunAutoFight() ~= true then return end
    local player = PlayerAPI.GetGameData()
    DrinkBelow(1, player:GetSelfHP(), Threshold("checkboxhp", "edithp"))
    DrinkBelow(2, player:GetSelfMP(), Threshold("checkboxmp", "editmp"))
end
