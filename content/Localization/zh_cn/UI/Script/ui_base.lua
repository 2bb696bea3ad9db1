-- The colours and fonts that templates and layouts name. A colour is a table of r, g, b and a
-- from 0 to 255; a font is the cache's name for it, its pixel size, the font file and flags.

ColorWhite = { r = 255, g = 255, b = 255, a = 255 }
ColorGold = { r = 232, g = 200, b = 120, a = 255 }
ColorGrey = { r = 160, g = 160, b = 170, a = 255 }
ColorGreen = { r = 96, g = 224, b = 96, a = 255 }
ColorRed = { r = 240, g = 72, b = 64, a = 255 }
ColorBlue = { r = 96, g = 160, b = 255, a = 255 }
ColorYellow = { r = 255, g = 236, b = 64, a = 255 }
ColorPurple = { r = 200, g = 120, b = 255, a = 255 }
ColorHover = { r = 255, g = 255, b = 255, a = 200 }

-- Item names by level and append stars, as Settings/Sys/ItemColor.xml names them.
ItemColorCommon = { r = 255, g = 255, b = 255, a = 255 }
ItemColorFine = { r = 96, g = 224, b = 96, a = 255 }
ItemColorGood = { r = 96, g = 160, b = 255, a = 255 }
ItemColorRare = { r = 200, g = 120, b = 255, a = 255 }
ItemColorEpic = { r = 255, g = 160, b = 48, a = 255 }
ItemColorLegend = { r = 232, g = 200, b = 120, a = 255 }
ItemColorMyth = { r = 240, g = 72, b = 64, a = 255 }
ItemColorDivine = { r = 255, g = 236, b = 64, a = 255 }
ItemStarColor1 = { r = 160, g = 224, b = 255, a = 255 }
ItemStarColor2 = { r = 255, g = 200, b = 64, a = 255 }
ItemStarColor3 = { r = 255, g = 96, b = 200, a = 255 }
ItemAppendColor = { r = 128, g = 255, b = 160, a = 255 }

-- The chat's line colours by channel, its bubbles' text and the system strip.
ColorChatGM = { r = 255, g = 140, b = 40, a = 255 }
ColorChatWhisper = { r = 255, g = 128, b = 255, a = 255 }
ColorChatToself = { r = 220, g = 160, b = 255, a = 255 }
ColorChatTeam = { r = 96, g = 200, b = 255, a = 255 }
ColorChatGuild = { r = 110, g = 230, b = 110, a = 255 }
ColorChatCamp = { r = 255, g = 200, b = 64, a = 255 }
ColorChatLocal = { r = 255, g = 255, b = 255, a = 255 }
ColorChatWorld = { r = 255, g = 236, b = 64, a = 255 }
ColorChatSystem = { r = 255, g = 110, b = 80, a = 255 }
ColorChatItems = { r = 96, g = 160, b = 255, a = 255 }
ColorChatMonster = { r = 232, g = 200, b = 120, a = 255 }
ColorChatBubble = { r = 24, g = 24, b = 32, a = 255 }
ColorSystemStrip = { r = 255, g = 220, b = 90, a = 255 }

local MainFontFile = "./Fonts/MainFont.ttf"

FontNormal = { name = "FontNormal", size = 12, path = MainFontFile, flag = 0 }
FontTitle = { name = "FontTitle", size = 14, path = MainFontFile, flag = 0 }
FontSmall = { name = "FontSmall", size = 11, path = MainFontFile, flag = 0 }
FontName = { name = "FontName", size = 12, path = MainFontFile, flag = 0 }
FontDamage = { name = "FontDamage", size = 18, path = MainFontFile, flag = 0 }
FontCritical = { name = "FontCritical", size = 24, path = MainFontFile, flag = 0 }

-- The server's GM flags (1 to 3) as its last GM-flags message gave them; 0 until one comes.
GMFlags = 0

function Event_GMFlags(flag)
    GMFlags = flag
end
