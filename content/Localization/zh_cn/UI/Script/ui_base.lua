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
