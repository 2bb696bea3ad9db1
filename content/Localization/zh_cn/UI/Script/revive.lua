-- The revive panel's countdown: started when the panel opens (the way back is the one last
-- chosen, returning to town by default), then the seconds left written each step.

function Revive_Init()
  Revive.TimeStart()
  Updata_ReviveTime(10)
end

function Updata_ReviveTime(seconds)
  local text = UIAPI.GetElement("ReviveTimeText")
  if text then
    text:SetNumber(math.max(seconds, 0))
  end
end
