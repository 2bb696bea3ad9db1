-- The game masters' event reminders. Every reminder the server sends (script event 102) and
-- every one stored on this computer (replayed as script event 103 when the layout has loaded)
-- is listed newest first, at most five: its kind (daily or weekly), its time and its name on a
-- line, the newest one's text below. A reminder from the server opens the window; once one is
-- known, the entry button opens and closes it again.

local kShownReminders = 5
EventReminders = EventReminders or {}

local function Remember()
    local _, isDay, time, name, _, content = GameAPI.GetEventInfo()
    if time == nil then return end
    local kind = "[每周]"
    if isDay == 1 then kind = "[每日]" end
    table.insert(EventReminders, 1, {line = kind .. " " .. time .. " " .. name, content = content})
    while #EventReminders > kShownReminders do table.remove(EventReminders) end
end

local function ShowReminders()
    for i = 1, kShownReminders do
        local line = UIAPI.GetElement("EventReminderLine" .. i)
        if line ~= nil then
            local reminder = EventReminders[i]
            if reminder == nil then line:SetText("") else line:SetText(reminder.line) end
        end
    end
    local text = UIAPI.GetElement("EventReminderText")
    if text ~= nil and EventReminders[1] ~= nil then text:SetText(EventReminders[1].content) end
end

local function ShowEntry()
    local entry = UIAPI.GetElement("EventReminderEntry")
    if entry ~= nil then entry:Visible(#EventReminders > 0) end
end

function EventReminder_Toggle()
    local window = UIAPI.GetElement("EventReminderWin")
    if window == nil then return end
    local shown = not window:IsVisible()
    window:Visible(shown)
    if shown then window:Top() end
end

function EventReminder_Received()
    Remember()
    ShowReminders()
    ShowEntry()
    local window = UIAPI.GetElement("EventReminderWin")
    if window ~= nil then
        window:Visible(true)
        window:Top()
    end
end

function EventReminder_Stored()
    Remember()
    ShowReminders()
    ShowEntry()
end

-- The window's load: it answers both events, then the stored reminders are replayed to it.
function EventReminder_Load()
    this.RegisterEvent(102, "EventReminder_Received()")
    this.RegisterEvent(103, "EventReminder_Stored()")
    GameAPI.LoadGMEventInfo()
end
